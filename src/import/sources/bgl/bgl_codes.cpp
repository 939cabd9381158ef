// SPDX-License-Identifier: GPL-2.0-or-later
// Code tables of BGL airport records: surfaces, parking types and names, frequency kinds; and the
// packed idents and positions.
#include "import/sources/bgl/bgl_codes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "airport_data/elevation.h"
#include "import/airport/parking.h"

namespace quorvel::importer {
namespace {

constexpr std::uint32_t kIdentBase = 38;
constexpr std::uint32_t kFirstDigit = 2;
constexpr std::uint32_t kFirstLetter = 12;
// The packed position's full circle: longitude 0..360 degrees over 3 * 2^28 steps, latitude
// 180 degrees over 2^29 steps, north first.
constexpr double kLongitudeSteps = 3.0 * 0x10000000;
constexpr double kLatitudeSteps = 2.0 * 0x10000000;

struct SurfaceCode {
  int code;
  std::string_view name;
  bool hard;
};

// The names the other simulator sources give the same materials.
constexpr std::array kSurfaces = {
    SurfaceCode{0, "Concrete", true},     SurfaceCode{1, "Grass", false},
    SurfaceCode{2, "Water", false},       SurfaceCode{3, "Cement", true},
    SurfaceCode{4, "Asphalt", true},      SurfaceCode{7, "Clay", false},
    SurfaceCode{8, "Snow", false},        SurfaceCode{9, "Ice", false},
    SurfaceCode{12, "Dirt", false},       SurfaceCode{13, "Coral", false},
    SurfaceCode{14, "Gravel", false},     SurfaceCode{15, "Oil treated", false},
    SurfaceCode{16, "Steel mats", false}, SurfaceCode{17, "Bitumen", true},
    SurfaceCode{18, "Brick", true},       SurfaceCode{19, "Macadam", true},
    SurfaceCode{20, "Planks", false},     SurfaceCode{21, "Sand", false},
    SurfaceCode{22, "Shale", false},      SurfaceCode{23, "Tarmac", true},
};

struct ParkingTypeCode {
  std::string_view type;   // as the data file writes it
  std::string_view place;  // the word before the number where the place has no name of its own
};

// By type code 0..15; 13, vehicle parking, is no place for an aircraft.
constexpr int kVehicleParking = 13;
constexpr std::array kParkingTypes = {
    ParkingTypeCode{"", "Parking"},
    ParkingTypeCode{"RAMP GA", "Ramp GA"},
    ParkingTypeCode{"RAMP GA SMALL", "Ramp GA"},
    ParkingTypeCode{"RAMP GA MEDIUM", "Ramp GA"},
    ParkingTypeCode{"RAMP GA LARGE", "Ramp GA"},
    ParkingTypeCode{"RAMP CARGO", "Ramp cargo"},
    ParkingTypeCode{"RAMP MIL CARGO", "Ramp mil cargo"},
    ParkingTypeCode{"RAMP MIL COMBAT", "Ramp mil combat"},
    ParkingTypeCode{"GATE SMALL", "Gate"},
    ParkingTypeCode{"GATE MEDIUM", "Gate"},
    ParkingTypeCode{"GATE HEAVY", "Gate"},
    ParkingTypeCode{"DOCK GA", "Dock GA"},
    ParkingTypeCode{"FUEL", "Fuel"},
    ParkingTypeCode{"", "Vehicles"},
    ParkingTypeCode{"RAMP GA EXTRA", "Ramp GA"},
    ParkingTypeCode{"GATE EXTRA", "Gate"},
};

// Name codes 2..11; 12..37 are the gates A..Z.
constexpr std::array<std::string_view, 10> kParkingNames = {
    "N Parking",  "NE Parking", "E Parking",  "SE Parking", "S Parking",
    "SW Parking", "W Parking",  "NW Parking", "Gate",       "Dock",
};
constexpr int kFirstNamedParking = 2;
constexpr int kFirstLetterCode = 12;  // gate letters and MSFS suffixes alike
constexpr int kLastLetterCode = kFirstLetterCode + 25;

constexpr std::array<std::string_view, 8> kCompassEnds = {"N", "NE", "E", "SE",
                                                          "S", "SW", "W", "NW"};
constexpr std::array<std::string_view, 7> kDesignators = {"", "L", "R", "C", "W", "A", "B"};

// Put together in place and given to `name` at once: a scenery has hundreds of thousands of
// parking places.
void SetParkingName(const BglParkingFields& fields, std::string_view place, std::string& name) {
  std::array<char, 40> text{};
  auto* end = text.data();
  const auto append = [&](std::string_view part) {
    end = std::copy(part.begin(), part.end(), end);
  };
  const int code = fields.nameCode;
  if (code >= kFirstNamedParking && code < kFirstLetterCode) {
    append(kParkingNames[static_cast<std::size_t>(code - kFirstNamedParking)]);
  } else if (code >= kFirstLetterCode && code <= kLastLetterCode) {
    append("Gate ");
    *end++ = static_cast<char>('A' + code - kFirstLetterCode);
  } else {
    append(place);
  }
  *end++ = ' ';
  // The number has 12 bits, four digits at most; the suffix one letter.
  end = std::to_chars(end, text.data() + text.size() - 1, fields.number).ptr;
  if (fields.suffixCode >= kFirstLetterCode && fields.suffixCode <= kLastLetterCode) {
    *end++ = static_cast<char>('A' + fields.suffixCode - kFirstLetterCode);
  }
  name.assign(text.data(), end);
}

}  // namespace

std::string BglIdent(std::uint32_t packed) {
  // Ten base-38 digits hold any 32-bit value; they come lowest first.
  std::array<char, 10> text{};
  auto first = text.end();
  for (std::uint32_t value = packed >> 5; value > 0; value /= kIdentBase) {
    const std::uint32_t digit = value % kIdentBase;
    if (digit >= kFirstLetter) {
      *--first = static_cast<char>('A' + (digit - kFirstLetter));
    } else if (digit >= kFirstDigit) {
      *--first = static_cast<char>('0' + (digit - kFirstDigit));
    } else {
      return {};
    }
  }
  return std::string(first, text.end());
}

bool BglIdentDecodes(std::uint32_t packed) {
  std::uint32_t value = packed >> 5;
  for (; value > 0; value /= kIdentBase) {
    if (value % kIdentBase < kFirstDigit) {
      return false;
    }
  }
  return packed >> 5 != 0;
}

double BglLongitude(std::uint32_t packed) {
  return static_cast<double>(packed) * 360.0 / kLongitudeSteps - 180.0;
}

double BglLatitude(std::uint32_t packed) {
  return 90.0 - static_cast<double>(packed) * 180.0 / kLatitudeSteps;
}

namespace {

void AppendRunwayEnd(std::string& to, int number, int designator) {
  constexpr int kFirstCompassEnd = 37;
  if (number >= kFirstCompassEnd && number < kFirstCompassEnd + 8) {
    to += kCompassEnds[static_cast<std::size_t>(number - kFirstCompassEnd)];
    return;
  }
  if (number < 1 || number > 36) {
    return;
  }
  to += static_cast<char>('0' + number / 10);
  to += static_cast<char>('0' + number % 10);
  if (designator > 0 && designator < static_cast<int>(kDesignators.size())) {
    to += kDesignators[static_cast<std::size_t>(designator)];
  }
}

}  // namespace

std::string BglRunwayEnd(int number, int designator) {
  std::string end;
  AppendRunwayEnd(end, number, designator);
  return end;
}

std::string BglRunwayIdent(int number1, int designator1, int number2, int designator2) {
  // As RunwayIdent joins two ends, without a string for each: a scenery has many runways.
  std::string ident;
  AppendRunwayEnd(ident, number1, designator1);
  const std::size_t first = ident.size();
  AppendRunwayEnd(ident, number2, designator2);
  if (first > 0 && ident.size() > first) {
    ident.insert(first, 1, '/');
  }
  return ident;
}

Surface NameBglSurface(int code) {
  for (const auto& surface : kSurfaces) {
    if (surface.code == code) {
      return {std::string(surface.name), surface.hard};
    }
  }
  return {"Unknown", false};
}

bool FillBglParking(const BglParkingFields& fields, Parking& place) {
  if (fields.typeCode == kVehicleParking) {
    return false;
  }
  const bool known =
      fields.typeCode >= 0 && fields.typeCode < static_cast<int>(kParkingTypes.size());
  const ParkingTypeCode& kind =
      known ? kParkingTypes[static_cast<std::size_t>(fields.typeCode)] : kParkingTypes[0];
  SetParkingName(fields, kind.place, place.name);
  // A kind this table does not know says nothing of the place's use; its name may.
  if (kind.type.empty()) {
    place.type = ParkingType(kind.type, place.name);
  } else {
    place.type = kind.type;
  }
  const double metres = RoundHalfEven(static_cast<double>(fields.radiusMetres));
  if (metres >= 1 && metres < 1000) {
    place.radiusMetres = static_cast<int>(metres);
  }
  return true;
}

}  // namespace quorvel::importer
