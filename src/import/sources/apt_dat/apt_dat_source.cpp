// SPDX-License-Identifier: GPL-2.0-or-later
// One apt.dat file as a row of the source table.
#include "import/sources/apt_dat/apt_dat_import.h"
#include "import/sources/ground_network/ground_network_folders.h"

namespace quorvel::importer {
namespace {

// Reads the whole apt.dat first, then, only where extra folders were given, fills parking places
// from FlightGear ground networks into those airports in place and reports what was applied and
// left out.
SourceRead Read(const std::filesystem::path& path, SourceContext& context) {
  SourceRead read{ReadAptDat(path, context.diagnostics, context.progress), {}, {}};
  if (!context.extraPaths.empty()) {
    // FlightGear's ground networks for the airports of its apt.dat, given without its data folder.
    for (const auto& folder : context.extraPaths) {
      // Every folder is checked here, before any ground network is applied to the airports.
      CheckFlightGearFolder(folder, "a FlightGear scenery folder");
    }
    GroundNetworkUse use = ApplyGroundNetworks(read.airports, context.extraPaths,
                                               context.diagnostics, context.progress);
    // With 12 networks applied this reads "Ground networks gave the parking places of 12 airports
    // of " and the quoted path.
    read.summary.push_back("Ground networks gave the parking places of " +
                           std::to_string(use.applied) + " airports of " + QuotePath(path) + ".");
    for (const auto& problem : use.leftOut) {
      read.summary.push_back("Left out: " + problem + ".");
    }
    // Moved only after the loop above has copied each problem into the summary, since the move
    // leaves use.leftOut without them.
    read.leftOut = std::move(use.leftOut);
  }
  return read;
}

}  // namespace

const SourceKind& AptDatSource() {
  // A function-local static is built once, on the first call, and every caller gets the same row
  // by reference; its help text repeats the rows ReadAptDat reads.
  static const SourceKind kSource{.option = "--apt-dat",
                                  .argument = "FILE",
                                  .help =
                                      "X-Plane / FlightGear apt.dat, version 1000 or later,\n"
                                      "plain or gzip-compressed (.gz is read directly). Gives\n"
                                      "land airports, seaplane bases and heliports with their\n"
                                      "runways (length from the ends' positions), water\n"
                                      "runways and helipads, approach frequencies (rows 55,\n"
                                      "1055; rows 50-56 only where no row 1050-1056 is given),\n"
                                      "control towers, start locations (rows 15, 1300) as\n"
                                      "parking places, and the country (row 1302).",
                                  .role = SourceRole::OpenData,
                                  .read = &Read,
                                  .extraOption = "--flightgear-scenery",
                                  .extraArgument = "FOLDER",
                                  .label = "apt.dat file…",
                                  .fileTypes = "apt.dat files (apt.dat apt.dat.gz *.dat *.gz)",
                                  .extraLabel = "FlightGear scenery folder (ground networks)…"};
  return kSource;
}

}  // namespace quorvel::importer
