// SPDX-License-Identifier: GPL-2.0-or-later
// Reads comma-separated files with a header row, double-quoted fields and "" escapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::importer {

class InputFile;

struct CsvRow {
  std::int64_t line = 0;  // where the row starts in the file
  std::vector<std::string> fields;
};

// Quoted fields may hold commas, quotes written as "" and line breaks (kept as "\n").
class CsvReader {
 public:
  // A quoted field may run over several lines, but not over more than this many bytes of them:
  // a quote that is never closed must not pull the rest of a large file into one field.
  static constexpr std::size_t kMaxFollowingLineBytes = std::size_t{1} << 20;

  // Reads the header row; a file without one is an ImportError.
  explicit CsvReader(InputFile& input);

  const std::vector<std::string>& columns() const { return m_columns; }
  std::optional<std::size_t> Column(std::string_view name) const;
  // Like Column, but a missing column is an ImportError naming the file and the column.
  std::size_t RequireColumn(std::string_view name) const;

  // False at the end of the file. Blank lines between rows are skipped. A quoted field still open
  // at the end of the file (or after kMaxFollowingLineBytes) is an ImportError naming the line
  // where its row starts: the file is cut off or a quote is missing.
  bool Next(CsvRow& row);

 private:
  InputFile& m_input;
  std::vector<std::string> m_columns;
  std::string m_line;
};

// Adds one line of a record to `fields` (which holds at least the field being read); `quoted`
// carries an open quoted field from the line before and is left true when one is still open.
void SplitCsvLine(std::string_view line, std::vector<std::string>& fields, bool& quoted);

// Splits one CSV record; `complete` is false when a quoted field is still open at its end.
std::vector<std::string> SplitCsvRecord(std::string_view record, bool& complete);

}  // namespace quorvel::importer
