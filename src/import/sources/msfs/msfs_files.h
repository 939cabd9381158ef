// SPDX-License-Identifier: GPL-2.0-or-later
// The files of MSFS 2020 that say which scenery there is and how to read it: UserCfg.opt,
// Content.xml, a package's manifest.json and layout.json, its language files and its material
// libraries. Each reader throws ImportError naming the file and line of the first problem.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/airport/surfaces.h"

namespace quorvel::importer {

// The text in quotes of UserCfg.opt's line `InstalledPackagesPath "D:\MSFS\Packages"`: the
// packages folder as a Windows path; nothing where the file has no such line.
std::optional<std::string> ReadInstalledPackagesPath(const std::filesystem::path& userCfg);

// manifest.json's "content_type" ("SCENERY", "AIRCRAFT", ...) as written; empty where it has none.
std::string ReadManifestContentType(const std::filesystem::path& manifest);

// What a package's layout.json lists that the import uses, each in the listed order and relative
// to the package.
struct MsfsLayout {
  std::vector<std::filesystem::path> bglFiles;           // *.bgl
  std::vector<std::filesystem::path> archives;           // *.fsarchive: encrypted content
  std::vector<std::filesystem::path> materialLibraries;  // *.xml under MaterialLibs/
  std::vector<std::filesystem::path> languageFiles;      // the en-US *.locPak
};
MsfsLayout ReadLayout(const std::filesystem::path& layout);

// The texts of a language file (*.locPak) by key ("AIRPORTLSZH.name").
std::unordered_map<std::string, std::string> ReadLanguageFile(const std::filesystem::path& file);

// The surfaces a material library names, by the material's GUID in upper case
// ("{B037EA38-EDF8-...}"); materials of no known runway surface are left out, and so is all of
// an XML file that is no material library.
std::unordered_map<std::string, Surface> ReadMaterialLibrary(const std::filesystem::path& file);

// A SurfaceType of a material library ("ASPHALT", "GRASS_BUMPY") as the other sources name the
// surface; nothing for a type that is no runway surface or unknown ("UNDEFINED").
std::optional<Surface> NameMsfsSurfaceType(std::string_view type);

// Content.xml: the packages the simulator was told of, in the file's order. The older form,
// <Content><Package name="…" active="true|false"/></Content>, lists them lowest first; the newer
// one, <Priorities><Package name="…" priority="-1"/></Priorities>, gives each a priority.
struct MsfsContentEntry {
  std::string name;
  bool active = true;
  std::optional<int> priority;  // the newer form's
};
struct MsfsContentList {
  bool byPriority = false;  // the newer form
  std::vector<MsfsContentEntry> packages;
};
MsfsContentList ReadContentXml(const std::filesystem::path& file);

}  // namespace quorvel::importer
