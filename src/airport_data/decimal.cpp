// SPDX-License-Identifier: GPL-2.0-or-later
// Strict decimal parsing: short numbers divided out exactly, long ones through from_chars.
#include "airport_data/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

namespace quorvel {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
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
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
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

}  // namespace quorvel
