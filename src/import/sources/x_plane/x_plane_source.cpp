// SPDX-License-Identifier: GPL-2.0-or-later
// An X-Plane installation as a row of the source table.
#include "import/sources/x_plane/x_plane_installation.h"

namespace quorvel::importer {
namespace {

SourceRead Read(const std::filesystem::path& folder, SourceContext& context) {
  XPlaneScenery scenery = ReadXPlaneInstallation(folder, context.diagnostics, context.progress);
  SourceRead read;
  read.summary = DescribeXPlaneScenery(scenery);
  read.leftOut = std::move(scenery.leftOut);
  read.airports = std::move(scenery.airports);
  return read;
}

}  // namespace

const SourceKind& XPlaneSource() {
  static const SourceKind kSource{.option = "--x-plane",
                                  .argument = "FOLDER",
                                  .help =
                                      "An X-Plane 11 or 12 folder: the global airports and\n"
                                      "the apt.dat of every enabled scenery pack, in the\n"
                                      "order of Custom Scenery/scenery_packs.ini (a pack\n"
                                      "higher in the list replaces the same airport below\n"
                                      "it). Gives what --apt-dat gives, with the 1302 ICAO\n"
                                      "code, country and position. A damaged pack is left\n"
                                      "out with a message (exit status 3).",
                                  .role = SourceRole::Simulator,
                                  .read = &Read,
                                  .label = "X-Plane installation folder…"};
  return kSource;
}

}  // namespace quorvel::importer
