// SPDX-License-Identifier: GPL-2.0-or-later
// The one error type of the data library: a failure's file, line, field, reason and data text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// The parts stay apart because they come in different encodings: the path in the file system's,
// the offending text in the data file's (Windows-1252 or UTF-8). what() joins them as they are;
// a display decodes each part in its own encoding and joins them with Describe().
class DataFileError : public std::runtime_error {
 public:
  struct Parts {
    std::filesystem::path path;       // empty when the failure is not tied to a file
    std::int64_t line = 0;            // 0 when no line is to blame
    std::string field;                // "field 3 (elevation)", or empty
    std::string reason;               // plain English, never data bytes
    std::optional<std::string> text;  // the offending data, shown quoted after the reason
    // The offending data's whole length in bytes when `text` holds only its start; 0 when
    // `text` is whole. Set on construction, which cuts a longer text to kQuotedTextBytes.
    std::size_t wholeTextBytes = 0;
  };

  // How much of an offending text a message quotes: enough to find it in the file, little
  // enough that an error box stays readable whatever a line holds.
  static constexpr std::size_t kQuotedTextBytes = 100;

  explicit DataFileError(Parts parts);
  // A failure that is only a reason.
  explicit DataFileError(std::string reason);

  const std::filesystem::path& path() const { return m_parts.path; }
  std::int64_t line() const { return m_parts.line; }
  const std::string& field() const { return m_parts.field; }
  const std::string& reason() const { return m_parts.reason; }
  // At most kQuotedTextBytes of the offending data, never cut inside a UTF-8 sequence.
  const std::optional<std::string>& text() const { return m_parts.text; }
  bool isTextCut() const { return m_parts.wholeTextBytes > 0; }
  const Parts& parts() const { return m_parts; }

  // The same failure placed in a file and line, for a check that only saw the text.
  DataFileError At(const std::filesystem::path& path, std::int64_t line) const;

  // The message with the path and the text given already decoded (UTF-8), e.g.
  // "\"/data/fs10 Airports.txt\", line 7, field 3 (elevation): not a number of metres: \"abc\"";
  // a cut text is followed by " (the first 100 of 1048576 bytes)".
  std::string Describe(std::string_view shownPath, std::string_view shownText) const;

 private:
  Parts m_parts;
};

// "\"<path>\", line <n>" — how a message names a place in a file.
std::string DescribeLine(const std::filesystem::path& path, std::int64_t line);

// The path in quotes, for messages; every message of the program and the import tool quotes
// paths this way.
std::string QuotePath(const std::filesystem::path& path);

// The path's bytes as the file system holds them (UTF-8 on Windows), without quotes.
std::string PathText(const std::filesystem::path& path);

// The path that PathText gives `text` for: the bytes as they are, or on Windows UTF-8 text (as
// from a command line taken in UTF-16) turned into the wide name the file system needs. A plain
// std::filesystem::path(std::string) on Windows reads the bytes in the ANSI code page instead,
// which garbles "Zürich" and cannot hold "東京".
std::filesystem::path PathFromText(std::string_view text);

}  // namespace quorvel
