// SPDX-License-Identifier: GPL-2.0-or-later
// The facility scan: sorting lines into runway and parking rows, and its failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/facility_scan.h"
#include "scripted_random.h"
#include "test_files.h"

namespace quorvel {
namespace {

using test::JoinLines;
using test::ScriptedRandom;
using test::TempFile;
using ::testing::AllOf;
using ::testing::HasSubstr;

// What a scan handed over, in one list so that the order across both kinds shows.
std::vector<std::string> Scan(const AirportDataFile& file, const AirportPick& pick,
                              std::optional<std::string>* error = nullptr) {
  std::vector<std::string> rows;
  // A long cell is kept only in part; its whole text is read again from the file.
  const auto whole = [&](const std::vector<LongField>& longFields, std::size_t index,
                         const std::string& kept) {
    if (const LongField* field = FindLongField(longFields, index)) {
      std::string text;
      ReadLongField(file, *field, [&](std::string_view piece) { text.append(piece); });
      EXPECT_EQ(kept, text.substr(0, kKeptFieldBytes));
      return text;
    }
    EXPECT_LE(kept.size(), kKeptFieldBytes);
    return kept;
  };
  try {
    ScanFacilities(
        file, pick,
        [&](const RunwayRow& r) {
          rows.push_back("R|" + whole(r.longFields, 1, r.length) + "|" +
                         whole(r.longFields, 2, r.width) + "|" + whole(r.longFields, 3, r.surface));
        },
        [&](const ParkingRow& p) {
          rows.push_back("P|" + whole(p.longFields, 1, p.radius) + "|" +
                         whole(p.longFields, 2, p.type));
        });
  } catch (const DataFileError& e) {
    if (error == nullptr) {
      throw;
    }
    *error = e.what();
  }
  return rows;
}

// Picks the record whose "{" is the given line by scripting the one draw that lands there.
AirportPick PickRecordAt(const AirportDataFile& file, std::int32_t braceLine) {
  ScriptedRandom random({(braceLine - 0.25) / file.CountLines()});
  AirportPick pick = PickAirport(file, random);
  EXPECT_EQ(pick.headerLine, braceLine - 1);
  return pick;
}

struct ScanCase {
  const char* name;
  std::vector<std::string> block;  // lines after "{", the closing "}" included where wanted
  std::vector<std::string> rows;   // rows handed over, also those before a failure
  const char* error;               // part of the failure message, or nullptr
  int errorLine;                   // the line the failure names

  friend void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }
};

class FacilityScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(FacilityScan, HandsOverRowsInFileOrder) {
  const ScanCase& c = GetParam();
  std::vector<std::string> lines = {"before", "HDR,1,2,3,4,5,6,7", "{"};
  lines.insert(lines.end(), c.block.begin(), c.block.end());
  lines.push_back("NEXT,1,2,3,4,5,6,7");  // a following record must not be read
  lines.push_back("{");
  lines.push_back("RUNWAY never,1,2,3");
  lines.push_back("}");
  TempFile temp(JoinLines(lines));
  const AirportDataFile file(temp.path());
  std::optional<std::string> error;
  EXPECT_EQ(Scan(file, PickRecordAt(file, 3), &error), c.rows);
  if (c.error == nullptr) {
    EXPECT_FALSE(error.has_value()) << *error;
  } else {
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error,
                AllOf(HasSubstr(temp.path().string()),
                      HasSubstr("line " + std::to_string(c.errorLine)), HasSubstr(c.error)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FacilityScan,
    ::testing::Values(
        ScanCase{"Empty", {"}"}, {}, nullptr, 0},
        ScanCase{"Alternating",
                 {"RUNWAY 1,100,30,ASP", "PARKING 1,20,GATE", "RUNWAY 2,200,40,GRS", "}"},
                 {"R|100|30|ASP", "P|20|GATE", "R|200|40|GRS"},
                 nullptr,
                 0},
        ScanCase{"ExtraFieldsNotShown",
                 {"RUNWAY 1,100,30,ASP,x,y", "PARKING 1,20,GATE,z", "}"},
                 {"R|100|30|ASP", "P|20|GATE"},
                 nullptr,
                 0},
        ScanCase{"BothWordsMakeARunway", {"PARKING RUNWAY,1,2,3", "}"}, {"R|1|2|3"}, nullptr, 0},
        ScanCase{"WordAnywhereAndBlanksKept",
                 {" XRUNWAYX, 1 ,,3 ", "aPARKINGb,,", "}"},
                 {"R| 1 ||3 ", "P||"},
                 nullptr,
                 0},
        ScanCase{"LowerCaseAndOtherLinesSkipped",
                 {"runway 1,2,3,4", "parking 1,2", "free text", "", "{ ", "RUNWAY a,1,2,3", "}"},
                 {"R|1|2|3"},
                 nullptr,
                 0},
        // A "{" inside a block opens the next record: this one was never closed, and the next
        // record's rows must not be listed under it.
        ScanCase{"ClosingLineWithATrailingBlank",
                 {"RUNWAY 1,1000,30,ASP", "} "},
                 {"R|1000|30|ASP"},
                 "a \"{\" inside the record opened on line 3: that record's closing \"}\" is "
                 "missing or damaged (a \"}\" must stand alone on its line); the record's "
                 "header: \"HDR,1,2,3,4,5,6,7\"",
                 7},
        ScanCase{"ClosingLineWithAStrayCharacter",
                 {"}x"},
                 {},
                 "a \"{\" inside the record opened on line 3",
                 6},
        ScanCase{"BraceAmongRows",
                 {"RUNWAY 1,100,30,ASP", "{", "PARKING 1,20,GATE", "}"},
                 {"R|100|30|ASP"},
                 "closing \"}\" is missing or damaged",
                 5},
        ScanCase{"ShortRunwayAfterTwoRows",
                 {"RUNWAY 1,100,30,ASP", "PARKING 1,20,GATE", "RUNWAY 3,300,40", "}"},
                 {"R|100|30|ASP", "P|20|GATE"},
                 "runway line has 3 fields but needs at least 4",
                 6},
        ScanCase{"ShortParking",
                 {"PARKING 1,20", "}"},
                 {},
                 "parking line has 2 fields but needs at least 3",
                 4},
        // Lines of megabytes are read in pieces: cells are read again whole where they are
        // long, and a word far from the line's start still tells its kind.
        ScanCase{"LongCellsAreReadWhole",
                 {"RUNWAY 1," + std::string(100000, '7') + ",30,ASP",
                  "PARKING 1,20," + std::string(70000, 'g'), "}"},
                 {"R|" + std::string(100000, '7') + "|30|ASP", "P|20|" + std::string(70000, 'g')},
                 nullptr,
                 0},
        ScanCase{"WordsPastTheKeptStart",
                 {std::string(70000, 'x') + "PARKING,1,2", std::string(5000, 'y') + "RUNWAY,1,2,3",
                  std::string(kKeptFieldBytes + 1, 'z'), "}"},
                 {"P|1|2", "R|1|2|3"},
                 nullptr,
                 0},
        ScanCase{"LongLineWithTooFewFields",
                 {"RUNWAY 1," + std::string(100000, '7') + ",30", "}"},
                 {},
                 "runway line has 3 fields but needs at least 4",
                 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A line read in pieces may have its word cut between two reads of the file: the word is found
// wherever the cut falls. The reads after the "{" line end 4096, 12288 and 28672 bytes on.
TEST(FacilityScanPieces, AWordAcrossTwoReadsIsFound) {
  for (const std::size_t readEnd : {4096UL, 12288UL, 28672UL}) {
    for (std::size_t before = readEnd - 12; before < readEnd + 2; ++before) {
      // "{" and its line end take 3 bytes; the word starts `before` bytes into the file's block.
      const std::string line = std::string(before - 3, 'x') + "PARKING,1,GATE";
      TempFile temp(JoinLines({"HDR,1,2,3,4,5,6,7", "{", line, "}"}));
      const AirportDataFile file(temp.path());
      EXPECT_EQ(Scan(file, PickRecordAt(file, 2)), std::vector<std::string>{"P|1|GATE"})
          << "word at " << before;
    }
  }
}

TEST(FacilityScanEnds, BlockRunningIntoTheEndOfTheFile) {
  const std::pair<const char*, std::string> cases[] = {
      {"NoLinesAfterBrace", JoinLines({"A,1", "{"})},
      {"RowsThenEnd", "A,1\r\n{\r\nRUNWAY 1,2,3,4\r\nPARKING 1,2,3"},
  };
  for (const auto& [name, contents] : cases) {
    TempFile temp(contents);
    const AirportDataFile file(temp.path());
    std::optional<std::string> error;
    Scan(file, PickRecordAt(file, 2), &error);
    ASSERT_TRUE(error.has_value()) << name;
    EXPECT_THAT(*error, AllOf(HasSubstr(temp.path().string()),
                              HasSubstr("line " + std::to_string(file.CountLines() + 1)),
                              HasSubstr("past the end")))
        << name;
  }
}

TEST(FacilityScanEnds, RecordOnTheFirstLine) {
  TempFile temp(JoinLines({"{", "RUNWAY 1,2,3,4", "}"}, "\n"));
  const AirportDataFile file(temp.path());
  EXPECT_EQ(Scan(file, PickRecordAt(file, 1)), std::vector<std::string>{"R|2|3|4"});
}

TEST(FacilityScanEnds, UnclosedRecordOnTheFirstLineHasNoHeaderToQuote) {
  TempFile temp(JoinLines({"{", "RUNWAY 1,2,3,4", "}x", "B,1,2,3,4,5,6,7", "{", "}"}));
  const AirportDataFile file(temp.path());
  std::optional<std::string> error;
  EXPECT_EQ(Scan(file, PickRecordAt(file, 1), &error), std::vector<std::string>{"R|2|3|4"});
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error,
            "\"" + temp.path().string() +
                "\", line 5: a \"{\" inside the record opened on line 1: that record's "
                "closing \"}\" is missing or damaged (a \"}\" must stand alone on its line)");
}

TEST(FacilityScanEnds, FileChangedSincePickIsReported) {
  TempFile temp(JoinLines({"A,1", "{", "}"}));
  const AirportDataFile file(temp.path());
  const AirportPick pick = PickRecordAt(file, 2);
  temp.Rewrite(JoinLines({"A,1,2,3,4,5,6,7,8", "{", "}"}));
  std::optional<std::string> error;
  Scan(file, pick, &error);
  ASSERT_TRUE(error.has_value());
  EXPECT_THAT(*error, AllOf(HasSubstr("line 2"), HasSubstr("changed")));
}

TEST(FacilityScanFixture, EveryRecordOfASampleFile) {
  const AirportDataFile file(test::Fixture("three_airports.txt"));
  const std::pair<std::int32_t, std::vector<std::string>> cases[] = {
      {3, {"R|12799|164|Asphalt", "P|25|GATE", "R|12001|164|Asphalt", "P|18|RAMP"}},
      {10, {}},
      {13, {"P|30|GATE", "R|13123|197|Concrete"}},
  };
  for (const auto& [braceLine, rows] : cases) {
    const AirportPick pick = PickRecordAt(file, braceLine);
    EXPECT_EQ(HeaderField(file, pick, 7).empty(), false);
    EXPECT_EQ(Scan(file, pick), rows) << "record at line " << braceLine;
  }
}

// Each damaged record stops at the next record's "{" instead of listing that record's rows.
TEST(FacilityScanFixture, DamagedClosingLinesStopAtTheNextRecord) {
  const AirportDataFile file(test::Fixture("damaged_closing_lines.txt"));
  const struct {
    std::int32_t braceLine;
    std::vector<std::string> rows;
    int errorLine;  // 0: no error
  } cases[] = {
      {3, {"R|1000|50|Grass"}, 7},
      {7, {"R|9999|150|Asphalt", "P|25|GATE"}, 12},
      {12, {"P|20|RAMP"}, 0},
  };
  for (const auto& c : cases) {
    std::optional<std::string> error;
    EXPECT_EQ(Scan(file, PickRecordAt(file, c.braceLine), &error), c.rows) << c.braceLine;
    if (c.errorLine == 0) {
      EXPECT_FALSE(error.has_value()) << *error;
      continue;
    }
    ASSERT_TRUE(error.has_value()) << c.braceLine;
    EXPECT_THAT(*error,
                AllOf(HasSubstr(file.path().string() + "\", line " + std::to_string(c.errorLine) +
                                ": a \"{\" inside the "
                                "record opened on line " +
                                std::to_string(c.braceLine)),
                      HasSubstr("header: \"" + std::string(c.braceLine == 3 ? "AAAA" : "BBBB"))));
  }
}

}  // namespace
}  // namespace quorvel
