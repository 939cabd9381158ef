// SPDX-License-Identifier: GPL-2.0-or-later
// The random pick of one airport record, header splitting and the elevation conversions.
#include "airport_data/airport_pick.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "airport_data/airport_data_file.h"
#include "airport_data/data_file_error.h"
#include "airport_data/line_reader.h"
#include "airport_data/record_index.h"

namespace quorvel {
namespace {

DataFileError NoRecords(const AirportDataFile& file) {
  return DataFileError(
      DataFileError::Parts{file.path(),
                           0,
                           {},
                           "no airport records in the data file: no line consists of \"{\" alone",
                           std::nullopt});
}

// What a draw that lands on `brace` gives: the record's header read and split as it is read, and
// where its "{" line starts.
AirportPick PickAt(const AirportDataFile& file, LineReader& reader, const BraceLine& brace) {
  AirportPick pick;
  pick.headerLine = brace.line - 1;
  if (pick.headerLine == 0) {
    pick.headerText.assign(1, '{');
    pick.headerLength = 1;
    pick.fields.assign(1, pick.headerText);
    pick.braceOffset = brace.headerOffset;
    return pick;
  }
  // The header is split while it is read, so that a line of megabytes is never held whole.
  reader.Seek(brace.headerOffset);
  KeptLine header;
  FieldSplitter splitter(header, brace.headerOffset);
  const bool read =
      reader.NextInPieces([&splitter](std::string_view piece) { splitter.Add(piece); });
  splitter.Finish();
  pick.headerText = std::move(header.text);
  pick.headerLength = header.length;
  pick.fields = std::move(header.fields);
  pick.longFields = std::move(header.longFields);
  std::string_view line;
  if (!read || !reader.Next(line) || line != kOpeningLine) {
    throw DataFileError(DataFileError::Parts{
        file.path(), brace.line, {}, "the file changed while it was read", std::nullopt});
  }
  pick.braceOffset = reader.lineOffset();
  return pick;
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
  const RecordIndex index = IndexRecords(file, reader, IndexBraces::Yes);
  if (index.braces.empty()) {
    throw NoRecords(file);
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

  return PickAt(file, reader, *hit);
}

std::size_t CountRecords(const AirportDataFile& file) {
  LineReader reader(file.path());
  const std::size_t count = IndexRecords(file, reader, IndexBraces::Yes).braces.size();
  if (count == 0) {
    throw NoRecords(file);
  }
  return count;
}

void ForEachRecord(
    const AirportDataFile& file,
    const std::function<void(const AirportPick&, std::size_t, std::size_t)>& onRecord) {
  LineReader reader(file.path());
  const RecordIndex index = IndexRecords(file, reader, IndexBraces::Yes);
  if (index.braces.empty()) {
    throw NoRecords(file);
  }
  std::size_t number = 0;
  for (const BraceLine& brace : index.braces) {
    onRecord(PickAt(file, reader, brace), number++, index.braces.size());
  }
}

const std::string& HeaderField(const AirportDataFile& file, const AirportPick& pick,
                               std::size_t index) {
  if (index < pick.fields.size()) {
    return pick.fields[index];
  }
  const auto count = pick.fields.size();
  if (pick.headerLine == 0) {
    throw DataFileError(DataFileError::Parts{
        file.path(), 1, DescribeHeaderField(index),
        "a record's \"{\" is the first line, so the record has no header line", std::nullopt});
  }
  throw DataFileError(DataFileError::Parts{file.path(), pick.headerLine, DescribeHeaderField(index),
                                           "the header line has " + std::to_string(count) +
                                               " field" + (count == 1 ? "" : "s") +
                                               " but needs at least " + std::to_string(index + 1),
                                           std::nullopt});
}

bool IsWholeField(const AirportPick& pick, std::size_t index) {
  return index < pick.fields.size() && FindLongField(pick.longFields, index) == nullptr;
}

void ReadHeaderField(const AirportDataFile& file, const AirportPick& pick, std::size_t index,
                     const std::function<void(std::string_view)>& sink) {
  ReadKeptField(file, pick.longFields, index, HeaderField(file, pick, index), sink);
}

PickedHeader::PickedHeader(const AirportDataFile& file, const AirportPick& pick)
    : m_file(file), m_pick(pick) {}

const std::string& PickedHeader::Field(HeaderFieldId id) const {
  return HeaderField(m_file, m_pick, Index(id));
}

bool PickedHeader::IsWhole(HeaderFieldId id) const {
  return IsWholeField(m_pick, Index(id));
}

std::string PickedHeader::WholeField(HeaderFieldId id) const {
  std::string text;
  ReadField(id, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

void PickedHeader::ReadField(HeaderFieldId id,
                             const std::function<void(std::string_view)>& sink) const {
  ReadHeaderField(m_file, m_pick, Index(id), sink);
}

std::int16_t PickedHeader::ElevationFeet() const {
  const std::string& kept = Field(HeaderFieldId::Elevation);
  // A long field is read whole only while its start could still be a number: a byte that no
  // number holds already decides, and the message quotes only the start anyway.
  std::string whole;
  std::string_view text = kept;
  const bool cut = !IsWhole(HeaderFieldId::Elevation);
  if (cut && kept.find_first_not_of(" \t+-.0123456789") == std::string::npos) {
    whole = WholeField(HeaderFieldId::Elevation);
    text = whole;
  }
  try {
    return quorvel::ElevationFeet(ElevationMetres(text));
  } catch (const DataFileError& error) {
    DataFileError::Parts parts = error.parts();
    parts.path = m_file.path();
    parts.line = m_pick.headerLine;
    parts.text = std::string(text);
    if (cut) {
      parts.wholeTextBytes = static_cast<std::size_t>(
          FindLongField(m_pick.longFields, Index(HeaderFieldId::Elevation))->length);
    }
    throw DataFileError(std::move(parts));
  }
}

}  // namespace quorvel
