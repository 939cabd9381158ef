// SPDX-License-Identifier: GPL-2.0-or-later
// The scenery packages of an MSFS 2020 installation as BGL layers in the simulator's loading
// order, each with the language files and material libraries its BGL files need.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "import/sources/bgl/bgl_scenery.h"
#include "import/sources/source.h"

namespace quorvel::importer {

struct MsfsScenery {
  std::filesystem::path packagesFolder;
  std::vector<BglLayer> layers;  // lowest first
  // Where the packages were found, how they were ordered, the encrypted ones.
  std::vector<std::string> summary;
  // Damaged package files, each a complete message with file and line and what was left out.
  std::vector<std::string> leftOut;
};

// The layers of `folder`: MSFS 2020's packages folder (holding "Official" and "Community"), or
// the folder of its UserCfg.opt, whose InstalledPackagesPath names the packages folder (inside a
// Wine prefix, looked up among the prefix's drives). Content.xml beside UserCfg.opt, or in the
// packages folder given, orders the packages and disables some; without one every package
// counts, the Official ones below the Community ones, each by name. Community packages and the
// Official ones of other makers than the simulator's (Marketplace purchases) are add-ons. Throws
// ImportError where `folder` is neither, naming what is missing.
MsfsScenery FindMsfsScenery(const std::filesystem::path& folder);

// The row of --msfs in the source table.
const SourceKind& MsfsSource();

}  // namespace quorvel::importer
