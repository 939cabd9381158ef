// SPDX-License-Identifier: GPL-2.0-or-later
// BGL sceneries found in folders, read file by file and laid on top of each other.
#include "import/sources/bgl/bgl_scenery.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <system_error>
#include <utility>

#include "import/airport/frequencies.h"
#include "import/base/diagnostics.h"
#include "import/base/input_file.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

bool IsBglFile(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  return entry.is_regular_file(error) && AsciiLower(PathText(entry.path().extension())) == ".bgl";
}

bool IsScenerySubfolder(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  return entry.is_directory(error) && AsciiLower(PathText(entry.path().filename())) == "scenery";
}

// The folder's BGL files by name, and its subfolder named "scenery" in any letter case (of
// several such, on a file system that tells them apart, the first by name).
std::vector<std::filesystem::path> BglFilesIn(const std::filesystem::path& folder,
                                              std::filesystem::path* scenery) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (IsBglFile(*it)) {
      files.push_back(it->path());
    } else if (scenery != nullptr && IsScenerySubfolder(*it) &&
               (scenery->empty() || it->path() < *scenery)) {
      *scenery = it->path();
    }
  }
  if (error) {
    throw ImportError("cannot list " + QuotePath(folder) + ": " + error.message());
  }
  std::sort(files.begin(), files.end());
  return files;
}

template <typename T>
bool Contains(const std::vector<T>& items, const T& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// What the layers keep of an airport beside its Airport: what a layer above may still change or
// ask about.
struct Kept {
  bool closed = false;
  bool deletes = false;  // its first record came with a delete record
  BglTowerFrequencies towerKhz;
};

void ApplyFrequencyDeletes(Airport& airport, BglTowerFrequencies& towerKhz,
                           const BglDeletes& deletes) {
  if (deletes.frequencies) {
    airport.approachChannels.clear();
    towerKhz.clear();
  }
  towerKhz.Filter([&](std::int32_t khz) { return !Contains(deletes.towerKhz, khz); });
  std::erase_if(airport.approachChannels, [&](const RadioFrequency& channel) {
    return Contains(deletes.approachKhz, channel.khz);
  });
  airport.approachFrequencies = static_cast<int>(airport.approachChannels.size());
  airport.hasTower = !towerKhz.empty();
}

void ApplyDeletes(Airport& airport, BglTowerFrequencies& towerKhz, const BglDeletes& deletes) {
  std::erase_if(airport.runways, [&](const Runway& runway) {
    if (runway.kind == RunwayKind::Helipad) {
      return deletes.helipads;
    }
    return deletes.runways || Contains(deletes.runwayIdents, runway.ident);
  });
  if (deletes.runways) {
    airport.closedRunways = 0;
  }
  ApplyFrequencyDeletes(airport, towerKhz, deletes);
  if (deletes.parking) {
    airport.parking.clear();
  }
}

// Each of `above` replaces the item of `below` that `same` matches, or is added.
template <typename T, typename Same>
void Overlay(std::vector<T>& below, std::vector<T>& above, Same same) {
  for (T& item : above) {
    const auto it =
        std::find_if(below.begin(), below.end(), [&](const T& other) { return same(other, item); });
    if (it != below.end()) {
      *it = std::move(item);
    } else {
      below.push_back(std::move(item));
    }
  }
}

std::string Count(std::size_t n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// A record with nothing on the ground (no runway, helipad or parking place, no delete record)
// only carries radio and procedures: the base packages' and navigation-data updates' way of
// adding those to an airport defined elsewhere. It is never an airport of its own.
bool IsPlaceholder(const Airport& airport, bool deletes) {
  return airport.runways.empty() && airport.closedRunways == 0 && airport.parking.empty() &&
         !deletes;
}

// Adds the approach channels and tower frequencies of `from` to those of `to`, each once. All a
// placeholder gives the airport below it: it makes no airport an add-on airport.
void AddRadio(Airport& to, BglTowerFrequencies& towerKhz, const Airport& from,
              const BglTowerFrequencies& fromTowerKhz) {
  MergeRadio(to, from);
  for (std::int32_t khz : fromTowerKhz) {
    if (!towerKhz.Contains(khz)) {
      towerKhz.push_back(khz);
    }
  }
}

// `from`, with the rest of its record in `above`, on top of `below` and what the layers keep of
// it. Takes the parts of `from` it keeps.
void Lay(Airport& below, Kept& kept, Airport& from, const BglLayerFacts& above) {
  if (above.deletes) {
    ApplyDeletes(below, kept.towerKhz, *above.deletes);
  }
  if (!from.name.empty()) {
    below.name = std::move(from.name);
  }
  if (from.latitude && from.longitude) {
    below.latitude = from.latitude;
    below.longitude = from.longitude;
  }
  if (from.elevationFt) {
    below.elevationFt = from.elevationFt;
  }
  if (!from.countryCode.empty() || !from.countryName.empty()) {
    below.countryCode = std::move(from.countryCode);
    below.countryName = std::move(from.countryName);
  }
  Overlay(below.runways, from.runways,
          [](const Runway& a, const Runway& b) { return a.kind == b.kind && a.ident == b.ident; });
  Overlay(below.parking, from.parking,
          [](const Parking& a, const Parking& b) { return a.name == b.name; });
  AddRadio(below, kept.towerKhz, from, above.towerKhz);
  // The same closed runway is listed again by every layer that repeats the airport.
  below.closedRunways = std::max(below.closedRunways, from.closedRunways);
  below.addOn = below.addOn || from.addOn;
  below.sourceFile = std::move(from.sourceFile);
  below.type = BglAirportType(below);
  kept.closed = above.closed;
}

// Where each code's airport lies in a list that grows: an open-addressing table of positions,
// each with its code's hash, so that a lookup seldom reads an airport it does not want. A scenery
// has tens of thousands of codes, and every airport record of every layer looks its code up.
class CodeIndex {
 public:
  static std::uint32_t Hash(const std::string& code) {
    return static_cast<std::uint32_t>(std::hash<std::string>{}(code));
  }

  // Room for `more` codes besides those in use, so that the table keeps its place while they
  // are added.
  void Reserve(std::size_t more) {
    while (2 * (m_used + more + 1) > m_slots.size()) {
      Grow();
    }
  }

  // Asks the processor to fetch the first slot of `hash` ahead of its lookup.
  void Prefetch(std::uint32_t hash) const {
#if defined(__GNUC__)
    __builtin_prefetch(m_slots.data() + (hash & (m_slots.size() - 1)));
#else
    static_cast<void>(hash);
#endif
  }

  // The position of `code`, of hash `hash`, in `airports`; where it has none, `next`, which it
  // then has.
  std::pair<std::size_t, bool> Find(const std::string& code, std::uint32_t hash,
                                    const std::vector<Airport>& airports, std::size_t next) {
    Reserve(0);
    for (std::size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
      Slot& slot = m_slots[i];
      if (slot.position == kEmpty) {
        slot = {hash, static_cast<std::uint32_t>(next)};
        ++m_used;
        return {next, true};
      }
      if (slot.hash == hash && airports[slot.position].code == code) {
        return {slot.position, false};
      }
    }
  }

  void Clear() {
    m_slots = {};
    m_used = 0;
  }

 private:
  // Small, so that the table stays in the cache: four thousand million airports are more than any
  // scenery holds.
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t position = kEmpty;
  };

  void Grow() {
    std::vector<Slot> old =
        std::exchange(m_slots, std::vector<Slot>(std::max<std::size_t>(1024, 2 * m_slots.size())));
    for (const Slot& slot : old) {
      if (slot.position == kEmpty) {
        continue;
      }
      std::size_t i = slot.hash & (m_slots.size() - 1);
      while (m_slots[i].position != kEmpty) {
        i = (i + 1) & (m_slots.size() - 1);
      }
      m_slots[i] = slot;
    }
  }

  std::vector<Slot> m_slots;  // a power of two of them, at most half in use
  std::size_t m_used = 0;
};

// The layers read so far: one airport per code, in the order each code was first met. They are
// kept in the list that is handed out at the end, so that no airport is moved to another list
// while the others are still held (an airport record is large).
class Layers {
 public:
  // Reads `file` into the layers, and gives what it held besides its airports and how many it
  // read. Its airports are read into the end of the list, then each either stays there as an
  // airport of its own or goes on top of the airport of its code before it. Throws ImportError
  // for a damaged file, which then adds nothing.
  BglFileSummary ReadFile(const std::filesystem::path& file, const BglLookups* lookups,
                          BglBuffers& buffers, bool addOn, std::size_t& read) {
    const std::size_t first = m_airports.size();
    m_facts.clear();
    BglFileSummary summary = ReadBglFileInto(file, lookups, buffers, m_airports, m_facts);
    read = m_airports.size() - first;
    Place(first, addOn);
    return summary;
  }

  // The open airports; closed ones are counted with the runways listed as closed, placeholders
  // that found no airport are counted as well.
  std::vector<Airport> Open(int& closedAirports, int& closedRunways, int& placeholders) {
    m_index.Clear();
    KeepAirports(m_airports, [&](const Airport& airport, std::size_t i) {
      if (m_kept[i].closed) {
        ++closedAirports;
        return false;
      }
      if (IsPlaceholder(airport, m_kept[i].deletes)) {
        ++placeholders;
        return false;
      }
      closedRunways += airport.closedRunways;
      return true;
    });
    m_kept = {};
    return std::move(m_airports);
  }

 private:
  // The airports from `first` on, just read with m_facts beside them, in their order. Their
  // codes are looked up a few airports ahead of their turn: the index is larger than the
  // processor's cache, which the files' bytes keep flowing through, and each lookup would
  // otherwise wait for memory.
  void Place(std::size_t first, bool addOn) {
    constexpr std::size_t kAhead = 8;
    const std::size_t count = m_airports.size() - first;
    m_index.Reserve(count);
    m_hashes.clear();
    for (std::size_t i = first; i < m_airports.size(); ++i) {
      m_hashes.push_back(CodeIndex::Hash(m_airports[i].code));
    }
    std::size_t own = first;  // where the next airport of its own goes
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kAhead < count) {
        m_index.Prefetch(m_hashes[i + kAhead]);
      }
      Airport& airport = m_airports[first + i];
      BglLayerFacts& facts = m_facts[i];
      airport.addOn = addOn;
      const auto [at, added] = m_index.Find(airport.code, m_hashes[i], m_airports, own);
      if (added) {
        m_kept.push_back({.closed = facts.closed,
                          .deletes = facts.deletes.has_value(),
                          .towerKhz = std::move(facts.towerKhz)});
        if (own != first + i) {
          m_airports[own] = std::move(airport);
        }
        ++own;
      } else if (IsPlaceholder(airport, facts.deletes.has_value())) {
        AddRadio(m_airports[at], m_kept[at].towerKhz, airport, facts.towerKhz);
      } else {
        Lay(m_airports[at], m_kept[at], airport, facts);
      }
    }
    m_airports.erase(m_airports.begin() + static_cast<std::ptrdiff_t>(own), m_airports.end());
  }

  std::vector<Airport> m_airports;
  std::vector<Kept> m_kept;            // beside each of m_airports
  std::vector<BglLayerFacts> m_facts;  // beside each airport of the file being read
  CodeIndex m_index;
  std::vector<std::uint32_t> m_hashes;  // of the codes of the file being read
};

// What a layer's files held.
struct Tally {
  std::size_t files = 0;
  std::size_t airports = 0;
  int withoutCode = 0;
};

std::string TallyText(const Tally& tally) {
  std::string text =
      Count(tally.files, "BGL file") + " with " + Count(tally.airports, "airport record");
  if (tally.withoutCode > 0) {
    text += "; left out without an ICAO code: " + Count(tally.withoutCode, "airport record");
  }
  return text;
}

// Reads the files of one layer into the layers, with a summary line for the layer where it gets
// one; the others add to `stock`.
void ReadLayer(const BglLayer& layer, Layers& layers, BglScenery& scenery, Tally& stock,
               BglBuffers& buffers) {
  Tally tally{.files = layer.files.size()};
  for (const auto& file : layer.files) {
    try {
      std::size_t read = 0;
      const BglFileSummary summary =
          layers.ReadFile(file, layer.lookups.get(), buffers, layer.addOn, read);
      if (summary.passedOver) {
        scenery.summary.push_back(QuotePath(file) + " passed over: " + *summary.passedOver + ".");
        continue;
      }
      tally.airports += read;
      tally.withoutCode += summary.withoutCode;
    } catch (const ImportError& damaged) {
      scenery.leftOut.push_back(std::string(damaged.what()) + "; the file is left out");
    }
  }
  if (layer.summarised) {
    scenery.summary.push_back(layer.title + ": " + TallyText(tally) + ".");
  } else {
    stock.files += tally.files;
    stock.airports += tally.airports;
    stock.withoutCode += tally.withoutCode;
  }
}

}  // namespace

std::vector<std::filesystem::path> BglFilesOf(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) {
    throw ImportError(QuotePath(path) + " does not exist");
  }
  if (!std::filesystem::is_directory(status)) {
    return {path};
  }
  std::filesystem::path scenery;
  auto files = BglFilesIn(path, &scenery);
  if (!scenery.empty()) {
    const auto inScenery = BglFilesIn(scenery, nullptr);
    files.insert(files.end(), inScenery.begin(), inScenery.end());
  }
  if (files.empty()) {
    throw ImportError(QuotePath(path) +
                      " holds no BGL file, neither directly nor in a \"scenery\" subfolder");
  }
  return files;
}

void PutOnTop(BglAirport& below, BglAirport above) {
  Kept kept{.closed = below.closed,
            .deletes = below.deletes.has_value(),
            .towerKhz = std::move(below.towerKhz)};
  Lay(below.airport, kept, above.airport, above);
  below.closed = kept.closed;
  below.towerKhz = std::move(kept.towerKhz);
}

BglScenery ReadBglLayers(const std::vector<BglLayer>& layers, std::ostream* progress) {
  BglScenery scenery;
  Layers read;
  Tally stock;
  BglBuffers buffers;
  const bool anyStock = std::any_of(layers.begin(), layers.end(),
                                    [](const BglLayer& layer) { return !layer.summarised; });
  ProgressLine line(progress, "Reading BGL scenery");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    line.Update(static_cast<double>(i) / static_cast<double>(layers.size()));
    ReadLayer(layers[i], read, scenery, stock, buffers);
  }
  line.Finish();
  if (anyStock) {
    scenery.summary.insert(scenery.summary.begin(),
                           "The simulator's own scenery: " + TallyText(stock) + ".");
  }
  int closedAirports = 0;
  int closedRunways = 0;
  int placeholders = 0;
  scenery.airports = read.Open(closedAirports, closedRunways, placeholders);
  std::string totals = "BGL scenery: " + Count(scenery.airports.size(), "open airport") +
                       "; left out as closed: " + Count(closedAirports, "airport") + " and " +
                       Count(closedRunways, "runway");
  if (placeholders > 0) {
    totals += "; left out with nothing on the ground (radio and procedures only): " +
              Count(placeholders, "airport record");
  }
  scenery.summary.push_back(totals + ".");
  return scenery;
}

BglScenery ReadBglScenery(const std::vector<std::filesystem::path>& paths, std::ostream* progress) {
  std::vector<BglLayer> layers;
  for (const auto& path : paths) {
    layers.push_back({.title = QuotePath(path), .files = BglFilesOf(path), .addOn = true});
  }
  return ReadBglLayers(layers, progress);
}

SourceRead ReadBglSource(const std::vector<BglLayer>& layers, std::vector<std::string> summary,
                         std::vector<std::string> leftOut, std::ostream* progress) {
  BglScenery scenery = ReadBglLayers(layers, progress);
  SourceRead read;
  read.airports = std::move(scenery.airports);
  read.summary = std::move(summary);
  read.summary.insert(read.summary.end(), scenery.summary.begin(), scenery.summary.end());
  read.leftOut = std::move(leftOut);
  read.leftOut.insert(read.leftOut.end(), scenery.leftOut.begin(), scenery.leftOut.end());
  return read;
}

}  // namespace quorvel::importer
