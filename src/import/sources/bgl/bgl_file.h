// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the airports of one compiled scenery (BGL) file of FSX, Prepar3D or MSFS 2020.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/airport/surfaces.h"

namespace quorvel::importer {

// What an airport's delete record takes away from the same airport of the layers below it.
struct BglDeletes {
  bool runways = false;
  bool helipads = false;
  bool frequencies = false;
  bool parking = false;  // BGL keeps parking places among the taxiways, and deletes them with them
  std::vector<std::string> runwayIdents;  // single runways, as RunwayIdent writes them
  // Single frequencies, in kHz: the tower's and the approach's (others say nothing here).
  std::vector<std::int32_t> towerKhz;
  std::vector<std::int32_t> approachKhz;
};

// An airport's tower frequencies in kHz. An airport has none or a few, which are kept in place:
// a scenery has tens of thousands of airports, and a list of their own would cost each an
// allocation.
class BglTowerFrequencies {
 public:
  void push_back(std::int32_t khz) {
    if (m_more.empty() && m_size < m_first.size()) {
      m_first[m_size++] = khz;
      return;
    }
    if (m_more.empty()) {
      m_more.assign(m_first.begin(), m_first.end());
    }
    m_more.push_back(khz);
  }
  void clear() {
    m_size = 0;
    m_more.clear();
  }
  bool empty() const { return size() == 0; }
  std::size_t size() const { return m_more.empty() ? m_size : m_more.size(); }
  const std::int32_t* begin() const { return m_more.empty() ? m_first.data() : m_more.data(); }
  const std::int32_t* end() const { return begin() + size(); }
  bool Contains(std::int32_t khz) const { return std::find(begin(), end(), khz) != end(); }
  // Keeps those for which `keep` is true, in their order.
  template <typename Keep>
  void Filter(Keep keep) {
    BglTowerFrequencies kept;
    for (const std::int32_t khz : *this) {
      if (keep(khz)) {
        kept.push_back(khz);
      }
    }
    *this = std::move(kept);
  }

 private:
  std::array<std::int32_t, 4> m_first{};
  std::size_t m_size = 0;            // of m_first in use, while m_more is empty
  std::vector<std::int32_t> m_more;  // all of them, once m_first is too small
};

// What a BGL airport record says besides its Airport: what it asks of the layers below it, and
// what a layer above may still change.
struct BglLayerFacts {
  bool closed = false;  // MSFS's closed-airport flag
  std::optional<BglDeletes> deletes;
  // The tower's frequencies in kHz, so that a layer above can delete them one by one;
  // `airport.hasTower` says whether any is left.
  BglTowerFrequencies towerKhz;
};

// One airport as a BGL file gives it. Closed runways and helipads are counted in
// `airport.closedRunways` and left out of `airport.runways`.
struct BglAirport : BglLayerFacts {
  Airport airport;
};

// What a file held besides its airports.
struct BglFileSummary {
  int withoutCode = 0;  // airport records whose ICAO code is empty or does not decode
  // Set where the file is no BGL file of these simulators (an FS2004 file, another format): why
  // it was passed over. It then holds no airports.
  std::optional<std::string> passedOver;
};

struct BglFile : BglFileSummary {
  std::vector<BglAirport> airports;
};

// What MSFS scenery leaves to files beside the BGL file: the texts of its name keys (an airport
// named "TT:AIRPORTLSZH.name" is named by the package's language file) and the surfaces of its
// runway materials (a runway record names its material by a GUID of a material library).
struct BglLookups {
  std::unordered_map<std::string, std::string> names;  // by key without "TT:" ("AIRPORTLSZH.name")
  std::unordered_map<std::string, Surface> surfaces;   // by GUID, "{B037EA38-EDF8-...}", upper case
  // Asked for what this one lacks: a package's own language file lies over the base package's.
  std::shared_ptr<const BglLookups> below;

  // The text of `key`, here or below; null where none has it.
  const std::string* Name(const std::string& key) const;
  // The surface of the material `guid`, here or below; null where none names it.
  const Surface* MaterialSurface(const std::string& guid) const;
};

// What an airport's runways make it: "heliport" with helipads only, "seaplane_base" with water
// runways only, else "land_airport".
std::string BglAirportType(const Airport& airport);

// The buffers that the sections of one file after another are loaded into: a scenery's files are
// read through the same few buffers instead of a fresh one for every section. Not shared between
// threads.
class BglBuffers {
 public:
  // A buffer of at least `size` bytes: one given back where it is large enough.
  std::string Take(std::size_t size);
  void Give(std::string buffer);

 private:
  std::vector<std::string> m_free;
};

// Reads the airport sections and the name list of the file at `path`; every other section is
// passed over. Throws ImportError for a file that cannot be opened, and for a damaged one (sizes
// or counts that point outside the file, their parent or the record, a file cut short): the
// message names the file and the byte offset. With `lookups`, an MSFS name key becomes the text it
// stands for and an MSFS runway takes the surface of its material where they name them; without,
// a name key gives no name and the runway keeps its record's surface code. With `buffers`, the
// sections are loaded into those.
BglFile ReadBglFile(const std::filesystem::path& path, const BglLookups* lookups = nullptr,
                    BglBuffers* buffers = nullptr);

// The same, with each airport appended to `airports` and the rest of what its record says to
// `facts`, in the same order: a scenery's layers are read into one list, without moving each
// airport from a list of its file's. Where the file is damaged, both lists are left as they
// were.
BglFileSummary ReadBglFileInto(const std::filesystem::path& path, const BglLookups* lookups,
                               BglBuffers& buffers, std::vector<Airport>& airports,
                               std::vector<BglLayerFacts>& facts);

// The same for bytes in memory; `path` only names them in messages and in the airports.
BglFile ParseBgl(std::string_view bytes, const std::filesystem::path& path,
                 const BglLookups* lookups = nullptr);

}  // namespace quorvel::importer
