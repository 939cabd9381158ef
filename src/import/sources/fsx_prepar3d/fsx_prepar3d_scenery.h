// SPDX-License-Identifier: GPL-2.0-or-later
// FSX and Prepar3D installations read as the simulator loads them: the areas of its scenery.cfg
// by layer and, for Prepar3D, the scenery of its add-on packages, as BGL layers.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "import/sources/bgl/bgl_scenery.h"
#include "import/sources/source.h"

namespace quorvel::importer {

enum class FsxFamily { Fsx, Prepar3D };

// The Windows folders where the simulator and its users keep their files: on Windows from the
// environment, in a Wine or Proton prefix the prefix's own.
struct WindowsFolders {
  std::optional<std::filesystem::path> prefix;     // Windows paths in files are read through it
  std::vector<std::filesystem::path> programData;  // %PROGRAMDATA%
  std::vector<std::filesystem::path> appData;      // each user's %APPDATA% (AppData\Roaming)
  std::vector<std::filesystem::path> documents;    // each user's Documents
};

// The folders of the prefix that `simulatorFolder` lies in; outside any prefix, on Windows those
// of the environment and elsewhere none.
WindowsFolders WindowsFoldersOf(const std::filesystem::path& simulatorFolder);

// `path` as it lies on disk, each part that is missing as written matched in any letter case,
// as Windows matches it (scenery.cfg writes "Scenery\World" for a folder "scenery/world").
// Nothing where no such file or folder exists.
std::optional<std::filesystem::path> FindAnyCase(const std::filesystem::path& path);

// The places where the simulator keeps its scenery.cfg, in the order they are tried: the
// ProgramData files of the simulator's versions (for Prepar3D the version in the folder's name,
// else v6 down to v2), then the simulator folder's own.
struct SceneryCfgPlace {
  std::filesystem::path file;
  std::optional<int> prepar3dVersion;
};
std::vector<SceneryCfgPlace> SceneryCfgPlaces(FsxFamily family,
                                              const std::filesystem::path& simulatorFolder,
                                              const WindowsFolders& folders);

// What the simulator's configuration makes of its scenery: the layers, lowest first, with
// summary lines on where they came from and the areas and packages left out.
struct SimulatorScenery {
  std::vector<BglLayer> layers;
  std::vector<std::string> summary;
  // Areas and packages that could not be read, each a complete message with file and line.
  std::vector<std::string> leftOut;
};

// The layers of the simulator in `simulatorFolder`, its scenery.cfg the one given or the first
// of SceneryCfgPlaces that exists. Throws ImportError where the folder is missing, or where no
// scenery.cfg is found (naming every place looked in) or the one found cannot be read.
SimulatorScenery FindSimulatorScenery(FsxFamily family,
                                      const std::filesystem::path& simulatorFolder,
                                      const std::optional<std::filesystem::path>& sceneryCfg,
                                      const WindowsFolders& folders);

// FindSimulatorScenery with the simulator's own Windows folders, its layers read.
SourceRead ReadFsxPrepar3d(FsxFamily family, const std::filesystem::path& simulatorFolder,
                           const std::optional<std::filesystem::path>& sceneryCfg,
                           std::ostream* progress = nullptr);

// The rows of --fsx and --prepar3d in the source table; both take --scenery-cfg.
const SourceKind& FsxSource();
const SourceKind& Prepar3DSource();

}  // namespace quorvel::importer
