// SPDX-License-Identifier: GPL-2.0-or-later
// Which country an airport is written with: its source's, the open data's for the same code, or
// the one around its position; and what --stats says about it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "airport_data/record_format.h"
#include "import/airport/country_by_position.h"
#include "import/airport/merge.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::RunResult;
using test::RunTool;
using test::ScratchFolder;

struct Place {
  double latitude, longitude;
};
constexpr Place kGeneva{46.23809814453125, 6.108950138092041};
constexpr Place kHeathrow{51.4706, -0.461941};
constexpr Place kReunion{-20.890087, 55.518894};
constexpr Place kAtlantic{40.0, -40.0};

struct FillCase {
  const char* what;
  std::optional<Place> place;
  // The airport as its sources leave it.
  const char* name;
  const char* code;
  bool fieldGiven;
  // As it is written.
  const char* wantName;
  const char* wantCode;
  CountryOrigin wantOrigin;
  bool wantDiffers;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.what;
}

class FillCountriesTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillCountriesTest, TheSourceFirstThePositionLast) {
  const FillCase& c = GetParam();
  Airport airport;
  if (c.place) {
    airport.latitude = c.place->latitude;
    airport.longitude = c.place->longitude;
  }
  airport.countryName = c.name;
  airport.countryCode = c.code;
  airport.countryFieldGiven = c.fieldGiven;
  std::vector<Airport> airports{airport};
  FillCountriesFromPositions(airports);
  EXPECT_EQ(airports[0].countryName, c.wantName);
  EXPECT_EQ(airports[0].countryCode, c.wantCode);
  EXPECT_EQ(airports[0].countryOrigin, c.wantOrigin);
  EXPECT_EQ(CountryDiffersFromPosition(airports[0]), c.wantDiffers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillCountriesTest,
    ::testing::Values(FillCase{"none given, on land", kGeneva, "", "", false, "Switzerland", "CH",
                               CountryOrigin::Position, false},
                      // The name of the ISO table, in the data file's Windows-1252.
                      FillCase{"none given, on an island", kReunion, "", "", false, "R\xE9union",
                               "RE", CountryOrigin::Position, false},
                      FillCase{"none given, at sea", kAtlantic, "", "", false, "", "",
                               CountryOrigin::Source, false},
                      FillCase{"none given, no position", std::nullopt, "", "", false, "", "",
                               CountryOrigin::Source, false},
                      FillCase{"the source's own, the same", kGeneva, "Switzerland", "CH", false,
                               "Switzerland", "CH", CountryOrigin::Source, false},
                      FillCase{"the source's own wins over the borders", kGeneva, "France", "FR",
                               false, "France", "FR", CountryOrigin::Source, true},
                      FillCase{"a name that is no ISO country takes the position's code", kHeathrow,
                               "England", "", false, "England", "GB", CountryOrigin::Source, false},
                      FillCase{"a data file's empty field stays empty", kGeneva, "", "", true, "",
                               "", CountryOrigin::Source, false}));

// The open data fills the country of a simulator airport that has none, before the position is
// asked; a simulator's own country name stays.
TEST(FillCountriesTest, OpenDataComesBeforeThePosition) {
  Airport withoutCountry, withCountry, open;
  withoutCountry.code = withCountry.code = open.code = "LSGG";
  withoutCountry.latitude = withCountry.latitude = kGeneva.latitude;
  withoutCountry.longitude = withCountry.longitude = kGeneva.longitude;
  withCountry.countryName = "Suisse";
  open.countryCode = "FR";  // not where the airport is: the open data wins all the same
  open.countryName = "France";
  std::vector<Airport> simulator{withoutCountry, withCountry};
  ASSERT_EQ(FillFromOpenData(simulator, {open}), 2);
  FillCountriesFromPositions(simulator);
  EXPECT_EQ(simulator[0].countryName, "France");
  EXPECT_EQ(simulator[0].countryOrigin, CountryOrigin::OpenData);
  EXPECT_TRUE(CountryDiffersFromPosition(simulator[0]));
  EXPECT_EQ(simulator[1].countryName, "Suisse");
  EXPECT_EQ(simulator[1].countryOrigin, CountryOrigin::Source);
}

std::string Country(const std::vector<std::string>& header) {
  return header[Index(HeaderFieldId::Country)];
}

// FlightGear's apt.dat has no country field: every airport on land around London gets its
// country from its position, and --stats says so.
TEST(CountryByPositionImportTest, FlightGearAirportsAroundLondonAllHaveTheirCountry) {
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  const std::string aptDat =
      (std::filesystem::path(QUORVEL_SOURCE_DATA_DIR) / "flightgear" / "apt.dat.gz").string();
  const RunResult result = RunTool({"--apt-dat", aptDat, "--near", "EGLL", "--max-nm", "50", "-q",
                                    "--no-progress", "--stats", "--output", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto headers = test::WrittenHeaders(output);
  ASSERT_GT(headers.size(), 50U);
  for (const auto& header : headers) {
    EXPECT_EQ(Country(header), "United Kingdom") << header[0];
  }
  const std::string n = std::to_string(headers.size());
  for (const std::string& row : {
           "| header | 7 | country | " + n + " of " + n + " (100%) |\n",
           "| the source | 0 of " + n + " (0%) |\n",
           "| the land borders around the position | " + n + " of " + n + " (100%) |\n",
           "| none | 0 of " + n + " (0%) |\n",
       }) {
    EXPECT_NE(result.out.find(row), std::string::npos) << row << "\nin:\n" << result.out;
  }
}

// A data file comes back as it was written, an empty country too; a country the borders would
// not give stays and is counted.
TEST(CountryByPositionImportTest, ADataFileKeepsItsCountriesAsWritten) {
  ScratchFolder folder;
  const std::string records =
      "LSGG,N46 14.29,E006 06.54,430,D,0,Geneva,\r\n{\r\nRUNWAY 04/22,12795,164,Asphalt\r\n}\r\n"
      "LSZH,N47 27.48,E008 32.88,432,D,0,Zurich,Germany\r\n{\r\nRUNWAY 14/32,10827,197,"
      "Asphalt\r\n}\r\n";
  const auto input = folder.Write("in.txt", records);
  const auto output = folder.path() / "out.txt";
  const RunResult result = RunTool({"--data-file", input.string(), "-q", "--no-progress", "--stats",
                                    "--output", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::ReadBytes(output), records);
  for (const char* row : {
           "| the source | 1 of 2 (50%) |\n",
           "| none | 1 of 2 (50%) |\n",
           "Countries that differ from the one whose land borders hold the position (the "
           "source's is written): 1.\n",
       }) {
    EXPECT_NE(result.out.find(row), std::string::npos) << row << "\nin:\n" << result.out;
  }
}

}  // namespace
}  // namespace quorvel::importer
