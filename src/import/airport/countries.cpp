// SPDX-License-Identifier: GPL-2.0-or-later
// Looks countries up by code or name in the generated ISO 3166-1 table.
#include "import/airport/countries.h"

#include <unordered_map>

#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

// Keys in Windows-1252 capitals, as the sources' texts are once cleaned.
std::string Key(std::string_view text) {
  return AsciiUpper(ToWindows1252(TrimBlanks(text)));
}

const std::unordered_map<std::string, std::string_view>& ByKey() {
  static const auto table = [] {
    std::unordered_map<std::string, std::string_view> map;
    for (const CountryEntry& country : IsoCountries()) {
      for (const std::string_view key : {country.alpha2, country.alpha3, country.name,
                                         country.officialName, country.commonName}) {
        if (!key.empty()) {
          map.emplace(Key(key), country.alpha2);
        }
      }
    }
    return map;
  }();
  return table;
}

}  // namespace

std::string CountryCodeFor(std::string_view codeOrName) {
  const auto& table = ByKey();
  const auto it = table.find(Key(codeOrName));
  return it == table.end() ? std::string() : std::string(it->second);
}

std::string CountryNameFor(std::string_view alpha2) {
  // Asked once for every airport that takes its country from its position.
  static const auto names = [] {
    std::unordered_map<std::string_view, std::string> map;
    for (const CountryEntry& country : IsoCountries()) {
      map.emplace(country.alpha2,
                  ToWindows1252(country.commonName.empty() ? country.name : country.commonName));
    }
    return map;
  }();
  const auto it = names.find(alpha2);
  return it == names.end() ? std::string() : it->second;
}

}  // namespace quorvel::importer
