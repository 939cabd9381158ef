// SPDX-License-Identifier: GPL-2.0-or-later
// Haversine distance.
#include "import/geo.h"

#include <cmath>

namespace quorvel::import {

double GreatCircleMetres(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kEarthRadiusMetres = 6371008.8;
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  const double phi1 = lat1 * kRadiansPerDegree;
  const double phi2 = lat2 * kRadiansPerDegree;
  const double dPhi = (lat2 - lat1) * kRadiansPerDegree;
  const double dLambda = (lon2 - lon1) * kRadiansPerDegree;
  const double a = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
                   std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
  return 2.0 * kEarthRadiusMetres * std::asin(std::sqrt(std::fmin(1.0, a)));
}

}  // namespace quorvel::import
