// SPDX-License-Identifier: GPL-2.0-or-later
// Turns source text (UTF-8, or 8-bit where it is not UTF-8) into Windows-1252 data-file fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "airport_data/record_format.h"
#include "airport_data/windows1252.h"

namespace quorvel::importer {

// Converts UTF-8 text to Windows-1252. Characters that Windows-1252 lacks are transliterated
// where a plain Latin letter fits (e.g. "ł" -> "l", "ș" -> "s"), combining accents are dropped,
// and anything else becomes "?". Text that is not valid UTF-8 is taken to be Windows-1252 already.
std::string ToWindows1252(std::string_view text);
// Data-file text for a message or a window, in UTF-8: valid UTF-8 as it is, any other text read
// as Windows-1252, as the program reads what it shows.
std::string ShownText(std::string_view bytes);
// Whether every byte is below 0x80: text that UTF-8 and Windows-1252 write alike.
using quorvel::IsAscii;

// The data file's own rules for a field value, from the data library.
using quorvel::CleanField;
using quorvel::DefuseWord;

// ASCII upper and lower case, for codes and keywords.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

// Appends the UTF-8 bytes of the code point `cp` (as from a UTF-16 file being read).
void AppendUtf8(std::string& out, char32_t cp);
// Whether `text` is `lower` in any case of ASCII letters, compared without a lowered copy: for
// keywords on rows read millions of times, and inline for them.
inline bool EqualsLower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != lower[i]) {
      return false;
    }
  }
  return true;
}
// Without the blanks and tabs at both ends; inline, for the millions of fields read.
inline std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && blank(text[first])) {
    ++first;
  }
  while (last > first && blank(text[last - 1])) {
    --last;
  }
  return text.substr(first, last - first);
}
// The items one after the other with a comma between each two, as the command line's lists are
// given ("GB,FR"); an empty item stays an empty place in the list.
std::string JoinedWithCommas(const std::vector<std::string>& items);

}  // namespace quorvel::importer
