// SPDX-License-Identifier: GPL-2.0-or-later
// FSX and Prepar3D installations as rows of the source table.
#include "import/sources/fsx_prepar3d/fsx_prepar3d_scenery.h"

namespace quorvel::importer {
namespace {

// The command line lets --scenery-cfg through once only, with one of the two rows.
std::optional<std::filesystem::path> SceneryCfgOf(const SourceContext& context) {
  if (context.extraPaths.empty()) {
    return std::nullopt;
  }
  return context.extraPaths.back();
}

SourceRead ReadFsx(const std::filesystem::path& folder, SourceContext& context) {
  return ReadFsxPrepar3d(FsxFamily::Fsx, folder, SceneryCfgOf(context), context.progress);
}

SourceRead ReadPrepar3D(const std::filesystem::path& folder, SourceContext& context) {
  return ReadFsxPrepar3d(FsxFamily::Prepar3D, folder, SceneryCfgOf(context), context.progress);
}

constexpr std::string_view kSceneryCfgOption = "--scenery-cfg";
constexpr std::string_view kSceneryCfgLabel = "FSX or Prepar3D scenery.cfg file…";

}  // namespace

const SourceKind& FsxSource() {
  static const SourceKind kSource{.option = "--fsx",
                                  .argument = "FOLDER",
                                  .help =
                                      "FSX's folder (also the Steam Edition): the airports\n"
                                      "of its BGL scenery in the layer order of its\n"
                                      "scenery.cfg, found in ProgramData (in a Wine or\n"
                                      "Proton prefix, the prefix's) or in the folder.\n"
                                      "Inactive areas are passed over; later layers lie on\n"
                                      "top. The areas in its Scenery folder are its own,\n"
                                      "all others add-ons. An area whose folder is missing\n"
                                      "is named and left out (exit status 3).",
                                  .role = SourceRole::Simulator,
                                  .read = &ReadFsx,
                                  .extraOption = kSceneryCfgOption,
                                  .extraArgument = "FILE",
                                  .extraHelp =
                                      "The scenery.cfg to read for --fsx or --prepar3d in\n"
                                      "place of the one the simulator keeps; once only.",
                                  .extraGivenOnce = true,
                                  .label = "FSX folder…",
                                  .extraLabel = kSceneryCfgLabel};
  return kSource;
}

const SourceKind& Prepar3DSource() {
  static const SourceKind kSource{.option = "--prepar3d",
                                  .argument = "FOLDER",
                                  .help =
                                      "Prepar3D's folder (v4 to v6): as --fsx, the areas of\n"
                                      "its scenery.cfg, and the scenery of its add-on\n"
                                      "packages (add-on.xml files listed in add-ons.cfg or\n"
                                      "found in the \"Prepar3D vN Add-ons\" folder of\n"
                                      "Documents), each at its layer, without one on top\n"
                                      "of all areas. A damaged add-on.xml or add-ons.cfg\n"
                                      "is named and its package left out (exit status 3).",
                                  .role = SourceRole::Simulator,
                                  .read = &ReadPrepar3D,
                                  .extraOption = kSceneryCfgOption,
                                  .extraArgument = "FILE",
                                  .extraGivenOnce = true,
                                  .label = "Prepar3D folder…",
                                  .extraLabel = kSceneryCfgLabel};
  return kSource;
}

}  // namespace quorvel::importer
