// SPDX-License-Identifier: GPL-2.0-or-later
// Distances on the Earth's surface.
#pragma once

#include "airport_data/elevation.h"

namespace quorvel::importer {

inline constexpr double kMetresPerNauticalMile = 1852.0;

// The shortest distance in metres between two points on the WGS84 ellipsoid (the geodesic), as
// published runway lengths and the distances of charts are measured.
double DistanceMetres(double lat1, double lon1, double lat2, double lon2);

}  // namespace quorvel::importer
