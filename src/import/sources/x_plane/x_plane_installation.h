// SPDX-License-Identifier: GPL-2.0-or-later
// The airports of an X-Plane 11 or 12 installation: global airports and enabled custom scenery
// packs, a pack higher in scenery_packs.ini replacing the same airport of those below it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"
#include "import/sources/source.h"

namespace quorvel::importer {

// Where an installation keeps what the import reads.
struct XPlaneLayout {
  int version = 0;  // 11 or 12
  std::filesystem::path folder;
  // X-Plane 12: Global Scenery/Global Airports; X-Plane 11: Custom Scenery/Global Airports.
  std::filesystem::path globalAirports;
  std::filesystem::path sceneryPacksIni;  // Custom Scenery/scenery_packs.ini, which may be missing
};

// Recognises the layout of `folder`. Throws ImportError naming the folder when it is missing or
// unreadable, or when it holds neither version's global airports.
XPlaneLayout FindXPlaneLayout(const std::filesystem::path& folder);

// A pack's apt.dat: "<pack>/Earth nav data/apt.dat".
std::filesystem::path PackAptDat(const std::filesystem::path& pack);

struct ReplacingPack {
  std::string pack;  // the folder as scenery_packs.ini names it
  int replaced = 0;  // global airports it replaces
};

struct XPlaneScenery {
  XPlaneLayout layout;
  // Highest priority first, each airport ident once; those of custom packs are add-on airports.
  std::vector<Airport> airports;
  int fromGlobal = 0;
  int fromCustom = 0;
  int customPacks = 0;  // enabled packs with an apt.dat that were read
  std::vector<ReplacingPack> replacing;
  // Complete messages (file and line) about damaged packs that were left out.
  std::vector<std::string> leftOut;
  // What the run should know beyond the counts: a missing scenery_packs.ini, disabled global
  // airports, listed folders that are gone.
  std::vector<std::string> notes;
};

// Reads the installation. The global airports' apt.dat must be good: ImportError otherwise. A
// custom pack whose apt.dat cannot be read (damaged, cut off, unreadable, too old a version) is
// left out and named in `leftOut`; the rest is still read. Without scenery_packs.ini the packs of
// Custom Scenery are taken in alphabetical order above the global airports, as X-Plane lists
// them when it writes the file on its first start.
XPlaneScenery ReadXPlaneInstallation(const std::filesystem::path& folder, Diagnostics& diagnostics,
                                     std::ostream* progress);

// The summary lines of a read: counts, the packs replacing global airports, what was left out.
std::vector<std::string> DescribeXPlaneScenery(const XPlaneScenery& scenery);

// The source table's row: --x-plane FOLDER.
const SourceKind& XPlaneSource();

}  // namespace quorvel::importer
