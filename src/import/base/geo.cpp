// SPDX-License-Identifier: GPL-2.0-or-later
// Distances on the WGS84 ellipsoid through GeographicLib; the only file that uses the library.
#include "import/base/geo.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace quorvel::importer {
namespace {

// Up to this far apart (about 11 km) the straight line between the two points on the ellipsoid
// is the geodesic's length within 2 parts in 10 million (3 mm on a runway of 4 km), and it costs
// a tenth of the geodesic: runway lengths from their ends, tens of thousands in an apt.dat, take
// this way.
constexpr double kShortDegrees = 0.1;

double ChordMetres(double lat1, double lon1, double lat2, double lon2) {
  const auto& earth = GeographicLib::Geocentric::WGS84();
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
  earth.Forward(lat1, lon1, 0.0, x1, y1, z1);
  earth.Forward(lat2, lon2, 0.0, x2, y2, z2);
  return std::hypot(x2 - x1, y2 - y1, z2 - z1);
}

}  // namespace

double DistanceMetres(double lat1, double lon1, double lat2, double lon2) {
  if (std::fabs(lat2 - lat1) < kShortDegrees && std::fabs(lon2 - lon1) < kShortDegrees) {
    return ChordMetres(lat1, lon1, lat2, lon2);
  }
  double metres = 0.0;
  GeographicLib::Geodesic::WGS84().Inverse(lat1, lon1, lat2, lon2, metres);
  return metres;
}

}  // namespace quorvel::importer
