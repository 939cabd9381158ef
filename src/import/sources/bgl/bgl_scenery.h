// SPDX-License-Identifier: GPL-2.0-or-later
// The airports of several BGL sceneries read as layers: a later scenery's airport goes on top of
// the same airport below it, after its delete record has taken away what it replaces.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/sources/bgl/bgl_file.h"
#include "import/sources/source.h"

namespace quorvel::importer {

struct BglScenery {
  std::vector<Airport> airports;  // open airports, in the order each code was first met
  std::vector<std::string> summary;
  // Damaged or unreadable files, each a complete message with file and byte offset.
  std::vector<std::string> leftOut;
};

// One layer of scenery as the simulator loads it: a scenery.cfg area, an add-on's scenery
// component, an MSFS package, a --bgl-scenery path.
struct BglLayer {
  std::string title;                         // how the summary names it
  std::vector<std::filesystem::path> files;  // its BGL files in the order they are read
  bool addOn = false;                        // add-on scenery rather than the simulator's own
  bool summarised = true;  // gets a summary line of its own (the stock layers share one)
  // Name keys and runway materials of MSFS packages; null for other scenery.
  std::shared_ptr<const BglLookups> lookups = nullptr;
};

// The BGL files of one scenery path, in the order they are read: the path itself where it is a
// file; for a folder, its *.bgl files and then those of its "scenery" subfolder, each by name.
// Throws ImportError where the path is missing or holds no BGL file.
std::vector<std::filesystem::path> BglFilesOf(const std::filesystem::path& path);

// Puts `above` on top of `below`, an airport of the same code from a lower layer: its delete
// record first takes away what it names; then its name, position, elevation and country (where
// it has them), its closed flag, and its runways, helipads and parking places replace those of
// the same ident or name below and add the others; its frequencies are counted as well.
void PutOnTop(BglAirport& below, BglAirport above);

// Reads `layers`, the later ones on top: an airport that an add-on layer defines or changes is
// an add-on airport. Closed airports are left out and counted; a damaged file is left out with
// its message, the others are read. `progress` (may be null) gets a progress line.
BglScenery ReadBglLayers(const std::vector<BglLayer>& layers, std::ostream* progress = nullptr);

// Reads the sceneries of `paths` (add-on scenery, BglFilesOf each), the later ones on top.
BglScenery ReadBglScenery(const std::vector<std::filesystem::path>& paths,
                          std::ostream* progress = nullptr);

// What a source read of `layers` gives: the lines and left-out inputs of finding them (a
// simulator's list of areas or packages) first, then those of reading them.
SourceRead ReadBglSource(const std::vector<BglLayer>& layers, std::vector<std::string> summary,
                         std::vector<std::string> leftOut, std::ostream* progress);

// The row of --bgl-scenery in the source table.
const SourceKind& BglScenerySource();

}  // namespace quorvel::importer
