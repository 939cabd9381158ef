// SPDX-License-Identifier: GPL-2.0-or-later
// Strict decimal parsing with the range check done on the parsed value, before any conversion.
#include "import/base/number_field.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "airport_data/elevation.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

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

// Every whole number up to 2^53 is a double, and so is every power of ten up to 10^22.
constexpr std::uint64_t kExactWhole = std::uint64_t{1} << 53;
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads the digits from `p` on into `gathered` while it stays at most 2^53; `fits` turns false
// at the first digit it could not take. Gives where the digits end.
const char* GatherDigits(const char* p, const char* end, std::uint64_t& gathered, bool& fits) {
  for (; p != end && IsDigit(*p); ++p) {
    if (gathered <= (kExactWhole - 9) / 10) {
      gathered = gathered * 10 + static_cast<std::uint64_t>(*p - '0');
    } else {
      fits = false;
    }
  }
  return p;
}

// Checked digits with at most one point, after `wholeDigits` digits, and without a sign, through
// from_chars; nullopt when they are too large for a double. A fraction too small for one is 0.
std::optional<double> ReadDigits(std::string_view digits, std::size_t wholeDigits) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) {
    const std::string_view whole = digits.substr(0, wholeDigits);
    if (whole.find_first_not_of('0') != std::string_view::npos) {
      return std::nullopt;
    }
    return 0.0;
  }
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

DecimalNumber ParseDecimal(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) {
    return {0.0, NumberProblem::Blank};
  }
  std::string_view digits = text;
  if (digits.front() == '+' || digits.front() == '-') {
    digits.remove_prefix(1);
  }
  // Digits with at most one point, checked in one pass that also gathers them while they fit.
  std::uint64_t gathered = 0;
  bool fits = true;  // `gathered` holds every digit and is at most 2^53
  const char* const end = digits.data() + digits.size();
  const char* p = GatherDigits(digits.data(), end, gathered, fits);
  const auto wholeDigits = static_cast<std::size_t>(p - digits.data());
  std::size_t decimals = 0;
  if (p != end && *p == '.') {
    const char* fraction = p + 1;
    p = GatherDigits(fraction, end, gathered, fits);
    decimals = static_cast<std::size_t>(p - fraction);
  }
  if (p != end || wholeDigits + decimals == 0) {
    return {0.0, NumberProblem::NotANumber};  // something else than a digit, or no digit at all
  }
  double value = 0.0;
  if (fits && decimals < kExactPowersOfTen.size()) {
    // Both are exact doubles, so their quotient is rounded once: the double nearest to the
    // number, which is what from_chars gives, at a fraction of its cost.
    value = static_cast<double>(gathered) / kExactPowersOfTen[decimals];
  } else if (const auto read = ReadDigits(digits, wholeDigits)) {
    value = *read;
  } else {
    return {0.0, NumberProblem::OutOfRange};
  }
  return {text.front() == '-' ? -value : value, NumberProblem::None};
}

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
