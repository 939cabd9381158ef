// SPDX-License-Identifier: GPL-2.0-or-later
// The random pick of one airport record, header splitting and named access to its header.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "airport_data/elevation.h"
#include "airport_data/field_splitter.h"
#include "airport_data/record_format.h"

namespace quorvel {

class AirportDataFile;

using HeaderFields = std::vector<std::string>;

// Splits at every ','; no quoting, nothing trimmed, empty fields count. "" gives one empty field.
HeaderFields SplitFields(std::string_view line);

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in [0, 1).
  virtual double Next() = 0;
};

// The program's random source, seeded once from the clock when it is made.
class ClockSeededRandom final : public RandomSource {
 public:
  ClockSeededRandom();
  // A fixed seed, for tests that need a repeatable but realistic sequence.
  explicit ClockSeededRandom(std::uint64_t seed);
  double Next() override;

 private:
  std::mt19937_64 m_engine;
};

struct AirportPick {
  std::int32_t headerLine = 0;  // 0 when the record's "{" is line 1
  // The header line, or its first kKeptFieldBytes bytes when it is longer.
  std::string headerText;
  std::uint64_t headerLength = 0;  // the whole header line's length in bytes
  // Each field whole, or its first kKeptFieldBytes bytes when it is one of `longFields`.
  HeaderFields fields;
  std::vector<LongField> longFields;
  // Byte offset of the record's "{" line, so that the facility scan can seek straight to it.
  std::uint64_t braceOffset = 0;
};

// Draws line numbers p = round-half-even(u * N) until one lands on a "{" line, exactly as many
// draws as re-reading the file for every try would take, but from one pass over the file.
// Throws DataFileError when the file cannot be read or holds no "{" line at all.
AirportPick PickAirport(const AirportDataFile& file, RandomSource& random);

// How many records the file holds: its lines that are "{" alone. Throws DataFileError as
// PickAirport does for a file that cannot be read or holds no "{" line.
std::size_t CountRecords(const AirportDataFile& file);

// Every record of the file in line order, each as the pick that lands on its "{" line, with its
// number among the records (from 0) and how many there are. Throws DataFileError as PickAirport
// does for a file that cannot be read or holds no "{" line.
void ForEachRecord(
    const AirportDataFile& file,
    const std::function<void(const AirportPick&, std::size_t, std::size_t)>& onRecord);

// Field `index` of the pick's header, as far as the pick keeps it; throws DataFileError naming
// file, line and field when the header is too short.
const std::string& HeaderField(const AirportDataFile& file, const AirportPick& pick,
                               std::size_t index);

// Whether the pick holds field `index` whole (an existing field).
bool IsWholeField(const AirportPick& pick, std::size_t index);

// Hands the whole text of field `index` to `sink` in pieces: the kept text, or for a long field
// its bytes read again from the file.
void ReadHeaderField(const AirportDataFile& file, const AirportPick& pick, std::size_t index,
                     const std::function<void(std::string_view)>& sink);

// The header of a pick by name, for those who show it. Every failure is a DataFileError naming
// the file, the header's line and the field.
class PickedHeader {
 public:
  PickedHeader(const AirportDataFile& file, const AirportPick& pick);

  // The field as far as the pick keeps it: whole, or its first kKeptFieldBytes bytes.
  const std::string& Field(HeaderFieldId id) const;
  bool IsWhole(HeaderFieldId id) const;
  // The field's whole text, read again from the file when the pick keeps only its start.
  std::string WholeField(HeaderFieldId id) const;
  void ReadField(HeaderFieldId id, const std::function<void(std::string_view)>& sink) const;
  // The elevation field converted to whole metres and then to feet.
  std::int16_t ElevationFeet() const;

 private:
  const AirportDataFile& m_file;
  const AirportPick& m_pick;
};

}  // namespace quorvel
