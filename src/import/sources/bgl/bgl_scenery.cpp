// SPDX-License-Identifier: GPL-2.0-or-later
// BGL sceneries found in folders, read file by file and laid on top of each other.
#include "import/sources/bgl/bgl_scenery.h"

#include <algorithm>
#include <deque>
#include <system_error>
#include <unordered_map>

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

void ApplyFrequencyDeletes(BglAirport& below, const BglDeletes& deletes) {
  Airport& airport = below.airport;
  if (deletes.frequencies) {
    airport.approachChannels.clear();
    below.towerKhz.clear();
  }
  std::erase_if(below.towerKhz, [&](std::int32_t khz) { return Contains(deletes.towerKhz, khz); });
  std::erase_if(airport.approachChannels, [&](const RadioFrequency& channel) {
    return Contains(deletes.approachKhz, channel.khz);
  });
  airport.approachFrequencies = static_cast<int>(airport.approachChannels.size());
  airport.hasTower = !below.towerKhz.empty();
}

void ApplyDeletes(BglAirport& below, const BglDeletes& deletes) {
  Airport& airport = below.airport;
  std::erase_if(airport.runways, [&](const Runway& runway) {
    if (runway.kind == RunwayKind::Helipad) {
      return deletes.helipads;
    }
    return deletes.runways || Contains(deletes.runwayIdents, runway.ident);
  });
  if (deletes.runways) {
    airport.closedRunways = 0;
  }
  ApplyFrequencyDeletes(below, deletes);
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
bool IsPlaceholder(const BglAirport& airport) {
  return airport.airport.runways.empty() && airport.airport.closedRunways == 0 &&
         airport.airport.parking.empty() && !airport.deletes;
}

// Adds the approach channels and tower frequencies of `from` to those of `to`, each once. All a
// placeholder gives the airport below it: it makes no airport an add-on airport.
void AddRadio(BglAirport& to, const BglAirport& from) {
  MergeRadio(to.airport, from.airport);
  for (std::int32_t khz : from.towerKhz) {
    if (!Contains(to.towerKhz, khz)) {
      to.towerKhz.push_back(khz);
    }
  }
}

// The layers read so far: one airport per code, kept where they were put (a deque never moves
// them as it grows; an airport record is large).
class Layers {
 public:
  void Add(BglAirport airport) {
    const auto [it, added] = m_byCode.try_emplace(airport.airport.code, m_airports.size());
    if (added) {
      m_airports.push_back(std::move(airport));
    } else if (IsPlaceholder(airport)) {
      AddRadio(m_airports[it->second], airport);
    } else {
      PutOnTop(m_airports[it->second], std::move(airport));
    }
  }

  // The open airports; closed ones are counted with the runways listed as closed, placeholders
  // that found no airport are counted as well.
  std::vector<Airport> Open(int& closedAirports, int& closedRunways, int& placeholders) {
    std::vector<Airport> open;
    open.reserve(m_airports.size());
    // Taken from the front, so that the layers give back their memory as the list fills.
    for (; !m_airports.empty(); m_airports.pop_front()) {
      BglAirport& airport = m_airports.front();
      if (airport.closed) {
        ++closedAirports;
      } else if (IsPlaceholder(airport)) {
        ++placeholders;
      } else {
        closedRunways += airport.airport.closedRunways;
        open.push_back(std::move(airport.airport));
      }
    }
    m_byCode.clear();
    return open;
  }

 private:
  std::deque<BglAirport> m_airports;
  std::unordered_map<std::string, std::size_t> m_byCode;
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
void ReadLayer(const BglLayer& layer, Layers& layers, BglScenery& scenery, Tally& stock) {
  Tally tally{.files = layer.files.size()};
  for (const auto& file : layer.files) {
    try {
      BglFile read = ReadBglFile(file, layer.lookups.get());
      if (read.passedOver) {
        scenery.summary.push_back(QuotePath(file) + " passed over: " + *read.passedOver + ".");
        continue;
      }
      tally.airports += read.airports.size();
      tally.withoutCode += read.withoutCode;
      for (BglAirport& airport : read.airports) {
        airport.airport.addOn = layer.addOn;
        layers.Add(std::move(airport));
      }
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
  Airport& to = below.airport;
  Airport& from = above.airport;
  if (above.deletes) {
    ApplyDeletes(below, *above.deletes);
  }
  if (!from.name.empty()) {
    to.name = std::move(from.name);
  }
  if (from.latitude && from.longitude) {
    to.latitude = from.latitude;
    to.longitude = from.longitude;
  }
  if (from.elevationFt) {
    to.elevationFt = from.elevationFt;
  }
  if (!from.countryCode.empty() || !from.countryName.empty()) {
    to.countryCode = std::move(from.countryCode);
    to.countryName = std::move(from.countryName);
  }
  Overlay(to.runways, from.runways,
          [](const Runway& a, const Runway& b) { return a.kind == b.kind && a.ident == b.ident; });
  Overlay(to.parking, from.parking,
          [](const Parking& a, const Parking& b) { return a.name == b.name; });
  AddRadio(below, above);
  // The same closed runway is listed again by every layer that repeats the airport.
  to.closedRunways = std::max(to.closedRunways, from.closedRunways);
  to.addOn = to.addOn || from.addOn;
  to.sourceFile = std::move(from.sourceFile);
  to.type = BglAirportType(to);
  below.closed = above.closed;
}

BglScenery ReadBglLayers(const std::vector<BglLayer>& layers, std::ostream* progress) {
  BglScenery scenery;
  Layers read;
  Tally stock;
  const bool anyStock = std::any_of(layers.begin(), layers.end(),
                                    [](const BglLayer& layer) { return !layer.summarised; });
  ProgressLine line(progress, "Reading BGL scenery");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    line.Update(static_cast<double>(i) / static_cast<double>(layers.size()));
    ReadLayer(layers[i], read, scenery, stock);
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
