// SPDX-License-Identifier: GPL-2.0-or-later
// Whole records read back: positions as degrees, the value after a marker, long fields whole,
// and a record the program refuses refused with the very error its pick and scan give.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/facility_scan.h"
#include "airport_data/position_text.h"
#include "airport_data/record_reader.h"
#include "scripted_random.h"
#include "test_files.h"

namespace quorvel {
namespace {

using test::JoinLines;
using test::ScriptedRandom;
using test::TempFile;

// One text is run through both readers. A text that names N or S expects only a latitude, and one
// that names E or W expects only a longitude. An empty optional means that reader must refuse the
// text.
struct PositionCase {
  const char* text;
  std::optional<double> latitude;
  std::optional<double> longitude;
};

TEST(RecordReaderTest, PositionsReadAsTheWriterWritesThem) {
  // Degrees and minutes become degrees plus minutes over 60, negated for S and W: "N51 28.65" is
  // 51 + 28.65 / 60, about 51.4775. Exactly 90 and 180 are accepted, but 00.01 past them is
  // refused, and so are 60 minutes. Spaces around and between the parts are allowed. A lower-case
  // hemisphere, missing minutes, no gap, a sign, an exponent or an empty text are all refused.
  const std::vector<PositionCase> cases = {
      {"N51 28.65", 51 + 28.65 / 60, std::nullopt},
      {"S33 56.77", -(33 + 56.77 / 60), std::nullopt},
      {"W000 27.68", std::nullopt, -27.68 / 60},
      {"E151 10.63", std::nullopt, 151 + 10.63 / 60},
      {" N51  28 ", 51 + 28.0 / 60, std::nullopt},
      {"N90 00.00", 90.0, std::nullopt},
      {"E180 00.00", std::nullopt, 180.0},
      {"N90 00.01", std::nullopt, std::nullopt},
      {"E180 00.01", std::nullopt, std::nullopt},
      {"N51 60.00", std::nullopt, std::nullopt},
      {"N51 28.", std::nullopt, std::nullopt},
      {"N51", std::nullopt, std::nullopt},
      {"N5128.65", std::nullopt, std::nullopt},
      {"n51 28.65", std::nullopt, std::nullopt},
      {"51.4775", std::nullopt, std::nullopt},
      {"N-51 28.65", std::nullopt, std::nullopt},
      {"N51 28.6e1", std::nullopt, std::nullopt},
      {"N1234 00.00", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // EXPECT_EQ compares the doubles exactly, so each reader must give the very value that the
    // case's own expression computes.
    EXPECT_EQ(LatitudeDegrees(c.text), c.latitude) << c.text;
    EXPECT_EQ(LongitudeDegrees(c.text), c.longitude) << c.text;
  }
}

TEST(RecordReaderTest, TheValueAfterTheMarker) {
  struct Case {
    const char* field0;
    const char* marker;
    const char* value;
  };
  for (const auto& c : std::vector<Case>{{"RUNWAY 09L/27R", "RUNWAY", "09L/27R"},
                                         {"RUNWAY", "RUNWAY", ""},
                                         {"RUNWAY   H1", "RUNWAY", "H1"},
                                         {"PARKING Gate 12", "PARKING", "Gate 12"},
                                         {"Stand PARKING 3", "PARKING", "Stand PARKING 3"},
                                         {"", "PARKING", ""}}) {
    // A field that starts with the marker gives what follows it, without the spaces before it. A
    // bare marker or an empty field gives an empty value. A field with the marker further in comes
    // back whole.
    EXPECT_EQ(MarkedValue(c.field0, c.marker), c.value) << c.field0;
  }
}

// The callback gets a reference, so each record is copied out. Its number is checked to count up
// from 0 in hand-over order. Its count must be 2, the number of records in the one file this
// helper is used on.
std::vector<DataRecord> ReadAll(const AirportDataFile& file) {
  std::vector<DataRecord> records;
  ReadRecords(file, [&](DataRecord& record, std::size_t number, std::size_t count) {
    EXPECT_EQ(number, records.size());
    EXPECT_EQ(count, 2U);
    records.push_back(record);
  });
  return records;
}

TEST(RecordReaderTest, EveryRecordWholeInFileOrder) {
  // These lengths are far beyond any short buffer, so a cut-off field would fail the comparisons
  // below.
  const std::string longName(5000, 'n');
  const std::string longSurface(6000, 's');
  // Text outside the braces and the "a note" line inside them are skipped. The ninth header field
  // "extra" is not kept.
  const TempFile file(JoinLines(
      {"before the first record", "EGLL,N51 28.65,W000 27.68,25.5,D,4," + longName + ",UK,extra",
       "{", "RUNWAY 09L/27R,12799,164," + longSurface, "a note", "PARKING Gate 1,,GATE", "}",
       "between records", "LFPG,N49 00.58,E002 33.00,119,D,3,Paris,France", "{", "}"}));
  const AirportDataFile data(file.path());
  const auto records = ReadAll(data);
  ASSERT_EQ(records.size(), 2U);
  const DataRecord& egll = records[0];
  EXPECT_EQ(egll.headerLine, 2);
  EXPECT_EQ(egll.header, (std::vector<std::string>{"EGLL", "N51 28.65", "W000 27.68", "25.5", "D",
                                                   "4", longName, "UK"}));
  // The elevation "25.5" comes out as 26.
  EXPECT_EQ(egll.elevationMetres, 26);
  ASSERT_EQ(egll.runways.size(), 1U);
  EXPECT_EQ(egll.runways[0].line, 4);
  EXPECT_EQ(egll.runways[0].designator, "09L/27R");
  EXPECT_EQ(egll.runways[0].length, "12799");
  EXPECT_EQ(egll.runways[0].surface, longSurface);
  ASSERT_EQ(egll.parking.size(), 1U);
  EXPECT_EQ(egll.parking[0].line, 6);
  EXPECT_EQ(egll.parking[0].name, "Gate 1");
  // An empty field stays an empty string rather than dropping the row.
  EXPECT_EQ(egll.parking[0].radius, "");
  EXPECT_EQ(egll.parking[0].type, "GATE");
  EXPECT_EQ(records[1].Field(HeaderFieldId::Country), "France");
  EXPECT_TRUE(records[1].runways.empty());
  EXPECT_EQ(CountRecords(data), 2U);
  const TempFile none("no record\r\n");
  // A file with no record at all is refused when counted.
  EXPECT_THROW(CountRecords(AirportDataFile(none.path())), DataFileError);
}

// The record the program would refuse when it picks it: the reader refuses the file with the
// error the pick and the scan give for that record, and hands over none of the records after it.
TEST(RecordReaderTest, ARecordTheProgramRefusesStopsTheReading) {
  const std::string good = JoinLines({"EGLL,N51 28.65,W000 27.68,25,D,4,Heathrow,UK", "{", "}"});
  for (const std::string& damaged :
       {std::string("EGKK,N51 08.88,W000 11.42,abc,D,0,Gatwick,UK\r\n{\r\n}\r\n"),
        std::string("EGKK,N51 08.88\r\n{\r\n}\r\n"),
        std::string("EGKK,N51 08.88,W000 11.42,62,D,0,Gatwick,UK\r\n{\r\nRUNWAY 08\r\n}\r\n"),
        std::string("EGKK,N51 08.88,W000 11.42,62,D,0,Gatwick,UK\r\n{\r\nPARKING 1,2\r\n")}) {
    SCOPED_TRACE(damaged);
    const TempFile file(good + damaged + good);
    const AirportDataFile data(file.path());
    // Line 5 is the damaged record's "{".
    ScriptedRandom random({5.0 / static_cast<double>(data.CountLines())});
    std::string expected;
    try {
      const AirportPick pick = PickAirport(data, random);
      const PickedHeader header(data, pick);
      // Every header field and the elevation are read, and the facilities are scanned, so that
      // whatever check refuses this record throws here.
      for (std::size_t i = 0; i < kHeaderFieldCount; ++i) {
        header.Field(static_cast<HeaderFieldId>(i));
      }
      header.ElevationFeet();
      ScanFacilities(
          data, pick, [](const RunwayRow&) {}, [](const ParkingRow&) {});
    } catch (const DataFileError& error) {
      expected = error.what();
    }
    // The damage must be caught on the pick path, or the comparison below would prove nothing.
    ASSERT_NE(expected, "");
    std::size_t handed = 0;
    try {
      ReadRecords(data, [&](DataRecord&, std::size_t, std::size_t) { ++handed; });
      ADD_FAILURE() << "the damaged record was read";
    } catch (const DataFileError& error) {
      EXPECT_EQ(std::string(error.what()), expected);
    }
    // Only the good record before the damaged one is handed over.
    EXPECT_EQ(handed, 1U);
  }
}

}  // namespace
}  // namespace quorvel
