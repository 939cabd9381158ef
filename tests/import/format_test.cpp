// SPDX-License-Identifier: GPL-2.0-or-later
// Record lines as the program reads them: the header, the marker-word rules and the sorting.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "airport_data/airport_pick.h"
#include "import/writing/data_file_writer.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

TEST(HeaderLineTest, EightFieldsWhateverTheTextHolds) {
  Airport airport;
  airport.code = "EGLL";
  airport.latitude = 51.4706;
  airport.longitude = -0.461941;
  airport.name = "London, Heathrow";
  airport.countryName = "Bonaire, Sint Eustatius and Saba";
  airport.approachFrequencies = 3;
  const std::string line = HeaderLine(airport, 25);
  EXPECT_EQ(line,
            "EGLL,N51 28.24,W000 27.72,25,,3,London; Heathrow,Bonaire; Sint Eustatius and Saba");
  EXPECT_EQ(quorvel::SplitFields(line).size(), 8U);
}

struct FacilityCase {
  const char* label;
  std::string line;
  std::string expected;
};

void PrintTo(const FacilityCase& c, std::ostream* os) {
  *os << c.label;
}

Runway MakeRunway(std::string ident, double length, double width, std::string surface) {
  Runway runway;
  runway.ident = std::move(ident);
  runway.lengthFt = length;
  runway.widthFt = width;
  runway.surface = std::move(surface);
  return runway;
}

Parking MakeParking(std::string name, std::optional<int> radiusMetres, std::string type) {
  return Parking{std::move(name), radiusMetres, std::move(type)};
}

class FacilityLineTest : public ::testing::TestWithParam<FacilityCase> {};

TEST_P(FacilityLineTest, StaysTheKindOfLineItWasWrittenAs) {
  const std::string& line = GetParam().line;
  EXPECT_EQ(line, GetParam().expected);
  const bool runway = line.starts_with("RUNWAY");
  if (runway) {
    EXPECT_EQ(line.find("PARKING"), std::string::npos);
    EXPECT_EQ(quorvel::SplitFields(line).size(), 4U);
  } else {
    EXPECT_EQ(line.find("RUNWAY"), std::string::npos);
    EXPECT_NE(line.find("PARKING"), std::string::npos);
    EXPECT_EQ(quorvel::SplitFields(line).size(), 3U);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FacilityLineTest,
    ::testing::Values(
        FacilityCase{"PlainRunway", RunwayLine(MakeRunway("09L/27R", 12799.4, 164.0, "Asphalt")),
                     "RUNWAY 09L/27R,12799,164,Asphalt"},
        FacilityCase{"RunwayWithParkingInItsSurface",
                     RunwayLine(MakeRunway("H1", 80, 80, "Helipad: PARKING APRON")),
                     "RUNWAY H1,80,80,Helipad: Parking APRON"},
        FacilityCase{"RunwayWithCommaInItsSurface",
                     RunwayLine(MakeRunway("01/19", 3000.5, 50, "Grass, rough")),
                     "RUNWAY 01/19,3000,50,Grass; rough"},
        FacilityCase{"RunwayWithoutMeasurements",
                     RunwayLine(Runway{"N/S", {}, {}, "Water", false, RunwayKind::Water}),
                     "RUNWAY N/S,,,Water"},
        FacilityCase{"ParkingNamedAfterARunway",
                     ParkingLine(MakeParking("RUNWAY 27 HOLD", std::nullopt, "RAMP")),
                     "PARKING Runway 27 HOLD,,RAMP"},
        FacilityCase{"ParkingWithComma", ParkingLine(MakeParking("Marcair, Inc.", 8, "RAMP")),
                     "PARKING Marcair; Inc.,8 m,RAMP"},
        FacilityCase{"ParkingNamedLikeABrace", ParkingLine(MakeParking("}", std::nullopt, "GATE")),
                     "PARKING },,GATE"},
        FacilityCase{"ParkingWithoutName", ParkingLine(MakeParking("", std::nullopt, "RAMP")),
                     "PARKING,,RAMP"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WriteRecordsTest, OneRecordPerAirportWithCrLf) {
  Airport airport;
  airport.code = "TEST";
  airport.latitude = 1.0;
  airport.longitude = 2.0;
  airport.elevationFt = 100.0;
  airport.countryName = "Nowhere";
  airport.runways.push_back(MakeRunway("09/27", 1000, 30, "Grass"));
  airport.parking.push_back(MakeParking("Apron", std::nullopt, "RAMP"));
  Airport empty = airport;
  empty.code = "NONE";
  empty.runways.clear();
  empty.parking.clear();
  std::ostringstream out;
  const WriteCounts counts = WriteRecords(out, {airport, empty});
  EXPECT_EQ(counts.airports, 2);
  EXPECT_EQ(counts.runways, 1);
  EXPECT_EQ(counts.parking, 1);
  EXPECT_EQ(out.str(),
            "TEST,N01 00.00,E002 00.00,30,,0,,Nowhere\r\n{\r\nRUNWAY 09/27,1000,30,Grass\r\n"
            "PARKING Apron,,RAMP\r\n}\r\nNONE,N01 00.00,E002 00.00,30,,0,,Nowhere\r\n{\r\n}\r\n");
}

TEST(PrepareForWritingTest, SortsByCodeAndLeavesOutWhatCannotBeShown) {
  auto make = [](std::string code, std::string ident, std::optional<double> feet) {
    Airport airport;
    airport.code = std::move(code);
    airport.ident = std::move(ident);
    airport.latitude = 0.0;
    airport.longitude = 0.0;
    airport.elevationFt = feet;
    airport.sourceFile = SourceFileName("airports.csv");
    airport.sourceLine = 7;
    return airport;
  };
  std::ostringstream reports;
  Diagnostics diagnostics(&reports);
  const auto ready =
      PrepareForWriting({make("LFPG", "b", 392), make("EGLL", "z", 83), make("HIGH", "h", 40000),
                         make("NONE", "n", std::nullopt), make("EGLL", "a", 83)},
                        diagnostics);
  ASSERT_EQ(ready.size(), 3U);
  EXPECT_EQ(ready[0].ident, "a");
  EXPECT_EQ(ready[1].ident, "z");
  EXPECT_EQ(ready[2].code, "LFPG");
  EXPECT_EQ(diagnostics.leftOut(), 2);
  EXPECT_EQ(reports.str(),
            "\"airports.csv\", line 7: airport \"HIGH\" has an elevation of 40000 ft, beyond what "
            "the program can show; airport left out\n"
            "\"airports.csv\", line 7: airport \"NONE\" has no elevation; airport left out\n");
}

}  // namespace
}  // namespace quorvel::importer
