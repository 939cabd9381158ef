// SPDX-License-Identifier: GPL-2.0-or-later
// The same facts give the same record whichever route they come by: a version-1200 apt.dat
// written from the format's specification, and Little Navmap databases of X-Plane and MSFS
// scenery.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "import/airport/merge.h"
#include "import_test_support.h"
#include "scenery_database.h"

namespace quorvel::importer {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::RunResult;
using test::RunTool;
using test::ScratchFolder;
using test::SplitCrLf;
using test::WrittenCodes;

const std::string kApt1200 = Fixture("apt_dat/version_1200.dat").string();

struct RouteCase {
  const char* label;
  const char* database;  // the rows of a test database ("xplane", "msfs"), or empty for none
  std::vector<std::string> args;  // "{db}" stands for the database
  std::vector<std::string> codes;
  std::vector<std::string> lines;  // each must be written as it stands
};

// Tests name the case by its label instead of dumping its bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << c.label;
}

class SameFactsTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(SameFactsTest, WritesTheseRecords) {
  ScratchFolder folder;
  std::vector<std::string> args = GetParam().args;
  if (*GetParam().database != '\0') {
    const auto db = test::MakeScenery(folder.path() / "scenery.sqlite", GetParam().database);
    std::replace(args.begin(), args.end(), std::string("{db}"), db.string());
  }
  const auto output = folder.path() / "out.txt";
  args.insert(args.end(), {"-q", "--output", output.string()});
  const RunResult result = RunTool(args);
  ASSERT_EQ(result.status, 0) << result.err;

  EXPECT_EQ(WrittenCodes(output), GetParam().codes);
  const auto written = SplitCrLf(ReadBytes(output));
  for (const auto& line : GetParam().lines) {
    EXPECT_NE(std::find(written.begin(), written.end(), line), written.end())
        << "missing line: " << line;
  }
}

// A gate of ICAO size letter D: half the largest wingspan of the letter, 52 m, either way.
const std::string kAptDatGateD = "PARKING Stand 501,26 m,GATE";
const std::string kDatabaseGateD = "PARKING Gate 5,26 m,GATE";
const std::string kAptDatHelipad = "RUNWAY H1,66,66,Helipad: Concrete";
const std::string kDatabaseHelipad = "RUNWAY H1,66,66,Helipad: Concrete";

INSTANTIATE_TEST_SUITE_P(
    Routes, SameFactsTest,
    ::testing::Values(
        // Rows 16 and 17 are airports; 55 beside 1055 counts once, the stale 55 not at all.
        RouteCase{
            "AptDatEveryKind",
            "",
            {"--apt-dat", kApt1200},
            {"EGLL", "LFXX", "XHEL", "XSEA"},
            {"EGLL,N51 28.66,W000 27.55,24,D,1,London Heathrow,United Kingdom", kAptDatGateD,
             "PARKING GA Ramp 2,12 m,RAMP", kAptDatHelipad, "RUNWAY 09/27,4556,197,Water runway"}},
        RouteCase{"AptDatHeliportsOnly",
                  "",
                  {"--apt-dat", kApt1200, "--types", "heliport"},
                  {"XHEL"},
                  {kAptDatHelipad}},
        RouteCase{"AptDatSeaplaneBasesOnly",
                  "",
                  {"--apt-dat", kApt1200, "--types", "seaplane_base"},
                  {"XSEA"},
                  {}},
        // The country name of row 1302 gives the ISO code.
        RouteCase{"AptDatCountryCode",
                  "",
                  {"--apt-dat", kApt1200, "--country", "GB"},
                  {"EGLL", "XHEL", "XSEA"},
                  {}},
        RouteCase{"AptDatExcludedCountryByAlpha3",
                  "",
                  {"--apt-dat", kApt1200, "--exclude-country", "GBR"},
                  {"LFXX"},
                  {}},
        // The same channel in kHz (legacy row) and in Hz (row 1055) counts once, the stale
        // legacy row not at all; the size letter D gives apt.dat's radius.
        RouteCase{"XPlaneDatabase",
                  "xplane",
                  {"--little-navmap", "{db}"},
                  {"LOIJ", "LOWI", "XHEL", "XSEA"},
                  {"LOIJ,N47 31.21,E012 26.98,640,G,1,St. Johann in Tirol,Austria", kDatabaseGateD,
                   kDatabaseHelipad}},
        RouteCase{"XPlaneDatabaseHeliportsOnly",
                  "xplane",
                  {"--little-navmap", "{db}", "--types", "heliport"},
                  {"XHEL"},
                  {kDatabaseHelipad}},
        // The database's country names give the ISO codes without any open data.
        RouteCase{"MsfsDatabaseCountryCode",
                  "msfs",
                  {"--little-navmap", "{db}", "--country", "GB"},
                  {"EGKH", "EGLL", "EGLW", "EGNF"},
                  {"RUNWAY H1,60,60,Helipad: Concrete"}},
        RouteCase{"MsfsDatabaseHeliportsOnly",
                  "msfs",
                  {"--little-navmap", "{db}", "--types", "heliport"},
                  {"EGLW"},
                  {}}),
    [](const auto& info) { return std::string(info.param.label); });

Airport Place(std::string code, std::string type, std::vector<std::string> otherCodes = {}) {
  Airport airport;
  airport.code = std::move(code);
  airport.type = std::move(type);
  airport.otherCodes = std::move(otherCodes);
  return airport;
}

// An airport known by a code that a heliport elsewhere has as its own (OurAirports' SBPN, known
// also as SDPE, against apt.dat's heliport SDPE) takes the airport that has the code as its other
// code, never the heliport.
TEST(AirportsByCodeTest, MatchesOnlyPlacesOfTheSameKind) {
  const std::vector<Airport> added = {Place("SDPE", "heliport"),
                                      Place("XBPN", "land_airport", {"SDPE"}),
                                      Place("SEA1", "seaplane_base")};
  const AirportsByCode byCode(added);
  const Airport* match = byCode.Find(Place("SDPE", "medium_airport", {"SBPN"}));
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->code, "XBPN");
  match = byCode.Find(Place("SDPE", "heliport"));
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->code, "SDPE");
  EXPECT_EQ(byCode.Find(Place("SEA1", "small_airport")), nullptr);
  match = byCode.Find(Place("SEA1", "seaplane_base"));
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->code, "SEA1");
}

}  // namespace
}  // namespace quorvel::importer
