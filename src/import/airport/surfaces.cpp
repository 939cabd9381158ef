// SPDX-License-Identifier: GPL-2.0-or-later
// OurAirports surface words and apt.dat surface codes as readable names, each hard or not.
#include "import/airport/surfaces.h"

#include <algorithm>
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

const Material* FindMaterial(std::string_view code) {
  const auto it = std::find_if(kMaterials.begin(), kMaterials.end(),
                               [code](const Material& material) { return material.code == code; });
  return it != kMaterials.end() ? &*it : nullptr;
}

bool IsCondition(std::string_view code) {
  return std::find(kConditions.begin(), kConditions.end(), code) != kConditions.end();
}

// Hands each word of upper-case surface text to `onWord`: words are separated by "-", "/" or a
// blank, and empty ones are passed over.
template <typename OnWord>
void ForEachWord(std::string_view text, OnWord&& onWord) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find_first_of("-/ ", start);
    const std::string_view word =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!word.empty()) {
      onWord(word);
    }
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
}

// What the words of a surface text name: its materials, each once, in the order first named.
struct SurfaceWords {
  std::vector<const Material*> materials;
  bool allKnown = true;  // every word a material, or a condition after one
};

SurfaceWords ReadSurfaceWords(std::string_view upper) {
  SurfaceWords words;
  ForEachWord(upper, [&words](std::string_view word) {
    if (IsCondition(word) && !words.materials.empty()) {
      return;  // says how the material named before it is, not what it is
    }
    const Material* material = FindMaterial(word);
    if (material == nullptr) {
      words.allKnown = false;
      return;
    }
    const bool named =
        std::any_of(words.materials.begin(), words.materials.end(),
                    [&](const Material* earlier) { return earlier->name == material->name; });
    if (!named) {
      words.materials.push_back(material);
    }
  });
  return words;
}

bool AnyHard(const std::vector<const Material*>& materials) {
  return std::any_of(materials.begin(), materials.end(),
                     [](const Material* material) { return material->hard; });
}

std::string JoinNames(const std::vector<const Material*>& materials) {
  std::string names;
  for (const auto* material : materials) {
    if (!names.empty()) {
      names += '/';
    }
    names += material->name;
  }
  return names;
}

// The apt.dat surface codes, each a range of codes (most a range of one).
struct AptSurface {
  int first;
  int last;
  std::string_view name;
  bool hard;
};

constexpr std::array kAptSurfaces = {
    AptSurface{1, 1, "Asphalt", true},
    AptSurface{2, 2, "Concrete", true},
    AptSurface{3, 3, "Grass", false},
    AptSurface{4, 4, "Dirt", false},
    AptSurface{5, 5, "Gravel", false},
    AptSurface{12, 12, "Dry lakebed", false},
    AptSurface{13, 13, "Water", false},
    AptSurface{14, 14, "Snow/ice", false},
    AptSurface{15, 15, "Transparent", false},
    // The newer shades of asphalt and concrete.
    AptSurface{20, 38, "Asphalt", true},
    AptSurface{50, 57, "Concrete", true},
};

// The names of hard materials that only the simulators' sources write (Little Navmap's "CE" and
// "UH"); the others are the names of the tables above.
constexpr std::array<std::string_view, 2> kOtherHardNames = {"Cement", "Hard"};

// Whether `word` (in capitals) names a hard material in any of the tables.
bool IsHardName(std::string_view word) {
  const auto named = [word](std::string_view name) { return EqualsLower(word, AsciiLower(name)); };
  return std::any_of(kMaterials.begin(), kMaterials.end(),
                     [&](const Material& m) { return m.hard && named(m.name); }) ||
         std::any_of(kAptSurfaces.begin(), kAptSurfaces.end(),
                     [&](const AptSurface& s) { return s.hard && named(s.name); }) ||
         std::any_of(kOtherHardNames.begin(), kOtherHardNames.end(), named);
}

constexpr std::string_view kHelipadPrefix = "Helipad: ";

}  // namespace

Surface NameOurAirportsSurface(std::string_view text) {
  const std::string trimmed(TrimBlanks(text));
  if (trimmed.empty()) {
    return {"Unknown", false};
  }
  const SurfaceWords words = ReadSurfaceWords(AsciiUpper(trimmed));
  const bool hard = AnyHard(words.materials);
  if (!words.allKnown || words.materials.empty()) {
    return {trimmed, hard};
  }
  return {JoinNames(words.materials), hard};
}

Surface NameAptSurface(int code) {
  for (const AptSurface& surface : kAptSurfaces) {
    if (code >= surface.first && code <= surface.last) {
      return {std::string(surface.name), surface.hard};
    }
  }
  return {"Surface code " + std::to_string(code), false};
}

std::string HelipadSurface(std::string_view material) {
  return std::string(kHelipadPrefix) + std::string(material);
}

void SetWrittenSurface(Runway& runway, std::string_view text) {
  runway.surface = std::string(text);
  runway.hardSurface = NameOurAirportsSurface(text).hard;
  ForEachWord(AsciiUpper(text), [&runway](std::string_view word) {
    runway.hardSurface = runway.hardSurface || IsHardName(word);
  });
  runway.kind = text.starts_with(kHelipadPrefix)            ? RunwayKind::Helipad
                : text == "Water" || text == "Water runway" ? RunwayKind::Water
                                                            : RunwayKind::Runway;
}

}  // namespace quorvel::importer
