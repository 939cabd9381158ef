// SPDX-License-Identifier: GPL-2.0-or-later
// The filters applied to airports held in memory.
#include "import/airport_selection.h"

#include <cmath>
#include <limits>

#include "import/writing/writable.h"

namespace quorvel::importer {

AirportSelection::AirportSelection(std::vector<Airport> airports)
    : m_airports(std::move(airports)),
      m_writable(m_airports.size(), 0),
      m_passing(m_airports.size(), 0),
      m_written(m_airports.size(), 0) {
  for (std::size_t i = 0; i < m_airports.size(); ++i) {
    m_writable[i] = MayBeWritten(m_airports[i]) ? 1 : 0;
  }
  SetFilters(Filters());
}

// AirportFilter is built before any member changes, so when it throws on a bad `near` the
// distances, flags, counts and filters all stay as they were.
void AirportSelection::SetFilters(const Filters& filters) {
  const AirportFilter filter(m_airports, filters);
  // Distances are recomputed only when the centre moves, or on the first call when m_distances is
  // still empty; with no centre every entry stays NaN.
  if (filter.centre() != m_centre || m_distances.size() != m_airports.size()) {
    m_distances.assign(m_airports.size(), std::numeric_limits<float>::quiet_NaN());
    if (filter.centre()) {
      for (std::size_t i = 0; i < m_airports.size(); ++i) {
        if (const auto nm = filter.DistanceNm(m_airports[i])) {
          m_distances[i] = static_cast<float>(*nm);
        }
      }
    }
    m_centre = filter.centre();
  }
  m_passingCount = 0;
  m_writtenCount = 0;
  for (std::size_t i = 0; i < m_airports.size(); ++i) {
    bool passes = filter.PassesAllButDistance(m_airports[i]);
    // Without a centre no distance test is made, so the airport passes on the other filters alone.
    if (passes && m_centre) {
      // The band is checked on the exact distance where the kept one lies near its edge, so that
      // the count is the import's to the last airport.
      const float kept = m_distances[i];
      // A float holds a distance of about 100 nm to roughly 1e-5 nm, so 0.01 nm covers its
      // rounding; for example, a kept 99.995 with maxNm 100 is near the edge and is measured again
      // in double.
      const double edge = 0.01;
      const bool nearEdge = std::abs(kept - filters.minNm) < edge ||
                            (filters.maxNm && std::abs(kept - *filters.maxNm) < edge);
      const auto nm = nearEdge ? filter.DistanceNm(m_airports[i])
                               : std::optional<double>(static_cast<double>(kept));
      // A missing or NaN distance never passes once a centre is set.
      passes = nm && !std::isnan(*nm) && filter.PassesDistance(*nm);
    }
    m_passing[i] = passes ? 1 : 0;
    m_written[i] = passes && m_writable[i] != 0 ? 1 : 0;
    m_passingCount += m_passing[i];
    m_writtenCount += m_written[i];
  }
  // The filters are stored only after every flag and count has been updated.
  m_filters = filters;
}

std::optional<double> AirportSelection::DistanceNm(std::size_t index) const {
  if (!m_centre || index >= m_distances.size() || std::isnan(m_distances[index])) {
    return std::nullopt;
  }
  return m_distances[index];
}

// Reserving m_passingCount fits the result exactly, because that count is the number of set
// m_passing flags.
std::vector<Airport> AirportSelection::Passing() const {
  std::vector<Airport> passing;
  passing.reserve(m_passingCount);
  for (std::size_t i = 0; i < m_airports.size(); ++i) {
    if (m_passing[i] != 0) {
      passing.push_back(m_airports[i]);
    }
  }
  return passing;
}

}  // namespace quorvel::importer
