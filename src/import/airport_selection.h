// SPDX-License-Identifier: GPL-2.0-or-later
// The airports of a read, held once, and which of them the filters let through: recounted at every
// change of the filters without reading again, for a window that shows the count as it changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/filters/filters.h"

namespace quorvel::importer {

class AirportSelection {
 public:
  explicit AirportSelection(std::vector<Airport> airports);

  // Applies `filters` to every airport. Throws ImportError, as ApplyFilters does, when `near`
  // names no airport and is no position; the selection is then as it was.
  void SetFilters(const Filters& filters);

  const std::vector<Airport>& airports() const { return m_airports; }
  const Filters& filters() const { return m_filters; }
  // Per airport: 1 when it passes the filters and is written (WriteImport leaves out airports
  // without a position, elevation or open runway), else 0.
  const std::vector<std::uint8_t>& written() const { return m_written; }
  // How many airports pass the filters, and how many of those are written: what the import writes
  // for the same sources and filters.
  std::size_t passingCount() const { return m_passingCount; }
  std::size_t writtenCount() const { return m_writtenCount; }
  // Where distances are measured from; nothing without `near`.
  const std::optional<std::pair<double, double>>& centre() const { return m_centre; }
  // The airport's distance from the centre in nautical miles; nothing without a centre or a
  // position.
  std::optional<double> DistanceNm(std::size_t index) const;

  // Copies of the airports that pass the filters, in their order, for WriteImport.
  std::vector<Airport> Passing() const;

 private:
  std::vector<Airport> m_airports;
  std::vector<std::uint8_t> m_writable;
  std::vector<std::uint8_t> m_passing;
  std::vector<std::uint8_t> m_written;
  // Distances from m_centre, kept until the centre moves: they cost more than all the other
  // filters together. NaN where an airport has no position.
  std::vector<float> m_distances;
  std::optional<std::pair<double, double>> m_centre;
  Filters m_filters;
  std::size_t m_passingCount = 0;
  std::size_t m_writtenCount = 0;
};

}  // namespace quorvel::importer
