// SPDX-License-Identifier: GPL-2.0-or-later
// Splits a data-file line handed over in pieces into fields, keeping only the start of each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class AirportDataFile;

// How much of a field a line's reading keeps: more than any box shows and any message quotes,
// so that a field of megabytes costs what a short one does. The rest stays in the file.
inline constexpr std::size_t kKeptFieldBytes = 4096;

// A field longer than kKeptFieldBytes: where its whole text stands in the file.
struct LongField {
  std::size_t index = 0;  // the field's number in its line, from 0
  std::uint64_t offset = 0;
  std::uint64_t length = 0;

  bool operator==(const LongField&) const = default;
};

// The fields of one line as far as they are kept.
struct KeptLine {
  std::string text;  // the line, or its first kKeptFieldBytes bytes when it is longer
  std::uint64_t length = 0;
  std::vector<std::string> fields;  // each whole, or its first kKeptFieldBytes bytes
  std::vector<LongField> longFields;
};

// The field with number `index` among `longFields`, or nullptr when that field is kept whole.
const LongField* FindLongField(const std::vector<LongField>& longFields, std::size_t index);

// Fed a line's pieces in order, fills a KeptLine: fields split at every ',' as SplitFields
// splits them.
class FieldSplitter {
 public:
  FieldSplitter(KeptLine& line, std::uint64_t lineOffset);
  void Add(std::string_view piece);
  // After the last piece: ends the last field.
  void Finish();

 private:
  void Keep(std::string_view bytes);
  void EndField();

  KeptLine& m_line;
  std::string m_field;
  std::uint64_t m_fieldOffset;
  std::uint64_t m_fieldLength = 0;
};

// Hands the whole text of a long field to `sink` in pieces, read again from the file. Throws
// DataFileError when the file has become shorter.
void ReadLongField(const AirportDataFile& file, const LongField& field,
                   const std::function<void(std::string_view)>& sink);

// Hands the whole text of field `index` to `sink`: `kept` itself, or, where the field is among
// `longFields`, its bytes read again from the file.
void ReadKeptField(const AirportDataFile& file, const std::vector<LongField>& longFields,
                   std::size_t index, std::string_view kept,
                   const std::function<void(std::string_view)>& sink);

}  // namespace quorvel
