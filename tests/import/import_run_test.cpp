// SPDX-License-Identifier: GPL-2.0-or-later
// Whole runs of the tool on fixture sources: output line by line, reports, filters, errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "airport_data/airport_pick.h"
#include "import/base/input_file.h"
#include "import_test_support.h"
#include "scenery_database.h"

namespace quorvel::importer {
namespace {

using test::ExpectWrittenAsExpected;
using test::Fixture;
using test::MakeScenery;
using test::ReadBytes;
using test::RunResult;
using test::RunTool;
using test::ScratchFolder;
using test::SplitCrLf;
using test::SplitLf;
using test::WrittenCodes;
using test::WrittenHeaders;

std::string FixtureRoot() {
  return Fixture("").string();
}

struct SourceCase {
  const char* label;
  std::vector<std::string> sources;
  const char* expectedFile;
  std::string summary;
  std::vector<std::string> reports;
};

// Tests name the case by its label instead of dumping its bytes.
void PrintTo(const SourceCase& c, std::ostream* os) {
  *os << c.label;
}

class ImportSourcesTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ImportSourcesTest, WritesTheExpectedRecords) {
  ScratchFolder folder;
  std::vector<std::string> args = GetParam().sources;
  const auto output = folder.path() / "fs10 Airports.txt";
  args.insert(args.end(), {"--output", output.string()});
  const RunResult result = RunTool(args);
  ASSERT_EQ(result.status, 0) << result.err;

  ExpectWrittenAsExpected(output, GetParam().expectedFile);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "fs10 Airports.txt.partial"));

  EXPECT_NE(result.out.find(GetParam().summary), std::string::npos) << result.out;
  std::string reports = result.err;
  for (const auto& report : GetParam().reports) {
    const auto at = reports.find(report);
    EXPECT_NE(at, std::string::npos) << "missing report: " << report << "\nin:\n" << result.err;
    if (at != std::string::npos) {
      reports.erase(at, report.size());
    }
  }
  EXPECT_EQ(reports, "") << "unexpected reports";
}

const std::string kOurAirports = FixtureRoot() + "ourairports";
const std::string kAptDat = FixtureRoot() + "apt.dat";

const std::vector<std::string> kOurAirportsReports = {
    "\"" + test::InFolder(kOurAirports, "airports.csv") +
        "\", line 5: latitude_deg \"north\" is not a number; row "
        "skipped\n",
    "\"" + test::InFolder(kOurAirports, "airports.csv") +
        "\", line 6: 6 fields where the header names 19; row "
        "skipped\n",
    "\"" + test::InFolder(kOurAirports, "runways.csv") +
        "\", line 6: length_ft \"abc\" is not a number; row "
        "skipped\n",
    "\"" + test::InFolder(kOurAirports, "runways.csv") +
        "\", line 13: 3 fields where the header names 20; row "
        "skipped\n",
    "\"" + test::InFolder(kOurAirports, "airport-frequencies.csv") +
        "\", line 16: approach frequency \"abc\" is not a number "
        "of MHz; row skipped\n",
    "\"" + test::InFolder(kOurAirports, "airports.csv") +
        "\", line 9: airport \"NOELEV\" has no elevation; airport "
        "left out\n",
    // Its only runway is closed; apt.dat's older list of runways must not bring it back.
    "\"" + test::InFolder(kOurAirports, "airports.csv") +
        "\", line 13: airport \"LCLO\" has no open runway (only closed ones); "
        "airport left out\n"};

std::vector<std::string> AptReports(const std::string& name, bool leftOut) {
  std::vector<std::string> reports = {
      "\"" + name + "\", line 14: runway row with 2 fields, at least 20 expected; row skipped\n",
      "\"" + name + "\", line 31: helipad row with 3 fields, at least 8 expected; row skipped\n",
      "\"" + name +
          "\", line 43: approach frequency row whose frequency \"12x50\" is not a whole "
          "positive number; row skipped\n"};
  if (leftOut) {
    reports.push_back("\"" + name +
                      "\", line 32: airport \"NOPO\" has no position (no runway, "
                      "helipad, start location or datum); airport left out\n");
    reports.push_back("\"" + name +
                      "\", line 33: airport \"HIGH\" has an elevation of 40000 ft, "
                      "beyond what the program can show; airport left out\n");
    reports.push_back("\"" + name +
                      "\", line 22: airport \"K2A\" has no open runway; airport left out\n");
    reports.push_back("\"" + name +
                      "\", line 35: airport \"DTMX\" has no open runway; airport left out\n");
  }
  return reports;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ImportSourcesTest,
    ::testing::Values(SourceCase{"OurAirports",
                                 {"--ourairports", kOurAirports},
                                 "oa.txt",
                                 "Wrote 6 airports, 8 runway lines and 0 parking lines",
                                 kOurAirportsReports},
                      SourceCase{"AptDat",
                                 {"--apt-dat", kAptDat},
                                 "apt.txt",
                                 "Wrote 5 airports, 6 runway lines and 9 parking lines",
                                 AptReports(kAptDat, true)},
                      SourceCase{"Both",
                                 {"--ourairports", kOurAirports, "--apt-dat", kAptDat},
                                 "both.txt",
                                 "4 of 9 airports found in",
                                 Joined(kOurAirportsReports, AptReports(kAptDat, false))}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ImportSourcesGzipTest, CompressedAptDatGivesTheSameFile) {
  ScratchFolder folder;
  const auto gz = folder.WriteGzip("apt.dat.gz", ReadBytes(Fixture("apt.dat")));
  const auto fromGz = folder.path() / "gz.txt";
  const auto fromPlain = folder.path() / "plain.txt";
  ASSERT_EQ(RunTool({"--apt-dat", gz.string(), "-q", "-o", fromGz.string()}).status, 0);
  ASSERT_EQ(RunTool({"--apt-dat", kAptDat, "-q", "-o", fromPlain.string()}).status, 0);
  EXPECT_EQ(ReadBytes(fromGz), ReadBytes(fromPlain));
  EXPECT_EQ(SplitCrLf(ReadBytes(fromGz)), SplitLf(ReadBytes(Fixture("expected/apt.txt"))));
}

// Tabs separate apt.dat fields as blanks do, also in rows long enough to be searched sixteen
// bytes at a time; a tab inside a name is written as a blank.
TEST(ImportSourcesTabsTest, TabsBetweenFieldsGiveTheSameFile) {
  ScratchFolder folder;
  std::string tabbed = ReadBytes(Fixture("apt.dat"));
  std::replace(tabbed.begin(), tabbed.end(), ' ', '\t');
  const auto output = folder.path() / "tabs.txt";
  ASSERT_EQ(
      RunTool({"--apt-dat", folder.Write("apt.dat", tabbed).string(), "-q", "-o", output.string()})
          .status,
      0);
  EXPECT_EQ(SplitCrLf(ReadBytes(output)), SplitLf(ReadBytes(Fixture("expected/apt.txt"))));
}

TEST(ImportSummaryTest, CountsWhatWasWrittenAndSkipped) {
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  const RunResult result = RunTool(
      {"--ourairports", kOurAirports, "--apt-dat", kAptDat, "--quiet", "-o", output.string()});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");  // --quiet: counted, not listed
  EXPECT_EQ(result.out, "4 of 9 airports found in " + QuotePath(kAptDat) +
                            ".\nWrote 6 airports, 8 runway lines and 10 parking lines to " +
                            QuotePath(output) +
                            ".\n9 airports read, 1 filtered out, 1 left out without an open "
                            "runway, 1 for lack of position or elevation; 8 input rows "
                            "skipped.\n");
}

struct FilterCase {
  const char* label;
  std::vector<std::string> filters;
  std::vector<std::string> codes;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.label;
}

class ImportFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ImportFilterTest, KeepsExactlyTheseAirports) {
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  std::vector<std::string> args = {"--ourairports", kOurAirports, "--apt-dat", kAptDat, "-q", "-o",
                                   output.string()};
  args.insert(args.end(), GetParam().filters.begin(), GetParam().filters.end());
  const RunResult result = RunTool(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(WrittenCodes(output), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, ImportFilterTest,
    ::testing::Values(
        FilterCase{
            "NoneLeavesOutOnlyClosed", {}, {"EGLL", "KSMF", "LFPG", "SEAP", "TNCB", "XX-0001"}},
        FilterCase{"LargeAirports", {"--types", "large_airport"}, {"EGLL", "LFPG"}},
        FilterCase{
            "TwoTypes", {"--types", "seaplane_base,LARGE_AIRPORT"}, {"EGLL", "LFPG", "SEAP"}},
        FilterCase{"CountryCode", {"--country", "FR"}, {"LFPG"}},
        FilterCase{"CountryNameAndCodeRepeated",
                   {"--country", "united kingdom", "--country", "au"},
                   {"EGLL", "SEAP"}},
        FilterCase{
            "ExcludeCountries", {"--exclude-country", "US,PL"}, {"EGLL", "LFPG", "SEAP", "TNCB"}},
        FilterCase{"MinimumRunway", {"--min-runway-ft", "12000"}, {"EGLL", "LFPG"}},
        FilterCase{"HelipadDoesNotCount",
                   {"--min-runway-ft", "1"},
                   {"EGLL", "KSMF", "LFPG", "SEAP", "TNCB", "XX-0001"}},
        FilterCase{"HardOnly", {"--hard-only"}, {"EGLL", "LFPG", "TNCB"}},
        FilterCase{"HardAndLong", {"--hard-only", "--min-runway-ft", "13000"}, {"LFPG"}},
        FilterCase{"WithParking", {"--with-parking"}, {"EGLL", "KSMF", "LFPG"}},
        FilterCase{"NearAirport", {"--near", "EGLL", "--max-nm", "400"}, {"EGLL", "LFPG"}},
        FilterCase{
            "NearAirportRing", {"--near", "EGLL", "--min-nm", "100", "--max-nm", "400"}, {"LFPG"}},
        FilterCase{"NearByOtherCode", {"--near", "k2a", "--max-nm", "1"}, {"KSMF"}},
        FilterCase{"NearPosition", {"--near", "12,-68", "--max-nm", "50"}, {"TNCB"}},
        FilterCase{"NearWithoutLimitsKeepsAll",
                   {"--near", "EGLL"},
                   {"EGLL", "KSMF", "LFPG", "SEAP", "TNCB", "XX-0001"}}),
    [](const auto& info) { return std::string(info.param.label); });

struct UsageCase {
  const char* label;
  std::vector<std::string> args;
  std::string message;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << c.label;
}

class ImportUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ImportUsageTest, RefusesWithStatusTwo) {
  const RunResult result = RunTool(GetParam().args);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "random-quorvel-import: " + GetParam().message +
                            "\nTry \"random-quorvel-import --help\".\n");
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportUsageTest,
    ::testing::Values(
        UsageCase{"NoSource",
                  {"-o", "x"},
                  "give at least one source: --ourairports FOLDER, --apt-dat FILE, "
                  "--little-navmap FILE, --x-plane FOLDER, --flightgear FOLDER, --msfs FOLDER, "
                  "--fsx FOLDER, --prepar3d FOLDER, --bgl-scenery PATH and/or --data-file FILE"},
        UsageCase{"SceneryFoldersWithoutTheirSource",
                  {"--ourairports", "a", "--flightgear-scenery", "b", "-o", "x"},
                  "--flightgear-scenery goes with --apt-dat or --flightgear: give one of them as "
                  "well"},
        UsageCase{"FindSimulatorsWithASource",
                  {"--find-simulators", "--x-plane", "a"},
                  "--find-simulators only lists what it finds: give it alone"},
        UsageCase{"NoOutput", {"--apt-dat", "a"}, "give the file to write with --output FILE"},
        UsageCase{"UnknownOption", {"--frobnicate"}, "unknown option \"--frobnicate\""},
        UsageCase{"MissingValue", {"--apt-dat", "a", "--output"}, "--output needs a value"},
        UsageCase{"DistanceWithoutNear",
                  {"--apt-dat", "a", "-o", "x", "--max-nm", "5"},
                  "--min-nm and --max-nm measure from --near: give --near as well"},
        UsageCase{
            "RingInsideOut",
            {"--apt-dat", "a", "-o", "x", "--near", "EGLL", "--min-nm", "10", "--max-nm", "5"},
            "--max-nm is smaller than --min-nm"},
        UsageCase{"NegativeLength",
                  {"--min-runway-ft=-5"},
                  "--min-runway-ft needs a number of 0 or more, not \"-5\""},
        UsageCase{"FlagWithValue", {"--hard-only=yes"}, "--hard-only takes no value"},
        UsageCase{"UnknownPreset",
                  {"--little-navmap", "a", "-o", "x", "--preset", "glider"},
                  "--preset is one of ga, turboprop, jet, heavy, not \"glider\""},
        UsageCase{
            "PresetWithoutName", {"--little-navmap", "a", "--preset"}, "--preset needs a value"},
        UsageCase{"ClosedAirportsAreNeverWanted",
                  {"--little-navmap", "a", "-o", "x", "--types", "small_airport,closed"},
                  "closed airports are always left out; --types cannot ask for them"},
        UsageCase{"ToweredOnlyWithValue", {"--towered-only=yes"}, "--towered-only takes no value"},
        UsageCase{"AnySurfaceWithValue", {"--any-surface=1"}, "--any-surface takes no value"},
        UsageCase{"ExcludeListWithoutFile",
                  {"--apt-dat", "a", "--exclude-list"},
                  "--exclude-list needs a value"}),
    [](const auto& info) { return std::string(info.param.label); });

struct FailureCase {
  const char* label;
  std::vector<std::string> args;  // "{dir}" stands for the scratch folder
  std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.label;
}

class ImportFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ImportFailureTest, ReportsAndKeepsTheOldFile) {
  ScratchFolder folder;
  folder.Write("old.dat", "I\n850 Version\n");
  folder.Write("notapt.dat", "1000 Version\n");
  const auto output = folder.Write("fs10 Airports.txt", "old contents\r\n");
  std::vector<std::string> args;
  for (const auto& arg : GetParam().args) {
    args.push_back(test::WithFolder(arg, folder.path().string()));
  }
  args.insert(args.end(), {"-q", "--output", output.string()});
  const RunResult result = RunTool(args);
  EXPECT_EQ(result.status, 1);
  const std::string message = test::WithFolder(GetParam().message, folder.path().string());
  EXPECT_EQ(result.err, "random-quorvel-import: " + message + "\n");
  EXPECT_EQ(ReadBytes(output), "old contents\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "fs10 Airports.txt.partial"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportFailureTest,
    ::testing::Values(
        FailureCase{"MissingAptDat",
                    {"--apt-dat", "{dir}/none.dat"},
                    "cannot read \"{dir}/none.dat\": no such file"},
        FailureCase{"MissingCsvFolder",
                    {"--ourairports", "{dir}/nothing"},
                    "cannot read \"{dir}/nothing/airports.csv\": no such file"},
        FailureCase{"OldAptDatVersion",
                    {"--apt-dat", "{dir}/old.dat"},
                    "\"{dir}/old.dat\" is apt.dat version 850; versions 1000 and later are "
                    "supported"},
        FailureCase{"NotAnAptDat",
                    {"--apt-dat", "{dir}/notapt.dat"},
                    "\"{dir}/notapt.dat\" is not an apt.dat file: its first line is not \"I\" "
                    "or \"A\""},
        FailureCase{"NearUnknownAirport",
                    {"--apt-dat", kAptDat, "--near", "ZZZZ"},
                    "--near \"ZZZZ\": no airport with that code in the input, and not a position "
                    "\"latitude,longitude\" in decimal degrees"},
        FailureCase{"MissingAirspaceFile",
                    {"--apt-dat", kAptDat, "--airspace", "{dir}/classes.csv"},
                    "cannot read \"{dir}/classes.csv\": no such file"},
        FailureCase{"NothingPassesTheFilters",
                    {"--apt-dat", kAptDat, "--country", "Atlantis"},
                    "no airport left to write (9 read, 0 passed the filters); \"{dir}/fs10 "
                    "Airports.txt\" was not written"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ImportOutputTest, SuccessReplacesAnExistingFile) {
  ScratchFolder folder;
  const auto output = folder.Write("fs10 Airports.txt", "old contents\r\n");
  ASSERT_EQ(RunTool({"--apt-dat", kAptDat, "-q", "-o", output.string()}).status, 0);
  EXPECT_EQ(SplitCrLf(ReadBytes(output)), SplitLf(ReadBytes(Fixture("expected/apt.txt"))));
}

// Folder and file names beyond ASCII, given as UTF-8 as the command line hands them over on
// every system: each kind of source is read (gzip, CSV folder, SQLite), the old output is
// replaced, a failed run leaves the new one alone, and messages name the paths as given.
TEST(ImportOutputTest, NonAsciiFolderAndFileNames) {
  ScratchFolder folder;
  const std::filesystem::path zurich = folder.path() / u8"Z\u00FCrich";
  const std::filesystem::path tokyo = folder.path() / u8"\u6771\u4EAC";
  std::filesystem::create_directories(tokyo);
  std::filesystem::copy(Fixture("ourairports"), zurich);
  const auto aptDat =
      folder.WriteGzip(tokyo.filename() / "apt.dat.gz", ReadBytes(Fixture("apt.dat")));
  const auto db = MakeScenery(zurich / "little_navmap_msfs.sqlite", "msfs");
  const auto output = folder.Write(tokyo.filename() / "fs10 Airports.txt", "old contents\r\n");

  const RunResult both = RunTool({"--ourairports", PathText(zurich), "--apt-dat", PathText(aptDat),
                                  "-q", "-o", PathText(output)});
  ASSERT_EQ(both.status, 0) << both.err;
  ExpectWrittenAsExpected(output, "both.txt");
  EXPECT_NE(both.out.find(" to " + QuotePath(output) + ".\n"), std::string::npos) << both.out;

  const auto fromDatabase = tokyo / "little navmap.txt";
  const RunResult scenery =
      RunTool({"--little-navmap", PathText(db), "-q", "-o", PathText(fromDatabase)});
  ASSERT_EQ(scenery.status, 0) << scenery.err;
  ExpectWrittenAsExpected(fromDatabase, "lnm_msfs.txt");

  // A scenery folder of ground networks beside the apt.dat: EGLL's one gate replaces its start
  // locations.
  WriteInTree(folder, zurich.filename() / "Airports/E/G/L/EGLL.groundnet.xml",
              "<?xml version=\"1.0\"?>\n<groundnet>\n<parkingList>\n"
              "<Parking type=\"gate\" name=\"A\" number=\"1\" radius=\"18\"/>\n"
              "</parkingList>\n</groundnet>\n");
  const auto withGroundNetworks = tokyo / "ground networks.txt";
  const RunResult grounds = RunTool({"--apt-dat", PathText(aptDat), "--flightgear-scenery",
                                     PathText(zurich), "-q", "-o", PathText(withGroundNetworks)});
  ASSERT_EQ(grounds.status, 0) << grounds.err;
  const auto lines = SplitCrLf(ReadBytes(withGroundNetworks));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "PARKING A 1,18 m,GATE"), 1);

  const std::string written = ReadBytes(output);
  const auto missing = tokyo / "missing.dat";
  const RunResult failed = RunTool({"--apt-dat", PathText(missing), "-q", "-o", PathText(output)});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err,
            "random-quorvel-import: cannot read " + QuotePath(missing) + ": no such file\n");
  EXPECT_EQ(ReadBytes(output), written);
}

#ifndef _WIN32  // a link into /etc is how the Debian package installs the data file
// The installed data file is a link to a configuration file: writing to the link writes that file
// and the link stays, whether it is absolute or relative.
TEST(ImportOutputTest, WritesThroughALinkAndKeepsIt) {
  for (const bool absolute : {true, false}) {
    SCOPED_TRACE(absolute ? "absolute link" : "relative link");
    ScratchFolder folder;
    std::filesystem::create_directory(folder.path() / "etc");
    std::filesystem::create_directory(folder.path() / "app");
    const auto conffile = folder.Write("etc/fs10 Airports.txt", "old contents\r\n");
    const auto link = folder.path() / "app" / "fs10 Airports.txt";
    std::filesystem::create_symlink(
        absolute ? conffile : std::filesystem::path("../etc/fs10 Airports.txt"), link);
    ASSERT_EQ(RunTool({"--apt-dat", kAptDat, "-q", "-o", link.string()}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(SplitCrLf(ReadBytes(conffile)), SplitLf(ReadBytes(Fixture("expected/apt.txt"))));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "app" / "fs10 Airports.txt.partial"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "etc" / "fs10 Airports.txt.partial"));
  }
}
#endif

// The class of each record as written, by code.
std::vector<std::pair<std::string, std::string>> Classes(const std::filesystem::path& output) {
  std::vector<std::pair<std::string, std::string>> classes;
  for (const auto& header : WrittenHeaders(output)) {
    classes.emplace_back(header[Index(HeaderFieldId::IcaoCode)],
                         header[Index(HeaderFieldId::AirspaceClass)]);
  }
  return classes;
}

TEST(ImportAirspaceTest, FileOverridesTheDerivedClassAndReportsBadRows) {
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  const std::string classes = FixtureRoot() + "airspace.csv";
  const RunResult result = RunTool({"--ourairports", kOurAirports, "--apt-dat", kAptDat, "-q",
                                    "--airspace", classes, "-o", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Classes(output), (std::vector<std::pair<std::string, std::string>>{{"EGLL", "C"},
                                                                               {"KSMF", "C"},
                                                                               {"LFPG", "E"},
                                                                               {"SEAP", "G"},
                                                                               {"TNCB", "D"},
                                                                               {"XX-0001", "G"}}));
  EXPECT_NE(result.out.find("2 airports took their airspace class from the 3 codes of " +
                            QuotePath(classes) + ".\n"),
            std::string::npos)
      << result.out;
  // Even with --quiet, the user's own file is counted among the skipped rows.
  EXPECT_NE(result.out.find("; 9 input rows skipped."), std::string::npos) << result.out;

  const RunResult loud =
      RunTool({"--ourairports", kOurAirports, "--airspace", classes, "-o", output.string()});
  EXPECT_NE(loud.err.find(QuotePath(classes) +
                          ", line 5: airspace class \"Z\" is not one letter from A to G; row "
                          "skipped\n"),
            std::string::npos)
      << loud.err;
}

TEST(ImportAirspaceTest, WithoutTheFileEveryRecordHasADerivedClass) {
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  ASSERT_EQ(
      RunTool({"--ourairports", kOurAirports, "--apt-dat", kAptDat, "-q", "-o", output.string()})
          .status,
      0);
  // EGLL: apt.dat's tower; KSMF: a US Class C primary airport, though apt.dat gives a tower;
  // LFPG, TNCB: tower frequencies; SEAP, XX-0001: no tower known.
  EXPECT_EQ(Classes(output), (std::vector<std::pair<std::string, std::string>>{{"EGLL", "D"},
                                                                               {"KSMF", "C"},
                                                                               {"LFPG", "D"},
                                                                               {"SEAP", "G"},
                                                                               {"TNCB", "D"},
                                                                               {"XX-0001", "G"}}));
}

TEST(ImportStatsTest, CountsTheFieldsWithAValueAndTheAirspaceRules) {
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  const RunResult result = RunTool({"--ourairports", kOurAirports, "--apt-dat", kAptDat, "-q",
                                    "--stats", "-o", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* row : {
           "Coverage: 6 records, 8 runway lines, 10 parking lines.\n",
           "| header | 4 | airspace class | 6 of 6 (100%) |\n",
           "| header | 5 | approach frequencies | 6 of 6 (100%); above 0: 4 of 6 (67%) |\n",
           "| header | 7 | country | 6 of 6 (100%) |\n",
           "| runway | 1 | length (ft) | 8 of 8 (100%) |\n",
           "| runway | 3 | surface | 8 of 8 (100%); \"Unknown\": 1 of 8 (13%) |\n",
           "| parking | 0 | name | 9 of 10 (90%) |\n",
           "| parking | 1 | radius | 4 of 10 (40%) |\n",
           "| US Class B primary airport (B) | 0 of 6 (0%) |\n",
           "| US Class C primary airport (C) | 1 of 6 (17%) |\n",
           "| other airport with a control tower (D) | 3 of 6 (50%) |\n",
           "| no control tower (G) | 2 of 6 (33%) |\n",
       }) {
    EXPECT_NE(result.out.find(row), std::string::npos) << row << "\nin:\n" << result.out;
  }
  // Without --stats the summary stays short.
  const RunResult plain =
      RunTool({"--ourairports", kOurAirports, "--apt-dat", kAptDat, "-q", "-o", output.string()});
  EXPECT_EQ(plain.out.find("Coverage"), std::string::npos);
}

// Every option the tool takes, written down here rather than taken from the tool.
const std::vector<std::string> kOptions = {
    "--ourairports",  "--apt-dat",         "--little-navmap",
    "--x-plane",      "--flightgear",      "--flightgear-scenery",
    "--fsx",          "--prepar3d",        "--scenery-cfg",
    "--bgl-scenery",  "--find-simulators", "-o",
    "--output",       "--airspace",        "--types",
    "--country",      "--exclude-country", "--min-runway-ft",
    "--hard-only",    "--any-surface",     "--with-parking",
    "--towered-only", "--exclude-list",    "--preset",
    "--near",         "--min-nm",          "--max-nm",
    "--progress",     "--no-progress",     "-q",
    "--quiet",        "--stats",           "-h",
    "--help",         "--data-file",       "--add-on-only",
    "--msfs",
};

// The options the help text names: "--word" anywhere, "-x" where an entry starts ("  -o, ...").
std::set<std::string> OptionsNamedIn(const std::string& help) {
  std::set<std::string> named;
  const std::regex longOption("--[a-z][a-z0-9-]*");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), longOption);
       it != std::sregex_iterator(); ++it) {
    named.insert(it->str());
  }
  const std::regex shortOption("(^|\n)  (-[a-z]), ");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), shortOption);
       it != std::sregex_iterator(); ++it) {
    named.insert((*it)[2].str());
  }
  return named;
}

TEST(ImportHelpTest, ExplainsEveryOptionAndNamesNoOther) {
  const RunResult result = RunTool({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const std::set<std::string> listed(kOptions.begin(), kOptions.end());
  EXPECT_EQ(OptionsNamedIn(result.out), listed);
  // Each option has an entry of its own: it starts a line of the help.
  for (const auto& option : kOptions) {
    const std::regex entry("(^|\n)  (-[a-z], )?" + option + "[ ,\n]");
    EXPECT_TRUE(std::regex_search(result.out, entry)) << option << " has no entry";
  }
  // The files each source reads.
  for (const char* file : {"airports.csv", "runways.csv", "airport-frequencies.csv",
                           "countries.csv", ".gz", "SQLite"}) {
    EXPECT_NE(result.out.find(file), std::string::npos) << file;
  }
}

TEST(ImportHelpTest, EveryListedOptionIsOneTheToolTakes) {
  for (const auto& option : kOptions) {
    const RunResult result = RunTool({option});
    EXPECT_EQ(result.err.find("unknown option"), std::string::npos) << option << ": " << result.err;
  }
  // The check above can fail: an option the tool does not take.
  const RunResult unknown = RunTool({"--no-such-option"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown option \"--no-such-option\""), std::string::npos)
      << unknown.err;
}

}  // namespace
}  // namespace quorvel::importer
