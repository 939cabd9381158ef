// SPDX-License-Identifier: GPL-2.0-or-later
// A Little Navmap scenery database as a row of the source table.
#include "import/sources/little_navmap/little_navmap_import.h"

namespace quorvel::importer {
namespace {

SourceRead Read(const std::filesystem::path& path, SourceContext& context) {
  LittleNavmapScenery scenery = ReadLittleNavmap(path, context.progress);
  SourceRead read;
  read.summary.push_back(DescribeScenery(path, scenery));
  read.airports = std::move(scenery.airports);
  return read;
}

}  // namespace

const SourceKind& LittleNavmapSource() {
  static const SourceKind kSource{.option = "--little-navmap",
                                  .argument = "FILE",
                                  .help =
                                      "A Little Navmap scenery database (SQLite), e.g.\n"
                                      "little_navmap_msfs.sqlite: the airports of the\n"
                                      "simulator you fly, with open runways and helipads,\n"
                                      "parking places (name, number, type, radius), tower and\n"
                                      "approach frequencies. Read only; safe while Little\n"
                                      "Navmap runs.",
                                  .role = SourceRole::Simulator,
                                  .read = &Read,
                                  .label = "Little Navmap database…",
                                  .fileTypes = "Little Navmap databases (*.sqlite)"};
  return kSource;
}

}  // namespace quorvel::importer
