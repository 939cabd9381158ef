// SPDX-License-Identifier: GPL-2.0-or-later
// Reads libraryfolders.vdf: quoted keys and values, and braces around the entries they hold.
#include "import/find_simulators/steam_libraries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "airport_data/data_file_error.h"
#include "import/base/diagnostics.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

struct Token {
  enum class Kind { Text, Open, Close } kind;
  std::string text;
  std::int64_t line;
};

// The words of the file: quoted texts (with Valve's backslash escapes), unquoted words, braces;
// "//" comments left out.
std::vector<Token> Tokens(const std::filesystem::path& vdf) {
  std::vector<Token> tokens;
  InputFile input(vdf);
  std::string_view line;
  while (input.ReadLine(line)) {
    std::size_t at = 0;
    while (at < line.size()) {
      const char c = line[at];
      if (c == ' ' || c == '\t') {
        ++at;
      } else if (line.substr(at).starts_with("//")) {
        break;
      } else if (c == '{' || c == '}') {
        tokens.push_back(
            {c == '{' ? Token::Kind::Open : Token::Kind::Close, {}, input.lineNumber()});
        ++at;
      } else if (c == '"') {
        std::string text;
        bool closed = false;
        for (++at; at < line.size() && !closed; ++at) {
          if (line[at] == '"') {
            closed = true;
          } else if (line[at] == '\\' && at + 1 < line.size()) {
            const char e = line[++at];
            text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          } else {
            text += line[at];
          }
        }
        if (!closed) {
          throw ImportError(DescribeLine(vdf, input.lineNumber()) +
                            ": a quoted text without its closing quote");
        }
        tokens.push_back({Token::Kind::Text, text, input.lineNumber()});
      } else {
        const std::size_t end = std::min(line.find_first_of(" \t{}\"", at), line.size());
        tokens.push_back(
            {Token::Kind::Text, std::string(line.substr(at, end - at)), input.lineNumber()});
        at = end;
      }
    }
  }
  return tokens;
}

bool IsNumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::vector<std::filesystem::path> ReadSteamLibraryFolders(const std::filesystem::path& vdf) {
  const std::vector<Token> tokens = Tokens(vdf);
  std::vector<std::filesystem::path> folders;
  // The keys of the blocks the reading is in, outermost first, with the line each opened on.
  std::vector<std::pair<std::string, std::int64_t>> blocks;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.kind == Token::Kind::Close) {
      if (blocks.empty()) {
        throw ImportError(DescribeLine(vdf, token.line) + ": a \"}\" that closes no block");
      }
      blocks.pop_back();
      continue;
    }
    if (token.kind == Token::Kind::Open) {
      throw ImportError(DescribeLine(vdf, token.line) + ": a \"{\" without a key before it");
    }
    if (i + 1 == tokens.size()) {
      throw ImportError(DescribeLine(vdf, token.line) + ": the key \"" + Excerpt(token.text) +
                        "\" without a value: the file is cut off");
    }
    const Token& value = tokens[++i];
    if (value.kind == Token::Kind::Open) {
      blocks.emplace_back(token.text, value.line);
      continue;
    }
    if (value.kind == Token::Kind::Close) {
      throw ImportError(DescribeLine(vdf, value.line) + ": the key \"" + Excerpt(token.text) +
                        "\" without a value");
    }
    // "libraryfolders" { "0" { "path" "..." } }, and before 2021 "libraryfolders" { "1" "..." }.
    const bool entry =
        blocks.size() == 2 && IsNumber(blocks[1].first) && EqualsLower(token.text, "path");
    const bool oldEntry = blocks.size() == 1 && IsNumber(token.text);
    if (entry || oldEntry) {
      folders.push_back(PathFromText(value.text));
    }
  }
  if (!blocks.empty()) {
    throw ImportError(DescribeLine(vdf, blocks.back().second) + ": the block \"" +
                      Excerpt(blocks.back().first) +
                      "\" opened here is never closed: the file is cut off");
  }
  return folders;
}

}  // namespace quorvel::importer
