// SPDX-License-Identifier: GPL-2.0-or-later
// Finds the ground networks of airports in FlightGear scenery folders and puts their parking
// places in place of the start locations an apt.dat gives.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"

namespace quorvel::importer {

// Where FlightGear keeps an airport's files under a scenery folder: "Airports/K/S/F/KSFO" plus
// `suffix` (".groundnet.xml"). Idents of three characters have two levels ("Airports/P/H/PH3").
std::filesystem::path FlightGearAirportFile(const std::filesystem::path& sceneryFolder,
                                            std::string_view ident, std::string_view suffix);

// Throws ImportError naming the folder when it is missing, not a folder or unreadable; `what`
// says in the message what the folder was given as.
void CheckFlightGearFolder(const std::filesystem::path& folder, const std::string& what);

struct GroundNetworkUse {
  int applied = 0;  // airports whose parking places now come from a ground network
  // Complete messages about ground networks that could not be used; each airport named keeps its
  // apt.dat parking places.
  std::vector<std::string> leftOut;
};

// For each airport (by the ident of its apt.dat row), the first ground network found in
// `sceneryFolders`, in their order, as FlightGear looks them up. One with parking places replaces
// the airport's parking places; one without leaves them; one that cannot be used (damaged, or
// with places that nothing tells apart: see ReadGroundNetwork) is named in `leftOut` and leaves
// them too. The folders that `addOnFolders` marks (by index) are add-on scenery: an airport whose
// ground network is read from one of them is an add-on airport, with or without parking places,
// since FlightGear taxis by it. The progress line goes to `progress` (null: none).
GroundNetworkUse ApplyGroundNetworks(std::vector<Airport>& airports,
                                     const std::vector<std::filesystem::path>& sceneryFolders,
                                     Diagnostics& diagnostics, std::ostream* progress = nullptr,
                                     const std::vector<bool>& addOnFolders = {});

}  // namespace quorvel::importer
