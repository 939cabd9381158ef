// SPDX-License-Identifier: GPL-2.0-or-later
// A small CSV reader: enough of RFC 4180 for the OurAirports files and hand-edited copies.
#include "import/base/csv_reader.h"

#include "import/base/input_file.h"

namespace quorvel::importer {

// Appends to fields.back(), so `fields` must hold at least one field. `quoted` carries over
// between calls, which lets a quoted field continue on the next line: a,"b""c",d gives a, b"c and
// d.
void SplitCsvLine(std::string_view line, std::vector<std::string>& fields, bool& quoted) {
  // Runs of plain bytes are appended at once: a field of megabytes is copied once, not byte by
  // byte into a growing string.
  std::size_t i = 0;
  while (i < line.size()) {
    if (quoted) {
      const auto quote = line.find('"', i);
      // The field is still open at the end of the line; `quoted` stays true so that the caller
      // reads the next line into the same field.
      if (quote == std::string_view::npos) {
        fields.back().append(line.substr(i));
        return;
      }
      fields.back().append(line.substr(i, quote - i));
      if (quote + 1 < line.size() && line[quote + 1] == '"') {
        fields.back().push_back('"');
        i = quote + 2;
      } else {
        // Text after a closing quote up to the next comma joins the same field: "ab"cd gives abcd.
        quoted = false;
        i = quote + 1;
      }
      continue;
    }
    const auto special = line.find_first_of(",\"", i);
    if (special == std::string_view::npos) {
      fields.back().append(line.substr(i));
      return;
    }
    fields.back().append(line.substr(i, special - i));
    if (line[special] == ',') {
      fields.emplace_back();
    } else {
      quoted = true;  // also inside a field: lenient with stray quotes
    }
    i = special + 1;
  }
}

// `complete` is false when a quoted field is still open at the end of `record`.
std::vector<std::string> SplitCsvRecord(std::string_view record, bool& complete) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  SplitCsvLine(record, fields, quoted);
  complete = !quoted;
  return fields;
}

// The first non-empty row is the header, and every later Next continues after it.
CsvReader::CsvReader(InputFile& input) : m_input(input) {
  CsvRow header;
  if (!Next(header)) {
    throw ImportError(QuotePath(input.path()) + " has no header row naming its columns");
  }
  m_columns = std::move(header.fields);
  if (!m_columns.empty() && m_columns[0].starts_with("\xEF\xBB\xBF")) {
    m_columns[0].erase(0, 3);  // a byte-order mark left by some spreadsheet programs
  }
  for (const auto& column : m_columns) {
    // A NUL byte in a column name means the header cannot be matched by RequireColumn.
    if (column.find('\0') != std::string::npos) {
      throw ImportError(DescribeLine(input.path(), header.line) +
                        ": the header row holds NUL bytes; the file is not UTF-8 or "
                        "Windows-1252 text (UTF-16?)");
    }
  }
}

// The search is exact and case-sensitive; of two equal column names the first is found.
std::optional<std::size_t> CsvReader::Column(std::string_view name) const {
  for (std::size_t i = 0; i < m_columns.size(); ++i) {
    if (m_columns[i] == name) {
      return i;
    }
  }
  return std::nullopt;
}

std::size_t CsvReader::RequireColumn(std::string_view name) const {
  if (const auto index = Column(name)) {
    return *index;
  }
  throw ImportError(QuotePath(m_input.path()) + " has no column \"" + std::string(name) +
                    "\" in its header row");
}

// Blank lines are skipped only before a row starts; inside an open quoted field a blank line
// becomes an empty line of that field. row.line is the number of the row's first line.
bool CsvReader::Next(CsvRow& row) {
  do {
    if (!m_input.ReadLine(m_line)) {
      return false;
    }
  } while (m_line.empty());
  row.line = m_input.lineNumber();
  row.fields.assign(1, std::string());
  bool quoted = false;
  SplitCsvLine(m_line, row.fields, quoted);
  std::size_t following = 0;
  while (quoted) {
    if (!m_input.ReadLine(m_line)) {
      throw ImportError(DescribeLine(m_input.path(), row.line) +
                        ": a quoted field of this row is still open at the end of the file "
                        "(the file is cut off, or a closing quote is missing)");
    }
    // The +1 counts the line break restored below, so a quote that is never closed stops the read
    // after kMaxFollowingLineBytes instead of taking in the rest of the file.
    following += m_line.size() + 1;
    if (following > kMaxFollowingLineBytes) {
      throw ImportError(DescribeLine(m_input.path(), row.line) +
                        ": a quoted field of this row is still open " +
                        std::to_string(m_input.lineNumber() - row.line) +
                        " lines further on (a closing quote is missing)");
    }
    row.fields.back().push_back('\n');
    SplitCsvLine(m_line, row.fields, quoted);
  }
  // Swapping with an empty string frees the buffer, which clear() would keep at its full size.
  if (m_line.capacity() > 4 * InputFile::kBlockSize) {
    std::string().swap(m_line);  // the row holds its own copy; an odd long line is not kept twice
  }
  return true;
}

}  // namespace quorvel::importer
