// SPDX-License-Identifier: GPL-2.0-or-later
// The one decimal parser: what it takes and refuses, and the elevation rule read through it.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <ostream>
#include <string>

#include "airport_data/data_file_error.h"
#include "airport_data/decimal.h"
#include "airport_data/elevation.h"

namespace quorvel {
namespace {

// Four hundred zeros push a number past the double range either way: "1" followed by them is
// 1e400, above the largest double (about 1.8e308), and "0." followed by them and then "1" is
// 1e-401, below the smallest (about 4.9e-324). As leading zeros, they show that a long run of
// zeros leaves 1.25 unchanged.
const std::string kZeros(400, '0');

// One row of the parser table: the label names the test instance, and the text is parsed as it
// stands, untrimmed by the test.
struct DecimalCase {
  const char* label;
  std::string text;
  NumberProblem problem;
  double value;  // compared bit for bit where the problem is None, so -0 is not 0
};

// GoogleTest finds this by argument lookup and prints only the label for a failing case, not texts
// hundreds of characters long.
void PrintTo(const DecimalCase& c, std::ostream* os) {
  *os << c.label;
}

class ParseDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

// The problem is always compared, but the value only where the parse succeeds. Comparing the bits
// rather than the doubles makes -0.0 and 0.0 differ, as they would be equal to EXPECT_EQ.
TEST_P(ParseDecimalTest, TakesOnlyPlainDecimals) {
  const DecimalCase& c = GetParam();
  const DecimalNumber number = ParseDecimal(c.text);
  EXPECT_EQ(number.problem, c.problem);
  if (c.problem == NumberProblem::None) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(number.value), std::bit_cast<std::uint64_t>(c.value))
        << number.value;
  }
}

// Short names keep each row of the table on one line.
constexpr NumberProblem kNone = NumberProblem::None;
constexpr NumberProblem kBlank = NumberProblem::Blank;
constexpr NumberProblem kNotANumber = NumberProblem::NotANumber;
constexpr NumberProblem kOutOfRange = NumberProblem::OutOfRange;

// The name generator turns each label into the instance's name, so labels must be unique and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseDecimalTest,
    ::testing::Values(DecimalCase{"Whole", "83", kNone, 83.0},
                      DecimalCase{"BlanksAndTabsAround", " \t-3.5\t ", kNone, -3.5},
                      DecimalCase{"PlusSign", "+12", kNone, 12.0},
                      DecimalCase{"LeadingPoint", ".5", kNone, 0.5},
                      DecimalCase{"SignAndLeadingPoint", "-.5", kNone, -0.5},
                      DecimalCase{"TrailingPoint", "5.", kNone, 5.0},
                      DecimalCase{"NegativeZeroKeepsItsSign", "-0", kNone, -0.0},
                      DecimalCase{"LeadingZeros", "007", kNone, 7.0},
                      DecimalCase{"ManyLeadingZeros", kZeros + "1.25", kNone, 1.25},
                      DecimalCase{"TwentyNines", "99999999999999999999", kNone, 1e20},
                      DecimalCase{"LargeButADouble", "1" + std::string(300, '0'), kNone, 1e300},
                      // A fraction too small for a double is 0, whatever from_chars says of it.
                      DecimalCase{"FractionBelowDouble", "0." + kZeros + "1", kNone, 0.0},
                      DecimalCase{"NegativeFractionBelowDouble", "-0." + kZeros + "1", kNone, -0.0},
                      DecimalCase{"FractionBelowDoubleWithoutWholeDigits", "." + kZeros + "1",
                                  kNone, 0.0},
                      DecimalCase{"Empty", "", kBlank, 0.0},
                      DecimalCase{"OnlyBlanksAndTabs", " \t ", kBlank, 0.0},
                      DecimalCase{"BeyondDouble", "1" + kZeros, kOutOfRange, 0.0},
                      DecimalCase{"NegativeBeyondDouble", "-1" + kZeros + ".5", kOutOfRange, 0.0},
                      // Only blanks and tabs are trimmed: a line break or CR stays in the text.
                      DecimalCase{"LineFeedBefore", "\n5", kNotANumber, 0.0},
                      DecimalCase{"CarriageReturnAfter", "5\r", kNotANumber, 0.0},
                      DecimalCase{"SignAlone", "-", kNotANumber, 0.0},
                      DecimalCase{"PlusAlone", "+", kNotANumber, 0.0},
                      DecimalCase{"PointAlone", ".", kNotANumber, 0.0},
                      DecimalCase{"SignAndPoint", "-.", kNotANumber, 0.0},
                      DecimalCase{"TwoSigns", "+-5", kNotANumber, 0.0},
                      DecimalCase{"BlankAfterSign", "- 5", kNotANumber, 0.0},
                      DecimalCase{"SignAfterDigits", "5-", kNotANumber, 0.0},
                      DecimalCase{"InnerBlank", "1 000", kNotANumber, 0.0},
                      DecimalCase{"Comma", "12,5", kNotANumber, 0.0},
                      DecimalCase{"TwoPoints", "1.2.3", kNotANumber, 0.0},
                      DecimalCase{"Exponent", "1e3", kNotANumber, 0.0},
                      DecimalCase{"CapitalExponent", "1E3", kNotANumber, 0.0},
                      DecimalCase{"Hex", "0x10", kNotANumber, 0.0},
                      DecimalCase{"NotANumberWord", "nan", kNotANumber, 0.0},
                      DecimalCase{"InfinityWord", "inf", kNotANumber, 0.0},
                      DecimalCase{"NegativeInfinityWord", "-infinity", kNotANumber, 0.0}),
    [](const auto& info) { return std::string(info.param.label); });

// Short numbers are divided out rather than read by from_chars; both ways must give the same
// double, also where a number has just too many digits or decimals for the short way.
TEST(ParseDecimalTest, GivesTheDoubleFromCharsGives) {
  // The numbers come in neighbours across a limit. 9007199254740991 to 9007199254740993 straddle
  // 2^53 = 9007199254740992, above which not every integer is a double. 9007199254740993 lies
  // halfway between 2^53 and 2^53 + 2, and both ways must round it to the even 2^53. The two long
  // fractions differ by one decimal.
  const std::string texts[] = {"0.1",
                               "0.3",
                               "47.44999999999999",
                               "-122.30841234",
                               "9007199254740991",
                               "9007199254740992",
                               "9007199254740993",
                               "900719925474099.3",
                               "90071992547409.95",
                               "1.7976931348623157",
                               "0.1234567890123456789012",
                               "0.12345678901234567890123",
                               "123456789012345678901234567890.5",
                               "5.",
                               "-0.0"};
  // The expected value is built by reading the digits without the sign and negating afterwards.
  // "-0.0" thus reads as 0.0 and becomes -0.0, so the bit comparison checks that the sign survives
  // the short way.
  for (const std::string& text : texts) {
    const bool negative = text.front() == '-';
    double expected = 0.0;
    // The result of from_chars is not checked, so every text here must be a plain decimal that it
    // reads to the end.
    std::from_chars(text.data() + (negative ? 1 : 0), text.data() + text.size(), expected);
    expected = negative ? -expected : expected;
    const DecimalNumber number = ParseDecimal(text);
    EXPECT_EQ(number.problem, NumberProblem::None) << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(number.value), std::bit_cast<std::uint64_t>(expected))
        << text;
  }
}

// Header field 3 through the shared parser: a blank field is no number of metres, and a number
// too large for a double is outside the range rather than no number.
struct ElevationCase {
  // One row of the elevation table: the header's third field as written, the metres it should
  // give, and the reason of the expected DataFileError.
  const char* label;
  std::string field3;
  std::int16_t metres;
  std::string reason;  // empty where the field reads
};

void PrintTo(const ElevationCase& c, std::ostream* os) {
  *os << c.label;
}

class ElevationTextTest : public ::testing::TestWithParam<ElevationCase> {};

// A readable field is compared as metres. Otherwise the error must name field 3, give the reason,
// and quote the text cut at kQuotedTextBytes, which the cases with hundreds of zeros exercise.
TEST_P(ElevationTextTest, MetresOrTheReason) {
  const ElevationCase& c = GetParam();
  if (c.reason.empty()) {
    EXPECT_EQ(ElevationMetres(c.field3), c.metres);
    return;
  }
  // FAIL returns from the test when ElevationMetres gives a value instead of throwing, so the
  // checks in the catch run only for a thrown error.
  try {
    ElevationMetres(c.field3);
    FAIL() << "read a number of metres";
  } catch (const DataFileError& error) {
    EXPECT_EQ(error.field(), "field 3 (elevation)");
    EXPECT_EQ(error.reason(), c.reason);
    EXPECT_EQ(error.text(), c.field3.substr(0, DataFileError::kQuotedTextBytes));
  }
}

// The two reasons tell apart text that reads as no number and a number too large or small for
// std::int16_t.
const std::string kNotMetres = "not a number of metres";
const std::string kOutside = "outside -32768 to 32767 metres";

// Halves round to even. "+2.5" gives 2, and "-32768.5" gives -32768, which still fits. "32767.5"
// gives 32768, one above the largest std::int16_t, so it lies outside. "-.5" and the fractions too
// small for a double read as zero metres, and beyond-double texts are out of range rather than not
// a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElevationTextTest,
    ::testing::Values(ElevationCase{"SignAndLeadingPoint", "-.5", 0, ""},
                      ElevationCase{"HalfToEven", "+2.5", 2, ""},
                      ElevationCase{"FractionBelowDouble", "0." + kZeros + "1", 0, ""},
                      ElevationCase{"NegativeFractionBelowDouble", "-0." + kZeros + "1", 0, ""},
                      ElevationCase{"LowestThatRounds", "-32768.5", -32768, ""},
                      ElevationCase{"Empty", "", 0, kNotMetres},
                      ElevationCase{"OnlyBlanks", " \t ", 0, kNotMetres},
                      ElevationCase{"PlusAlone", "+", 0, kNotMetres},
                      ElevationCase{"LineFeedAfter", "5\n", 0, kNotMetres},
                      ElevationCase{"NotANumberWord", "nan", 0, kNotMetres},
                      ElevationCase{"BeyondDouble", "1" + kZeros, 0, kOutside},
                      ElevationCase{"NegativeBeyondDouble", "-1" + kZeros, 0, kOutside},
                      ElevationCase{"JustAboveAfterRounding", "32767.5", 0, kOutside}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quorvel
