// SPDX-License-Identifier: GPL-2.0-or-later
// Line access to the airport data file: count its lines and fetch one line by number.
#include "airport_data/airport_data_file.h"

#include <string_view>
#include <utility>

#include "airport_data/data_file_error.h"
#include "airport_data/line_reader.h"

namespace quorvel {

AirportDataFile::AirportDataFile(std::filesystem::path path, std::int32_t maxLines)
    : m_path(std::move(path)), m_maxLines(maxLines < 0 ? 0 : maxLines) {}

std::int32_t AirportDataFile::CountLines() const {
  LineReader reader(m_path);
  std::string_view line;
  std::int32_t count = 0;
  while (reader.Next(line)) {
    if (count == m_maxLines) {
      throw DataFileError("the data file " + QuotePath(m_path) + " has too many lines (more than " +
                          std::to_string(m_maxLines) + ")");
    }
    ++count;
  }
  return count;
}

void AirportDataFile::ReadLineAt(std::int32_t n, std::string& text) const {
  if (n <= 0) {
    return;
  }
  LineReader reader(m_path);
  std::string_view line;
  for (std::int64_t number = 1; number <= n; ++number) {
    if (!reader.Next(line)) {
      throw DataFileError(DescribeLine(m_path, n) + ": read past the end of the file (it has " +
                          std::to_string(number - 1) + " lines)");
    }
  }
  text.assign(line);
}

}  // namespace quorvel
