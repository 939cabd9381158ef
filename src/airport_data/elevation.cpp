// SPDX-License-Identifier: GPL-2.0-or-later
// The elevation rules of the data file: text to metres, metres to feet, feet to metres, limits.
#include "airport_data/elevation.h"

#include <cmath>
#include <string>

#include "airport_data/data_file_error.h"
#include "airport_data/decimal.h"
#include "airport_data/record_format.h"

namespace quorvel {
namespace {

[[noreturn]] void ThrowElevation(std::string reason, std::string_view field3) {
  throw DataFileError(DataFileError::Parts{{},
                                           0,
                                           DescribeHeaderField(Index(HeaderFieldId::Elevation)),
                                           std::move(reason),
                                           std::string(field3)});
}

}  // namespace

double RoundHalfEven(double value) {
  const double rounded = std::round(value);
  if (std::fabs(value - std::trunc(value)) == 0.5) {
    return 2.0 * std::round(value / 2.0);
  }
  return rounded;
}

std::int16_t ElevationMetres(std::string_view field3) {
  const DecimalNumber number = ParseDecimal(field3);
  if (number.problem == NumberProblem::Blank || number.problem == NumberProblem::NotANumber) {
    ThrowElevation("not a number of metres", field3);
  }
  const double rounded = RoundHalfEven(number.value);
  if (number.problem == NumberProblem::OutOfRange || rounded < -32768.0 || rounded > 32767.0) {
    ThrowElevation("outside -32768 to 32767 metres", field3);
  }
  return static_cast<std::int16_t>(rounded);
}

std::int16_t ElevationFeet(std::int16_t metres) {
  const double feet = RoundHalfEven(static_cast<double>(metres) * FeetPerMetre);
  if (feet < -32768.0 || feet > 32767.0) {
    throw DataFileError(DataFileError::Parts{{},
                                             0,
                                             DescribeHeaderField(Index(HeaderFieldId::Elevation)),
                                             std::to_string(metres) + " m is " +
                                                 std::to_string(static_cast<long long>(feet)) +
                                                 " ft, outside -32768 to 32767 feet",
                                             std::nullopt});
  }
  return static_cast<std::int16_t>(feet);
}

std::optional<std::int16_t> ElevationMetresFromFeet(double feet) {
  const double metres = RoundHalfEven(feet * kMetresPerFoot);
  if (!(std::fabs(metres) <= kMaxElevationMetres)) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(metres);
}

}  // namespace quorvel
