// SPDX-License-Identifier: GPL-2.0-or-later
// Runs one fuzz input through the data library and compares every outcome with a reading of the
// same bytes held in memory.
#include "data_file_fuzz.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/facility_scan.h"
#include "fuzz_support.h"

namespace quorvel::fuzz {
namespace {

// Every failure of the data library is a DataFileError.
template <typename Call>
std::optional<std::string> ErrorOf(const char* operation, Call&& call) {
  return fuzz::ErrorOf<DataFileError>(operation, "a DataFileError", std::forward<Call>(call));
}

std::vector<std::string> SplitAtCommas(std::string_view line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whole metres of an elevation text: blanks around, an optional sign, digits with an optional
// "." fraction, rounded half to even; nothing when it is no such number or out of 16 bits.
std::optional<std::int16_t> ExpectedMetres(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  std::string_view number = text;
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    number.remove_prefix(1);
  }
  const auto points = std::count(number.begin(), number.end(), '.');
  const auto digits = std::count_if(number.begin(), number.end(), IsDigit);
  if (points > 1 || digits == 0 || static_cast<std::size_t>(points + digits) != number.size()) {
    return std::nullopt;
  }
  const std::string copy(text);
  // A number too small for a double is 0 m; strtod gives 0 or a subnormal for it.
  const double value = std::nearbyint(std::strtod(copy.c_str(), nullptr));
  if (!(value >= -32768.0 && value <= 32767.0)) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

std::optional<std::int16_t> ExpectedFeet(std::int16_t metres) {
  const double feet = std::nearbyint(static_cast<double>(metres) * 3.2808399);
  if (!(feet >= -32768.0 && feet <= 32767.0)) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(feet);
}

void CheckElevation(std::string_view text) {
  std::int16_t metres = 0;
  const auto metresError = ErrorOf("ElevationMetres", [&] { metres = ElevationMetres(text); });
  const auto expected = ExpectedMetres(text);
  if (!expected) {
    Expect(metresError.has_value(), "ElevationMetres(" + Shown(text) + ") accepted a bad text as " +
                                        std::to_string(metres) + " m");
    Expect(Contains(*metresError, "elevation"),
           "ElevationMetres error does not say what failed: " + *metresError);
    return;
  }
  Expect(!metresError.has_value(), "ElevationMetres(" + Shown(text) + ") should give " +
                                       std::to_string(*expected) +
                                       " m but failed: " + metresError.value_or(""));
  Expect(metres == *expected, "ElevationMetres(" + Shown(text) + ") gave " +
                                  std::to_string(metres) + " m instead of " +
                                  std::to_string(*expected));
  std::int16_t feet = 0;
  const auto feetError = ErrorOf("ElevationFeet", [&] { feet = ElevationFeet(metres); });
  const auto expectedFeet = ExpectedFeet(metres);
  Expect(feetError.has_value() == !expectedFeet.has_value(),
         "ElevationFeet(" + std::to_string(metres) + ") " +
             (feetError ? "failed: " + *feetError : "gave " + std::to_string(feet)));
  Expect(!expectedFeet || feet == *expectedFeet,
         "ElevationFeet(" + std::to_string(metres) + ") gave " + std::to_string(feet) +
             " instead of " + std::to_string(expectedFeet.value_or(0)));
}

// Seeded values, each one kept so that the in-memory reading can replay the same draws. A pick
// that keeps drawing far beyond its odds has lost its way.
class RecordedDraws final : public RandomSource {
 public:
  RecordedDraws(std::uint64_t seed, std::size_t limit) : m_source(seed), m_limit(limit) {}
  double Next() override {
    Expect(m_values.size() < m_limit,
           "the pick took " + std::to_string(m_limit) + " random values without ending");
    m_values.push_back(m_source.Next());
    return m_values.back();
  }
  const std::vector<double>& values() const { return m_values; }

 private:
  ClockSeededRandom m_source;
  std::size_t m_limit;
  std::vector<double> m_values;
};

class Run {
 public:
  Run(std::string_view bytes, std::uint64_t seed)
      : m_bytes(bytes),
        m_seed(seed),
        m_lines(SplitLines(bytes)),
        m_count(static_cast<std::int32_t>(m_lines.size())),
        m_path(Scratch().path() / "fs10 Airports.txt"),
        m_quoted("\"" + m_path.string() + "\""),
        m_file(m_path) {
    Scratch().Write(m_path.filename().string(), bytes);
  }

  void All(bool tryLinesAsElevations) {
    CountAndLimit();
    LineAccess();
    const auto pick = Pick();
    if (pick) {
      Header(*pick);
      Facilities(*pick);
    }
    // The number parser sees more shapes of text when the first lines are tried as elevations.
    if (tryLinesAsElevations) {
      for (std::size_t i = 0; i < std::min<std::size_t>(m_lines.size(), 16); ++i) {
        CheckElevation(m_lines[i]);
      }
    }
  }

 private:
  std::string At(std::int64_t line) const {
    return m_quoted + ", line " + std::to_string(line) + ":";
  }

  void CountAndLimit() {
    std::int32_t counted = -1;
    const auto error = ErrorOf("CountLines", [&] { counted = m_file.CountLines(); });
    Expect(!error, "CountLines failed on a readable file: " + error.value_or(""));
    Expect(counted == m_count, "CountLines gave " + std::to_string(counted) + " instead of " +
                                   std::to_string(m_count) + " for " + Shown(m_bytes));

    // A line limit the file just meets is fine; one line less is "too many lines".
    Expect(AirportDataFile(m_path, m_count).CountLines() == m_count,
           "CountLines rejected a file that meets its line limit");
    if (m_count > 0) {
      const AirportDataFile limited(m_path, m_count - 1);
      const auto countError = ErrorOf("CountLines", [&] { limited.CountLines(); });
      Expect(
          countError && Contains(*countError, "too many lines") && Contains(*countError, m_quoted),
          "CountLines over the line limit: " + countError.value_or("no error"));
      RecordedDraws draws(m_seed, 1);
      const auto pickError = ErrorOf("PickAirport", [&] { PickAirport(limited, draws); });
      Expect(pickError && Contains(*pickError, "too many lines"),
             "PickAirport over the line limit: " + pickError.value_or("no error"));
    }
  }

  void LineAccess() {
    const std::int32_t middle = m_count / 2 + 1;
    for (const std::int32_t n : {-1, 0, 1, middle, m_count, m_count + 1}) {
      std::string text = "unchanged";
      const auto error = ErrorOf("ReadLineAt", [&] { m_file.ReadLineAt(n, text); });
      const std::string call =
          "ReadLineAt(" + std::to_string(n) + ") of " + std::to_string(m_count) + " lines";
      if (n <= 0) {
        Expect(!error && text == "unchanged", call + " should leave the text alone");
      } else if (n > m_count) {
        Expect(error && Contains(*error, At(n)) && Contains(*error, "past the end"),
               call + ": " + error.value_or("no error"));
        Expect(text == "unchanged", call + " changed the text although it failed");
      } else {
        Expect(!error, call + " failed: " + error.value_or(""));
        Expect(text == m_lines[static_cast<std::size_t>(n - 1)],
               call + " gave " + Shown(text) + " instead of " +
                   Shown(m_lines[static_cast<std::size_t>(n - 1)]));
      }
    }
  }

  std::optional<AirportPick> Pick() {
    const bool hasRecord = std::find(m_lines.begin(), m_lines.end(), "{") != m_lines.end();
    // Each draw lands on a given "{" line with odds of at least 1 in 2N.
    RecordedDraws draws(m_seed, 80 * static_cast<std::size_t>(m_count) + 64);
    AirportPick pick;
    const auto error = ErrorOf("PickAirport", [&] { pick = PickAirport(m_file, draws); });
    if (!hasRecord) {
      Expect(error && Contains(*error, "no airport records") && Contains(*error, m_quoted),
             "PickAirport on a file without \"{\": " + error.value_or("no error"));
      Expect(draws.values().empty(), "PickAirport drew on a file without records");
      return std::nullopt;
    }
    Expect(!error, "PickAirport failed on a file with a record: " + error.value_or(""));

    // The same values, read as the draws of the format: p = round-half-even(u * N), 0 misses,
    // the first p that is a "{" line ends the pick.
    std::int64_t landed = 0;
    std::size_t used = 0;
    for (const double u : draws.values()) {
      ++used;
      const auto p = static_cast<std::int64_t>(std::nearbyint(u * m_count));
      if (p >= 1 && p <= m_count && m_lines[static_cast<std::size_t>(p - 1)] == "{") {
        landed = p;
        break;
      }
    }
    Expect(landed > 0 && used == draws.values().size(),
           "PickAirport took " + std::to_string(draws.values().size()) +
               " values; the first landing on \"{\" is value " + std::to_string(used));
    Expect(pick.headerLine == landed - 1, "PickAirport gave header line " +
                                              std::to_string(pick.headerLine) + " instead of " +
                                              std::to_string(landed - 1));
    const std::string_view header =
        landed == 1 ? std::string_view("{") : m_lines[static_cast<std::size_t>(landed - 2)];
    // A pick keeps the start of a long header and of each long field; the rest is read again
    // from the file when asked for.
    Expect(
        pick.headerText == header.substr(0, kKeptFieldBytes) && pick.headerLength == header.size(),
        "PickAirport gave header " + Shown(pick.headerText) + " instead of " + Shown(header));
    const auto fields = SplitAtCommas(header);
    Expect(pick.fields.size() == fields.size(), "PickAirport split the header differently");
    for (std::size_t i = 0; i < std::min(fields.size(), pick.fields.size()); ++i) {
      std::string whole;
      const auto error = ErrorOf("ReadHeaderField", [&] {
        ReadHeaderField(m_file, pick, i, [&](std::string_view piece) { whole.append(piece); });
      });
      Expect(pick.fields[i] == std::string_view(fields[i]).substr(0, kKeptFieldBytes) && !error &&
                 whole == fields[i],
             "PickAirport kept field " + std::to_string(i) + " as " + Shown(pick.fields[i]) +
                 ", read whole as " + Shown(whole) + " instead of " + Shown(fields[i]));
    }
    return pick;
  }

  void Header(const AirportPick& pick) {
    const std::int64_t line = pick.headerLine == 0 ? 1 : pick.headerLine;
    // The fields the window shows, by their own numbers: this reading must not borrow the
    // library's names for them.
    for (const std::size_t index : {0, 1, 2, 3, 4, 5, 7}) {
      const std::string* field = nullptr;
      const auto error = ErrorOf("HeaderField", [&] { field = &HeaderField(m_file, pick, index); });
      const std::string call = "HeaderField(" + std::to_string(index) + ")";
      if (index < pick.fields.size()) {
        Expect(!error && *field == pick.fields[index], call + ": " + error.value_or("wrong text"));
      } else {
        const std::string place =
            m_quoted + ", line " + std::to_string(line) + ", " + DescribeHeaderField(index) + ":";
        Expect(error && Contains(*error, place), call + " of a header with " +
                                                     std::to_string(pick.fields.size()) +
                                                     " fields: " + error.value_or("no error"));
      }
    }
    if (pick.fields.size() > 3) {
      std::string elevation;
      ReadHeaderField(m_file, pick, 3, [&](std::string_view piece) { elevation.append(piece); });
      CheckElevation(elevation);
    }
  }

  // A row's cell as the file holds it: a long one is kept only in part and read again whole.
  std::string WholeCell(const std::vector<LongField>& longFields, std::size_t index,
                        const std::string& kept) {
    if (const LongField* field = FindLongField(longFields, index)) {
      std::string whole;
      ReadLongField(m_file, *field, [&](std::string_view piece) { whole.append(piece); });
      Expect(kept == std::string_view(whole).substr(0, kKeptFieldBytes),
             "a long cell kept as " + Shown(kept) + " is " + Shown(whole) + " in the file");
      return whole;
    }
    Expect(kept.size() <= kKeptFieldBytes,
           "a cell of " + std::to_string(kept.size()) + " bytes was kept whole");
    return kept;
  }

  void Facilities(const AirportPick& pick) {
    std::vector<std::string> rows;
    const auto error = ErrorOf("ScanFacilities", [&] {
      ScanFacilities(
          m_file, pick,
          [&](const RunwayRow& r) {
            const auto cell = [&](std::size_t i, const std::string& kept) {
              return WholeCell(r.longFields, i, kept);
            };
            rows.push_back("R|" + cell(1, r.length) + "|" + cell(2, r.width) + "|" +
                           cell(3, r.surface));
          },
          [&](const ParkingRow& p) {
            const auto cell = [&](std::size_t i, const std::string& kept) {
              return WholeCell(p.longFields, i, kept);
            };
            rows.push_back("P|" + cell(1, p.radius) + "|" + cell(2, p.type));
          });
    });

    std::vector<std::string> expected;
    std::string expectedError;
    for (std::int64_t number = pick.headerLine + 2;; ++number) {
      if (number > m_count) {
        expectedError = At(number);
        break;
      }
      const std::string_view line = m_lines[static_cast<std::size_t>(number - 1)];
      if (line == "}") {
        break;
      }
      if (line == "{") {
        // The next record has begun: this block was never closed.
        expectedError = At(number);
        break;
      }
      const auto fields = SplitAtCommas(line);
      if (Contains(line, "RUNWAY")) {
        if (fields.size() < 4) {
          expectedError = At(number);
          break;
        }
        expected.push_back("R|" + fields[1] + "|" + fields[2] + "|" + fields[3]);
      } else if (Contains(line, "PARKING")) {
        if (fields.size() < 3) {
          expectedError = At(number);
          break;
        }
        expected.push_back("P|" + fields[1] + "|" + fields[2]);
      }
    }
    Expect(rows == expected, "ScanFacilities handed over " + std::to_string(rows.size()) +
                                 " rows instead of " + std::to_string(expected.size()) +
                                 " (or other texts)");
    if (expectedError.empty()) {
      Expect(!error, "ScanFacilities failed on a sound block: " + error.value_or(""));
    } else {
      Expect(
          error && Contains(*error, expectedError),
          "ScanFacilities should fail with " + expectedError + ": " + error.value_or("no error"));
    }
  }

  std::string_view m_bytes;
  std::uint64_t m_seed;
  std::vector<std::string_view> m_lines;
  std::int32_t m_count;
  std::filesystem::path m_path;
  std::string m_quoted;
  AirportDataFile m_file;
};

// Filler lines, outside any record, that end a few bytes before the reader's first block
// boundary, so that the input's first bytes are read across it; the line end of the filler is
// chosen by the seed, so a CR at the boundary may meet an LF of the input.
std::string BehindFiller(std::string_view bytes, std::uint64_t seed) {
  constexpr std::size_t kReaderBlock = 64 * 1024;
  constexpr std::string_view kEnds[] = {"\n", "\r\n", "\r"};
  const std::string_view end = kEnds[seed % 3];
  const std::size_t fill = kReaderBlock - 1 - (seed >> 8) % 32;
  std::string padded;
  padded.reserve(fill + bytes.size());
  while (padded.size() < fill) {
    const std::size_t room = fill - padded.size();
    const std::string_view lineEnd = room > end.size() ? end : std::string_view("\n");
    padded.append(std::min<std::size_t>(room - lineEnd.size(), 4000), '#');
    padded.append(lineEnd);
  }
  padded.append(bytes);
  return padded;
}

}  // namespace

void RunDataFileInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::uint64_t seed = Fnv1a(bytes);
  Run(bytes, seed).All(true);
  const std::string padded = BehindFiller(bytes, seed);
  Run(padded, seed).All(false);
}

}  // namespace quorvel::fuzz
