// SPDX-License-Identifier: GPL-2.0-or-later
// Latitudes and longitudes as the header line writes them, rounded once to hundredths of a
// minute, and read back as degrees.
#include "airport_data/position_text.h"

#include <charconv>
#include <cmath>

#include "airport_data/decimal.h"
#include "airport_data/elevation.h"

namespace quorvel {
namespace {

// `value` (not negative) in decimal, zero-padded to at least `digits` digits.
void AppendPadded(std::string& text, long long value, int digits) {
  // 24 bytes hold any long long in decimal, sign included.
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
  // The check looks at the rounded value, so a tiny negative such as -0.000001 rounds to 0 and is
  // written with the positive letter ("N00 00.00").
  std::string text(1, (degrees < 0 && hundredths != 0) ? negative : positive);
  AppendPadded(text, whole, degreeDigits);
  text += ' ';
  AppendPadded(text, minuteHundredths / 100, 2);
  text += '.';
  AppendPadded(text, minuteHundredths % 100, 2);
  return text;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Hemisphere, whole degrees, blanks, minutes: the form FormatLatitude and FormatLongitude write.
std::optional<double> Degrees(std::string_view text, char positive, char negative, double limit) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  if (text.empty() || (text.front() != positive && text.front() != negative)) {
    return std::nullopt;
  }
  const bool isNegative = text.front() == negative;
  text.remove_prefix(1);
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) {
    ++digits;
  }
  // `blanks` ends where the minutes begin. It equals `digits` when no blank follows the degrees.
  std::size_t blanks = digits;
  while (blanks < text.size() && IsBlank(text[blanks])) {
    ++blanks;
  }
  const std::string_view whole = text.substr(0, digits);
  const std::string_view minutes = text.substr(blanks);
  const auto point = minutes.find('.');
  const std::string_view minuteWhole = minutes.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : minutes.substr(point + 1);
  const auto allDigits = [](std::string_view part) {
    for (const char c : part) {
      if (!IsDigit(c)) {
        return false;
      }
    }
    return true;
  };
  // The text needs 1 to 3 degree digits, at least one blank, and 1 or 2 whole minute digits. A
  // fraction must be all digits and cannot be empty after a point. "N5128.65" fails because all of
  // "5128" is taken as degrees and no blank follows.
  if (whole.empty() || whole.size() > 3 || blanks == digits || minuteWhole.empty() ||
      minuteWhole.size() > 2 || !allDigits(minuteWhole) || !allDigits(fraction) ||
      (point != std::string_view::npos && fraction.empty())) {
    return std::nullopt;
  }
  const DecimalNumber degreeNumber = ParseDecimal(whole);
  // The minutes are parsed with their fraction, so "28.65" gives 28.65.
  const DecimalNumber minuteNumber = ParseDecimal(minutes);
  if (degreeNumber.problem != NumberProblem::None || minuteNumber.problem != NumberProblem::None) {
    return std::nullopt;
  }
  const double degrees = degreeNumber.value;
  const double minuteValue = minuteNumber.value;
  const double value = degrees + minuteValue / 60.0;
  // The limit applies to degrees and minutes together. "N90 00.00" passes and "N90 00.01" does
  // not. "N10 60.00" fails on its minutes.
  if (minuteValue >= 60.0 || value > limit) {
    return std::nullopt;
  }
  return isNegative ? -value : value;
}

}  // namespace

std::string FormatLatitude(double degrees) {
  return FormatAngle(degrees, 'N', 'S', 2);
}
std::string FormatLongitude(double degrees) {
  return FormatAngle(degrees, 'E', 'W', 3);
}

std::optional<double> LatitudeDegrees(std::string_view field1) {
  return Degrees(field1, 'N', 'S', 90.0);
}

std::optional<double> LongitudeDegrees(std::string_view field2) {
  return Degrees(field2, 'E', 'W', 180.0);
}

}  // namespace quorvel
