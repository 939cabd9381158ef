// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers of input fields, read with their range checked before the value is used anywhere.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::importer {

// The values a kind of field may hold, and the unit messages give them in.
struct NumberRange {
  double min;
  double max;
  std::string_view unit;  // "ft", "m", "degrees", or empty
};

inline constexpr NumberRange kLatitudeDegrees{-90.0, 90.0, "degrees"};
inline constexpr NumberRange kLongitudeDegrees{-180.0, 180.0, "degrees"};
// Far beyond any place on Earth (-1,400 ft to 29,000 ft): elevations the program cannot show
// (beyond about +-32,766 ft) are still read and then left out with their own message; a number
// outside this range is no elevation at all.
inline constexpr NumberRange kElevationFeet{-100000.0, 100000.0, "ft"};
// The longest runways, on dry lakebeds, are about 40,000 ft; water runways are up to 9,000 ft
// wide.
inline constexpr NumberRange kRunwayFeet{0.0, 100000.0, "ft"};
inline constexpr NumberRange kRunwayMetres{0.0, 30000.0, "m"};
// apt.dat surface codes are small whole numbers (1..15, 20..38, 50..57 today).
inline constexpr NumberRange kSurfaceCode{0.0, 999.0, ""};
inline constexpr NumberRange kAptDatVersion{0.0, 99999.0, ""};

// A field's number, or why there is none.
struct FieldNumber {
  std::optional<double> value;
  // Empty when the value is good, or when the field is blank and that is allowed. Otherwise
  // "<name> \"<text>\" is not a number" or "... is out of range (<min> to <max> <unit>)".
  std::string problem;
};

// Parses the field with the data library's ParseDecimal and checks it against `range`; `name` is
// how messages call the field.
FieldNumber ReadNumberField(std::string_view text, std::string_view name, const NumberRange& range);
// The same, but a blank field is no problem: it gives no value and no message.
FieldNumber ReadOptionalNumberField(std::string_view text, std::string_view name,
                                    const NumberRange& range);

// One number of a row: its text, its name for messages, its range, and where the value goes.
struct NumberSpec {
  std::string_view text;
  std::string_view name;
  const NumberRange& range;
  double& value;
};

// Reads the numbers in order; false with the first one's problem when one is blank, no number or
// out of range (the values after it are left alone).
bool ReadNumberFields(std::initializer_list<NumberSpec> numbers, std::string& problem);

// At most the first 40 bytes of a field for a message, marked with "..." when cut, so that a
// field of megabytes never fills the terminal.
std::string Excerpt(std::string_view text);

// A decimal number ("1234", "-3.5", " 12 ") as ParseDecimal reads it; nullopt for anything else,
// also "nan", "inf" and numbers too large for a double. Input fields go through ReadNumberField,
// which names the range.
std::optional<double> ParseNumber(std::string_view text);

// Whole number without a fraction part, as written into the data file.
std::string WholeNumber(double value);

// The shortest text that ParseNumber reads back as the same double: fixed notation, because an
// option's number takes no exponent. A NaN or infinity comes out as "nan" or "inf", which the
// command line refuses in its own words.
std::string ShortestNumberText(double value);

}  // namespace quorvel::importer
