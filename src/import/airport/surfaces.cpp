// SPDX-License-Identifier: GPL-2.0-or-later
// Surface code tables.
#include "import/airport/surfaces.h"

#include <array>
#include <vector>

#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

struct Material {
  std::string_view code;
  std::string_view name;
  bool hard;
};

constexpr std::array kMaterials = {
    Material{"ASP", "Asphalt", true},       Material{"ASPH", "Asphalt", true},
    Material{"ASPHALT", "Asphalt", true},   Material{"ASPHAULT", "Asphalt", true},
    Material{"TAR", "Asphalt", true},       Material{"TARMAC", "Asphalt", true},
    Material{"MAC", "Macadam", true},       Material{"BIT", "Bitumen", true},
    Material{"BITUM", "Bitumen", true},     Material{"BITUMINOUS", "Bitumen", true},
    Material{"CON", "Concrete", true},      Material{"CONC", "Concrete", true},
    Material{"CONCRETE", "Concrete", true}, Material{"PEM", "Paved", true},
    Material{"PAVED", "Paved", true},       Material{"COM", "Composite", true},
    Material{"COP", "Composite", true},     Material{"PER", "Paved", true},
    Material{"BRI", "Brick", true},         Material{"PSP", "Steel planking", false},
    Material{"GRS", "Grass", false},        Material{"GRASS", "Grass", false},
    Material{"TURF", "Grass", false},       Material{"GVL", "Gravel", false},
    Material{"GRVL", "Gravel", false},      Material{"GRAVEL", "Gravel", false},
    Material{"GRE", "Graded earth", false}, Material{"DIRT", "Dirt", false},
    Material{"EARTH", "Earth", false},      Material{"CLA", "Clay", false},
    Material{"CLAY", "Clay", false},        Material{"SAN", "Sand", false},
    Material{"SAND", "Sand", false},        Material{"LAT", "Laterite", false},
    Material{"COR", "Coral", false},        Material{"WATER", "Water", false},
    Material{"WAT", "Water", false},        Material{"SNO", "Snow", false},
    Material{"SNOW", "Snow", false},        Material{"ICE", "Ice", false},
    Material{"UNPAVED", "Unpaved", false},  Material{"UNK", "Unknown", false},
    Material{"U", "Unknown", false},
};

// Condition and treatment suffixes that say nothing about the material.
constexpr std::array<std::string_view, 7> kConditions = {"G", "F", "P", "E", "L", "GRVD", "TRTD"};

}  // namespace

Surface NameOurAirportsSurface(std::string_view text) {
  const std::string trimmed(TrimBlanks(text));
  if (trimmed.empty()) {
    return {"Unknown", false};
  }
  const std::string upper = AsciiUpper(trimmed);
  std::vector<const Material*> found;
  std::size_t start = 0;
  bool allKnown = true;
  while (start <= upper.size()) {
    const auto end = upper.find_first_of("-/ ", start);
    const std::string_view token = std::string_view(upper).substr(
        start, end == std::string::npos ? std::string::npos : end - start);
    if (!token.empty()) {
      const Material* match = nullptr;
      for (const auto& material : kMaterials) {
        if (material.code == token) {
          match = &material;
        }
      }
      bool condition = false;
      for (const auto code : kConditions) {
        condition = condition || code == token;
      }
      if (match != nullptr && !(condition && !found.empty())) {
        bool seen = false;
        for (const auto* earlier : found) {
          seen = seen || earlier->name == match->name;
        }
        if (!seen) {
          found.push_back(match);
        }
      } else if (!condition || found.empty()) {
        allKnown = false;
      }
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  if (!allKnown || found.empty()) {
    bool hard = false;
    for (const auto* material : found) {
      hard = hard || material->hard;
    }
    return {trimmed, hard};
  }
  Surface surface;
  for (const auto* material : found) {
    if (!surface.name.empty()) {
      surface.name += '/';
    }
    surface.name += material->name;
    surface.hard = surface.hard || material->hard;
  }
  return surface;
}

Surface NameAptSurface(int code) {
  switch (code) {
    case 1:
      return {"Asphalt", true};
    case 2:
      return {"Concrete", true};
    case 3:
      return {"Grass", false};
    case 4:
      return {"Dirt", false};
    case 5:
      return {"Gravel", false};
    case 12:
      return {"Dry lakebed", false};
    case 13:
      return {"Water", false};
    case 14:
      return {"Snow/ice", false};
    case 15:
      return {"Transparent", false};
    default:
      break;
  }
  if (code >= 20 && code <= 38) {
    return {"Asphalt", true};
  }
  if (code >= 50 && code <= 57) {
    return {"Concrete", true};
  }
  return {"Surface code " + std::to_string(code), false};
}

}  // namespace quorvel::importer
