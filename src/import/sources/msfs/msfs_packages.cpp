// SPDX-License-Identifier: GPL-2.0-or-later
// MSFS 2020's packages folder found, its packages listed and ordered as the simulator loads them,
// and each scenery package made a BGL layer.
#include "import/sources/msfs/msfs_packages.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include "import/base/diagnostics.h"
#include "import/base/text_encoding.h"
#include "import/base/windows_paths.h"
#include "import/sources/msfs/msfs_files.h"

namespace quorvel::importer {
namespace {

// The simulator's own packages; every other Official package was bought in the Marketplace.
constexpr std::array<std::string_view, 4> kStockPrefixes = {"fs-base", "asobo-", "microsoft-",
                                                            "fs-devmode"};
// The packages whose language files name the airports of every other package.
constexpr std::string_view kBasePackage = "fs-base";

enum class Origin { Official, Community };

struct Package {
  std::string name;
  std::filesystem::path folder;
  Origin origin;
};

std::string Count(std::size_t n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string QuotedName(const std::string& name) {
  return "\"" + name + "\"";
}

// The subfolder of `parent` named `name` in any letter case (Windows does not tell them apart,
// a Wine prefix on Linux does); of several, the first by name.
std::optional<std::filesystem::path> Subfolder(const std::filesystem::path& parent,
                                               std::string_view name) {
  std::optional<std::filesystem::path> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(parent, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code kind;
    if (it->is_directory(kind) && AsciiLower(PathText(it->path().filename())) == name &&
        (!found || it->path() < *found)) {
      found = it->path();
    }
  }
  return found;
}

bool HoldsPackages(const std::filesystem::path& folder) {
  return Subfolder(folder, "official") || Subfolder(folder, "community");
}

// The packages of one folder, by name.
std::vector<Package> PackagesIn(const std::filesystem::path& folder, Origin origin) {
  std::vector<Package> packages;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code kind;
    if (it->is_directory(kind)) {
      packages.push_back({PathText(it->path().filename()), it->path(), origin});
    }
  }
  if (error) {
    throw ImportError("cannot list " + QuotePath(folder) + ": " + error.message());
  }
  std::sort(packages.begin(), packages.end(), [](const Package& a, const Package& b) {
    return std::forward_as_tuple(AsciiLower(a.name), a.name) <
           std::forward_as_tuple(AsciiLower(b.name), b.name);
  });
  return packages;
}

bool IsStock(const Package& package) {
  const std::string name = AsciiLower(package.name);
  return package.origin == Origin::Official &&
         std::any_of(kStockPrefixes.begin(), kStockPrefixes.end(),
                     [&](std::string_view prefix) { return name.starts_with(prefix); });
}

bool IsBase(const Package& package) {
  const std::string name = AsciiLower(package.name);
  return name == kBasePackage || name.starts_with(std::string(kBasePackage) + "-");
}

// Where the packages are, and what Content.xml may lie beside.
struct Located {
  std::filesystem::path packages;
  std::filesystem::path settings;  // the folder of UserCfg.opt, or the folder given
  std::optional<std::filesystem::path> userCfg;
};

Located Locate(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    throw ImportError(QuotePath(folder) + (std::filesystem::exists(folder, error)
                                               ? " is no folder"
                                               : " does not exist"));
  }
  const std::filesystem::path userCfg = folder / "UserCfg.opt";
  if (std::filesystem::is_regular_file(userCfg, error)) {
    const auto written = ReadInstalledPackagesPath(userCfg);
    if (!written) {
      throw ImportError(QuotePath(userCfg) +
                        " has no line InstalledPackagesPath \"...\" naming the packages folder");
    }
    const auto prefix = WinePrefixOf(folder);
    const auto packages = FromWindowsPath(*written, prefix);
    if (!packages) {
      throw ImportError(QuotePath(userCfg) + " names the packages folder \"" + *written +
                        "\", which is on no drive of the Wine prefix " + QuotePath(*prefix));
    }
    if (!HoldsPackages(*packages)) {
      throw ImportError(QuotePath(userCfg) + " names the packages folder " + QuotePath(*packages) +
                        ", which " +
                        (std::filesystem::is_directory(*packages, error)
                             ? "holds neither an \"Official\" nor a \"Community\" folder"
                             : "does not exist"));
    }
    return {*packages, folder, userCfg};
  }
  if (HoldsPackages(folder)) {
    return {folder, folder, std::nullopt};
  }
  throw ImportError(QuotePath(folder) +
                    " is neither MSFS 2020's packages folder (it holds no \"Official\" or "
                    "\"Community\" folder) nor the folder of its UserCfg.opt (there is none)");
}

// The packages in the simulator's order, lowest first, without the disabled ones; says in the
// summary where the order came from.
std::vector<Package> Ordered(std::vector<Package> packages, const std::filesystem::path& settings,
                             MsfsScenery& scenery) {
  std::error_code error;
  const std::filesystem::path contentXml = settings / "Content.xml";
  std::optional<MsfsContentList> list;
  std::string without = "no " + QuotePath(contentXml);
  if (std::filesystem::is_regular_file(contentXml, error)) {
    try {
      list = ReadContentXml(contentXml);
    } catch (const ImportError& damaged) {
      scenery.leftOut.push_back(std::string(damaged.what()) +
                                "; the packages are read in their default order");
      without = QuotePath(contentXml) + " is damaged";
    }
  }
  if (!list) {
    scenery.summary.push_back("MSFS 2020 package order: " + without +
                              "; every package counts, the Official ones below the Community "
                              "ones, each by name.");
    return packages;
  }
  struct Listed {
    std::size_t position;
    const MsfsContentEntry* entry;
  };
  std::unordered_map<std::string, Listed> byName;
  for (std::size_t i = 0; i < list->packages.size(); ++i) {
    byName.insert_or_assign(AsciiLower(list->packages[i].name), Listed{i, &list->packages[i]});
  }
  // The older form lists the packages lowest first and appends the ones it does not know yet; the
  // newer one puts a package of a higher priority on top, the others keeping priority 0.
  std::vector<std::tuple<long long, long long, std::size_t>> keys;
  std::vector<Package> kept;
  std::size_t disabled = 0;
  for (std::size_t i = 0; i < packages.size(); ++i) {
    const auto it = byName.find(AsciiLower(packages[i].name));
    const MsfsContentEntry* entry = it != byName.end() ? it->second.entry : nullptr;
    if (entry != nullptr && !entry->active) {
      ++disabled;
      continue;
    }
    long long first = 0;
    long long second = static_cast<long long>(i);
    if (list->byPriority) {
      first = entry != nullptr ? entry->priority.value_or(0) : 0;
    } else if (entry != nullptr) {
      second = static_cast<long long>(it->second.position);
    } else {
      first = 1;
    }
    keys.emplace_back(first, second, kept.size());
    kept.push_back(std::move(packages[i]));
  }
  std::sort(keys.begin(), keys.end());
  std::vector<Package> ordered;
  ordered.reserve(kept.size());
  for (const auto& key : keys) {
    ordered.push_back(std::move(kept[std::get<2>(key)]));
  }
  scenery.summary.push_back("MSFS 2020 package order: from " + QuotePath(contentXml) + " (" +
                            (list->byPriority ? "priorities" : "list") +
                            "); disabled there: " + Count(disabled, "package") + ".");
  return ordered;
}

bool HasMaterialLibraries(const std::filesystem::path& package) {
  return Subfolder(package, "materiallibs").has_value();
}

// One scenery package, read so far as its layer's files and its own names.
struct SceneryPackage {
  BglLayer layer;
  std::unordered_map<std::string, std::string> names;
};

class PackageReader {
 public:
  explicit PackageReader(MsfsScenery& scenery) : m_scenery(scenery) {}

  void Read(const Package& package);
  void Finish();

 private:
  void LeftOut(const ImportError& damaged, const std::string& what) {
    m_scenery.leftOut.push_back(std::string(damaged.what()) + "; " + what + " is left out");
  }
  void AddNames(const Package& package, const MsfsLayout& layout,
                std::unordered_map<std::string, std::string>& names);

  MsfsScenery& m_scenery;
  std::vector<SceneryPackage> m_packages;
  std::unordered_map<std::string, std::string> m_baseNames;
  std::unordered_map<std::string, Surface> m_surfaces;
  std::size_t m_withoutManifest = 0;
  std::size_t m_withoutBgl = 0;
  std::size_t m_read = 0;
};

void PackageReader::AddNames(const Package& package, const MsfsLayout& layout,
                             std::unordered_map<std::string, std::string>& names) {
  for (const auto& file : layout.languageFiles) {
    try {
      for (auto& [key, text] : ReadLanguageFile(package.folder / file)) {
        names.insert_or_assign(key, std::move(text));
      }
    } catch (const ImportError& damaged) {
      LeftOut(damaged, "the language file");
    }
  }
}

void PackageReader::Read(const Package& package) {
  std::error_code error;
  const std::filesystem::path manifest = package.folder / "manifest.json";
  if (!std::filesystem::is_regular_file(manifest, error)) {
    ++m_withoutManifest;
    return;
  }
  ++m_read;
  const std::string title = QuotedName(package.name);
  bool scenery = false;
  try {
    scenery = AsciiUpper(ReadManifestContentType(manifest)) == "SCENERY";
  } catch (const ImportError& damaged) {
    LeftOut(damaged, "the package " + title);
    return;
  }
  const bool base = IsBase(package);
  if (!scenery && !base && !HasMaterialLibraries(package.folder)) {
    return;
  }
  MsfsLayout layout;
  try {
    layout = ReadLayout(package.folder / "layout.json");
  } catch (const ImportError& damaged) {
    LeftOut(damaged, scenery ? "the package " + title
                             : "what the package " + title + " gives other packages");
    return;
  }
  for (const auto& file : layout.materialLibraries) {
    try {
      for (auto& [guid, surface] : ReadMaterialLibrary(package.folder / file)) {
        m_surfaces.insert_or_assign(guid, std::move(surface));
      }
    } catch (const ImportError& damaged) {
      LeftOut(damaged, "the material library");
    }
  }
  if (base) {
    AddNames(package, layout, m_baseNames);
  }
  if (!layout.archives.empty()) {
    m_scenery.summary.push_back(
        "MSFS package " + title + " is encrypted: its layout lists " +
        Count(layout.archives.size(), ".fsarchive file") +
        ", which cannot be read and are left out" +
        (layout.bglFiles.empty()
             ? std::string(".")
             : "; its " + Count(layout.bglFiles.size(), "unencrypted BGL file") + " are read."));
  }
  if (!scenery) {
    return;
  }
  if (layout.bglFiles.empty()) {
    ++m_withoutBgl;
    return;
  }
  SceneryPackage read;
  const bool stock = IsStock(package);
  read.layer.title = (package.origin == Origin::Community ? "Community package "
                      : stock                             ? "MSFS package "
                                                          : "Marketplace package ") +
                     title;
  read.layer.addOn = !stock;
  read.layer.summarised = !stock;
  for (const auto& file : layout.bglFiles) {
    read.layer.files.push_back(package.folder / file);
  }
  if (!base) {
    AddNames(package, layout, read.names);
  }
  m_packages.push_back(std::move(read));
}

void PackageReader::Finish() {
  auto below = std::make_shared<BglLookups>();
  below->names = std::move(m_baseNames);
  below->surfaces = std::move(m_surfaces);
  const std::shared_ptr<const BglLookups> shared = below;
  for (SceneryPackage& package : m_packages) {
    if (package.names.empty()) {
      package.layer.lookups = shared;
    } else {
      auto own = std::make_shared<BglLookups>();
      own->names = std::move(package.names);
      own->below = shared;
      package.layer.lookups = std::move(own);
    }
    m_scenery.layers.push_back(std::move(package.layer));
  }
  std::string line = "MSFS 2020 packages: " + Count(m_read, "package") + " read, " +
                     Count(m_scenery.layers.size(), "scenery package") + " with BGL files";
  if (m_withoutBgl > 0) {
    line += ", " + Count(m_withoutBgl, "scenery package") + " without";
  }
  if (m_withoutManifest > 0) {
    line += "; passed over without a manifest.json: " + Count(m_withoutManifest, "folder");
  }
  m_scenery.summary.push_back(line + ".");
}

}  // namespace

MsfsScenery FindMsfsScenery(const std::filesystem::path& folder) {
  const Located located = Locate(folder);
  MsfsScenery scenery;
  scenery.packagesFolder = located.packages;
  std::string where = "MSFS 2020 packages folder " + QuotePath(located.packages);
  if (located.userCfg) {
    where += ", named by " + QuotePath(*located.userCfg);
  }
  scenery.summary.push_back(where + ".");

  std::vector<Package> packages;
  if (const auto official = Subfolder(located.packages, "official")) {
    // The Microsoft Store and Steam each keep the packages in a folder of their own.
    const auto store = Subfolder(*official, "onestore");
    const auto steam = Subfolder(*official, "steam");
    for (const auto& shop : {store, steam}) {
      if (shop) {
        auto found = PackagesIn(*shop, Origin::Official);
        std::move(found.begin(), found.end(), std::back_inserter(packages));
      }
    }
    if (!store && !steam) {
      scenery.summary.push_back(QuotePath(*official) +
                                " holds neither a \"OneStore\" nor a \"Steam\" folder: no "
                                "Official package is read.");
    }
  }
  if (const auto community = Subfolder(located.packages, "community")) {
    auto found = PackagesIn(*community, Origin::Community);
    std::move(found.begin(), found.end(), std::back_inserter(packages));
  }

  PackageReader reader(scenery);
  for (const Package& package : Ordered(std::move(packages), located.settings, scenery)) {
    reader.Read(package);
  }
  reader.Finish();
  return scenery;
}

}  // namespace quorvel::importer
