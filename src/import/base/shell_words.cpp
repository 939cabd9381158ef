// SPDX-License-Identifier: GPL-2.0-or-later
// Quoting for a POSIX shell and for cmd.exe, each only where a word needs it, so that the commands
// stay readable.
#include "import/base/shell_words.h"

#include <algorithm>

namespace quorvel::importer {

std::string ShellWord(std::string_view text) {
  // An empty text is never plain, so it comes out as "", which the shell still passes as one empty
  // argument.
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.' || c == '_' || c == '-' || c == '+' || c == ':' || c == ',';
  });
  if (plain) {
    return std::string(text);
  }
  std::string word = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') {
      word += '\\';
    }
    word += c;
  }
  return word + "\"";
}

std::string CmdWord(std::string_view text) {
  std::string path(text);
  std::replace(path.begin(), path.end(), '/', '\\');
  if (path.empty()) {
    return "\"\"";
  }
  const auto bare = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             c == '\\' || c == '.' || c == '_' || c == '-' || c == '+' || c == ':' || c == '~';
    });
  };
  std::string word;
  std::string_view rest = path;
  // Splits at each %: "C:/50%/x" becomes C:\50, then ^%, then \x, giving C:\50^%\x. An empty part,
  // as before a leading %, is bare and adds nothing.
  for (;;) {
    const std::size_t percent = rest.find('%');
    const std::string_view part = rest.substr(0, percent);
    if (bare(part)) {
      word += part;
    } else {
      word += '"';
      word += part;
      // Counts the part's trailing backslashes: for "a b\" this is 4 - 3 = 1, so the word ends "a
      // b\\".
      const std::size_t backslashes = part.size() - (part.find_last_not_of('\\') + 1);
      word.append(backslashes, '\\');
      word += '"';
    }
    if (percent == std::string_view::npos) {
      return word;
    }
    word += "^%";
    rest.remove_prefix(percent + 1);
  }
}

}  // namespace quorvel::importer
