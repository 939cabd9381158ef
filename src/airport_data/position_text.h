// SPDX-License-Identifier: GPL-2.0-or-later
// How the header line writes a position: hemisphere, whole degrees, minutes with 2 decimals.
#pragma once

#include <string>

namespace quorvel {

// `degrees` is a checked position, within -180..180: the writers leave out airports without one.
// "N51 28.31": hemisphere, whole degrees (2 digits), minutes with 2 decimals, for header field 1.
std::string FormatLatitude(double degrees);
// "W000 27.73": hemisphere, whole degrees (3 digits), minutes with 2 decimals, for header field 2.
std::string FormatLongitude(double degrees);

}  // namespace quorvel
