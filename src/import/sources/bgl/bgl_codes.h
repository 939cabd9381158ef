// SPDX-License-Identifier: GPL-2.0-or-later
// The packed values and code tables of BGL airport records: ICAO codes, positions, runway
// numbers, surfaces, parking places and frequency kinds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "import/airport/airport_model.h"
#include "import/airport/surfaces.h"

namespace quorvel::importer {

// An ident packed in base 38 as BGL files keep airport codes (2..11 the digits, 12..37 the
// letters), above five bits of flags; empty for 0 or where a digit stands for no character.
std::string BglIdent(std::uint32_t packed);
// Whether BglIdent gives a code for `packed`, without making it.
bool BglIdentDecodes(std::uint32_t packed);

// Longitude and latitude in degrees from BGL's packed unsigned values.
double BglLongitude(std::uint32_t packed);
double BglLatitude(std::uint32_t packed);

// A runway end as its markings read: number 1..36 with its designator (L, R, C, W, A, B), or the
// compass points N..NW that BGL numbers 37..44; empty for any other number.
std::string BglRunwayEnd(int number, int designator);

// A runway's ident from its two ends, as RunwayIdent joins them: "09L/27R", or the one end that
// reads.
std::string BglRunwayIdent(int number1, int designator1, int number2, int designator2);

// A runway or helipad surface code; codes the table lacks are "Unknown".
Surface NameBglSurface(int code);

// One parking place of a BGL parking record, its fields already taken apart.
struct BglParkingFields {
  int nameCode = 0;    // 0 none, 1 parking, 2..9 N..NW parking, 10 gate, 11 dock, 12..37 gate A..Z
  int number = 0;      // 0..4095
  int typeCode = 0;    // 1..15: ramp GA .. gate extra; 13 is a vehicle parking
  int suffixCode = 0;  // MSFS: 12..37 for the letters A..Z after the number, else none
  float radiusMetres = 0;
};

// The place as every source writes it, filled into `place`; false (and `place` as it was) for a
// vehicle parking. Filled in place: a large airport has hundreds of places.
bool FillBglParking(const BglParkingFields& fields, Parking& place);

// What a COM record's type says of the airport: its low byte is the kind (Prepar3D v5 sets
// 0x07 in the high byte).
enum class BglComUse { Other, Tower, Approach };
inline BglComUse ClassifyBglCom(std::uint16_t type) {
  constexpr int kTower = 6;
  constexpr int kApproach = 8;
  switch (type & 0xFF) {
    case kTower:
      return BglComUse::Tower;
    case kApproach:
      return BglComUse::Approach;
    default:
      return BglComUse::Other;
  }
}

}  // namespace quorvel::importer
