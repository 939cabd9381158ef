// SPDX-License-Identifier: GPL-2.0-or-later
// The scenery of FSX and Prepar3D: scenery.cfg areas and add-on packages laid out as BGL layers.
#include "import/sources/fsx_prepar3d/fsx_prepar3d_scenery.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "import/base/diagnostics.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"
#include "import/base/windows_paths.h"
#include "import/sources/fsx_prepar3d/add_on_xml.h"
#include "import/sources/fsx_prepar3d/ini_file.h"

namespace quorvel::importer {
namespace {

std::string LowerText(const std::filesystem::path& path) {
  return AsciiLower(PathText(path));
}

// The path in lower case with "/" between its parts on every system, for comparing folders:
// through PathText, since a wide Windows name need not fit the narrow code page.
std::string GenericLowerText(const std::filesystem::path& path) {
  std::string text = LowerText(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The order of the entries of one folder by name. Their paths differ in the file name only, which
// their texts compare as the paths do, without taking each apart first: an installation has
// hundreds of folders.
bool ByName(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a.native() < b.native();
}

// The entries of `folder` by name; none where it cannot be listed.
std::vector<std::filesystem::directory_entry> EntriesOf(const std::filesystem::path& folder) {
  std::vector<std::filesystem::directory_entry> entries;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    entries.push_back(*it);
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return ByName(a.path(), b.path()); });
  return entries;
}

// The entry of `folder` named `name` in any letter case.
std::optional<std::filesystem::directory_entry> EntryAnyCase(const std::filesystem::path& folder,
                                                             const std::filesystem::path& name) {
  const std::string lower = LowerText(name);
  for (auto& entry : EntriesOf(folder)) {
    if (LowerText(entry.path().filename()) == lower) {
      return std::move(entry);
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> ChildAnyCase(const std::filesystem::path& folder,
                                                  const std::filesystem::path& name) {
  auto entry = EntryAnyCase(folder, name);
  return entry ? std::optional(entry->path()) : std::nullopt;
}

// The BGL files directly inside `folder`, by name; nothing where it cannot be listed.
std::vector<std::filesystem::path> BglFilesDirectlyIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError) && LowerText(it->path().extension()) == ".bgl") {
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end(), ByName);
  return files;
}

// The BGL files of an area's or a component's folder: those of its "scenery" subfolder (in any
// letter case), and for an add-on component also those directly inside it, where some packages
// keep them.
std::vector<std::filesystem::path> BglFilesOfArea(const std::filesystem::path& folder,
                                                  bool alsoDirectly) {
  std::vector<std::filesystem::path> files;
  if (alsoDirectly) {
    files = BglFilesDirectlyIn(folder);
  }
  // The simulator's own spelling is looked for first: one look at the disk instead of a listing,
  // for each of hundreds of areas. The listing knows each entry's type.
  std::error_code error;
  std::optional<std::filesystem::path> scenery = folder / "scenery";
  if (!std::filesystem::is_directory(*scenery, error)) {
    const auto entry = EntryAnyCase(folder, "scenery");
    scenery = entry && entry->is_directory(error) ? std::optional(entry->path()) : std::nullopt;
  }
  if (scenery) {
    auto inside = BglFilesDirectlyIn(*scenery);
    files.insert(files.end(), std::make_move_iterator(inside.begin()),
                 std::make_move_iterator(inside.end()));
  }
  return files;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

bool IsWindowsAbsolute(std::string_view text) {
  return (text.size() >= 2 && text[1] == ':' &&
          std::isalpha(static_cast<unsigned char>(text[0]))) ||
         text.starts_with("\\\\") || text.starts_with("//");
}

// The folder a path written in a simulator file stands for: a Windows path through the prefix,
// anything else relative to `base`, split at either slash. Nothing where the prefix has no such
// drive.
std::optional<std::filesystem::path> FolderOf(std::string_view written,
                                              const std::filesystem::path& base,
                                              const std::optional<std::filesystem::path>& prefix) {
  if (IsWindowsAbsolute(written)) {
    return FromWindowsPath(written, prefix);
  }
  std::filesystem::path path = base;
  std::size_t start = 0;
  while (start <= written.size()) {
    const std::size_t end = std::min(written.find_first_of("\\/", start), written.size());
    if (end > start) {
      path /= PathFromText(written.substr(start, end - start));
    }
    start = end + 1;
  }
  return path;
}

// Where two spellings of a folder are the same folder, as Windows compares them.
std::string FolderKey(const std::filesystem::path& folder) {
  std::error_code error;
  auto canonical = std::filesystem::weakly_canonical(folder, error);
  if (error) {
    canonical = folder.lexically_normal();
  }
  std::string key = GenericLowerText(canonical);
  while (key.size() > 1 && key.back() == '/') {
    key.pop_back();
  }
  return key;
}

// Folder keys of folders that share parents, each parent resolved once: a scenery.cfg lists
// hundreds of areas side by side, and resolving a path looks at each of its folders on the disk.
class FolderKeys {
 public:
  std::string Of(const std::filesystem::path& folder) {
    const std::filesystem::path normal = folder.lexically_normal();
    const std::filesystem::path name = normal.filename();
    std::error_code error;
    // A link, or a name that is no folder's own, is resolved as a whole.
    if (!normal.is_absolute() || name.empty() || name == "." || name == ".." ||
        std::filesystem::is_symlink(std::filesystem::symlink_status(normal, error))) {
      return FolderKey(normal);
    }
    auto [parent, added] = m_parents.try_emplace(normal.parent_path());
    if (added) {
      parent->second = FolderKey(parent->first);
    }
    const std::string& key = parent->second;
    return key + (key.ends_with('/') ? "" : "/") + GenericLowerText(name);
  }

 private:
  std::map<std::filesystem::path, std::string> m_parents;
};

bool LiesIn(const std::string& key, const std::string& folderKey) {
  return key == folderKey || (key.starts_with(folderKey) && key[folderKey.size()] == '/');
}

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// The version in a folder name such as "Prepar3D v5" or "Lockheed Martin Prepar3D v4".
std::optional<int> Prepar3DVersionIn(const std::filesystem::path& folder) {
  const std::string name = LowerText(folder.filename());
  const std::size_t at = name.find("prepar3d");
  if (at == std::string::npos) {
    return std::nullopt;
  }
  std::size_t i = at + 8;
  while (i < name.size() && (name[i] == ' ' || name[i] == '_' || name[i] == '-')) {
    ++i;
  }
  if (i >= name.size() || name[i] != 'v') {
    return std::nullopt;
  }
  std::size_t end = ++i;
  while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) {
    ++end;
  }
  return WholeNumber(std::string_view(name).substr(i, end - i));
}

std::string Prepar3DName(int version) {
  return "Prepar3D v" + std::to_string(version);
}

// A layer waiting for its place: scenery.cfg areas and add-on components, sorted by layer.
struct PlacedLayer {
  std::optional<int> layer;  // none: above every area
  int kind = 0;              // at one layer, a component (0) goes in below the area (1)
  std::size_t order = 0;     // as met
  BglLayer bgl;
};

class SceneryBuilder {
 public:
  SceneryBuilder(const std::filesystem::path& simulatorFolder, const WindowsFolders& folders)
      : m_folder(simulatorFolder), m_folders(folders) {
    const auto stock = ChildAnyCase(m_folder, "scenery");
    m_stockKey = FolderKey(stock.value_or(m_folder / "Scenery"));
  }

  void ReadSceneryCfg(const std::filesystem::path& file);
  void ReadAddOnPackages(int version);
  SimulatorScenery Finish();

 private:
  void Area(const IniFile& file, const IniSection& section, int number);
  void ReadAddOnsCfg(const std::filesystem::path& file,
                     std::vector<std::filesystem::path>& discovery);
  // Reads the package in `folder` unless it was met before; whether it was read.
  bool Package(const std::filesystem::path& folder);
  void Component(const AddOnPackage& package, const AddOnComponent& component,
                 const std::filesystem::path& packageFolder);

  std::filesystem::path m_folder;
  const WindowsFolders& m_folders;
  std::string m_stockKey;
  FolderKeys m_areaKeys;
  std::vector<PlacedLayer> m_layers;
  SimulatorScenery m_scenery;
  // Packages by folder: those read and those that add-ons.cfg switched off, so that a package
  // listed twice or also found in a discovery folder is read once, or not at all.
  std::set<std::string> m_packagesSeen;
};

void SceneryBuilder::ReadSceneryCfg(const std::filesystem::path& file) {
  const IniFile cfg = ReadIniFile(file);
  for (const auto& stray : cfg.strayLines) {
    m_scenery.leftOut.push_back(stray);
  }
  int active = 0;
  int inactive = 0;
  const std::size_t before = m_layers.size();
  for (const IniSection& section : cfg.sections) {
    const std::string name = AsciiLower(section.name);
    if (!name.starts_with("area.")) {
      continue;
    }
    const auto number = WholeNumber(std::string_view(section.name).substr(5));
    if (!number) {
      m_scenery.leftOut.push_back(DescribeLine(file, section.line) + ": the section [" +
                                  section.name + "] has no area number; the area is left out");
      continue;
    }
    // An area says whether it is active; one that does not say is taken as active.
    const IniEntry* activeEntry = section.Find("Active");
    if (activeEntry != nullptr && !IniTrue(activeEntry->value)) {
      ++inactive;
      continue;
    }
    ++active;
    Area(cfg, section, *number);
  }
  const auto stock =
      std::count_if(m_layers.begin() + static_cast<std::ptrdiff_t>(before), m_layers.end(),
                    [](const PlacedLayer& layer) { return !layer.bgl.addOn; });
  m_scenery.summary.push_back("Scenery areas of " + QuotePath(file) + ": " +
                              std::to_string(active) + " active (" + std::to_string(stock) +
                              " of the simulator's own Scenery folder), " +
                              std::to_string(inactive) + " inactive passed over.");
}

void SceneryBuilder::Area(const IniFile& file, const IniSection& section, int number) {
  const IniEntry* title = section.Find("Title");
  const IniEntry* local = section.Find("Local");
  const IniEntry* layer = section.Find("Layer");
  const std::string label = "scenery area " + std::to_string(number);
  if (local == nullptr || local->value.empty()) {
    m_scenery.leftOut.push_back(DescribeLine(file.path, section.line) + ": " + label +
                                " names no folder (Local=); the area is left out");
    return;
  }
  // Without a layer, the area number stands in for it, as in the files the simulator writes.
  std::optional<int> place = number;
  if (layer != nullptr) {
    place = WholeNumber(layer->value);
    if (!place) {
      m_scenery.leftOut.push_back(DescribeLine(file.path, layer->line) + ": the layer " +
                                  Quoted(Excerpt(layer->value)) + " of " + label +
                                  " is no whole number; the area is left out");
      return;
    }
  }
  const auto written = FolderOf(local->value, m_folder, m_folders.prefix);
  // As written first: one look at the disk for most areas.
  auto folder = written && IsFolder(*written) ? written : std::nullopt;
  if (written && !folder) {
    folder = FindAnyCase(*written);
    if (folder && !IsFolder(*folder)) {
      folder.reset();
    }
  }
  if (!folder) {
    m_scenery.leftOut.push_back(DescribeLine(file.path, local->line) + ": the folder " +
                                Quoted(Excerpt(local->value)) + " of " + label +
                                (written ? " (" + QuotePath(*written) + ")" : std::string()) +
                                " does not exist; the area is left out");
    return;
  }
  // Resource keys ("@IDS_…") name the simulator's own areas in its language files, which are
  // not read: the folder's name says more.
  std::string shown = title != nullptr ? title->value : std::string();
  if (shown.empty() || shown.starts_with('@')) {
    shown = PathText(folder->filename());
  }
  const bool stock = LiesIn(m_areaKeys.Of(*folder), m_stockKey);
  m_layers.push_back(
      {.layer = place,
       .kind = 1,
       .order = m_layers.size(),
       .bgl = {.title = "Scenery area " + std::to_string(number) + ", " + Quoted(shown),
               .files = BglFilesOfArea(*folder, false),
               .addOn = !stock,
               .summarised = !stock}});
}

void SceneryBuilder::ReadAddOnPackages(int version) {
  const std::filesystem::path own =
      std::filesystem::path("Lockheed Martin") / Prepar3DName(version);
  std::vector<std::filesystem::path> discovery;
  std::vector<std::filesystem::path> configs;
  for (const auto& folder : m_folders.programData) {
    configs.push_back(folder / own / "add-ons.cfg");
  }
  for (const auto& folder : m_folders.appData) {
    configs.push_back(folder / own / "add-ons.cfg");
  }
  for (const auto& config : configs) {
    if (const auto found = FindAnyCase(config)) {
      ReadAddOnsCfg(*found, discovery);
    }
  }
  for (const auto& folder : m_folders.documents) {
    discovery.push_back(folder / (Prepar3DName(version) + " Add-ons"));
  }
  for (const auto& folder : m_folders.programData) {
    discovery.push_back(folder / own / "Add-ons");
  }
  std::set<std::string> searched;
  for (const auto& written : discovery) {
    const auto folder = FindAnyCase(written);
    if (!folder || !IsFolder(*folder) || !searched.insert(FolderKey(*folder)).second) {
      continue;
    }
    int read = 0;
    for (const auto& entry : EntriesOf(*folder)) {
      if (IsFolder(entry.path()) && ChildAnyCase(entry.path(), "add-on.xml")) {
        read += Package(entry.path()) ? 1 : 0;
      }
    }
    m_scenery.summary.push_back("Add-on packages found in " + QuotePath(*folder) + ": " +
                                std::to_string(read) + ".");
  }
}

void SceneryBuilder::ReadAddOnsCfg(const std::filesystem::path& file,
                                   std::vector<std::filesystem::path>& discovery) {
  IniFile cfg;
  try {
    cfg = ReadIniFile(file);
  } catch (const ImportError& unreadable) {
    m_scenery.leftOut.push_back(std::string(unreadable.what()) + "; its packages are left out");
    return;
  }
  for (const auto& stray : cfg.strayLines) {
    m_scenery.leftOut.push_back(stray);
  }
  int read = 0;
  for (const IniSection& section : cfg.sections) {
    const std::string name = AsciiLower(section.name);
    const bool package = name.starts_with("package.");
    if (!package && !name.starts_with("discoverypath.")) {
      continue;
    }
    const IniEntry* path = section.Find("PATH");
    const IniEntry* active = section.Find("ACTIVE");
    const IniEntry* title = section.Find("TITLE");
    const std::string label = (package ? "the package " : "the discovery path ") +
                              (title != nullptr ? Quoted(title->value) : "[" + section.name + "]");
    const auto folder = path != nullptr
                            ? FolderOf(path->value, file.parent_path(), m_folders.prefix)
                            : std::nullopt;
    if (!folder) {
      m_scenery.leftOut.push_back(
          DescribeLine(file, path != nullptr ? path->line : section.line) + ": " + label +
          (path != nullptr
               ? " names a folder on none of the prefix's drives: " + Quoted(path->value)
               : " names no folder (PATH=)") +
          "; it is left out");
      continue;
    }
    if (active != nullptr && !IniTrue(active->value)) {
      if (package) {
        m_packagesSeen.insert(FolderKey(FindAnyCase(*folder).value_or(*folder)));
      }
      continue;
    }
    if (!package) {
      discovery.push_back(*folder);
      continue;
    }
    const auto found = FindAnyCase(*folder);
    if (!found || !ChildAnyCase(*found, "add-on.xml")) {
      m_scenery.leftOut.push_back(DescribeLine(file, path->line) + ": " + label + " at " +
                                  Quoted(path->value) + " has no add-on.xml" +
                                  (found ? "" : " (the folder does not exist)") +
                                  "; the package is left out");
      continue;
    }
    read += Package(*found) ? 1 : 0;
  }
  m_scenery.summary.push_back("Add-on packages listed in " + QuotePath(file) + ": " +
                              std::to_string(read) + ".");
}

bool SceneryBuilder::Package(const std::filesystem::path& folder) {
  if (!m_packagesSeen.insert(FolderKey(folder)).second) {
    return false;
  }
  const auto file = ChildAnyCase(folder, "add-on.xml");
  AddOnPackage package;
  try {
    package = ReadAddOnXml(*file);
  } catch (const ImportError& damaged) {
    m_scenery.leftOut.push_back(std::string(damaged.what()) + "; the package is left out");
    return true;
  }
  for (const auto& component : package.components) {
    if (EqualsLower(component.category, "scenery")) {
      Component(package, component, folder);
    }
  }
  return true;
}

void SceneryBuilder::Component(const AddOnPackage& package, const AddOnComponent& component,
                               const std::filesystem::path& packageFolder) {
  std::string shown = component.name.empty() ? component.path : component.name;
  const std::string label =
      "the scenery " + Quoted(shown) + " of the add-on package " +
      Quoted(package.name.empty() ? PathText(packageFolder.filename()) : package.name);
  const auto written = component.path.empty()
                           ? std::nullopt
                           : FolderOf(component.path, packageFolder, m_folders.prefix);
  const auto folder = written ? FindAnyCase(*written) : std::nullopt;
  if (!folder || !IsFolder(*folder)) {
    m_scenery.leftOut.push_back(
        DescribeLine(package.file, component.line) + ": " + label +
        (component.path.empty() ? " names no folder (<Path>)"
                                : " lies in " + Quoted(component.path) + ", which does not exist") +
        "; the component is left out");
    return;
  }
  m_layers.push_back(
      {.layer = component.layer,
       .kind = 0,
       .order = m_layers.size(),
       .bgl = {.title = "Add-on package " +
                        Quoted(package.name.empty() ? PathText(packageFolder.filename())
                                                    : package.name) +
                        ", scenery " + Quoted(shown),
               .files = BglFilesOfArea(*folder, true),
               .addOn = true,
               .summarised = true}});
}

SimulatorScenery SceneryBuilder::Finish() {
  // Components without a layer go on top of every area, in the order their packages were met.
  std::stable_sort(m_layers.begin(), m_layers.end(),
                   [](const PlacedLayer& a, const PlacedLayer& b) {
                     if (a.layer.has_value() != b.layer.has_value()) {
                       return a.layer.has_value();
                     }
                     if (a.layer && *a.layer != *b.layer) {
                       return *a.layer < *b.layer;
                     }
                     if (a.kind != b.kind) {
                       return a.kind < b.kind;
                     }
                     return a.order < b.order;
                   });
  for (auto& layer : m_layers) {
    m_scenery.layers.push_back(std::move(layer.bgl));
  }
  return std::move(m_scenery);
}

std::string PlacesList(const std::vector<std::filesystem::path>& places) {
  std::string list;
  for (std::size_t i = 0; i < places.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == places.size() ? " and " : ", ") + QuotePath(places[i]);
  }
  return list;
}

#ifdef _WIN32
std::optional<std::filesystem::path> FromEnvironment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  if (value == nullptr || *value == L'\0') {
    return std::nullopt;
  }
  return std::filesystem::path(value);
}
#endif

}  // namespace

std::optional<std::filesystem::path> FindAnyCase(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    return path;
  }
  std::filesystem::path found = path.root_path();
  for (const auto& part : path.relative_path()) {
    if (part.empty()) {
      continue;
    }
    std::filesystem::path next = found / part;
    if (!std::filesystem::exists(next, error)) {
      const auto matched = ChildAnyCase(found.empty() ? "." : found, part);
      if (!matched) {
        return std::nullopt;
      }
      next = found / matched->filename();
    }
    found = std::move(next);
  }
  return found;
}

WindowsFolders WindowsFoldersOf(const std::filesystem::path& simulatorFolder) {
  WindowsFolders folders;
  std::error_code error;
  folders.prefix = WinePrefixOf(std::filesystem::absolute(simulatorFolder, error));
  if (folders.prefix) {
    const std::filesystem::path driveC = *folders.prefix / "drive_c";
    if (const auto programData = FindAnyCase(driveC / "ProgramData")) {
      folders.programData.push_back(*programData);
    }
    const auto users = FindAnyCase(driveC / "users");
    for (const auto& user :
         users ? EntriesOf(*users) : std::vector<std::filesystem::directory_entry>{}) {
      // "Public" holds what all users share, not a user's own Documents.
      if (!IsFolder(user.path()) || LowerText(user.path().filename()) == "public") {
        continue;
      }
      // Older Wine writes the folders of Windows XP.
      if (auto documents = FindAnyCase(user.path() / "Documents")) {
        folders.documents.push_back(*documents);
      } else if (auto old = FindAnyCase(user.path() / "My Documents")) {
        folders.documents.push_back(*old);
      }
      if (auto appData = FindAnyCase(user.path() / "AppData" / "Roaming")) {
        folders.appData.push_back(*appData);
      } else if (auto old = FindAnyCase(user.path() / "Application Data")) {
        folders.appData.push_back(*old);
      }
    }
    return folders;
  }
#ifdef _WIN32
  if (auto programData = FromEnvironment(L"PROGRAMDATA")) {
    folders.programData.push_back(*programData);
  }
  if (auto appData = FromEnvironment(L"APPDATA")) {
    folders.appData.push_back(*appData);
  }
  if (auto profile = FromEnvironment(L"USERPROFILE")) {
    folders.documents.push_back(*profile / "Documents");
  }
#endif
  return folders;
}

std::vector<SceneryCfgPlace> SceneryCfgPlaces(FsxFamily family,
                                              const std::filesystem::path& simulatorFolder,
                                              const WindowsFolders& folders) {
  std::vector<SceneryCfgPlace> places;
  for (const auto& programData : folders.programData) {
    if (family == FsxFamily::Fsx) {
      // The Steam Edition keeps its own list; it lies under Steam's "steamapps" folder.
      const bool steam = GenericLowerText(simulatorFolder).find("/steamapps/") != std::string::npos;
      const std::filesystem::path microsoft = programData / "Microsoft";
      for (const char* name : steam ? std::array{"FSX-SE", "FSX"} : std::array{"FSX", "FSX-SE"}) {
        places.push_back({microsoft / name / "scenery.cfg", std::nullopt});
      }
    } else {
      std::vector<int> versions = {6, 5, 4, 3, 2};
      if (const auto version = Prepar3DVersionIn(simulatorFolder)) {
        versions = {*version};
      }
      for (const int version : versions) {
        places.push_back(
            {programData / "Lockheed Martin" / Prepar3DName(version) / "scenery.cfg", version});
      }
    }
  }
  places.push_back({simulatorFolder / "scenery.cfg", family == FsxFamily::Prepar3D
                                                         ? Prepar3DVersionIn(simulatorFolder)
                                                         : std::nullopt});
  return places;
}

SimulatorScenery FindSimulatorScenery(FsxFamily family,
                                      const std::filesystem::path& simulatorFolder,
                                      const std::optional<std::filesystem::path>& sceneryCfg,
                                      const WindowsFolders& folders) {
  std::error_code error;
  if (!std::filesystem::exists(simulatorFolder, error)) {
    throw ImportError(QuotePath(simulatorFolder) + " does not exist");
  }
  if (!IsFolder(simulatorFolder)) {
    throw ImportError(QuotePath(simulatorFolder) + " is not a folder");
  }
  const std::string simulator = family == FsxFamily::Fsx ? "FSX" : "Prepar3D";
  std::optional<std::filesystem::path> file;
  std::optional<int> version =
      family == FsxFamily::Prepar3D ? Prepar3DVersionIn(simulatorFolder) : std::nullopt;
  if (sceneryCfg) {
    if (!std::filesystem::is_regular_file(*sceneryCfg, error)) {
      throw ImportError(QuotePath(*sceneryCfg) + " does not exist");
    }
    file = *sceneryCfg;
    // Prepar3D keeps its scenery.cfg in a folder named after its version ("Prepar3D v5"),
    // which says which add-on packages it loads where the simulator's folder does not.
    if (family == FsxFamily::Prepar3D && !version) {
      version = Prepar3DVersionIn(sceneryCfg->parent_path());
    }
  } else {
    std::vector<std::filesystem::path> looked;
    for (const auto& place : SceneryCfgPlaces(family, simulatorFolder, folders)) {
      looked.push_back(place.file);
      if (const auto found = FindAnyCase(place.file)) {
        file = *found;
        version = version ? version : place.prepar3dVersion;
        break;
      }
    }
    if (!file) {
      throw ImportError("no scenery.cfg of " + simulator + " found; looked for " +
                        PlacesList(looked) + ": give it with --scenery-cfg FILE");
    }
  }
  SceneryBuilder builder(simulatorFolder, folders);
  builder.ReadSceneryCfg(*file);
  // Add-on packages came with Prepar3D v4; earlier versions list everything in scenery.cfg.
  if (family == FsxFamily::Prepar3D && version && *version >= 4) {
    builder.ReadAddOnPackages(*version);
  }
  return builder.Finish();
}

SourceRead ReadFsxPrepar3d(FsxFamily family, const std::filesystem::path& simulatorFolder,
                           const std::optional<std::filesystem::path>& sceneryCfg,
                           std::ostream* progress) {
  SimulatorScenery simulator =
      FindSimulatorScenery(family, simulatorFolder, sceneryCfg, WindowsFoldersOf(simulatorFolder));
  return ReadBglSource(simulator.layers, std::move(simulator.summary), std::move(simulator.leftOut),
                       progress);
}

}  // namespace quorvel::importer
