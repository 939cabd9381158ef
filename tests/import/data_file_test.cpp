// SPDX-License-Identifier: GPL-2.0-or-later
// A data file of the program's own format as a source: the shipped airports and a file of every
// field kind come back byte for byte, what the writer makes of other files, every filter, the
// other sources beside it, and damaged files refused as the program refuses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "import/base/diagnostics.h"
#include "import/sources/data_file/data_file_import.h"
#include "import_test_support.h"
#include "scenery_database.h"

namespace quorvel::importer {
namespace {

using quorvel::test::JoinLines;
using test::Fixture;
using test::MakeScenery;
using test::ReadBytes;
using test::RunResult;
using test::RunTool;
using test::ScratchFolder;
using test::SplitCrLf;
using test::WrittenCodes;

const std::string kShipped = QUORVEL_DEFAULT_DATA_FILE;
const std::string kRecords = Fixture("data_file/records.txt").string();
const std::string kFilters = Fixture("data_file/filters.txt").string();
const std::string kOurAirports = Fixture("ourairports").string();

// The records of data-file text, each its lines from the header to "}", found without the
// library: a header is the line before a "{" line.
std::vector<std::vector<std::string>> RecordsOf(const std::string& bytes) {
  const auto lines = SplitCrLf(bytes);
  std::vector<std::vector<std::string>> records;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == "{") {
      std::vector<std::string> record = {lines[i - 1]};
      for (std::size_t k = i + 1; k < lines.size() && lines[k] != "}"; ++k) {
        record.push_back(lines[k]);
      }
      records.push_back(std::move(record));
    }
  }
  return records;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// ----- Round trips -----

TEST(DataFileSourceTest, TheShippedFileComesBackByteForByte) {
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  const RunResult result = RunTool({"--data-file", kShipped, "--output", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string shipped = ReadBytes(kShipped);
  EXPECT_TRUE(ReadBytes(output) == shipped) << "the written file differs from the shipped one";
  const auto records = RecordsOf(shipped);
  ASSERT_GT(records.size(), 1000U);
  EXPECT_NE(result.out.find("\n" + std::to_string(records.size()) +
                            " airports read, 0 filtered "
                            "out, 0 left out without an open runway, 0 for lack of position or "
                            "elevation; 0 input rows skipped.\n"),
            std::string::npos)
      << result.out;
}

// Long fields (a name, a surface and a place's name of more than the 4 KiB the program keeps of
// a field), Windows-1252 text, blank radii and idents, helipads: the same records, in CR LF
// whatever line ends the file had.
struct LineEndCase {
  const char* name;
  const char* end;
};

void PrintTo(const LineEndCase& c, std::ostream* out) {
  *out << c.name;
}

class RecordsRoundTripTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(RecordsRoundTripTest, EveryFieldKindComesBackInCrLf) {
  const std::string original = ReadBytes(kRecords);
  ScratchFolder folder;
  const auto input = folder.Write("input.txt", Replaced(original, "\r\n", GetParam().end));
  const auto output = folder.path() / "out.txt";
  const RunResult result = RunTool({"--data-file", input.string(), "-o", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(ReadBytes(output) == original) << "the records differ";
  const auto records = RecordsOf(original);
  EXPECT_NE(result.out.find("Wrote " + std::to_string(records.size()) + " airports"),
            std::string::npos)
      << result.out;
}

INSTANTIATE_TEST_SUITE_P(LineEnds, RecordsRoundTripTest,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n"}, LineEndCase{"Lf", "\n"},
                                           LineEndCase{"Cr", "\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFileSourceTest, TheRecordsFixtureHoldsEveryFieldKind) {
  const auto records = RecordsOf(ReadBytes(kRecords));
  std::size_t longest = 0;
  bool windows1252 = false;
  bool blankRadius = false;
  for (const auto& record : records) {
    for (const auto& line : record) {
      for (const auto& field : quorvel::SplitFields(line)) {
        longest = std::max(longest, field.size());
      }
      windows1252 = windows1252 || line.find('\xE9') != std::string::npos;
      blankRadius =
          blankRadius || (line.starts_with("PARKING") && line.find(",,") != std::string::npos);
    }
  }
  EXPECT_GT(longest, 4096U);
  EXPECT_TRUE(windows1252);
  EXPECT_TRUE(blankRadius);
}

// What the writer makes of a file it did not write itself: sorted by code, cleaned, in whole
// metres, lines the program passes over left out, and so on. Each case gives the file's records
// and what is written.
struct RewriteCase {
  const char* name;
  std::vector<std::string> input;     // lines, joined with CR LF
  std::vector<std::string> expected;  // lines written
  std::string messages;               // on the error stream, "{file}" for the input's path
};

void PrintTo(const RewriteCase& c, std::ostream* out) {
  *out << c.name;
}

class RewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteTest, WritesWhatTheProgramShows) {
  const RewriteCase& c = GetParam();
  ScratchFolder folder;
  const auto input = folder.Write("input.txt", JoinLines(c.input));
  const auto output = folder.path() / "out.txt";
  const RunResult result = RunTool({"--data-file", input.string(), "-o", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(SplitCrLf(ReadBytes(output)), c.expected);
  EXPECT_EQ(result.err, Replaced(c.messages, "{file}", QuotePath(input)));
}

const std::vector<std::string> kEgll = {"EGLL,N51 28.24,W000 27.72,25,D,4,Heathrow,United Kingdom",
                                        "{", "RUNWAY 09L/27R,12799,164,Asphalt", "}"};

std::vector<std::string> Lines(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Writer, RewriteTest,
    ::testing::Values(
        RewriteCase{"SortedByCode",
                    Lines({"LFPG,N49 00.58,E002 33.00,119,D,3,Paris,France", "{",
                           "RUNWAY 08L/26R,13829,148,Concrete", "}"},
                          kEgll),
                    Lines(kEgll, {"LFPG,N49 00.58,E002 33.00,119,D,3,Paris,France", "{",
                                  "RUNWAY 08L/26R,13829,148,Concrete", "}"}),
                    ""},
        // The program passes over lines outside records and lines of a block that are neither
        // runway nor parking lines; a header's fields after the eighth are not shown either.
        RewriteCase{"WhatTheProgramPassesOverIsLeftOut",
                    {"a comment before the first record",
                     "EGLL,N51 28.24,W000 27.72,25,D,4,Heathrow,United Kingdom,extra,fields", "{",
                     "a note inside the block", "RUNWAY 09L/27R,12799,164,Asphalt,extra", "}",
                     "a comment after it"},
                    kEgll,
                    ""},
        // Blanks around a value, a whole number of metres written as a fraction, minutes given
        // without their hundredths, a Runway word in another field and UTF-8 text.
        RewriteCase{
            "ValuesAreWrittenAsTheWriterWritesThem",
            {" EGLL ,N51 28.2,W0 27.72, 25.4 ,D,4, Heathrow ,Royaume-Uni \xC3\xA9", "{",
             "RUNWAY  09L/27R , 12799 ,164.4,Asphalt (PARKING apron)",
             "PARKING Gate 1, 33 m , GATE ", "}"},
            {"EGLL,N51 28.20,W000 27.72,25,D,4,Heathrow,Royaume-Uni \xE9", "{",
             "RUNWAY 09L/27R,12799,164,Asphalt (Parking apron)", "PARKING Gate 1,33 m,GATE", "}"},
            ""},
        // A radius the writer would not write is named; the place stays, without it.
        RewriteCase{"ARadiusInAnotherFormIsNamed",
                    Lines(std::vector<std::string>(kEgll.begin(), kEgll.end() - 1),
                          {"PARKING Gate 1,about 20 m,GATE", "}"}),
                    Lines(std::vector<std::string>(kEgll.begin(), kEgll.end() - 1),
                          {"PARKING Gate 1,,GATE", "}"}),
                    "{file}, line 4: parking radius \"about 20 m\" is no whole number of metres "
                    "(\"18 m\"); the place is kept without it\n"},
        // The writer gives a hemisphere letter to a position of 0 degrees by its sign alone.
        RewriteCase{"ZeroDegreesSouthIsNorth",
                    {"FZAA,S00 00.00,W000 00.00,10,G,0,Equator,Nowhere", "{",
                     "RUNWAY 01/19,3000,60,Grass", "}"},
                    {"FZAA,N00 00.00,E000 00.00,10,G,0,Equator,Nowhere", "{",
                     "RUNWAY 01/19,3000,60,Grass", "}"},
                    ""},
        // An airspace class that is no letter from A to G is derived again: D for a tower is
        // not known, so G.
        RewriteCase{"AClassThatIsNoLetterIsDerived",
                    {"EGLL,N51 28.24,W000 27.72,25,CTR,4,Heathrow,United Kingdom", "{",
                     "RUNWAY 09L/27R,12799,164,Asphalt", "}"},
                    {"EGLL,N51 28.24,W000 27.72,25,G,4,Heathrow,United Kingdom", "{",
                     "RUNWAY 09L/27R,12799,164,Asphalt", "}"},
                    ""},
        // A parking place without a type takes the one its name suggests, as from every source.
        RewriteCase{"AParkingPlaceWithoutATypeTakesItsNames",
                    {"EGLL,N51 28.24,W000 27.72,25,D,4,Heathrow,United Kingdom", "{",
                     "RUNWAY 09L/27R,12799,164,Asphalt", "PARKING Cargo stand 4,,", "}"},
                    {"EGLL,N51 28.24,W000 27.72,25,D,4,Heathrow,United Kingdom", "{",
                     "RUNWAY 09L/27R,12799,164,Asphalt", "PARKING Cargo stand 4,,CARGO", "}"},
                    ""},
        // Rows the import cannot read are reported with file and line and left out; a record
        // left without a runway is not written.
        RewriteCase{"UnreadableRowsAreReportedAndSkipped",
                    Lines({"EGKK,N51 08.88,W000 11.42,62,D,two,Gatwick,United Kingdom", "{",
                           "RUNWAY 08R/26L,10879,148,Asphalt", "}",
                           "EGLC,51.5053,0.0553,6,D,1,London City,United Kingdom", "{",
                           "RUNWAY 09/27,4948,98,Concrete", "}",
                           "EGLF,N51 16.54,W000 46.59,73,D,0,Farnborough,United Kingdom", "{",
                           "RUNWAY 06/24,8005 ft,148,Asphalt", "}"},
                          kEgll),
                    kEgll,
                    "{file}, line 1: approach frequencies \"two\" is not a number; row skipped\n"
                    "{file}, line 5: the position \"51.5053\", \"0.0553\" is not a latitude and a "
                    "longitude such as \"N51 28.65\", \"W000 27.68\"; row skipped\n"
                    "{file}, line 11: runway length \"8005 ft\" is not a number; row skipped\n"
                    "{file}, line 9: airport \"EGLF\" has no open runway; airport left out\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ----- Damaged files -----

struct DamagedCase {
  const char* name;
  std::string bytes;
  std::string message;  // after "random-quorvel-import: ", "{file}" for the quoted path
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
  *out << c.name;
}

class DamagedDataFileTest : public ::testing::TestWithParam<DamagedCase> {};

// Refused with the data library's own message, the one the program's window gives for the
// record, and nothing is written.
TEST_P(DamagedDataFileTest, IsRefusedWithTheLibrarysMessageAndNothingIsWritten) {
  const DamagedCase& c = GetParam();
  ScratchFolder folder;
  const auto input = folder.Write("damaged.txt", c.bytes);
  const auto output = folder.Write("fs10 Airports.txt", "the old file\r\n");
  const RunResult result = RunTool({"--data-file", input.string(), "-o", output.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "random-quorvel-import: " + Replaced(c.message, "{file}", QuotePath(input)) + "\n");
  EXPECT_EQ(ReadBytes(output), "the old file\r\n");
  EXPECT_EQ(result.out, "");
}

const std::string kGood = JoinLines(kEgll);

INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedDataFileTest,
    ::testing::Values(
        DamagedCase{"NoRecord", "EGLL,N51 28.24\r\n",
                    "{file}: no airport records in the data file: no line consists of \"{\" "
                    "alone"},
        DamagedCase{
            "ShortHeader",
            kGood + "EGKK,N51 08.88,W000 11.42\r\n{\r\nRUNWAY 08R/26L,10879,148,Asphalt\r\n}\r\n",
            "{file}, line 5, field 3 (elevation): the header line has 3 fields but needs "
            "at least 4"},
        DamagedCase{
            "ElevationNoNumber",
            kGood + "EGKK,N51 08.88,W000 11.42,62 m\xE9,D,0,Gatwick,United Kingdom\r\n{\r\n}\r\n",
            "{file}, line 5, field 3 (elevation): not a number of metres: \"62 m\xC3\xA9\""},
        DamagedCase{"ElevationBeyondFeet",
                    "K2A,N40 30.00,W075 15.00,9988,G,0,High,United States\r\n{\r\n}\r\n",
                    "{file}, line 1, field 3 (elevation): 9988 m is 32769 ft, outside -32768 to "
                    "32767 feet: \"9988\""},
        DamagedCase{"ShortRunwayLine",
                    kGood + kGood.substr(0, kGood.find("RUNWAY")) + "RUNWAY 09,1\r\n}\r\n",
                    "{file}, line 7: the runway line has 2 fields but needs at least 4"},
        DamagedCase{"ShortParkingLine",
                    kGood.substr(0, kGood.find("}")) + "PARKING Gate 1,33 m\r\n}\r\n",
                    "{file}, line 4: the parking line has 2 fields but needs at least 3"},
        DamagedCase{"ClosingLineDamaged", kGood.substr(0, kGood.find("}")) + "} \r\n" + kGood,
                    "{file}, line 6: a \"{\" inside the record opened on line 2: that record's "
                    "closing \"}\" is missing or damaged (a \"}\" must stand alone on its line); "
                    "the record's header: \"EGLL,N51 28.24,W000 27.72,25,D,4,Heathrow,United "
                    "Kingdom\""},
        DamagedCase{"CutOff", kGood.substr(0, kGood.find("}")),
                    "{file}, line 4: read past the end of the file; the record whose \"{\" is "
                    "line 2 has no closing \"}\""},
        DamagedCase{"BraceFirst", "{\r\nRUNWAY 09L/27R,12799,164,Asphalt\r\n}\r\n",
                    "{file}, line 1, field 1 (latitude): a record's \"{\" is the first line, so "
                    "the record has no header line"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFileSourceTest, AMissingFileIsNamed) {
  ScratchFolder folder;
  const auto missing = folder.path() / "none.txt";
  const RunResult result =
      RunTool({"--data-file", missing.string(), "-o", (folder.path() / "out.txt").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "random-quorvel-import: " + QuotePath(missing) +
                            ": cannot open the data file: the file does not exist\n");
}

// ----- Filters -----

struct FilterCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> codes;
};

void PrintTo(const FilterCase& c, std::ostream* out) {
  *out << c.name;
}

class DataFileFilterTest : public ::testing::TestWithParam<FilterCase> {};

// The fixture's eight records: EGKH grass 2,605 ft with parking, class G; EGLL asphalt, parking,
// D; KSMF concrete 8,605 ft, C; LFAT bitumen 6,070 ft, parking, D; LFPG concrete, parking, D;
// LFXH a helipad alone, G; OLDF cement 3,000 ft, G; TNCB asphalt 11,483 ft, D. OurAirports has
// EGLL and LFPG as large airports, KSMF and TNCB as medium ones and OLDF as closed.
TEST_P(DataFileFilterTest, KeepsExactlyTheseRecords) {
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  std::vector<std::string> args = {"-q", "-o", output.string(), "--data-file", kFilters};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const RunResult result = RunTool(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(WrittenCodes(output), GetParam().codes);
  // What passes is written as the file has it.
  const auto records = RecordsOf(ReadBytes(kFilters));
  for (const auto& written : RecordsOf(ReadBytes(output))) {
    EXPECT_NE(std::find(records.begin(), records.end(), written), records.end()) << written[0];
  }
}

const std::string kFlown = Fixture("flown.txt").string();

INSTANTIATE_TEST_SUITE_P(
    Filters, DataFileFilterTest,
    ::testing::Values(
        FilterCase{"None", {}, {"EGKH", "EGLL", "KSMF", "LFAT", "LFPG", "LFXH", "OLDF", "TNCB"}},
        FilterCase{"TypesLandAirportIsEveryRecord",
                   {"--types", "land_airport"},
                   {"EGKH", "EGLL", "KSMF", "LFAT", "LFPG", "LFXH", "OLDF", "TNCB"}},
        FilterCase{"TypesFromOurAirports",
                   {"--ourairports", kOurAirports, "--types", "large_airport,medium_airport"},
                   {"EGLL", "KSMF", "LFPG", "TNCB"}},
        // Those OurAirports lacks, or calls closed, keep the data file's one type.
        FilterCase{"TypesLandAirportBesideOurAirports",
                   {"--ourairports", kOurAirports, "--types", "land_airport"},
                   {"EGKH", "LFAT", "LFXH", "OLDF"}},
        FilterCase{"CountryByCode", {"--country", "FR"}, {"LFAT", "LFPG", "LFXH"}},
        FilterCase{"CountryByName", {"--country", "united kingdom"}, {"EGKH", "EGLL"}},
        FilterCase{"ExcludeCountry", {"--exclude-country", "FR,GB"}, {"KSMF", "OLDF", "TNCB"}},
        // A helipad is no runway for the runway filters.
        FilterCase{"MinRunway", {"--min-runway-ft", "8000"}, {"EGLL", "KSMF", "LFPG", "TNCB"}},
        FilterCase{"HardOnly", {"--hard-only"}, {"EGLL", "KSMF", "LFAT", "LFPG", "OLDF", "TNCB"}},
        FilterCase{"HardAndLongEnough",
                   {"--hard-only", "--min-runway-ft", "5000"},
                   {"EGLL", "KSMF", "LFAT", "LFPG", "TNCB"}},
        FilterCase{"AnySurface",
                   {"--preset", "jet", "--any-surface", "--min-runway-ft", "2000"},
                   {"EGKH", "EGLL", "KSMF", "LFAT", "LFPG", "OLDF", "TNCB"}},
        FilterCase{"WithParking", {"--with-parking"}, {"EGKH", "EGLL", "LFAT", "LFPG"}},
        // Classes B, C and D are those the writer gives an airport with a tower.
        FilterCase{"ToweredOnly", {"--towered-only"}, {"EGLL", "KSMF", "LFAT", "LFPG", "TNCB"}},
        FilterCase{"ExcludeList",
                   {"--exclude-list", kFlown},
                   {"EGKH", "EGLL", "LFPG", "LFXH", "OLDF", "TNCB"}},
        FilterCase{"PresetGa",
                   {"--preset", "ga"},
                   {"EGKH", "EGLL", "KSMF", "LFAT", "LFPG", "OLDF", "TNCB"}},
        FilterCase{"PresetTurboprop",
                   {"--preset", "turboprop"},
                   {"EGLL", "KSMF", "LFAT", "LFPG", "OLDF", "TNCB"}},
        FilterCase{"PresetJet", {"--preset", "jet"}, {"EGLL", "KSMF", "LFAT", "LFPG", "TNCB"}},
        FilterCase{"PresetHeavy", {"--preset", "heavy"}, {"EGLL", "KSMF", "LFPG", "TNCB"}},
        FilterCase{"PresetHeavyWithOurAirportsSizes",
                   {"--ourairports", kOurAirports, "--preset", "heavy"},
                   {"EGLL", "LFPG"}},
        FilterCase{"PresetGaWithOurAirportsSizes",
                   {"--ourairports", kOurAirports, "--preset", "ga"},
                   {"EGKH", "KSMF", "LFAT", "OLDF", "TNCB"}},
        FilterCase{
            "NearAnAirport", {"--near", "EGLL", "--max-nm", "120"}, {"EGKH", "EGLL", "LFAT"}},
        FilterCase{
            "NearRing", {"--near", "EGLL", "--min-nm", "150", "--max-nm", "200"}, {"LFPG", "LFXH"}},
        FilterCase{"NearAPosition", {"--near", "50,5", "--max-nm", "1"}, {"OLDF"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped airports under the filters that need nothing but the file: the counts are those
// of its records that a plain reading of their lines lets through.
struct ShippedFilterCase {
  const char* name;
  std::vector<std::string> args;
  std::function<bool(const std::vector<std::string>& record)> passes;
};

void PrintTo(const ShippedFilterCase& c, std::ostream* out) {
  *out << c.name;
}

class ShippedFilterTest : public ::testing::TestWithParam<ShippedFilterCase> {};

TEST_P(ShippedFilterTest, CountsTheRecordsThatPass) {
  const auto records = RecordsOf(ReadBytes(kShipped));
  const auto expected =
      static_cast<std::size_t>(std::count_if(records.begin(), records.end(), GetParam().passes));
  ASSERT_GT(expected, 0U);
  ASSERT_LT(expected, records.size());
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  std::vector<std::string> args = {"-o", output.string(), "--data-file", kShipped};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const RunResult result = RunTool(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(RecordsOf(ReadBytes(output)).size(), expected);
  EXPECT_NE(result.out.find("Wrote " + std::to_string(expected) + " airports"), std::string::npos)
      << result.out;
}

std::string HeaderField(const std::vector<std::string>& record, HeaderFieldId id) {
  return quorvel::SplitFields(record[0])[Index(id)];
}

bool AnyLine(const std::vector<std::string>& record,
             const std::function<bool(const std::string&)>& test) {
  return std::any_of(record.begin() + 1, record.end(), test);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedFilterTest,
    ::testing::Values(ShippedFilterCase{"Country",
                                        {"--country", "GB"},
                                        [](const auto& r) {
                                          return HeaderField(r, HeaderFieldId::Country) ==
                                                 "United Kingdom";
                                        }},
                      ShippedFilterCase{"WithParking",
                                        {"--with-parking"},
                                        [](const auto& r) {
                                          return AnyLine(r, [](const std::string& line) {
                                            return line.starts_with("PARKING");
                                          });
                                        }},
                      ShippedFilterCase{"ToweredOnly",
                                        {"--towered-only"},
                                        [](const auto& r) {
                                          const std::string c =
                                              HeaderField(r, HeaderFieldId::AirspaceClass);
                                          return c == "B" || c == "C" || c == "D";
                                        }},
                      ShippedFilterCase{"MinRunway",
                                        {"--min-runway-ft", "10000"},
                                        [](const auto& r) {
                                          return AnyLine(r, [](const std::string& line) {
                                            const auto fields = quorvel::SplitFields(line);
                                            return line.starts_with("RUNWAY") &&
                                                   !fields[3].starts_with("Helipad: ") &&
                                                   !fields[1].empty() &&
                                                   std::stod(fields[1]) >= 10000;
                                          });
                                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// ----- Beside other sources -----

// A simulator still decides which airports there are; the data file fills what it lacks.
TEST(DataFileSourceTest, BesideASimulatorTheSimulatorsAirportsAreWritten) {
  ScratchFolder folder;
  const auto db = MakeScenery(folder.path() / "little_navmap_msfs.sqlite", "msfs");
  const auto alone = folder.path() / "alone.txt";
  const RunResult simulator = RunTool({"-q", "--little-navmap", db.string(), "-o", alone.string()});
  ASSERT_EQ(simulator.status, 0) << simulator.err;
  const auto both = folder.path() / "both.txt";
  const RunResult result =
      RunTool({"-q", "--little-navmap", db.string(), "--data-file", kFilters, "-o", both.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto codes = WrittenCodes(alone);
  EXPECT_EQ(WrittenCodes(both), codes);
  const auto fileCodes = WrittenCodes(kFilters);
  const auto common = std::count_if(codes.begin(), codes.end(), [&](const std::string& code) {
    return std::find(fileCodes.begin(), fileCodes.end(), code) != fileCodes.end();
  });
  ASSERT_GT(common, 0);
  // Of every airport the simulator has, those written among them.
  const auto read = simulator.out.substr(0, simulator.out.find(" airports read"));
  const std::string simulatorCount = read.substr(read.rfind('\n') + 1);
  EXPECT_NE(result.out.find(std::to_string(common) + " of " + simulatorCount +
                            " simulator airports found in the data file.\n"),
            std::string::npos)
      << result.out;
}

// With OurAirports the records stay as the file has them; only their type comes from it.
TEST(DataFileSourceTest, BesideOurAirportsTheRecordsStayAsTheyAre) {
  ScratchFolder folder;
  const auto output = folder.path() / "out.txt";
  const RunResult result = RunTool(
      {"-q", "--data-file", kFilters, "--ourairports", kOurAirports, "-o", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(ReadBytes(output) == ReadBytes(kFilters));
  // EGLL, KSMF, LFPG, TNCB, and OLDF, which OurAirports calls closed.
  EXPECT_NE(result.out.find("5 of 8 airports of the data file found in the open data.\n"),
            std::string::npos)
      << result.out;
}

// The source's reading on its own: types, tower, counts, surfaces and the radii.
TEST(DataFileSourceTest, RecordsBecomeAirportsWithEveryField) {
  Diagnostics diagnostics(nullptr);
  const auto airports = ReadDataFile(kRecords, diagnostics, nullptr);
  ASSERT_EQ(airports.size(), RecordsOf(ReadBytes(kRecords)).size());
  const Airport& eddf = airports[0];
  EXPECT_EQ(eddf.code, "EDDF");
  EXPECT_EQ(eddf.type, kDataFileAirportType);
  EXPECT_EQ(eddf.countryCode, "DE");
  EXPECT_EQ(eddf.approachFrequencies, 3);
  EXPECT_TRUE(eddf.hasTower);
  ASSERT_TRUE(eddf.latitude && eddf.longitude && eddf.elevationFt);
  EXPECT_NEAR(*eddf.latitude, 50 + 1.98 / 60, 1e-9);
  EXPECT_NEAR(*eddf.longitude, 8 + 34.24 / 60, 1e-9);
  EXPECT_NEAR(*eddf.elevationFt * 0.3048, 111.0, 1e-9);
  ASSERT_EQ(eddf.runways.size(), 3U);
  EXPECT_EQ(eddf.runways[0].ident, "07C/25C");
  EXPECT_EQ(eddf.runways[0].lengthFt, 13123.0);
  EXPECT_TRUE(eddf.runways[0].hardSurface);
  EXPECT_EQ(eddf.runways[2].kind, RunwayKind::Helipad);
  ASSERT_EQ(eddf.parking.size(), 3U);
  EXPECT_EQ(eddf.parking[0].radiusMetres, 40);
  EXPECT_EQ(eddf.parking[1].radiusMetres, std::nullopt);
  EXPECT_EQ(eddf.parking[2].name, "");
  const Airport& scip = airports[3];
  EXPECT_LT(*scip.latitude, 0.0);
  EXPECT_LT(*scip.longitude, 0.0);
  EXPECT_FALSE(scip.hasTower);
  EXPECT_EQ(scip.sourceFile.text(), PathText(kRecords));
  EXPECT_GT(scip.sourceLine, 1);
}

}  // namespace
}  // namespace quorvel::importer
