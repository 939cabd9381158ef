// SPDX-License-Identifier: GPL-2.0-or-later
// Reads X-Plane's Custom Scenery/scenery_packs.ini: the scenery packs in their order of priority.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"

namespace quorvel::importer {

// One SCENERY_PACK or SCENERY_PACK_DISABLED line.
struct SceneryPackLine {
  // The folder as written (UTF-8), with "/" for "\" and without the closing "/": relative to the
  // X-Plane folder ("Custom Scenery/KSEA Demo Area") or absolute.
  std::string folder;
  bool enabled = true;
  // X-Plane 12's "*GLOBAL_AIRPORTS*": where the global airports stand in the order.
  bool globalAirports = false;
  std::int64_t line = 0;
};

// The pack lines in file order, which is the order of priority: a pack above another replaces
// that one's airports. The header ("I" or "A", a version line) is checked; "SCENERY" and blank
// lines are passed over; any other line, and a pack line without a folder, is reported through
// `diagnostics` and skipped. Throws ImportError naming the file (and line) when the file cannot be
// read or is no scenery_packs.ini.
std::vector<SceneryPackLine> ReadSceneryPacks(const std::filesystem::path& path,
                                              Diagnostics& diagnostics);

// A folder of a pack line as a path: relative ones under `xPlaneFolder`.
std::filesystem::path PackFolder(const std::filesystem::path& xPlaneFolder,
                                 const SceneryPackLine& pack);

}  // namespace quorvel::importer
