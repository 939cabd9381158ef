// SPDX-License-Identifier: GPL-2.0-or-later
// A FlightGear installation as a row of the source table.
#include "import/sources/flightgear/flightgear_installation.h"

namespace quorvel::importer {
namespace {

SourceRead Read(const std::filesystem::path& fgRoot, SourceContext& context) {
  FlightGearScenery scenery =
      ReadFlightGearInstallation(fgRoot, context.extraPaths, context.diagnostics, context.progress);
  SourceRead read;
  read.summary = DescribeFlightGearScenery(scenery);
  read.leftOut = std::move(scenery.leftOut);
  read.airports = std::move(scenery.airports);
  return read;
}

}  // namespace

const SourceKind& FlightGearSource() {
  static const SourceKind kSource{.option = "--flightgear",
                                  .argument = "FOLDER",
                                  .help =
                                      "FlightGear's data folder ($FG_ROOT, Debian's\n"
                                      "/usr/share/games/flightgear): the airports of\n"
                                      "Airports/apt.dat.gz with the parking places (name,\n"
                                      "number, type, radius) of the ground networks in the\n"
                                      "scenery folders, in place of apt.dat's start\n"
                                      "locations. A ground network that cannot be read is\n"
                                      "named; its airport keeps its apt.dat parking places\n"
                                      "(exit status 3).",
                                  .role = SourceRole::Simulator,
                                  .read = &Read,
                                  .extraOption = "--flightgear-scenery",
                                  .extraArgument = "FOLDER",
                                  .extraHelp =
                                      "A further scenery folder for --flightgear, e.g.\n"
                                      "TerraSync's (~/.fgfs/TerraSync); may be repeated.\n"
                                      "The first folder holding an airport's ground network\n"
                                      "wins, these before $FG_ROOT/Scenery.",
                                  .label = "FlightGear data folder…",
                                  .extraLabel = "FlightGear scenery folder (ground networks)…"};
  return kSource;
}

}  // namespace quorvel::importer
