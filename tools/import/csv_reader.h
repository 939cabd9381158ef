// SPDX-License-Identifier: GPL-2.0-or-later
// Reads comma-separated files with a header row, double-quoted fields and "" escapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::import {

class InputFile;

struct CsvRow {
  std::int64_t line = 0;  // where the row starts in the file
  std::vector<std::string> fields;
  bool unterminatedQuote = false;  // the file ended inside a quoted field
};

// Quoted fields may hold commas, quotes written as "" and line breaks (kept as "\n").
class CsvReader {
 public:
  // Reads the header row; a file without one is an ImportError.
  explicit CsvReader(InputFile& input);

  const std::vector<std::string>& columns() const { return m_columns; }
  std::optional<std::size_t> Column(std::string_view name) const;
  // Like Column, but a missing column is an ImportError naming the file and the column.
  std::size_t RequireColumn(std::string_view name) const;

  // False at the end of the file. Blank lines between rows are skipped.
  bool Next(CsvRow& row);

 private:
  InputFile& m_input;
  std::vector<std::string> m_columns;
  std::string m_line;
};

// Splits one CSV record; `complete` is false when a quoted field is still open at its end.
std::vector<std::string> SplitCsvRecord(std::string_view record, bool& complete);

}  // namespace quorvel::import
