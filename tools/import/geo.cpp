// SPDX-License-Identifier: GPL-2.0-or-later
// Distances on the WGS84 ellipsoid through GeographicLib; the only file that uses the library.
#include "import/geo.h"

#include <GeographicLib/Geodesic.hpp>

namespace quorvel::import {

double DistanceMetres(double lat1, double lon1, double lat2, double lon2) {
  double metres = 0.0;
  GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, metres);
  return metres;
}

}  // namespace quorvel::import
