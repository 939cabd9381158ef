// SPDX-License-Identifier: GPL-2.0-or-later
// The record format: lines written by the library read back as the same values, named header
// access, error parts, the line-end rule and the elevation limits of writers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/facility_scan.h"
#include "airport_data/line_end.h"
#include "airport_data/record_format.h"
#include "scripted_random.h"
#include "test_files.h"

namespace quorvel {
namespace {

using test::ScriptedRandom;
using test::TempFile;

struct ReadBack {
  std::vector<std::string> header;  // fields 0..7 through PickedHeader
  std::vector<RunwayRow> runways;
  std::vector<ParkingRow> parking;
};

// Writes one record the way a writer does, then reads it back through the pick and the scan.
ReadBack WriteAndRead(const HeaderRecord& header, const std::vector<RunwayRecord>& runways,
                      const std::vector<ParkingRecord>& parking) {
  std::string text = "lines before the first record are never shown";
  text += kLineEnd;
  text += WriteHeaderLine(header);
  text += kLineEnd;
  text += kOpeningLine;
  text += kLineEnd;
  for (const auto& runway : runways) {
    text += WriteRunwayLine(runway);
    text += kLineEnd;
  }
  for (const auto& place : parking) {
    text += WriteParkingLine(place);
    text += kLineEnd;
  }
  text += kClosingLine;
  text += kLineEnd;
  const TempFile temp(text);
  const AirportDataFile file(temp.path());
  // Line 3 is the "{" line: u * N rounds to 3.
  ScriptedRandom random({(3.0) / static_cast<double>(file.CountLines())});
  const AirportPick pick = PickAirport(file, random);
  ReadBack back;
  const PickedHeader named(file, pick);
  for (std::size_t i = 0; i < kHeaderFieldCount; ++i) {
    back.header.push_back(named.Field(static_cast<HeaderFieldId>(i)));
  }
  ScanFacilities(
      file, pick, [&](const RunwayRow& row) { back.runways.push_back(row); },
      [&](const ParkingRow& row) { back.parking.push_back(row); });
  return back;
}

struct RoundTripCase {
  const char* name;
  HeaderRecord header;
  RunwayRecord runway;
  ParkingRecord parking;
  std::vector<std::string> header_back;
  RunwayRow runway_back;
  ParkingRow parking_back;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
  *out << c.name;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, WhatIsWrittenReadsBackAsTheSameValues) {
  const RoundTripCase& c = GetParam();
  const ReadBack back = WriteAndRead(c.header, {c.runway}, {c.parking});
  EXPECT_EQ(back.header, c.header_back);
  EXPECT_EQ(back.runways, std::vector<RunwayRow>{c.runway_back});
  EXPECT_EQ(back.parking, std::vector<ParkingRow>{c.parking_back});
}

INSTANTIATE_TEST_SUITE_P(
    Records, RoundTripTest,
    ::testing::Values(
        RoundTripCase{
            "PlainValuesComeBackUnchanged",
            {"EGLL", "N51 28.65", "W000 27.68", "25", "D", "4", "Heathrow", "United Kingdom"},
            {"09L/27R", "12799", "164", "Asphalt"},
            {"Gate 12", "24", "GATE"},
            {"EGLL", "N51 28.65", "W000 27.68", "25", "D", "4", "Heathrow", "United Kingdom"},
            {"12799", "164", "Asphalt"},
            {"24", "GATE"}},
        RoundTripCase{"EmptyValuesStayEmptyFields",
                      {"", "", "", "0", "", "", "", ""},
                      {"", "", "", ""},
                      {"", "", ""},
                      {"", "", "", "0", "", "", "", ""},
                      {"", "", ""},
                      {"", ""}},
        // A comma would shift every later field; a line break would split the line.
        RoundTripCase{"CommasAndControlsCannotMoveFields",
                      {"X,1", "N1\r", "W2\n", " 3 ", "C", "1", "A, B", "Bonaire, Saba"},
                      {"01/19", "3000", "50", "Grass,\trough"},
                      {"Stand\n1", "8", "RAMP,GA"},
                      {"X;1", "N1", "W2", "3", "C", "1", "A; B", "Bonaire; Saba"},
                      {"3000", "50", "Grass; rough"},
                      {"8", "RAMP;GA"}},
        // The marker words decide the kind of line: a value cannot carry the other one.
        RoundTripCase{"MarkerWordsInValuesKeepTheLineKind",
                      {"RUNWAY", "N1", "W2", "3", "PARKING", "0", "n", "c"},
                      {"H1", "80", "80", "Helipad: PARKING APRON"},
                      {"RUNWAY 27 HOLD", "RUNWAY", "RUNWAY"},
                      {"RUNWAY", "N1", "W2", "3", "PARKING", "0", "n", "c"},
                      {"80", "80", "Helipad: Parking APRON"},
                      {"Runway", "Runway"}},
        RoundTripCase{"BracesAndEightBitBytesAreKept",
                      {"{", "N1", "W2", "3", "}", "2", "Z\xFCrich", "C\xF4te d'Ivoire"},
                      {"}", "1", "2", "{"},
                      {"}", "}", "{"},
                      {"{", "N1", "W2", "3", "}", "2", "Z\xFCrich", "C\xF4te d'Ivoire"},
                      {"1", "2", "{"},
                      {"}", "{"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The writers give a radius as whole metres; the window shows the field as it stands, unit and
// all.
TEST(RecordFormat, ParkingRadiusIsWrittenWithItsUnit) {
  const HeaderRecord header{"EGLL", "N51 28.65", "W000 27.68", "25", "", "0", "", ""};
  for (const int metres : {1, 18, 1000}) {
    const std::string radius = ParkingRadiusText(metres);
    const ReadBack back = WriteAndRead(header, {}, {ParkingRecord{"Gate 1", radius, "GATE"}});
    const ParkingRow expected{std::to_string(metres) + " m", "GATE"};
    EXPECT_EQ(back.parking, std::vector<ParkingRow>{expected});
    EXPECT_EQ(ParkingRadiusMetres(back.parking[0].radius), metres);
  }
}

// Only the writer's own form reads back as a radius.
TEST(RecordFormat, ParkingRadiusReadsBackOnlyInTheWritersForm) {
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"18 m", 18},          {" 18 m\t", 18},         {"", std::nullopt},
      {"   ", std::nullopt}, {"18", std::nullopt},    {"18m", std::nullopt},
      {"0 m", std::nullopt}, {"-5 m", std::nullopt},  {"1.5 m", std::nullopt},
      {" m", std::nullopt},  {"18 ft", std::nullopt}, {"99999999999 m", std::nullopt},
  };
  for (const auto& [text, metres] : cases) {
    EXPECT_EQ(ParkingRadiusMetres(text), metres) << '"' << text << '"';
  }
}

TEST(RecordFormat, ClassifiesFacilityLinesByTheirMarkers) {
  const std::pair<std::string_view, FacilityKind> cases[] = {
      {"RUNWAY 09/27,1,2,3", FacilityKind::Runway},
      {"xRUNWAYx", FacilityKind::Runway},
      {"PARKING RUNWAY", FacilityKind::Runway},
      {"PARKING Gate 1,2,3", FacilityKind::Parking},
      {"runway,1,2,3", FacilityKind::Other},
      {"Parking", FacilityKind::Other},
      {"", FacilityKind::Other},
  };
  for (const auto& [line, kind] : cases) {
    EXPECT_EQ(ClassifyFacilityLine(line), kind) << line;
  }
}

TEST(RecordFormat, NamesHeaderFieldsForMessages) {
  EXPECT_EQ(DescribeHeaderField(Index(HeaderFieldId::Elevation)), "field 3 (elevation)");
  EXPECT_EQ(DescribeHeaderField(Index(HeaderFieldId::Country)), "field 7 (country)");
  EXPECT_EQ(DescribeHeaderField(9), "field 9");
}

TEST(PickedHeader, FailuresNameFileLineFieldAndText) {
  struct Case {
    const char* header;
    HeaderFieldId asked;  // kElevation: the conversion to feet
    std::string field;
    std::string reason;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"KSHT,N1,W2,100,E,2", HeaderFieldId::Country, "field 7 (country)",
       "the header line has 6 fields but needs at least 8", std::nullopt},
      {"KBAD,N1,W2,high,E,2,,C", HeaderFieldId::Elevation, "field 3 (elevation)",
       "not a number of metres", "high"},
      {"KTOP,N1,W2,9988,E,2,,C", HeaderFieldId::Elevation, "field 3 (elevation)",
       "9988 m is 32769 ft, outside -32768 to 32767 feet", "9988"},
  };
  for (const Case& c : cases) {
    const TempFile temp(std::string(c.header) + "\r\n{\r\n}\r\n");
    const AirportDataFile file(temp.path());
    ScriptedRandom random({2.0 / 3.0});
    const AirportPick pick = PickAirport(file, random);
    const PickedHeader header(file, pick);
    try {
      if (c.asked == HeaderFieldId::Elevation) {
        header.ElevationFeet();
      } else {
        header.Field(c.asked);
      }
      ADD_FAILURE() << c.header << " should fail";
    } catch (const DataFileError& error) {
      EXPECT_EQ(error.path(), temp.path());
      EXPECT_EQ(error.line(), 1);
      EXPECT_EQ(error.field(), c.field);
      EXPECT_EQ(error.reason(), c.reason);
      EXPECT_EQ(error.text(), c.text);
      std::string expected =
          "\"" + temp.path().string() + "\", line 1, " + c.field + ": " + c.reason;
      if (c.text) {
        expected += ": \"" + *c.text + "\"";
      }
      EXPECT_EQ(std::string(error.what()), expected);
    }
  }
}

TEST(DataFileErrorTest, DescribeJoinsPartsGivenInAnotherEncoding) {
#ifdef _WIN32
  // Windows names files in UTF-16; messages carry the name as UTF-8.
  const std::filesystem::path path = L"/data/Z\u00FCrich/fs10 Airports.txt";
  const std::string pathBytes = "/data/Z\xC3\xBCrich/fs10 Airports.txt";
#else
  // A Latin-1 name, not valid UTF-8: the file system's own bytes.
  const std::filesystem::path path = "/data/Z\xFCrich/fs10 Airports.txt";
  const std::string pathBytes = "/data/Z\xFCrich/fs10 Airports.txt";
#endif
  const DataFileError error(DataFileError::Parts{path, 7, "field 3 (elevation)",
                                                 "not a number of metres", std::string("1\xE9")});
  // what() joins the raw bytes; a display passes each part decoded on its own.
  EXPECT_EQ(std::string(error.what()), "\"" + pathBytes +
                                           "\", line 7, field 3 (elevation): not a number of "
                                           "metres: \"1\xE9\"");
  EXPECT_EQ(error.Describe("/data/Z\xC3\xBCrich/fs10 Airports.txt", "1\xC3\xA9"),
            "\"/data/Z\xC3\xBCrich/fs10 Airports.txt\", line 7, field 3 (elevation): not a number "
            "of metres: \"1\xC3\xA9\"");
  const DataFileError placed = DataFileError("bare reason").At("/x/f.txt", 3);
  EXPECT_EQ(std::string(placed.what()), "\"/x/f.txt\", line 3: bare reason");
  EXPECT_EQ(std::string(DataFileError("bare reason").what()), "bare reason");
  const DataFileError fileOnly(
      DataFileError::Parts{"/x/f.txt", 0, {}, "cannot open the data file", std::nullopt});
  EXPECT_EQ(std::string(fileOnly.what()), "\"/x/f.txt\": cannot open the data file");
}

TEST(DataFileErrorTest, QuotesOnlyTheStartOfALongTextAndSaysSo) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t quoted;  // bytes of the text the message quotes
  };
  const std::string euro = "\xE2\x82\xAC";
  const Case cases[] = {
      {"HundredBytesWhole", std::string(100, '7'), 100},
      {"OneByteMore", std::string(101, '7'), 100},
      {"OneMegabyte", std::string(1 << 20, '7'), 100},
      {"Utf8SequenceAcrossTheCutStaysWhole", std::string(99, 'a') + euro + "b", 99},
      {"Utf8SequenceEndingAtTheCut", std::string(97, 'a') + euro + "bb", 100},
      {"FourByteUtf8AcrossTheCut", std::string(98, 'a') + "\xF0\x9F\x9B\xAB" + "b", 98},
      {"Windows1252ByteBeforeTheCut", std::string(99, 'a') + "\xE9" + "bbbb", 100},
  };
  for (const Case& c : cases) {
    const DataFileError error(DataFileError::Parts{"/x/f.txt", 1, "field 3 (elevation)",
                                                   "not a number of metres", c.text});
    const std::string start = c.text.substr(0, c.quoted);
    EXPECT_EQ(error.text(), start) << c.name;
    const bool cut = c.quoted < c.text.size();
    EXPECT_EQ(error.isTextCut(), cut) << c.name;
    std::string expected =
        "\"/x/f.txt\", line 1, field 3 (elevation): not a number of metres: \"" + start + "\"";
    if (cut) {
      expected += " (the first " + std::to_string(c.quoted) + " of " +
                  std::to_string(c.text.size()) + " bytes)";
    }
    EXPECT_EQ(std::string(error.what()), expected) << c.name;
    // Placed again elsewhere, the error still knows how long the whole text was.
    EXPECT_EQ(std::string(error.At("/x/f.txt", 1).what()), expected) << c.name;
  }
}

TEST(LineEnd, FindsCrLfLfAndLoneCrAtAnyOffset) {
  // Offsets past 16 cover the wide compare as well as the byte-wise tail.
  for (const std::size_t at : {0UL, 1UL, 15UL, 16UL, 17UL, 31UL, 40UL}) {
    for (const std::string end : {"\r\n", "\n", "\r", "\rx"}) {
      const std::string text = std::string(at, 'a') + end + "tail";
      const char* found = FindLineEnd(text.data(), text.data() + text.size());
      ASSERT_EQ(static_cast<std::size_t>(found - text.data()), at) << at;
      EXPECT_EQ(LineEndLength(found, text.data() + text.size()), end == "\r\n" ? 2U : 1U);
    }
  }
  const std::string none(50, 'a');
  EXPECT_EQ(FindLineEnd(none.data(), none.data() + none.size()), none.data() + none.size());
  // A CR that ends the bytes at hand counts alone; the caller decides whether more may follow.
  const std::string cr = "a\r";
  EXPECT_EQ(LineEndLength(cr.data() + 1, cr.data() + cr.size()), 1U);
}

TEST(Elevation, FeetToWholeMetresWithinWhatTheProgramShows) {
  const std::pair<double, std::optional<std::int16_t>> cases[] = {
      {83.0, 25},
      {-1266.0, -386},
      {0.0, 0},
      // 9987 m is the largest height whose feet still fit the program's 16-bit number.
      {9987.0 / kMetresPerFoot, 9987},
      {-9987.0 / kMetresPerFoot, -9987},
      {9988.0 / kMetresPerFoot, std::nullopt},
      {-9988.0 / kMetresPerFoot, std::nullopt},
      {1e300, std::nullopt},
  };
  for (const auto& [feet, metres] : cases) {
    const auto written = ElevationMetresFromFeet(feet);
    EXPECT_EQ(written, metres) << feet;
    if (written) {
      // What a writer accepts, the program shows without failure.
      EXPECT_NO_THROW(ElevationFeet(ElevationMetres(std::to_string(*written)))) << feet;
    }
  }
}

}  // namespace
}  // namespace quorvel
