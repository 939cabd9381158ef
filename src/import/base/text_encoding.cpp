// SPDX-License-Identifier: GPL-2.0-or-later
// Windows-1252 conversion with transliteration, and field cleaning for the data file.
#include "import/base/text_encoding.h"

#include <array>
#include <cstdint>
#include <optional>

#include "airport_data/windows1252.h"

namespace quorvel::importer {
namespace {

// Base letters of U+0100..U+017F (Latin Extended-A); '*' marks the two ligatures handled apart.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii**JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "OoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

std::optional<unsigned char> DirectByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    return static_cast<unsigned char>(cp);
  }
  for (unsigned byte = 0x80; byte <= 0x9F; ++byte) {
    const auto b = static_cast<unsigned char>(byte);
    if (!IsUnusedWindows1252Byte(b) && Windows1252ToUnicode(b) == cp) {
      return b;
    }
  }
  return std::nullopt;
}

// The plain-Latin stand-in for a code point Windows-1252 lacks; "?" when there is none.
std::string Transliterate(char32_t cp) {
  if (cp >= 0x0300 && cp <= 0x036F) {
    return {};  // combining accent: the base letter before it is already written
  }
  if (cp == 0x0132) {
    return "IJ";
  }
  if (cp == 0x0133) {
    return "ij";
  }
  if (cp >= 0x0100 && cp <= 0x017F) {
    return std::string(1, kLatinExtendedA[cp - 0x0100]);
  }
  switch (cp) {
    case 0x0218:
      return "S";
    case 0x0219:
      return "s";
    case 0x021A:
      return "T";
    case 0x021B:
      return "t";
    case 0x018F:
      return "E";
    case 0x0259:
      return "e";
    case 0x01A0:
      return "O";
    case 0x01A1:
      return "o";
    case 0x01AF:
      return "U";
    case 0x01B0:
      return "u";
    case 0x01CD:
      return "A";
    case 0x01CE:
      return "a";
    case 0x02BB:
    case 0x02BC:
    case 0x2032:
      return "'";
    case 0x2033:
      return "\"";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2015:
    case 0x2212:
      return "-";
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0xFEFF:
      return {};
    default:
      break;
  }
  if (cp >= 0x2000 && cp <= 0x200A) {
    return " ";
  }
  // Vietnamese letters with stacked accents: runs of upper/lower pairs per base vowel.
  if (cp >= 0x1EA0 && cp <= 0x1EF9) {
    const bool upper = (cp % 2) == 0;
    char base = 'Y';
    if (cp <= 0x1EB7) {
      base = 'A';
    } else if (cp <= 0x1EC7) {
      base = 'E';
    } else if (cp <= 0x1ECB) {
      base = 'I';
    } else if (cp <= 0x1EE3) {
      base = 'O';
    } else if (cp <= 0x1EF1) {
      base = 'U';
    }
    return std::string(1, upper ? base : static_cast<char>(base - 'A' + 'a'));
  }
  return "?";
}

// The code point of the UTF-8 sequence at text[i], advancing i past it; nullopt when the sequence
// is malformed. One code point at a time, so that checking a long text needs no copy of it.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (i + length > text.size()) {
    return std::nullopt;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      return std::nullopt;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  i += length;
  return cp;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (!NextCodePoint(text, i)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string ToWindows1252(std::string_view text) {
  // Most texts are plain ASCII, which both encodings write alike: no decoding for them.
  if (IsAscii(text)) {
    return std::string(text);
  }
  if (!IsUtf8(text)) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char32_t cp = *NextCodePoint(text, i);
    if (const auto byte = DirectByte(cp)) {
      out.push_back(static_cast<char>(*byte));
    } else {
      out += Transliterate(cp);
    }
  }
  return out;
}

std::string ShownText(std::string_view bytes) {
  if (IsAscii(bytes) || IsUtf8(bytes)) {
    return std::string(bytes);
  }
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const char32_t cp = Windows1252ToUnicode(static_cast<unsigned char>(c));
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

std::string JoinedWithCommas(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    list += (i == 0 ? "" : ",") + items[i];
  }
  return list;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace quorvel::importer
