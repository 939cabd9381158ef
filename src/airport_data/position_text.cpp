// SPDX-License-Identifier: GPL-2.0-or-later
// Latitudes and longitudes as the header line writes them, rounded once to hundredths of a minute.
#include "airport_data/position_text.h"

#include <charconv>
#include <cmath>

#include "airport_data/elevation.h"

namespace quorvel {
namespace {

// `value` (not negative) in decimal, zero-padded to at least `digits` digits.
void AppendPadded(std::string& text, long long value, int digits) {
  char buffer[24];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  const auto length = static_cast<int>(end - buffer);
  if (length < digits) {
    text.append(static_cast<std::size_t>(digits - length), '0');
  }
  text.append(buffer, static_cast<std::size_t>(end - buffer));
}

std::string FormatAngle(double degrees, char positive, char negative, int degreeDigits) {
  // Hundredths of a minute, rounded once, so that 59.995' carries into the next degree.
  const auto hundredths = static_cast<long long>(RoundHalfEven(std::fabs(degrees) * 6000.0));
  const long long whole = hundredths / 6000;
  const long long minuteHundredths = hundredths % 6000;
  std::string text(1, (degrees < 0 && hundredths != 0) ? negative : positive);
  AppendPadded(text, whole, degreeDigits);
  text += ' ';
  AppendPadded(text, minuteHundredths / 100, 2);
  text += '.';
  AppendPadded(text, minuteHundredths % 100, 2);
  return text;
}

}  // namespace

std::string FormatLatitude(double degrees) {
  return FormatAngle(degrees, 'N', 'S', 2);
}
std::string FormatLongitude(double degrees) {
  return FormatAngle(degrees, 'E', 'W', 3);
}

}  // namespace quorvel
