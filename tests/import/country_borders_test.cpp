// SPDX-License-Identifier: GPL-2.0-or-later
// The country of a position from the land borders alone: known airports, the sea, Antarctica,
// enclaves and the date line, and every airport of the shared OurAirports file against its own
// country.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>

#include "import/airport/countries.h"
#include "import/base/csv_reader.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import/borders/country_borders.h"

namespace quorvel::importer {
namespace {

struct PositionCase {
  const char* place;
  double latitude;
  double longitude;
  const char* country;  // empty: none
};

void PrintTo(const PositionCase& c, std::ostream* os) {
  *os << c.place;
}

class CountryAtPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CountryAtPositionTest, FindsTheCountryAroundThePosition) {
  const PositionCase& c = GetParam();
  EXPECT_EQ(CountryAtPosition(c.latitude, c.longitude), c.country);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The airports' positions as OurAirports gives them.
INSTANTIATE_TEST_SUITE_P(
    KnownPlaces, CountryAtPositionTest,
    ::testing::Values(
        // Geneva's and Basel's airports lie on the Swiss-French border, one on either side.
        PositionCase{"LSGG Geneva", 46.23809814453125, 6.108950138092041, "CH"},
        PositionCase{"LFSB Basel-Mulhouse", 47.59, 7.529167, "FR"},
        // Territories under codes of their own, not their sovereign's.
        PositionCase{"EGJJ Jersey", 49.20790100097656, -2.195509910583496, "JE"},
        PositionCase{"EGJB Guernsey", 49.435001, -2.60197, "GG"},
        PositionCase{"EGNS Isle of Man", 54.083302, -4.62389, "IM"},
        PositionCase{"BGSF Greenland", 67.010446, -50.715294, "GL"},
        PositionCase{"FMEE Reunion", -20.890087, 55.518894, "RE"},
        PositionCase{"BIKF Iceland", 63.985001, -22.6056, "IS"},
        PositionCase{"KJFK New York", 40.639447, -73.779317, "US"},
        PositionCase{"PHNL Honolulu", 21.32062, -157.924228, "US"},
        PositionCase{"NZAA Auckland", -37.01199, 174.786331, "NZ"},
        // Areas under codes that ISO 3166-1 only reserves belong to their country.
        PositionCase{"GCLP Gran Canaria", 27.9319, -15.3866, "ES"},
        PositionCase{"GEML Melilla", 35.2798, -2.95626, "ES"},
        // Lesotho is a hole in South Africa; Nadi and Anadyr lie just west of the date line,
        // Tonga just east of it.
        PositionCase{"FXMM Maseru", -29.462299346923828, 27.552499771118164, "LS"},
        PositionCase{"FAOR Johannesburg", -26.1392, 28.246, "ZA"},
        PositionCase{"NFFN Nadi", -17.755399703979492, 177.4429931640625, "FJ"},
        PositionCase{"UHMA Anadyr", 64.734902, 177.740997, "RU"},
        PositionCase{"NFTF Tonga", -21.241199493408203, -175.14999389648438, "TO"},
        // No country: the open sea, Antarctica, Kosovo (no ISO 3166-1 code), and positions that
        // are none.
        PositionCase{"the middle of the Atlantic", 40.0, -40.0, ""},
        PositionCase{"the Pacific at the date line", 0.0, 180.0, ""},
        PositionCase{"Antarctica's plateau", -80.0, 0.0, ""},
        PositionCase{"McMurdo Station", -77.846, 166.676, ""},
        PositionCase{"BKPR Pristina", 42.5728, 21.035801, ""},
        PositionCase{"a latitude beyond the pole", 90.5, 0.0, ""},
        PositionCase{"a longitude beyond the date line", 46.2, 366.1, ""},
        PositionCase{"no number", kNaN, 6.1, ""}));

// The table is small, and the index adds little to it.
TEST(CountryBordersTest, TakesLessThanFiveMebibytes) {
  EXPECT_GT(CountryBordersMemory(), 100U * 1024);
  EXPECT_LT(CountryBordersMemory(), 5U * 1024 * 1024);
}

// Every airport of the shared OurAirports file with a position and an ISO 3166-1 country, looked
// up by its position alone. The rest are disputed areas, Antarctica and airports at a border.
TEST(CountryBordersTest, AgreesWithOurAirportsForAtLeast99PercentOfItsAirports) {
  const std::filesystem::path file =
      std::filesystem::path(QUORVEL_SOURCE_DATA_DIR) / "ourairports" / "airports.csv";
  InputFile input(file);
  CsvReader reader(input);
  const auto ident = reader.RequireColumn("ident"), latitude = reader.RequireColumn("latitude_deg"),
             longitude = reader.RequireColumn("longitude_deg"),
             country = reader.RequireColumn("iso_country");
  int compared = 0, agreed = 0, antarctic = 0;
  std::string differing;
  CsvRow row;
  while (reader.Next(row)) {
    ASSERT_EQ(row.fields.size(), reader.columns().size()) << "line " << row.line;
    const auto lat = ParseNumber(row.fields[latitude]);
    const auto lon = ParseNumber(row.fields[longitude]);
    const std::string& own = row.fields[country];
    if (!lat || !lon || CountryNameFor(own).empty()) {
      continue;
    }
    ++compared;
    antarctic += own == "AQ" ? 1 : 0;
    const std::string_view found = CountryAtPosition(*lat, *lon);
    if (found == own) {
      ++agreed;
    } else {
      differing += " " + row.fields[ident] + " " + own + "/" +
                   (found.empty() ? std::string("-") : std::string(found));
    }
  }
  ASSERT_GT(compared, 5000) << file;
  const double share = 100.0 * agreed / compared;
  const double withoutAntarctica = 100.0 * agreed / (compared - antarctic);
  RecordProperty("agreement", std::to_string(share));
  std::cout << "Country by position agrees with OurAirports for " << agreed << " of " << compared
            << " airports (" << share << " %; " << withoutAntarctica
            << " % of those outside Antarctica). OurAirports/borders:" << differing << "\n";
  EXPECT_GE(share, 99.0);
}

}  // namespace
}  // namespace quorvel::importer
