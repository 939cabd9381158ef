// SPDX-License-Identifier: GPL-2.0-or-later
// Positions as the header line writes them: hemisphere, padded degrees, rounded minutes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "airport_data/position_text.h"

namespace quorvel {
namespace {

struct AngleCase {
  const char* label;
  double degrees;
  std::string latitude;
  std::string longitude;
};

// Tests name the case by its label instead of dumping its bytes.
void PrintTo(const AngleCase& c, std::ostream* os) {
  *os << c.label;
}

class CoordinateTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(CoordinateTest, FixedFormFitsTheBox) {
  const std::string latitude = FormatLatitude(GetParam().degrees);
  const std::string longitude = FormatLongitude(GetParam().degrees);
  EXPECT_EQ(latitude, GetParam().latitude);
  EXPECT_EQ(longitude, GetParam().longitude);
  // The boxes show about 11 characters of their monospace font.
  EXPECT_LE(longitude.size(), 11U);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoordinateTest,
    ::testing::Values(AngleCase{"Heathrow", 51.4706, "N51 28.24", "E051 28.24"},
                      AngleCase{"WestOfGreenwich", -0.461941, "S00 27.72", "W000 27.72"},
                      AngleCase{"Zero", 0.0, "N00 00.00", "E000 00.00"},
                      AngleCase{"NegativeZeroWithoutSign", -0.0, "N00 00.00", "E000 00.00"},
                      AngleCase{"TinyNegativeRoundsToZeroWithoutSign", -0.0000001, "N00 00.00",
                                "E000 00.00"},
                      AngleCase{"MinutesCarryIntoDegrees", -33.9999999, "S34 00.00", "W034 00.00"},
                      AngleCase{"Extreme", -89.99, "S89 59.40", "W089 59.40"},
                      AngleCase{"CarryToSixty", 59.9999999, "N60 00.00", "E060 00.00"},
                      AngleCase{"Pole", 90.0, "N90 00.00", "E090 00.00"},
                      // 0.09375 degrees are 562.5 hundredths of a minute exactly.
                      AngleCase{"HalfHundredthToEven", 0.09375, "N00 05.62", "E000 05.62"},
                      AngleCase{"HalfHundredthToEvenSouth", -0.09375, "S00 05.62", "W000 05.62"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CoordinateTest, LongitudeCarriesToTheDateLine) {
  EXPECT_EQ(FormatLongitude(179.9999999), "E180 00.00");
  EXPECT_EQ(FormatLongitude(-180.0), "W180 00.00");
}

}  // namespace
}  // namespace quorvel
