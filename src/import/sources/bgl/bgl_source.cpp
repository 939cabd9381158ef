// SPDX-License-Identifier: GPL-2.0-or-later
// BGL scenery (FSX, Prepar3D, MSFS 2020) as a row of the source table.
#include "import/sources/bgl/bgl_scenery.h"

namespace quorvel::importer {
namespace {

SourceRead Read(const std::filesystem::path& path, SourceContext& context) {
  std::vector<std::filesystem::path> paths = {path};
  paths.insert(paths.end(), context.extraPaths.begin(), context.extraPaths.end());
  BglScenery scenery = ReadBglScenery(paths, context.progress);
  SourceRead read;
  read.airports = std::move(scenery.airports);
  read.summary = std::move(scenery.summary);
  read.leftOut = std::move(scenery.leftOut);
  return read;
}

}  // namespace

const SourceKind& BglScenerySource() {
  static const SourceKind kSource{.option = "--bgl-scenery",
                                  .argument = "PATH",
                                  .help =
                                      "Compiled scenery of FSX, Prepar3D or MSFS 2020: an\n"
                                      "add-on's folder with its BGL files inside or in its\n"
                                      "scenery subfolder, or one BGL file. Gives the\n"
                                      "airports with name, runways, helipads, parking\n"
                                      "places, tower and approach frequencies and country.\n"
                                      "May be given several times: a later one lies on\n"
                                      "top and replaces the same airport below it, as far\n"
                                      "as its delete record says. Closed airports and\n"
                                      "runways are left out; so is a damaged file, with a\n"
                                      "message (exit status 3). Files of FS2004 and other\n"
                                      "formats are passed over and named.",
                                  .role = SourceRole::Simulator,
                                  .read = &Read,
                                  .repeatable = true,
                                  .label = "BGL scenery file…",
                                  .fileTypes = "BGL scenery (*.bgl *.BGL)"};
  return kSource;
}

}  // namespace quorvel::importer
