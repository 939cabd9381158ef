// SPDX-License-Identifier: GPL-2.0-or-later
// Input fields read by the data library's decimal parser, with their range checked on the parsed
// value before any conversion.
#include "import/base/number_field.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "airport_data/decimal.h"
#include "airport_data/elevation.h"

namespace quorvel::importer {
namespace {

// "-100000", "0.5", "30000": whole numbers without a trailing ".0", fractions as written.
std::string Limit(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

std::string RangeText(const NumberRange& range) {
  std::string text = Limit(range.min) + " to " + Limit(range.max);
  if (!range.unit.empty()) {
    text += ' ';
    text += range.unit;
  }
  return text;
}

// Whether an empty field is a missing value or a fault.
enum class Blank { Refused, Allowed };

FieldNumber Read(std::string_view text, std::string_view name, const NumberRange& range,
                 Blank blank) {
  const DecimalNumber number = ParseDecimal(text);
  FieldNumber field;
  const bool inRange = number.value >= range.min && number.value <= range.max;
  if (number.problem == NumberProblem::None && inRange) {
    field.value = number.value;
    return field;
  }
  if (number.problem == NumberProblem::Blank && blank == Blank::Allowed) {
    return field;
  }
  // Messages are made only for the few fields that fail: millions of rows pass.
  field.problem = std::string(name) + " \"" + Excerpt(text) + "\"";
  if (number.problem == NumberProblem::None || number.problem == NumberProblem::OutOfRange) {
    field.problem += " is out of range (" + RangeText(range) + ")";
  } else {
    field.problem += " is not a number";
  }
  return field;
}

}  // namespace

FieldNumber ReadNumberField(std::string_view text, std::string_view name,
                            const NumberRange& range) {
  return Read(text, name, range, Blank::Refused);
}

FieldNumber ReadOptionalNumberField(std::string_view text, std::string_view name,
                                    const NumberRange& range) {
  return Read(text, name, range, Blank::Allowed);
}

bool ReadNumberFields(std::initializer_list<NumberSpec> numbers, std::string& problem) {
  for (const NumberSpec& number : numbers) {
    // Straight from the parse where the number is good, as nearly all are.
    const DecimalNumber parsed = ParseDecimal(number.text);
    if (parsed.problem == NumberProblem::None && parsed.value >= number.range.min &&
        parsed.value <= number.range.max) {
      number.value = parsed.value;
      continue;
    }
    problem = ReadNumberField(number.text, number.name, number.range).problem;
    return false;
  }
  return true;
}

std::string Excerpt(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) {
    return std::string(text);
  }
  return std::string(text.substr(0, kShown)) + "...";
}

std::optional<double> ParseNumber(std::string_view text) {
  const DecimalNumber number = ParseDecimal(text);
  if (number.problem != NumberProblem::None) {
    return std::nullopt;
  }
  return number.value;
}

std::string WholeNumber(double value) {
  const double rounded = RoundHalfEven(value);
  // Beyond the range of long long the cast would wrap; such a number is written as it is.
  if (!(std::fabs(rounded) < 9.0e18)) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", rounded);
    return text;
  }
  return std::to_string(static_cast<long long>(rounded == 0.0 ? 0.0 : rounded));
}

std::string ShortestNumberText(double value) {
  // The longest is a sign and 309 whole digits, or "-0." and 323 zeros before at most 17 digits.
  char text[400];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) {
    throw std::length_error("no room to write the number " + std::to_string(value));
  }
  return std::string(text, end);
}

}  // namespace quorvel::importer
