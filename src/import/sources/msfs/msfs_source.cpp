// SPDX-License-Identifier: GPL-2.0-or-later
// MSFS 2020's packages as a row of the source table.
#include "import/sources/msfs/msfs_packages.h"

namespace quorvel::importer {
namespace {

SourceRead Read(const std::filesystem::path& path, SourceContext& context) {
  MsfsScenery found = FindMsfsScenery(path);
  return ReadBglSource(found.layers, std::move(found.summary), std::move(found.leftOut),
                       context.progress);
}

}  // namespace

const SourceKind& MsfsSource() {
  static const SourceKind kSource{.option = "--msfs",
                                  .argument = "FOLDER",
                                  .help =
                                      "MSFS 2020's airports from its packages: the packages\n"
                                      "folder (holding Official and Community) or the\n"
                                      "folder of UserCfg.opt, which names it. Each scenery\n"
                                      "package's BGL files are read in the simulator's\n"
                                      "order (Content.xml, else Official below Community)\n"
                                      "and disabled packages are left out. Names come\n"
                                      "from the language files, runway surfaces from the\n"
                                      "material libraries. Community and Marketplace\n"
                                      "packages are add-ons. Encrypted packages cannot be\n"
                                      "read and are named; damaged package files are left\n"
                                      "out with a message (exit status 3).",
                                  .role = SourceRole::Simulator,
                                  .read = &Read,
                                  .label = "MSFS 2020 packages folder…"};
  return kSource;
}

}  // namespace quorvel::importer
