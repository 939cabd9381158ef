// SPDX-License-Identifier: GPL-2.0-or-later
// Texts, codes, runway idents, the closed test and positions, the same for every source.
#include "import/airport/airport_facts.h"

#include <algorithm>

#include "import/base/text_encoding.h"

namespace quorvel::importer {

std::string FieldText(std::string_view raw) {
  // Plain ASCII, most texts, reads the same in both encodings: no converted copy first.
  if (IsAscii(raw)) {
    return CleanField(raw);
  }
  return CleanField(ToWindows1252(raw));
}

std::string RunwayIdent(const std::string& end1, const std::string& end2) {
  if (end1.empty() || end2.empty()) {
    return end1 + end2;
  }
  return end1 + '/' + end2;
}

bool NamedClosed(std::string_view name) {
  return name.starts_with("[X]");
}

void SetCodes(Airport& airport, std::string code, std::initializer_list<std::string> others) {
  airport.code = std::move(code);
  for (const auto& other : others) {
    if (!other.empty() && other != airport.code &&
        std::find(airport.otherCodes.begin(), airport.otherCodes.end(), other) ==
            airport.otherCodes.end()) {
      airport.otherCodes.push_back(other);
    }
  }
}

bool ValidPosition(const std::optional<double>& lat, const std::optional<double>& lon) {
  return lat && lon && *lat >= -90.0 && *lat <= 90.0 && *lon >= -180.0 && *lon <= 180.0;
}

}  // namespace quorvel::importer
