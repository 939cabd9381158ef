// SPDX-License-Identifier: GPL-2.0-or-later
// Ground networks looked up by airport ident in scenery folders, the first folder winning.
#include "import/sources/ground_network/ground_network_folders.h"

#include <system_error>

#include "import/base/input_file.h"
#include "import/sources/ground_network/ground_network.h"

namespace quorvel::importer {

namespace fs = std::filesystem;

fs::path FlightGearAirportFile(const fs::path& sceneryFolder, std::string_view ident,
                               std::string_view suffix) {
  fs::path path = sceneryFolder / "Airports";
  const std::size_t levels = ident.size() > 3 ? 3 : (ident.empty() ? 0 : ident.size() - 1);
  for (std::size_t i = 0; i < levels; ++i) {
    path /= std::string(1, ident[i]);
  }
  return path / (std::string(ident) + std::string(suffix));
}

void CheckFlightGearFolder(const fs::path& folder, const std::string& what) {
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

GroundNetworkUse ApplyGroundNetworks(std::vector<Airport>& airports,
                                     const std::vector<fs::path>& sceneryFolders,
                                     Diagnostics& diagnostics, std::ostream* progress,
                                     const std::vector<bool>& addOnFolders) {
  GroundNetworkUse use;
  // Tens of thousands of airports looked up in every folder: a step a window can show and stop.
  ProgressLine line(sceneryFolders.empty() ? nullptr : progress, "Reading ground networks");
  for (std::size_t i = 0; i < airports.size(); ++i) {
    Airport& airport = airports[i];
    if ((i & 0x3FF) == 0) {
      line.Update(static_cast<double>(i) / static_cast<double>(airports.size()));
    }
    for (std::size_t f = 0; f < sceneryFolders.size(); ++f) {
      const fs::path file =
          FlightGearAirportFile(sceneryFolders[f], airport.ident, ".groundnet.xml");
      std::error_code error;
      if (!fs::exists(file, error)) {
        continue;
      }
      try {
        auto parking = ReadGroundNetwork(file, diagnostics);
        if (!parking.empty()) {
          airport.parking = std::move(parking);
          ++use.applied;
        }
        if (f < addOnFolders.size() && addOnFolders[f]) {
          airport.addOn = true;
        }
      } catch (const GroundNetworkError& bad) {
        use.leftOut.push_back(std::string(bad.what()) + "; " + airport.ident +
                              " keeps its apt.dat parking places");
      }
      break;  // the first folder holding the file wins, as in FlightGear
    }
  }
  return use;
}

}  // namespace quorvel::importer
