// SPDX-License-Identifier: GPL-2.0-or-later
// The random pick of one airport record, header splitting and the elevation conversions.
#include "airport_data/airport_pick.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "airport_data/airport_data_file.h"
#include "airport_data/data_file_error.h"
#include "airport_data/line_reader.h"
#include "airport_data/record_index.h"

namespace quorvel {
namespace {

constexpr std::array<const char*, 8> kFieldNames = {
    "ICAO code", "latitude", "longitude", "elevation", "airspace class", "approach frequencies",
    "field 6",   "country"};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

HeaderFields SplitFields(std::string_view line) {
  HeaderFields fields;
  for (;;) {
    const auto comma = line.find(',');
    fields.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) {
      return fields;
    }
    line.remove_prefix(comma + 1);
  }
}

ClockSeededRandom::ClockSeededRandom()
    : m_engine(
          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
}

ClockSeededRandom::ClockSeededRandom(std::uint64_t seed) : m_engine(seed) {}

double ClockSeededRandom::Next() {
  // The top 53 bits as a fraction: every value is exact and strictly below 1.
  return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

AirportPick PickAirport(const AirportDataFile& file, RandomSource& random) {
  LineReader reader(file.path());
  const RecordIndex index = IndexRecords(file, reader, IndexBraces::kYes);
  if (index.braces.empty()) {
    throw DataFileError("no airport records in the data file " + QuotePath(file.path()) +
                        ": no line consists of \"{\" alone");
  }

  // Line numbers are drawn over all lines, so a record is hit only on its "{" line: every record
  // is equally likely however long it is.
  const double lineCount = static_cast<double>(index.lineCount);
  const BraceLine* hit = nullptr;
  while (hit == nullptr) {
    const double u = random.Next();
    if (!(u >= 0.0 && u < 1.0)) {
      throw std::out_of_range("the random source gave " + std::to_string(u) + ", outside [0, 1)");
    }
    const auto p = static_cast<std::int32_t>(RoundHalfEven(u * lineCount));
    if (p < 1) {
      continue;
    }
    const auto it = std::lower_bound(index.braces.begin(), index.braces.end(), p,
                                     [](const BraceLine& b, std::int32_t n) { return b.line < n; });
    if (it != index.braces.end() && it->line == p) {
      hit = &*it;
    }
  }

  AirportPick pick;
  pick.headerLine = hit->line - 1;
  if (pick.headerLine == 0) {
    pick.headerText.assign(1, '{');
    pick.braceOffset = hit->headerOffset;
  } else {
    reader.Seek(hit->headerOffset);
    std::string_view line;
    if (reader.Next(line)) {
      pick.headerText.assign(line);
    }
    if (!reader.Next(line) || line != "{") {
      throw DataFileError(DescribeLine(file.path(), hit->line) +
                          ": the file changed while it was read");
    }
    pick.braceOffset = reader.lineOffset();
  }
  pick.fields = SplitFields(pick.headerText);
  return pick;
}

const std::string& HeaderField(const AirportDataFile& file, const AirportPick& pick,
                               std::size_t index) {
  if (index < pick.fields.size()) {
    return pick.fields[index];
  }
  const std::string name = index < kFieldNames.size() ? std::string(kFieldNames[index])
                                                      : "field " + std::to_string(index);
  if (pick.headerLine == 0) {
    throw DataFileError(DescribeLine(file.path(), 1) +
                        ": a record's \"{\" is the first line, so the record has no header line (" +
                        name + " is missing)");
  }
  throw DataFileError(DescribeLine(file.path(), pick.headerLine) + ": the header line has " +
                      std::to_string(pick.fields.size()) + " field" +
                      (pick.fields.size() == 1 ? "" : "s") + " but needs at least " +
                      std::to_string(index + 1) + " (" + name + " is missing)");
}

double RoundHalfEven(double value) {
  const double rounded = std::round(value);
  if (std::fabs(value - std::trunc(value)) == 0.5) {
    return 2.0 * std::round(value / 2.0);
  }
  return rounded;
}

std::int16_t ElevationMetres(std::string_view field3) {
  std::string_view text = field3;
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Digits with an optional "." fraction and nothing else: no exponent, no hex, no "inf".
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const bool wellFormed = (!whole.empty() || !fraction.empty()) &&
                          std::all_of(whole.begin(), whole.end(), isDigit) &&
                          std::all_of(fraction.begin(), fraction.end(), isDigit);
  if (!wellFormed) {
    throw DataFileError("the elevation \"" + std::string(field3) + "\" is not a number of metres");
  }
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  const double rounded = RoundHalfEven(negative ? -value : value);
  // A fraction too small for a double is "out of range" to from_chars, but it is simply 0 m.
  const bool tooSmall = ec == std::errc::result_out_of_range &&
                        whole.find_first_not_of('0') == std::string_view::npos;
  if ((ec != std::errc() && !tooSmall) || end != text.data() + text.size() || rounded < -32768.0 ||
      rounded > 32767.0) {
    throw DataFileError("the elevation \"" + std::string(field3) +
                        "\" is outside -32768 to 32767 metres");
  }
  return static_cast<std::int16_t>(rounded);
}

std::int16_t ElevationFeet(std::int16_t metres) {
  const double feet = RoundHalfEven(static_cast<double>(metres) * FeetPerMetre);
  if (feet < -32768.0 || feet > 32767.0) {
    throw DataFileError("the elevation " + std::to_string(metres) + " m is " +
                        std::to_string(static_cast<long long>(feet)) +
                        " ft, outside -32768 to 32767 feet");
  }
  return static_cast<std::int16_t>(feet);
}

}  // namespace quorvel
