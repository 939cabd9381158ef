// SPDX-License-Identifier: GPL-2.0-or-later
// Distances on the Earth's surface.
#pragma once

#include "airport_data/elevation.h"

namespace quorvel::import {

inline constexpr double kMetresPerNauticalMile = 1852.0;

// Great-circle distance in metres on a sphere of the Earth's mean radius.
double GreatCircleMetres(double lat1, double lon1, double lat2, double lon2);

}  // namespace quorvel::import
