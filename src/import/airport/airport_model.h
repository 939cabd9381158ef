// SPDX-License-Identifier: GPL-2.0-or-later
// The airports as the import collects them from its sources, before they are written out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::importer {

enum class RunwayKind { Runway, Helipad, Water };

// Texts are Windows-1252 already; numbers are kept as numbers until the line is written.
struct Runway {
  std::string ident;  // "09L/27R", or "H1" for a helipad
  std::optional<double> lengthFt;
  std::optional<double> widthFt;
  std::string surface;  // a readable name: "Asphalt", "Grass", ...
  bool hardSurface = false;
  RunwayKind kind = RunwayKind::Runway;
};

struct Parking {
  std::string name;
  std::optional<int> radiusMetres;  // whole metres, 1 or more; none where the source gives none
  std::string type;                 // "GATE", "RAMP", ...
};

// A radio frequency in kHz. apt.dat's older rows (50..56) give frequencies in 10 kHz steps only,
// so 118.025 MHz arrives there as 118.02 MHz.
struct RadioFrequency {
  std::int32_t khz = 0;
  bool tenKhzSteps = false;
};

// The name of the file an airport was read from, as messages write it. A source reads thousands
// of airports from one file, and they all share one copy of the name.
class SourceFileName {
 public:
  SourceFileName() = default;
  explicit SourceFileName(std::string text)
      : m_text(std::make_shared<const std::string>(std::move(text))) {}

  const std::string& text() const {
    static const std::string kNone;
    return m_text ? *m_text : kNone;
  }

 private:
  std::shared_ptr<const std::string> m_text;
};

// Where the country an airport is written with came from.
enum class CountryOrigin : std::uint8_t {
  Source,    // its own source, also when that gives none
  OpenData,  // the airport of another source with the same code
  Position,  // the land borders around its position
};

struct Airport {
  std::string code;   // ICAO code where there is one: what the user pastes into a simulator
  std::string ident;  // the source's own key, to keep the order stable between equal codes
  std::vector<std::string> otherCodes;  // further codes the airport is known by (for matching)
  // "large_airport", "medium_airport", ... ("land_airport" from apt.dat and data files)
  std::string type;
  std::string name;
  std::optional<double> latitude;
  std::optional<double> longitude;
  std::optional<double> elevationFt;
  std::string airspaceClass;
  // The number of distinct entries of approachChannels, or the count a data file gives (which
  // lists no channels).
  int approachFrequencies = 0;
  std::vector<RadioFrequency> approachChannels;
  // A control tower: a tower frequency, apt.dat's tower flag or tower row, or the simulator's.
  bool hasTower = false;
  std::string countryCode;
  std::string countryName;  // what the data file holds
  CountryOrigin countryOrigin = CountryOrigin::Source;
  // The source has a country field that stays as it is even when empty: a data file's, which the
  // tool wrote itself, so that a file comes back as it was written.
  bool countryFieldGiven = false;
  std::vector<Runway> runways;
  int closedRunways = 0;  // listed by the source as closed, and therefore not in `runways`
  std::vector<Parking> parking;
  // Defined or changed by add-on scenery, as opposed to the simulator's own (--add-on-only).
  bool addOn = false;
  // Where the airport was read, for messages about it.
  SourceFileName sourceFile;
  std::int64_t sourceLine = 0;
};

// Keeps the airports for which `keep(airport, index)` is true, in their order. `keep` sees every
// airport once, in order, so it may count and report those it drops. Kept in place: an airport
// record is large, and is only moved to close a gap left by one before it.
template <typename Keep>
void KeepAirports(std::vector<Airport>& airports, Keep keep) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < airports.size(); ++i) {
    if (!keep(std::as_const(airports[i]), i)) {
      continue;
    }
    if (kept != i) {
      airports[kept] = std::move(airports[i]);
    }
    ++kept;
  }
  airports.erase(airports.begin() + static_cast<std::ptrdiff_t>(kept), airports.end());
}

}  // namespace quorvel::importer
