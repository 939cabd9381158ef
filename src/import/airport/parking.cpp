// SPDX-License-Identifier: GPL-2.0-or-later
// Parking types from names, radii from aircraft classes and ICAO reference code letters.
#include "import/airport/parking.h"

#include <algorithm>
#include <array>

#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

// A letter or digit of Windows-1252: ASCII ones, the accented letters from 0xC0 on (but the
// multiplication and division signs), and the letters among 0x80..0x9F (Š, Œ, Ž, š, œ, ž, Ÿ).
bool IsLetterOrDigit(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x80) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
  }
  if (byte >= 0xC0) {
    return byte != 0xD7 && byte != 0xF7;
  }
  constexpr std::array<unsigned char, 7> kLetters = {0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F};
  return std::find(kLetters.begin(), kLetters.end(), byte) != kLetters.end();
}

}  // namespace

std::string ParkingTypeFromName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  struct Keyword {
    std::string_view word, type;
  };
  constexpr std::array kKeywords = {
      Keyword{"cargo", "CARGO"},       Keyword{"gate", "GATE"},
      Keyword{"stand", "STAND"},       Keyword{"hangar", "HANGAR"},
      Keyword{"tie-down", "TIE-DOWN"}, Keyword{"tie down", "TIE-DOWN"},
      Keyword{"tiedown", "TIE-DOWN"},  Keyword{"ramp", "RAMP"},
  };
  for (const auto& keyword : kKeywords) {
    if (lower.find(keyword.word) != std::string::npos) {
      return std::string(keyword.type);
    }
  }
  return "RAMP";
}

std::string ParkingType(std::string_view type, std::string_view name) {
  // A type of punctuation alone ("-", "?" for characters Windows-1252 lacks) names no kind of
  // place; written as it stands it would be an empty or meaningless field.
  std::string cleaned = CleanField(type);
  if (std::any_of(cleaned.begin(), cleaned.end(), IsLetterOrDigit)) {
    return cleaned;
  }
  return ParkingTypeFromName(name);
}

std::optional<int> RadiusForAircraftClasses(std::string_view classes) {
  // Half the wingspan of the largest aircraft of each class, rounded up to whole metres; largest
  // first, so that the search for a class stops where it could no longer give a larger radius.
  struct ClassRadius {
    std::string_view name;
    int metres;
  };
  constexpr std::array kClasses = {
      ClassRadius{"heavy", 33},      ClassRadius{"all", 33},  ClassRadius{"jets", 18},
      ClassRadius{"turboprops", 15}, ClassRadius{"props", 8}, ClassRadius{"helos", 8},
      ClassRadius{"fighters", 8},
  };
  int largest = 0;
  std::size_t start = 0;
  while (start <= classes.size()) {
    const auto end = classes.find('|', start);
    const std::string_view item =
        classes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    for (const auto& entry : kClasses) {
      if (entry.metres <= largest) {
        break;
      }
      if (EqualsLower(item, entry.name)) {
        largest = entry.metres;
      }
    }
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  return largest > 0 ? std::optional<int>(largest) : std::nullopt;
}

std::optional<int> RadiusForWidthCode(std::string_view code) {
  // Upper wingspan limits of the ICAO reference codes A..F are 15, 24, 36, 52, 65 and 80 m.
  constexpr std::array<int, 6> kHalfSpan = {8, 12, 18, 26, 33, 40};
  if (code.size() != 1) {
    return std::nullopt;
  }
  const char letter = static_cast<char>(code[0] & ~0x20);
  if (letter < 'A' || letter > 'F') {
    return std::nullopt;
  }
  return kHalfSpan[static_cast<std::size_t>(letter - 'A')];
}

}  // namespace quorvel::importer
