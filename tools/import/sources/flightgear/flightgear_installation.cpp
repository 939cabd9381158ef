// SPDX-License-Identifier: GPL-2.0-or-later
// FlightGear installation: apt.dat from the data folder, ground networks from the scenery folders,
// the first folder holding a file winning.
#include "import/sources/flightgear/flightgear_installation.h"

#include <system_error>

#include "import/apt_dat_import.h"
#include "import/input_file.h"
#include "import/sources/flightgear/ground_network.h"

namespace quorvel::import {
namespace {

namespace fs = std::filesystem;

void CheckFolder(const fs::path& folder, const std::string& what) {
  std::error_code error;
  const auto status = fs::status(folder, error);
  if (!fs::exists(status)) {
    throw ImportError("cannot read " + QuotePath(folder) + ": no such folder (" + what + ")");
  }
  if (!fs::is_directory(status)) {
    throw ImportError(QuotePath(folder) + " is not a folder (" + what + ")");
  }
  fs::directory_iterator probe(folder, error);
  if (error) {
    throw ImportError("cannot read the folder " + QuotePath(folder) + ": " + error.message() +
                      " (" + what + ")");
  }
}

fs::path FindAptDat(const fs::path& fgRoot) {
  CheckFolder(fgRoot, "the FlightGear data folder, $FG_ROOT");
  for (const char* name : {"apt.dat.gz", "apt.dat"}) {
    const fs::path candidate = fgRoot / "Airports" / name;
    std::error_code error;
    if (fs::exists(candidate, error)) {
      return candidate;
    }
  }
  throw ImportError(QuotePath(fgRoot) + " is no FlightGear data folder: it holds no " +
                    QuotePath(fgRoot / "Airports" / "apt.dat.gz"));
}

std::string Count(std::size_t number, const std::string& thing) {
  return std::to_string(number) + " " + thing + (number == 1 ? "" : "s");
}

}  // namespace

fs::path FlightGearAirportFile(const fs::path& sceneryFolder, std::string_view ident,
                               std::string_view suffix) {
  fs::path path = sceneryFolder / "Airports";
  const std::size_t levels = ident.size() > 3 ? 3 : (ident.empty() ? 0 : ident.size() - 1);
  for (std::size_t i = 0; i < levels; ++i) {
    path /= std::string(1, ident[i]);
  }
  return path / (std::string(ident) + std::string(suffix));
}

FlightGearScenery ReadFlightGearInstallation(const fs::path& fgRoot,
                                             const std::vector<fs::path>& sceneryFolders,
                                             Diagnostics& diagnostics, std::ostream* progress) {
  FlightGearScenery scenery;
  scenery.aptDat = FindAptDat(fgRoot);
  for (const auto& folder : sceneryFolders) {
    CheckFolder(folder, "a FlightGear scenery folder");
    scenery.sceneryFolders.push_back(folder);
  }
  std::error_code error;
  if (fs::is_directory(fgRoot / "Scenery", error)) {
    scenery.sceneryFolders.push_back(fgRoot / "Scenery");
  }
  scenery.airports = ReadAptDat(scenery.aptDat, diagnostics, progress);
  for (auto& airport : scenery.airports) {
    for (const auto& folder : scenery.sceneryFolders) {
      const fs::path file = FlightGearAirportFile(folder, airport.ident, ".groundnet.xml");
      if (!fs::exists(file, error)) {
        continue;
      }
      try {
        auto parking = ReadGroundNetwork(file, diagnostics);
        if (!parking.empty()) {
          airport.parking = std::move(parking);
          ++scenery.withGroundNetwork;
        }
      } catch (const GroundNetworkError& bad) {
        scenery.leftOut.push_back(std::string(bad.what()) + "; " + airport.ident +
                                  " keeps its apt.dat parking places");
      }
      break;  // the first folder holding the file wins, as in FlightGear
    }
  }
  return scenery;
}

std::vector<std::string> DescribeFlightGearScenery(const FlightGearScenery& scenery) {
  std::vector<std::string> lines;
  lines.push_back(Count(scenery.airports.size(), "airport") + " read from " +
                  QuotePath(scenery.aptDat) + "; " + std::to_string(scenery.withGroundNetwork) +
                  " took their parking places from ground networks in " +
                  Count(scenery.sceneryFolders.size(), "scenery folder") + ".");
  for (const auto& problem : scenery.leftOut) {
    lines.push_back("Left out: " + problem + ".");
  }
  return lines;
}

}  // namespace quorvel::import
