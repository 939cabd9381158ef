// SPDX-License-Identifier: GPL-2.0-or-later
// The one reading of a decimal number from text, for the data file and for every import source.
#pragma once

#include <string_view>

namespace quorvel {

enum class NumberProblem { None, Blank, NotANumber, OutOfRange };

struct DecimalNumber {
  double value = 0.0;
  NumberProblem problem = NumberProblem::None;
};

// Blanks and tabs around, an optional "+" or "-", digits with an optional "." fraction (".5" and
// "5." too): nothing else, so no exponent, hex, "nan" or "inf". Blank when nothing but blanks is
// given. Digits too many for a double are OutOfRange, never a wrapped or infinite value; a
// fraction too small for one is 0. The value is the double nearest to the number, as from_chars
// gives it.
DecimalNumber ParseDecimal(std::string_view text);

}  // namespace quorvel
