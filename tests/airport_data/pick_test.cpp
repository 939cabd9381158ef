// SPDX-License-Identifier: GPL-2.0-or-later
// The random pick against the line-by-line reference, field splitting and elevations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/facility_scan.h"
#include "airport_data/line_reader.h"
#include "reference_generate.h"
#include "scripted_random.h"
#include "test_files.h"

namespace quorvel {
namespace {

using test::JoinLines;
using test::ScriptedRandom;
using test::TempFile;
using ::testing::AllOf;
using ::testing::HasSubstr;

AirportPick ReferencePick(const AirportDataFile& file, RandomSource& random) {
  return reference::Pick(file, random);
}

TEST(SplitFields, SplitsAtEveryCommaAndTrimsNothing) {
  const std::pair<std::string, HeaderFields> cases[] = {
      {"", {""}},
      {"EGLL", {"EGLL"}},
      {"a,b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {",", {"", ""}},
      {" a , b ", {" a ", " b "}},
      {"a,b,", {"a", "b", ""}},
  };
  for (const auto& [line, fields] : cases) {
    EXPECT_EQ(SplitFields(line), fields) << '"' << line << '"';
  }
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, double> cases[] = {{2.5, 2},   {3.5, 4},         {-2.5, -2}, {-3.5, -4},
                                             {0.5, 0},   {1.5, 2},         {2.4, 2},   {2.6, 3},
                                             {-0.4, -0}, {1e6 + 0.5, 1e6}, {7.62, 8}};
  for (const auto& [value, rounded] : cases) {
    EXPECT_EQ(RoundHalfEven(value), rounded) << value;
  }
}

TEST(Elevation, ConvertsMetresAndFeet) {
  struct Case {
    const char* field3;
    std::int16_t metres;
    std::int16_t feet;
  };
  const Case cases[] = {
      {"100", 100, 328},     {"1000", 1000, 3281},     {"-3", -3, -10},  {"12.5", 12, 39},
      {"13.5", 14, 46},      {" 100 ", 100, 328},      {"+7", 7, 23},    {"0", 0, 0},
      {"9987", 9987, 32766}, {"-9987", -9987, -32766}, {"\t5\t", 5, 16}, {".5", 0, 0},
      {"5.", 5, 16},         {"007", 7, 23},
  };
  for (const Case& c : cases) {
    const std::int16_t metres = ElevationMetres(c.field3);
    EXPECT_EQ(metres, c.metres) << '"' << c.field3 << '"';
    EXPECT_EQ(ElevationFeet(metres), c.feet) << '"' << c.field3 << '"';
  }
}

TEST(Elevation, BadTextAndRangesNameTheValue) {
  const std::pair<const char*, const char*> badMetres[] = {
      {"abc", "not a number"},
      {"", "not a number"},
      {"1e9", "not a number"},
      {"12,5", "not a number"},
      {"- 5", "not a number"},
      {".", "not a number"},
      {"1.2.3", "not a number"},
      {"0x10", "not a number"},
      {"inf", "not a number"},
      {"40000", "outside"},
      {"32767.5", "outside"},
      {"-32769", "outside"},
      {"99999999999999999999999999999999", "outside"},
  };
  for (const auto& [text, reason] : badMetres) {
    try {
      ElevationMetres(text);
      FAIL() << '"' << text << "\" should not convert";
    } catch (const DataFileError& e) {
      EXPECT_THAT(e.what(), AllOf(HasSubstr("\"" + std::string(text) + "\""), HasSubstr(reason)));
    }
  }
  for (std::int16_t metres : {9988, -9988, 32767}) {
    try {
      ElevationFeet(metres);
      FAIL() << metres << " m should overflow the feet";
    } catch (const DataFileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::to_string(metres) + " m"));
    }
  }
}

struct ScriptedCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<double> values;
  std::int32_t headerLine;
  std::string headerText;
  std::size_t draws;
};

TEST(PickAirport, ConsumesDrawsLikeTheReference) {
  const std::vector<std::string> threeLines = {"EGLL,1,2,3,4,5,6,UK", "{", "}"};
  const ScriptedCase cases[] = {
      // u * 3 = 1.5 rounds to 2, the "{" line.
      {"HalfRoundsToEven", threeLines, {0.5}, 1, "EGLL,1,2,3,4,5,6,UK", 1},
      // 0 is a miss, 0.5 / 3 rounds to 0 (a miss), 0.9 * 3 = 2.7 lands on "}".
      {"MissesGoOn", threeLines, {0.0, 0.5 / 3, 0.9, 0.6}, 1, "EGLL,1,2,3,4,5,6,UK", 4},
      {"BraceOnLineOne", {"{", "}", "X,1,2,3,4,5,6,Y", "{", "}"}, {0.2}, 0, "{", 1},
      {"SecondRecord", {"A", "{", "}", "B", "{", "}"}, {0.8}, 4, "B", 1},
  };
  for (const ScriptedCase& c : cases) {
    TempFile temp(JoinLines(c.lines));
    const AirportDataFile file(temp.path());
    ScriptedRandom fast(c.values);
    const AirportPick pick = PickAirport(file, fast);
    EXPECT_EQ(pick.headerLine, c.headerLine) << c.name;
    EXPECT_EQ(pick.headerText, c.headerText) << c.name;
    EXPECT_EQ(pick.fields, SplitFields(c.headerText)) << c.name;
    EXPECT_EQ(fast.taken(), c.draws) << c.name;
    ScriptedRandom reference(c.values);
    EXPECT_EQ(ReferencePick(file, reference).headerLine, c.headerLine) << c.name;
  }
}

struct FileCase {
  const char* name;
  std::string contents;

  friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }
};

std::string RecordsOfVeryDifferentLengths() {
  std::vector<std::string> lines = {
      "comment before the first record", "", "SHORT,a,b,1,C,0,x,Here", "{", "}", "between records"};
  lines.push_back("LONG,a,b,2,D,1,x,There");
  lines.push_back("{");
  for (int i = 0; i < 150; ++i) {
    lines.push_back(i % 3 == 0 ? "PARKING " + std::to_string(i) + ",10,GATE"
                               : "RUNWAY " + std::to_string(i) + ",1000,30,ASPHALT");
  }
  lines.push_back("}");
  lines.push_back("MID,a,b,3,E,2,x,Else");
  lines.push_back("{");
  lines.push_back("RUNWAY 1,2,3,4");
  lines.push_back("}");
  lines.push_back("trailing text");
  return JoinLines(lines);
}

class PickAgainstReference : public ::testing::TestWithParam<FileCase> {};

TEST_P(PickAgainstReference, SameHeaderAndSameDrawsForManySequences) {
  TempFile temp(GetParam().contents);
  const AirportDataFile file(temp.path());
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    std::mt19937_64 engine(seed);
    std::vector<double> values(4000);
    for (double& v : values) {
      v = static_cast<double>(engine() >> 11) * 0x1.0p-53;
    }
    // Values that fall exactly on a half make the rounding rule matter.
    values[0] = seed % 2 == 0 ? 0.0 : 0.5;
    ScriptedRandom referenceValues(values);
    const AirportPick expected = ReferencePick(file, referenceValues);
    ScriptedRandom fastValues(values);
    const AirportPick actual = PickAirport(file, fastValues);
    ASSERT_EQ(actual.headerLine, expected.headerLine) << "seed " << seed;
    ASSERT_EQ(actual.headerText, expected.headerText) << "seed " << seed;
    ASSERT_EQ(fastValues.taken(), referenceValues.taken()) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PickAgainstReference,
    ::testing::Values(
        FileCase{"CrLf", JoinLines({"A,1", "{", "}", "B,2", "{", "RUNWAY x,1,2,3", "}"})},
        FileCase{"LfOnly", JoinLines({"A,1", "{", "}", "B,2", "{", "RUNWAY x,1,2,3", "}"}, "\n")},
        FileCase{"CrOnly", JoinLines({"A,1", "{", "}", "B,2", "{", "RUNWAY x,1,2,3", "}"}, "\r")},
        FileCase{"BraceOnLineOne", JoinLines({"{", "}", "B,2", "{", "PARKING a,1,2", "}"})},
        FileCase{"NoEndAfterLastLine", "A\r\n{\r\nPARKING 1,2,3\r\n}\r\nB\r\n{\r\n}"},
        FileCase{"DifferentLengthsAndOutsideLines", RecordsOfVeryDifferentLengths()},
        FileCase{"MixedEnds", "junk\rA\n{\r\n}\rB\r\n{\n}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PickAirport, FilesWithoutRecordsAreAnErrorNotALoop) {
  const std::pair<const char*, std::string> cases[] = {
      {"Empty", ""},
      {"NoBrace", JoinLines({"EGLL,1,2,3,4,5,6,UK", "}"})},
      {"BraceWithBlanks", JoinLines({"EGLL", " {", "}", "{ "})},
  };
  for (const auto& [name, contents] : cases) {
    TempFile temp(contents);
    ScriptedRandom never({});
    try {
      PickAirport(AirportDataFile(temp.path()), never);
      FAIL() << name;
    } catch (const DataFileError& e) {
      EXPECT_THAT(e.what(), AllOf(HasSubstr(temp.path().string()), HasSubstr("no airport records")))
          << name;
    }
    EXPECT_EQ(never.taken(), 0u) << name;
  }
}

TEST(PickAirport, MissingFileAndTooManyLinesAreErrors) {
  TempFile temp(JoinLines({"A", "{", "}"}));
  ScriptedRandom values({0.5});
  EXPECT_THROW(PickAirport(AirportDataFile(temp.folder() / "gone.txt"), values), DataFileError);
  try {
    PickAirport(AirportDataFile(temp.path(), 2), values);
    FAIL() << "three lines exceed a limit of two";
  } catch (const DataFileError& e) {
    EXPECT_THAT(e.what(), HasSubstr("too many lines"));
  }
}

TEST(PickAirport, RandomValuesOutsideTheUnitIntervalAreRejected) {
  TempFile temp(JoinLines({"A", "{", "}"}));
  for (double bad : {1.0, -0.1, std::numeric_limits<double>::quiet_NaN()}) {
    ScriptedRandom values({bad});
    EXPECT_THROW(PickAirport(AirportDataFile(temp.path()), values), std::out_of_range) << bad;
  }
}

TEST(HeaderField, ShortHeadersNameLineAndField) {
  TempFile temp(JoinLines({"{", "}", "A,1,2", "{", "}"}));
  const AirportDataFile file(temp.path());
  AirportPick onFirstLine;
  onFirstLine.headerText = "{";
  onFirstLine.fields = {"{"};
  AirportPick shortHeader;
  shortHeader.headerLine = 3;
  shortHeader.headerText = "A,1,2";
  shortHeader.fields = SplitFields("A,1,2");
  EXPECT_EQ(HeaderField(file, shortHeader, 2), "2");
  EXPECT_EQ(HeaderField(file, onFirstLine, 0), "{");
  const std::tuple<const AirportPick*, std::size_t, const char*, const char*> cases[] = {
      {&onFirstLine, 1, "line 1", "latitude"},
      {&shortHeader, 3, "line 3", "elevation"},
      {&shortHeader, 7, "line 3", "country"},
  };
  for (const auto& [pick, index, line, field] : cases) {
    try {
      HeaderField(file, *pick, index);
      FAIL() << "field " << index;
    } catch (const DataFileError& e) {
      EXPECT_THAT(e.what(),
                  AllOf(HasSubstr(temp.path().string()), HasSubstr(line), HasSubstr(field)));
    }
  }
}

// A record with a one-line block and one with a 200-line block must come up equally often; a
// pick that favoured long records (or short ones) would show here at once.
// A header field of megabytes costs what a short one does: the pick keeps the start of each
// field and reads a long one again from the file when its whole text is asked for.
TEST(PickAirport, KeepsTheStartOfLongFieldsAndReadsTheWholeFromTheFile) {
  const std::string kept(kKeptFieldBytes, 'k');
  struct Case {
    const char* name;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"ShortFieldsAreWhole", {"EGLL", "N51", "W0", "25", "D", "4", "Heathrow", "UK"}},
      {"CountryOfAMegabyte", {"BIG3", "N1", "E2", "100", "C", "1", "x", std::string(1 << 20, 'c')}},
      {"FirstFieldOverABlock", {std::string(70000, 'K'), "N1", "E2", "100", "C", "1", "x", "Y"}},
      {"ExactlyKeptIsWholeOneMoreIsLong",
       {kept, kept + "m", "E2", "100", "C", "1", "x", std::string(100000, 'z') + "\xc3\xa9"}},
      {"EmptyFieldsBetweenLongOnes",
       {std::string(5000, 'a'), "", "", std::string(5000, 'b'), "", "", "", ""}},
  };
  for (const Case& c : cases) {
    std::string header;
    for (const std::string& field : c.fields) {
      header += (header.empty() ? "" : ",") + field;
    }
    // A record before it, so that the fields do not start at the file's start.
    TempFile temp(JoinLines({"A,1", "{", "}", header, "{", "RUNWAY 01,1,2,3", "}"}));
    const AirportDataFile file(temp.path());
    ScriptedRandom random({5.0 / 7.0});
    const AirportPick pick = PickAirport(file, random);
    ASSERT_EQ(pick.headerLine, 4) << c.name;
    EXPECT_EQ(pick.headerText, header.substr(0, kKeptFieldBytes)) << c.name;
    EXPECT_EQ(pick.headerLength, header.size()) << c.name;
    ASSERT_EQ(pick.fields.size(), c.fields.size()) << c.name;
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      EXPECT_EQ(pick.fields[i], c.fields[i].substr(0, kKeptFieldBytes)) << c.name << " " << i;
      EXPECT_EQ(IsWholeField(pick, i), c.fields[i].size() <= kKeptFieldBytes) << c.name << " " << i;
      std::string whole;
      std::size_t pieces = 0;
      ReadHeaderField(file, pick, i, [&](std::string_view piece) {
        whole.append(piece);
        ++pieces;
      });
      EXPECT_EQ(whole, c.fields[i]) << c.name << " " << i;
      EXPECT_GE(pieces, c.fields[i].size() / LineReader::kDefaultBlockSize) << c.name << " " << i;
    }
    EXPECT_EQ(PickedHeader(file, pick).WholeField(HeaderFieldId::Country), c.fields[7]) << c.name;
    // The facility scan starts at the right "{" after a long header.
    std::vector<std::string> lengths;
    ScanFacilities(
        file, pick, [&](const RunwayRow& row) { lengths.push_back(row.length); },
        [](const ParkingRow&) {});
    EXPECT_EQ(lengths, std::vector<std::string>{"1"}) << c.name;
  }
}

// A long elevation is read whole only where its start could be a number; either way the message
// quotes its start and says how long it was.
TEST(PickedHeader, LongElevationsAreReadWholeOrRefusedByTheirStart) {
  struct Case {
    const char* name;
    std::string elevation;
    std::optional<std::int16_t> feet;
    std::string reason;
  };
  const Case cases[] = {
      {"NumberPaddedWithBlanks", "100" + std::string(70000, ' '), 328, ""},
      {"NumberAfterManyZeros", std::string(9000, '0') + "12.5", 39, ""},
      {"MegabyteOfDigits", std::string(1 << 20, '9'), std::nullopt,
       "outside -32768 to 32767 metres"},
      {"LetterInTheKeptStart", "x" + std::string(1 << 20, '1'), std::nullopt,
       "not a number of metres"},
      {"LetterOnlyPastTheKeptStart", std::string(kKeptFieldBytes + 10, '1') + "x", std::nullopt,
       "not a number of metres"},
  };
  for (const Case& c : cases) {
    TempFile temp("KELV,N1,E2," + c.elevation + ",C,1,x,Y\r\n{\r\n}\r\n");
    const AirportDataFile file(temp.path());
    ScriptedRandom random({2.0 / 3.0});
    const AirportPick pick = PickAirport(file, random);
    const PickedHeader header(file, pick);
    if (c.feet) {
      EXPECT_EQ(header.ElevationFeet(), *c.feet) << c.name;
      continue;
    }
    try {
      header.ElevationFeet();
      ADD_FAILURE() << c.name << " should fail";
    } catch (const DataFileError& error) {
      EXPECT_EQ(error.line(), 1) << c.name;
      EXPECT_EQ(error.reason(), c.reason) << c.name;
      EXPECT_EQ(error.text(), c.elevation.substr(0, DataFileError::kQuotedTextBytes)) << c.name;
      EXPECT_THAT(error.what(), HasSubstr("\" (the first 100 of " +
                                          std::to_string(c.elevation.size()) + " bytes)"))
          << c.name;
    }
  }
}

TEST(PickAirport, EveryRecordIsEquallyLikelyHoweverLongItIs) {
  std::vector<std::string> lines = {"SHORT", "{", "RUNWAY 1,2,3,4", "}", "LONG", "{"};
  for (int i = 0; i < 200; ++i) {
    lines.push_back("PARKING " + std::to_string(i) + ",1,2");
  }
  lines.push_back("}");
  TempFile temp(JoinLines(lines));
  const AirportDataFile file(temp.path());
  ClockSeededRandom random(20261212);
  constexpr int kPicks = 4000;
  std::map<std::string, int> counts;
  for (int i = 0; i < kPicks; ++i) {
    ++counts[PickAirport(file, random).headerText];
  }
  ASSERT_EQ(counts.size(), 2u);
  // Four standard deviations of a fair coin over kPicks tosses.
  EXPECT_NEAR(counts["SHORT"], kPicks / 2, 4 * 31.7);
  EXPECT_NEAR(counts["LONG"], kPicks / 2, 4 * 31.7);
}

}  // namespace
}  // namespace quorvel
