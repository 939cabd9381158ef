// SPDX-License-Identifier: GPL-2.0-or-later
// The elevation rules of the data file: text to metres, metres to feet, feet to metres, limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

inline constexpr double FeetPerMetre = 3.2808399;
inline constexpr double kMetresPerFoot = 0.3048;

// The program shows feet as a signed 16-bit number: 9987 m is 32766 ft, 9988 m overflows.
inline constexpr std::int16_t kMaxElevationMetres = 9987;

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Every conversion of a
// fraction to a whole number, reading or writing, goes through this.
double RoundHalfEven(double value);

// Header field 3 as whole metres: a number as ParseDecimal reads it (optional blanks, sign,
// digits, optional "." fraction), rounded half to even.
// Throws DataFileError naming the field and the text when it is no number or outside
// -32768..32767. The error has no file or line; callers that know them add them (At()).
std::int16_t ElevationMetres(std::string_view field3);
// Throws DataFileError when the feet do not fit -32768..32767 (beyond +-9987 m).
std::int16_t ElevationFeet(std::int16_t metres);

// Whole metres for an elevation given in feet, as a writer puts it into field 3; nullopt when
// the program could not show it in feet (beyond +-kMaxElevationMetres) or it is no number.
std::optional<std::int16_t> ElevationMetresFromFeet(double feet);

}  // namespace quorvel
