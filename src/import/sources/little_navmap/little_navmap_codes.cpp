// SPDX-License-Identifier: GPL-2.0-or-later
// Code tables of the Little Navmap scenery database: surfaces, parking types and names, simulators.
#include "import/sources/little_navmap/little_navmap_codes.h"

#include <array>
#include <cmath>

#include "airport_data/elevation.h"
#include "import/airport/parking.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

struct SurfaceCode {
  std::string_view code;
  std::string_view name;
  bool hard;
};

constexpr std::array kSurfaces = {
    SurfaceCode{"A", "Asphalt", true},       SurfaceCode{"B", "Bitumen", true},
    SurfaceCode{"BR", "Brick", true},        SurfaceCode{"C", "Concrete", true},
    SurfaceCode{"CE", "Cement", true},       SurfaceCode{"CL", "Clay", false},
    SurfaceCode{"CR", "Coral", false},       SurfaceCode{"D", "Dirt", false},
    SurfaceCode{"G", "Grass", false},        SurfaceCode{"GR", "Gravel", false},
    SurfaceCode{"I", "Ice", false},          SurfaceCode{"M", "Macadam", true},
    SurfaceCode{"OT", "Oil treated", false}, SurfaceCode{"PL", "Planks", false},
    SurfaceCode{"S", "Sand", false},         SurfaceCode{"SH", "Shale", false},
    SurfaceCode{"SM", "Steel mats", false},  SurfaceCode{"SN", "Snow", false},
    SurfaceCode{"T", "Tarmac", true},        SurfaceCode{"TR", "Transparent", false},
    SurfaceCode{"UH", "Hard", true},         SurfaceCode{"US", "Soft", false},
    SurfaceCode{"W", "Water", false},
};

struct ParkingTypeCode {
  std::string_view code;
  ParkingTypeName name;
};

// The place word stays short because the number follows it: "Ramp GA 3", "Gate 12".
constexpr std::array kParkingTypes = {
    ParkingTypeCode{"RGA", {"RAMP GA", "Ramp GA"}},
    ParkingTypeCode{"RGAS", {"RAMP GA SMALL", "Ramp GA"}},
    ParkingTypeCode{"RGAM", {"RAMP GA MEDIUM", "Ramp GA"}},
    ParkingTypeCode{"RGAL", {"RAMP GA LARGE", "Ramp GA"}},
    ParkingTypeCode{"RE", {"RAMP GA EXTRA", "Ramp GA"}},
    ParkingTypeCode{"RC", {"RAMP CARGO", "Ramp cargo"}},
    ParkingTypeCode{"RM", {"RAMP MIL", "Ramp mil"}},
    ParkingTypeCode{"RMC", {"RAMP MIL CARGO", "Ramp mil cargo"}},
    ParkingTypeCode{"RMCB", {"RAMP MIL COMBAT", "Ramp mil combat"}},
    ParkingTypeCode{"G", {"GATE", "Gate"}},
    ParkingTypeCode{"GS", {"GATE SMALL", "Gate"}},
    ParkingTypeCode{"GM", {"GATE MEDIUM", "Gate"}},
    ParkingTypeCode{"GH", {"GATE HEAVY", "Gate"}},
    ParkingTypeCode{"GE", {"GATE EXTRA", "Gate"}},
    ParkingTypeCode{"DGA", {"DOCK GA", "Dock GA"}},
    ParkingTypeCode{"T", {"TIE-DOWN", "Tie-down"}},
    ParkingTypeCode{"H", {"HANGAR", "Hangar"}},
    ParkingTypeCode{"FUEL", {"FUEL", "Fuel"}},
};

// A code and the readable name it stands for.
struct NamedCode {
  std::string_view code;
  std::string_view name;
};

constexpr std::array kParkingNames = {
    NamedCode{"NP", "N Parking"},   NamedCode{"NEP", "NE Parking"}, NamedCode{"EP", "E Parking"},
    NamedCode{"SEP", "SE Parking"}, NamedCode{"SP", "S Parking"},   NamedCode{"SWP", "SW Parking"},
    NamedCode{"WP", "W Parking"},   NamedCode{"NWP", "NW Parking"}, NamedCode{"G", "Gate"},
    NamedCode{"D", "Dock"},
};

constexpr std::array kSimulators = {
    NamedCode{"FSX", "FSX"},           NamedCode{"FSXSE", "FSX Steam Edition"},
    NamedCode{"P3DV2", "Prepar3D v2"}, NamedCode{"P3DV3", "Prepar3D v3"},
    NamedCode{"P3DV4", "Prepar3D v4"}, NamedCode{"P3DV5", "Prepar3D v5"},
    NamedCode{"P3DV6", "Prepar3D v6"}, NamedCode{"XP11", "X-Plane 11"},
    NamedCode{"XP12", "X-Plane 12"},   NamedCode{"MSFS", "MSFS 2020"},
    NamedCode{"MSFS24", "MSFS 2024"},  NamedCode{"NAVIGRAPH", "Navigraph navdata"},
};

template <typename Table>
auto FindCode(const Table& table, std::string_view code) -> decltype(&table[0]) {
  for (const auto& entry : table) {
    if (entry.code == code) {
      return &entry;
    }
  }
  return nullptr;
}

std::string Clean(std::string_view text) {
  return CleanField(ToWindows1252(text));
}

}  // namespace

Surface NameLittleNavmapSurface(std::string_view code) {
  const std::string upper = AsciiUpper(TrimBlanks(code));
  if (upper.empty() || upper == "UNKNOWN" || upper == "INVALID") {
    return {"Unknown", false};
  }
  if (const auto* known = FindCode(kSurfaces, upper)) {
    return {std::string(known->name), known->hard};
  }
  return {Clean(code), false};
}

ParkingTypeName NameLittleNavmapParkingType(std::string_view code) {
  const std::string upper = AsciiUpper(TrimBlanks(code));
  if (const auto* known = FindCode(kParkingTypes, upper)) {
    return known->name;
  }
  return {};
}

std::optional<Parking> LittleNavmapParking(std::string_view name, std::optional<long long> number,
                                           std::string_view suffix, std::string_view type,
                                           std::optional<double> radiusFeet) {
  const std::string typeCode = AsciiUpper(TrimBlanks(type));
  if (typeCode == "V") {
    return std::nullopt;
  }
  const ParkingTypeName typeName = NameLittleNavmapParkingType(typeCode);
  Parking parking;
  if (!number || *number < 0) {
    parking.name = Clean(name);
  } else {
    const std::string nameCode = AsciiUpper(TrimBlanks(name));
    if (nameCode.empty() || nameCode == "NONE" || nameCode == "P") {
      parking.name = typeName.place.empty() ? "Parking" : std::string(typeName.place);
    } else if (const auto* known = FindCode(kParkingNames, nameCode)) {
      parking.name = std::string(known->name);
    } else if (nameCode.size() == 2 && nameCode[0] == 'G' && nameCode[1] >= 'A' &&
               nameCode[1] <= 'Z') {
      parking.name = std::string("Gate ") + nameCode[1];
    } else {
      parking.name = Clean(name);
    }
    parking.name += ' ' + std::to_string(*number);
    const std::string suffixCode = AsciiUpper(TrimBlanks(suffix));
    if (!suffixCode.empty() && suffixCode != "NONE") {
      parking.name += Clean(suffix);
    }
  }
  // X-Plane start locations of the kind "misc", and codes this table does not know, say nothing
  // of the place's use; its name often does ("Cargo 4", "Stand 118").
  parking.type = ParkingType(typeName.type, parking.name);
  if (radiusFeet && *radiusFeet > 0) {
    const double metres = RoundHalfEven(*radiusFeet * kMetresPerFoot);
    if (metres >= 1 && metres < 1000) {
      parking.radiusMetres = static_cast<int>(metres);
    }
  }
  return parking;
}

std::string NameLittleNavmapSimulator(std::string_view dataSource) {
  const std::string upper = AsciiUpper(TrimBlanks(dataSource));
  if (const auto* known = FindCode(kSimulators, upper)) {
    return std::string(known->name);
  }
  return Clean(dataSource);
}

char XPlaneWidthCode(const std::optional<double>& radiusFeet) {
  constexpr std::array<double, 6> kFeet = {25, 40, 60, 80, 100, 130};
  for (std::size_t i = 0; i < kFeet.size(); ++i) {
    if (radiusFeet == kFeet[i]) {
      return static_cast<char>('A' + i);
    }
  }
  return '\0';
}

}  // namespace quorvel::importer
