// SPDX-License-Identifier: GPL-2.0-or-later
// Line access to the airport data file: count its lines and fetch one line by number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace quorvel {

// Lines end with CR LF, LF or a lone CR; a last line without an end still counts.
// Every call opens the file afresh and closes it before returning, so the file may be
// replaced between two calls.
class AirportDataFile {
 public:
  // `maxLines` is the most lines a file may hold before it is rejected as too long;
  // the default is what a signed 32-bit line number can address.
  explicit AirportDataFile(std::filesystem::path path,
                           std::int32_t maxLines = std::numeric_limits<std::int32_t>::max());

  const std::filesystem::path& path() const { return m_path; }
  std::int32_t maxLines() const { return m_maxLines; }

  // Throws DataFileError when the file cannot be opened or holds more than maxLines() lines.
  std::int32_t CountLines() const;

  // Puts the text of line n (counted from 1) into `text`. For n <= 0 nothing is read and
  // `text` keeps its value. Throws DataFileError naming file and line when n is past the end;
  // `text` is then unchanged as well.
  void ReadLineAt(std::int32_t n, std::string& text) const;

 private:
  std::filesystem::path m_path;
  std::int32_t m_maxLines;
};

}  // namespace quorvel
