// SPDX-License-Identifier: GPL-2.0-or-later
// Reads Wine's registry files: "[key] stamp" lines, each followed by its "name"="value" lines,
// names and texts with Wine's backslash escapes.
#include "import/find_simulators/wine_registry.h"

#include <set>

#include "airport_data/data_file_error.h"
#include "import/base/diagnostics.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Wine writes every character beyond ASCII as an escaped UTF-16 unit ("\x00fc"), so a character
// beyond the first plane comes as two escapes that are joined here.
class Utf16Text {
 public:
  void AddUnit(char32_t unit) {
    if (unit >= 0xDC00 && unit <= 0xDFFF && m_high != 0) {
      AppendUtf8(m_text, 0x10000 + ((m_high - 0xD800) << 10) + (unit - 0xDC00));
      m_high = 0;
      return;
    }
    Flush();
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      m_high = unit;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      AppendUtf8(m_text, 0xFFFD);
    } else {
      AppendUtf8(m_text, unit);
    }
  }
  // A byte of the file as it is: ASCII, or part of UTF-8 that Wine left unescaped.
  void AddByte(char byte) {
    Flush();
    m_text += byte;
  }
  std::string Take() {
    Flush();
    return std::move(m_text);
  }

 private:
  void Flush() {
    if (m_high != 0) {
      AppendUtf8(m_text, 0xFFFD);
      m_high = 0;
    }
  }
  std::string m_text;
  char32_t m_high = 0;
};

struct Escaped {
  std::string text;
  std::size_t end;  // just past the closing character
};

// The escaped text of `line` from `at` up to the unescaped `close`; nothing where the line ends
// first.
std::optional<Escaped> ReadEscaped(std::string_view line, std::size_t at, char close) {
  Utf16Text text;
  while (at < line.size()) {
    const char c = line[at++];
    if (c == close) {
      return Escaped{text.Take(), at};
    }
    if (c != '\\') {
      text.AddByte(c);
      continue;
    }
    if (at == line.size()) {
      return std::nullopt;
    }
    const char e = line[at++];
    switch (e) {
      case 'a':
        text.AddUnit('\a');
        break;
      case 'b':
        text.AddUnit('\b');
        break;
      case 'e':
        text.AddUnit(0x1B);
        break;
      case 'f':
        text.AddUnit('\f');
        break;
      case 'n':
        text.AddUnit('\n');
        break;
      case 'r':
        text.AddUnit('\r');
        break;
      case 't':
        text.AddUnit('\t');
        break;
      case 'v':
        text.AddUnit('\v');
        break;
      case 'x': {
        char32_t unit = 0;
        int digits = 0;
        while (digits < 4 && at < line.size() && HexDigit(line[at]) >= 0) {
          unit = unit * 16 + static_cast<char32_t>(HexDigit(line[at++]));
          ++digits;
        }
        if (digits == 0) {
          text.AddByte('x');
        } else {
          text.AddUnit(unit);
        }
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          char32_t unit = static_cast<char32_t>(e - '0');
          for (int digits = 1; digits < 3 && at < line.size() && line[at] >= '0' && line[at] <= '7';
               ++digits) {
            unit = unit * 8 + static_cast<char32_t>(line[at++] - '0');
          }
          text.AddUnit(unit);
        } else {
          text.AddByte(e);  // "\\", "\"", "\]" and any other character stand for themselves
        }
    }
  }
  return std::nullopt;
}

[[noreturn]] void ThrowDamaged(const InputFile& input, const std::string& reason) {
  throw ImportError(DescribeLine(input.path(), input.lineNumber()) + ": " + reason);
}

// A line that the next one continues: Wine splits long hex values this way.
bool RunsOn(std::string_view line) {
  return !line.empty() && line.back() == '\\';
}

}  // namespace

WineRegistryFile WineRegistryFile::Read(const std::filesystem::path& file,
                                        const std::vector<std::string>& keys) {
  std::set<std::string> wanted;
  for (const auto& key : keys) {
    wanted.insert(AsciiLower(key));
  }
  WineRegistryFile registry;
  InputFile input(file);
  std::string_view line;
  if (!input.ReadLine(line) || line != kHeader) {
    throw ImportError(DescribeLine(file, 1) + ": no registry file of Wine (it does not begin " +
                      "with \"" + std::string(kHeader) + "\")");
  }
  std::map<std::string, std::string>* values = nullptr;  // those of a wanted key
  bool continued = false;
  while (input.ReadLine(line)) {
    if (continued) {
      continued = RunsOn(line);
      continue;
    }
    if (line.empty() || line.front() == '#' || line.front() == ';') {
      continue;
    }
    if (line.front() == '[') {
      const auto key = ReadEscaped(line, 1, ']');
      if (!key) {
        ThrowDamaged(input, "a key without the \"]\" that ends its name");
      }
      const std::string lower = AsciiLower(key->text);
      values = wanted.count(lower) != 0 ? &registry.m_values[lower] : nullptr;
      continue;
    }
    if (values == nullptr) {
      continued = RunsOn(line);
      continue;
    }
    std::string name;
    std::size_t at = 1;
    if (line.front() == '"') {
      const auto quoted = ReadEscaped(line, 1, '"');
      if (!quoted) {
        ThrowDamaged(input, "a value's name without its closing quote");
      }
      name = quoted->text;
      at = quoted->end;
    } else if (line.front() != '@') {
      ThrowDamaged(input, "neither a key nor a value: \"" + Excerpt(line) + "\"");
    }
    if (at >= line.size() || line[at] != '=') {
      ThrowDamaged(input, "a value's name without \"=\" after it");
    }
    const std::string_view data = line.substr(at + 1);
    std::size_t textAt = 0;
    if (data.starts_with("\"")) {
      textAt = 1;
    } else if (data.starts_with("str(2):\"")) {  // REG_EXPAND_SZ
      textAt = 8;
    } else {
      continued = RunsOn(line);  // a number, binary data, a list of texts: not wanted here
      continue;
    }
    const auto text = ReadEscaped(data, textAt, '"');
    if (!text) {
      ThrowDamaged(input, "the text of \"" + Excerpt(name) + "\" without its closing quote");
    }
    (*values)[AsciiLower(name)] = text->text;
  }
  return registry;
}

std::optional<std::string> WineRegistryFile::Value(std::string_view key,
                                                   std::string_view name) const {
  const auto values = m_values.find(AsciiLower(key));
  if (values == m_values.end()) {
    return std::nullopt;
  }
  const auto value = values->second.find(AsciiLower(name));
  if (value == values->second.end()) {
    return std::nullopt;
  }
  return value->second;
}

}  // namespace quorvel::importer
