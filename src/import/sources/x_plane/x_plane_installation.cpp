// SPDX-License-Identifier: GPL-2.0-or-later
// X-Plane installation: the layouts of versions 11 and 12, the pack order and the replacement of
// airports by packs of higher priority.
#include "import/sources/x_plane/x_plane_installation.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>

#include "import/base/input_file.h"
#include "import/base/text_encoding.h"
#include "import/sources/apt_dat/apt_dat_import.h"
#include "import/sources/x_plane/scenery_packs.h"

namespace quorvel::importer {
namespace {

namespace fs = std::filesystem;

// One entry of the order of priority: a custom pack, or the global airports.
struct OrderedPack {
  std::string name;  // as scenery_packs.ini writes it, for messages
  fs::path aptDat;
  bool global = false;
};

bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

// The packs of Custom Scenery by name, as X-Plane lists them in a new scenery_packs.ini.
std::vector<SceneryPackLine> PacksInFolder(const fs::path& customScenery) {
  std::vector<SceneryPackLine> packs;
  std::error_code error;
  fs::directory_iterator it(customScenery, error);
  if (error) {
    throw ImportError("cannot read the folder " + QuotePath(customScenery) + ": " +
                      error.message());
  }
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) {
      throw ImportError("cannot read the folder " + QuotePath(customScenery) + ": " +
                        error.message());
    }
    if (IsFolder(it->path())) {
      SceneryPackLine pack;
      pack.folder = "Custom Scenery/" + Utf8(it->path().filename());
      packs.push_back(std::move(pack));
    }
  }
  std::sort(packs.begin(), packs.end(),
            [](const auto& a, const auto& b) { return a.folder < b.folder; });
  return packs;
}

std::vector<OrderedPack> PackOrder(const XPlaneLayout& layout, Diagnostics& diagnostics,
                                   std::vector<std::string>& notes) {
  std::vector<SceneryPackLine> lines;
  std::error_code error;
  if (fs::exists(layout.sceneryPacksIni, error)) {
    lines = ReadSceneryPacks(layout.sceneryPacksIni, diagnostics);
  } else if (IsFolder(layout.folder / "Custom Scenery")) {
    lines = PacksInFolder(layout.folder / "Custom Scenery");
    notes.push_back(QuotePath(layout.sceneryPacksIni) +
                    " is missing (X-Plane writes it on its next start): the packs of Custom "
                    "Scenery were taken in alphabetical order, above the global airports");
  }
  std::vector<OrderedPack> order;
  bool globalListed = false;
  for (const auto& line : lines) {
    const fs::path folder = PackFolder(layout.folder, line);
    const bool global = line.globalAirports || SameFolder(folder, layout.globalAirports);
    if (global) {
      if (!line.enabled) {
        notes.push_back("the global airports are disabled in " + QuotePath(layout.sceneryPacksIni) +
                        " (line " + std::to_string(line.line) + "): only custom scenery was read");
      } else if (!globalListed) {
        order.push_back({"Global Airports", PackAptDat(layout.globalAirports), true});
      }
      globalListed = true;
      continue;
    }
    if (!line.enabled) {
      continue;
    }
    if (!IsFolder(folder)) {
      notes.push_back("the pack \"" + line.folder + "\" of " + QuotePath(layout.sceneryPacksIni) +
                      ", line " + std::to_string(line.line) +
                      ", is not there; passed over as X-Plane does");
      continue;
    }
    order.push_back({line.folder, PackAptDat(folder), false});
  }
  if (!globalListed) {
    order.push_back({"Global Airports", PackAptDat(layout.globalAirports), true});
  }
  return order;
}

// Keeps the first airport of each ident in `scenery.airports`, whose packs end at `ends`, and
// counts those kept from the global airports and from custom packs. Gives for each pack how many
// global airports it replaces.
std::vector<int> KeepFirstOfEachIdent(XPlaneScenery& scenery, const std::vector<OrderedPack>& order,
                                      const std::vector<std::size_t>& ends) {
  std::vector<Airport>& airports = scenery.airports;
  // Which pack an airport ident was taken from, to credit the replacement of a global airport.
  std::unordered_map<std::string, std::size_t> takenFrom;
  takenFrom.reserve(airports.size());
  std::vector<int> replaced(order.size(), 0);
  std::size_t pack = 0;
  KeepAirports(airports, [&](const Airport& airport, std::size_t i) {
    while (i >= ends[pack]) {
      ++pack;
    }
    const auto [at, added] = takenFrom.emplace(airport.ident, pack);
    if (!added) {
      if (order[pack].global) {
        ++replaced[at->second];
      }
      return false;
    }
    (order[pack].global ? scenery.fromGlobal : scenery.fromCustom) += 1;
    return true;
  });
  return replaced;
}

std::string Count(int number, const std::string& thing) {
  return std::to_string(number) + " " + thing + (number == 1 ? "" : "s");
}

}  // namespace

fs::path PackAptDat(const fs::path& pack) {
  return pack / "Earth nav data" / "apt.dat";
}

XPlaneLayout FindXPlaneLayout(const fs::path& folder) {
  std::error_code error;
  const auto status = fs::status(folder, error);
  if (!fs::exists(status)) {
    throw ImportError("cannot read " + QuotePath(folder) + ": no such folder");
  }
  if (!fs::is_directory(status)) {
    throw ImportError(QuotePath(folder) + " is not a folder; give the X-Plane folder itself");
  }
  fs::directory_iterator probe(folder, error);
  if (error) {
    throw ImportError("cannot read the folder " + QuotePath(folder) + ": " + error.message());
  }
  XPlaneLayout layout;
  layout.folder = folder;
  layout.sceneryPacksIni = folder / "Custom Scenery" / "scenery_packs.ini";
  const fs::path global12 = folder / "Global Scenery" / "Global Airports";
  const fs::path global11 = folder / "Custom Scenery" / "Global Airports";
  if (fs::exists(PackAptDat(global12), error)) {
    layout.version = 12;
    layout.globalAirports = global12;
  } else if (fs::exists(PackAptDat(global11), error)) {
    layout.version = 11;
    layout.globalAirports = global11;
  } else {
    throw ImportError(QuotePath(folder) + " is no X-Plane 11 or 12 folder: it holds neither " +
                      QuotePath(PackAptDat(global12)) + " nor " + QuotePath(PackAptDat(global11)));
  }
  return layout;
}

XPlaneScenery ReadXPlaneInstallation(const fs::path& folder, Diagnostics& diagnostics,
                                     std::ostream* progress) {
  XPlaneScenery scenery;
  scenery.layout = FindXPlaneLayout(folder);
  const auto order = PackOrder(scenery.layout, diagnostics, scenery.notes);
  // The packs are read in their order into the one list; `ends` holds where each pack's
  // airports end in it.
  std::vector<std::size_t> ends(order.size(), 0);
  ProgressLine packLine(progress, "Reading custom scenery");
  const auto packCount = std::to_string(std::count_if(
      order.begin(), order.end(), [](const OrderedPack& pack) { return !pack.global; }));
  int packNumber = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const OrderedPack& pack = order[i];
    const std::size_t before = scenery.airports.size();
    ends[i] = before;
    if (!pack.global) {
      packLine.Show("Reading " + pack.name + " (" + std::to_string(++packNumber) + " of " +
                    packCount + " packs)");
    }
    if (pack.global) {
      ReadAptDat(pack.aptDat, diagnostics, progress, scenery.airports);
      ends[i] = scenery.airports.size();
      continue;
    }
    std::error_code error;
    if (!fs::exists(pack.aptDat, error)) {
      if (error) {
        scenery.leftOut.push_back("cannot read " + QuotePath(pack.aptDat) + ": " + error.message() +
                                  "; the pack \"" + pack.name + "\" is left out");
      }
      continue;  // scenery without airports: objects, meshes, libraries
    }
    try {
      ReadAptDat(pack.aptDat, diagnostics, nullptr, scenery.airports);
      ends[i] = scenery.airports.size();
      ++scenery.customPacks;
      // A custom pack is add-on scenery, also where it only replaces a global airport.
      for (std::size_t at = before; at < ends[i]; ++at) {
        scenery.airports[at].addOn = true;
      }
    } catch (const ImportError& damaged) {
      scenery.airports.erase(scenery.airports.begin() + static_cast<std::ptrdiff_t>(before),
                             scenery.airports.end());
      scenery.leftOut.push_back(std::string(damaged.what()) + "; the pack \"" + pack.name +
                                "\" is left out");
    }
  }
  const std::vector<int> replaced = KeepFirstOfEachIdent(scenery, order, ends);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (replaced[i] > 0) {
      scenery.replacing.push_back({order[i].name, replaced[i]});
    }
  }
  return scenery;
}

std::vector<std::string> DescribeXPlaneScenery(const XPlaneScenery& scenery) {
  std::vector<std::string> lines;
  lines.push_back("X-Plane " + std::to_string(scenery.layout.version) + " in " +
                  QuotePath(scenery.layout.folder) + ": " + Count(scenery.fromGlobal, "airport") +
                  " from the global airports, " + std::to_string(scenery.fromCustom) + " from " +
                  Count(scenery.customPacks, "custom scenery pack") + ".");
  if (!scenery.replacing.empty()) {
    std::string line = "Custom packs replacing global airports:";
    for (std::size_t i = 0; i < scenery.replacing.size(); ++i) {
      line += (i == 0 ? " \"" : ", \"") + scenery.replacing[i].pack + "\" (" +
              std::to_string(scenery.replacing[i].replaced) + ")";
    }
    lines.push_back(line + ".");
  }
  for (const auto& note : scenery.notes) {
    lines.push_back("Note: " + note + ".");
  }
  for (const auto& problem : scenery.leftOut) {
    lines.push_back("Left out: " + problem + ".");
  }
  return lines;
}

}  // namespace quorvel::importer
