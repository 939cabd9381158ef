// SPDX-License-Identifier: GPL-2.0-or-later
// FlightGear installation: apt.dat from the data folder, ground networks from the scenery folders,
// the first folder holding a file winning.
#include "import/sources/flightgear/flightgear_installation.h"

#include <system_error>

#include "import/base/diagnostics.h"
#include "import/base/input_file.h"
#include "import/base/text_encoding.h"
#include "import/sources/apt_dat/apt_dat_import.h"
#include "import/sources/ground_network/ground_network_folders.h"

namespace quorvel::importer {
namespace {

namespace fs = std::filesystem;

fs::path FindAptDat(const fs::path& fgRoot) {
  CheckFlightGearFolder(fgRoot, "the FlightGear data folder, $FG_ROOT");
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

// TerraSync, FlightGear's own download of its scenery, keeps a ".dirindex" in every folder it
// fills; its default folder is called TerraSync. Its airports are the simulator's, not add-ons.
bool IsTerraSync(const fs::path& folder) {
  std::error_code error;
  return fs::exists(folder / ".dirindex", error) ||
         AsciiLower(PathText(folder.filename().empty() ? folder.parent_path().filename()
                                                       : folder.filename())) == "terrasync";
}

}  // namespace

FlightGearScenery ReadFlightGearInstallation(const fs::path& fgRoot,
                                             const std::vector<fs::path>& sceneryFolders,
                                             Diagnostics& diagnostics, std::ostream* progress) {
  FlightGearScenery scenery;
  scenery.aptDat = FindAptDat(fgRoot);
  // The folders given are the user's own scenery, unless TerraSync's; $FG_ROOT/Scenery, last, is
  // the base scenery.
  std::vector<bool> addOn;
  for (const auto& folder : sceneryFolders) {
    CheckFlightGearFolder(folder, "a FlightGear scenery folder");
    scenery.sceneryFolders.push_back(folder);
    addOn.push_back(!IsTerraSync(folder));
  }
  std::error_code error;
  if (fs::is_directory(fgRoot / "Scenery", error)) {
    scenery.sceneryFolders.push_back(fgRoot / "Scenery");
  }
  scenery.airports = ReadAptDat(scenery.aptDat, diagnostics, progress);
  GroundNetworkUse use =
      ApplyGroundNetworks(scenery.airports, scenery.sceneryFolders, diagnostics, progress, addOn);
  scenery.withGroundNetwork = use.applied;
  scenery.leftOut = std::move(use.leftOut);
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

}  // namespace quorvel::importer
