// SPDX-License-Identifier: GPL-2.0-or-later
// Splits a data-file line handed over in pieces into fields, keeping only the start of each.
#include "airport_data/field_splitter.h"

#include <utility>

#include "airport_data/airport_data_file.h"
#include "airport_data/line_reader.h"

namespace quorvel {
namespace {

// Appends only as many bytes as still fit under kKeptFieldBytes, so the kept text never grows past
// that limit. For example, with 4090 bytes kept and a 20-byte piece, 6 bytes are appended and the
// other 14 are dropped.
void AppendKept(std::string& kept, std::string_view bytes) {
  if (kept.size() < kKeptFieldBytes) {
    kept.append(bytes.substr(0, kKeptFieldBytes - kept.size()));
  }
}

}  // namespace

const LongField* FindLongField(const std::vector<LongField>& longFields, std::size_t index) {
  for (const LongField& field : longFields) {
    if (field.index == index) {
      return &field;
    }
  }
  return nullptr;
}

FieldSplitter::FieldSplitter(KeptLine& line, std::uint64_t lineOffset)
    : m_line(line), m_fieldOffset(lineOffset) {}

// The whole piece first goes to the line's kept text and length, and then each comma in it ends a
// field. A piece without a comma only extends the current field, so a field that spans several
// pieces is joined. A comma as the piece's last byte ends its field and leaves an empty rest for
// Keep.
void FieldSplitter::Add(std::string_view piece) {
  AppendKept(m_line.text, piece);
  m_line.length += piece.size();
  for (;;) {
    const auto comma = piece.find(',');
    Keep(piece.substr(0, comma));
    if (comma == std::string_view::npos) {
      return;
    }
    EndField();
    piece.remove_prefix(comma + 1);
  }
}

void FieldSplitter::Finish() {
  EndField();
}

void FieldSplitter::Keep(std::string_view bytes) {
  AppendKept(m_field, bytes);
  m_fieldLength += bytes.size();
}

void FieldSplitter::EndField() {
  // The index is fields.size() before the push, which is this field's own number in the line.
  if (m_fieldLength > kKeptFieldBytes) {
    m_line.longFields.push_back({m_line.fields.size(), m_fieldOffset, m_fieldLength});
  }
  m_line.fields.push_back(std::move(m_field));
  m_field.clear();
  // The extra 1 steps over the comma. For example, a line at offset 100 whose field 0 is "abc"
  // puts field 1 at 104.
  m_fieldOffset += m_fieldLength + 1;
  m_fieldLength = 0;
}

void ReadLongField(const AirportDataFile& file, const LongField& field,
                   const std::function<void(std::string_view)>& sink) {
  // Each call opens the file again through its own reader.
  LineReader reader(file.path());
  reader.ReadRange(field.offset, field.length, sink);
}

void ReadKeptField(const AirportDataFile& file, const std::vector<LongField>& longFields,
                   std::size_t index, std::string_view kept,
                   const std::function<void(std::string_view)>& sink) {
  if (const LongField* field = FindLongField(longFields, index)) {
    ReadLongField(file, *field, sink);
  } else {
    sink(kept);
  }
}

}  // namespace quorvel
