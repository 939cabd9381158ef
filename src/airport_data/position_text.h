// SPDX-License-Identifier: GPL-2.0-or-later
// How the header line writes a position (hemisphere, whole degrees, minutes with 2 decimals), and
// the degrees such a text stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// `degrees` is a checked position, within -180..180: the writers leave out airports without one.
// "N51 28.31": hemisphere, whole degrees (2 digits), minutes with 2 decimals, for header field 1.
std::string FormatLatitude(double degrees);
// "W000 27.73": hemisphere, whole degrees (3 digits), minutes with 2 decimals, for header field 2.
std::string FormatLongitude(double degrees);

// Header fields 1 and 2 as degrees, north and east positive: a hemisphere letter, whole degrees,
// blanks and minutes with an optional fraction ("N51 28.65", "W000 27.68"), blanks around
// allowed. Nothing for any other text, for minutes of 60 or more, or beyond 90 (180) degrees.
std::optional<double> LatitudeDegrees(std::string_view field1);
std::optional<double> LongitudeDegrees(std::string_view field2);

}  // namespace quorvel
