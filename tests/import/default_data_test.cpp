// SPDX-License-Identifier: GPL-2.0-or-later
// The shipped "fs10 Airports.txt" read back through the data library, every record of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/facility_scan.h"
#include "import/base/csv_reader.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

// One record as found by a plain pass over the bytes, independent of the library.
struct Record {
  std::int32_t headerLine = 0;
  std::string header;
  std::uint64_t braceOffset = 0;
  std::vector<std::string> runways, parking;
};

// The shipped file split into records, or the first fault in its structure.
struct Scan {
  std::vector<Record> records;
  std::size_t lineCount = 0;
  std::string fault;  // empty when the structure is sound
};

Scan ScanRecords(const std::string& bytes) {
  Scan scan;
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const auto end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      scan.fault = "the file does not end with CR LF";
      return scan;
    }
    lines.push_back(bytes.substr(start, end - start));
    if (lines.back().find_first_of("\r\n") != std::string::npos) {
      scan.fault = "line " + std::to_string(lines.size()) + " holds a lone CR or LF";
      return scan;
    }
    start = end + 2;
  }
  scan.lineCount = lines.size();
  std::uint64_t offset = 0;
  Record* open = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string where = " at line " + std::to_string(i + 1);
    if (line == "{") {
      if (open != nullptr || i == 0) {
        scan.fault = (i == 0 ? "\"{\" without a header" : "\"{\" inside a block") + where;
        return scan;
      }
      Record record;
      record.headerLine = static_cast<std::int32_t>(i);  // line numbers count from 1
      record.header = lines[i - 1];
      record.braceOffset = offset;
      scan.records.push_back(record);
      open = &scan.records.back();
    } else if (line == "}") {
      if (open == nullptr) {
        scan.fault = "\"}\" outside a block" + where;
        return scan;
      }
      open = nullptr;
    } else if (open != nullptr) {
      if (line.find("RUNWAY") != std::string::npos) {
        open->runways.push_back(line);
      } else if (line.find("PARKING") != std::string::npos) {
        open->parking.push_back(line);
      } else {
        scan.fault = "neither a runway nor a parking line" + where;
        return scan;
      }
    } else if (i + 1 == lines.size() || lines[i + 1] != "{") {
      scan.fault = "a line outside any record" + where;
      return scan;
    }
    offset += line.size() + 2;
  }
  if (open != nullptr) {
    scan.fault = "the last block is not closed";
  }
  return scan;
}

class DefaultDataFileTest : public ::testing::Test {
 protected:
  // The file is read and split once for all cases, and every case fails on a fault in its
  // structure (a check in the suite's setup would have GoogleTest skip them instead).
  void SetUp() override { ASSERT_EQ(Shipped().fault, "") << Path(); }

  static const Scan& Shipped() {
    static const Scan scan = ScanRecords(test::ReadBytes(Path()));
    return scan;
  }
  static const std::vector<Record>& Records() { return Shipped().records; }

  static std::filesystem::path Path() { return QUORVEL_DEFAULT_DATA_FILE; }
};

TEST_F(DefaultDataFileTest, HoldsTheMediumAndLargeAirportsWithParking) {
  // Of the 5,210 medium and large airports, those without a position, an elevation or an open
  // runway are left out: a few percent.
  EXPECT_GE(Records().size(), 4900U);
  std::size_t withParking = 0;
  std::set<std::string> codes;
  for (const auto& record : Records()) {
    withParking += record.parking.empty() ? 0 : 1;
    codes.insert(quorvel::SplitFields(record.header)[0]);
  }
  EXPECT_GT(withParking, 1000U);
  // Known airports of the sources, by the code a user would paste into a simulator.
  for (const char* code : {"EGLL", "LFPG", "KJFK", "YSSY", "RJTT", "FAOR", "SBGR"}) {
    EXPECT_EQ(codes.count(code), 1U) << code;
  }
}

TEST_F(DefaultDataFileTest, EveryRecordReadsBackThroughTheLibrary) {
  const AirportDataFile file(Path());
  ASSERT_EQ(file.CountLines(), static_cast<std::int32_t>(Shipped().lineCount));
  for (const auto& record : Records()) {
    SCOPED_TRACE("record at line " + std::to_string(record.headerLine) + ": " + record.header);
    AirportPick pick;
    pick.headerLine = record.headerLine;
    pick.headerText = record.header;
    pick.fields = quorvel::SplitFields(record.header);
    pick.braceOffset = record.braceOffset;
    ASSERT_EQ(pick.fields.size(), quorvel::kHeaderFieldCount);
    const quorvel::PickedHeader header(file, pick);
    EXPECT_FALSE(header.Field(HeaderFieldId::IcaoCode).empty());
    EXPECT_FALSE(header.Field(HeaderFieldId::Country).empty());
    EXPECT_LE(header.Field(HeaderFieldId::Latitude).size(), 11U);
    EXPECT_LE(header.Field(HeaderFieldId::Longitude).size(), 11U);
    ASSERT_NO_THROW(header.ElevationFeet());

    std::vector<RunwayRow> runways;
    std::vector<ParkingRow> parking;
    ASSERT_NO_THROW(ScanFacilities(
        file, pick, [&](const RunwayRow& row) { runways.push_back(row); },
        [&](const ParkingRow& row) { parking.push_back(row); }));
    ASSERT_EQ(runways.size(), record.runways.size());
    ASSERT_EQ(parking.size(), record.parking.size());
    for (std::size_t i = 0; i < runways.size(); ++i) {
      const auto fields = quorvel::SplitFields(record.runways[i]);
      ASSERT_EQ(fields.size(), 4U);
      EXPECT_EQ(runways[i].length, fields[1]);
      EXPECT_EQ(runways[i].width, fields[2]);
      EXPECT_EQ(runways[i].surface, fields[3]);
      // A length, where given, is whole feet.
      if (!runways[i].length.empty()) {
        EXPECT_TRUE(ParseNumber(runways[i].length).has_value()) << runways[i].length;
        EXPECT_EQ(runways[i].length.find('.'), std::string::npos);
      }
    }
    for (std::size_t i = 0; i < parking.size(); ++i) {
      EXPECT_EQ(record.parking[i].find("RUNWAY"), std::string::npos);
      EXPECT_EQ(quorvel::SplitFields(record.parking[i]).size(), 3U);
    }
  }
}

TEST_F(DefaultDataFileTest, RandomPicksLandOnRecords) {
  const AirportDataFile file(Path());
  std::set<std::string> headers;
  for (const auto& record : Records()) {
    headers.insert(record.header);
  }
  ClockSeededRandom random(20260822);
  for (int i = 0; i < 20; ++i) {
    const AirportPick pick = PickAirport(file, random);
    EXPECT_EQ(headers.count(pick.headerText), 1U) << pick.headerText;
    EXPECT_EQ(pick.fields, quorvel::SplitFields(pick.headerText));
  }
}

TEST_F(DefaultDataFileTest, EveryRecordHasAnAirspaceClassAndARunway) {
  for (const auto& record : Records()) {
    const auto fields = quorvel::SplitFields(record.header);
    ASSERT_GE(fields.size(), 8U) << record.header;
    const std::string& airspaceClass = fields[4];
    EXPECT_TRUE(airspaceClass.size() == 1 && airspaceClass[0] >= 'A' && airspaceClass[0] <= 'G')
        << record.header;
    EXPECT_FALSE(record.runways.empty()) << record.header;
  }
}

struct KnownAirport {
  const char* code;
  int minApproachFrequencies;
  const char* airspaceClass;
};

TEST_F(DefaultDataFileTest, KnownAirportsHaveTheirClassAndApproachFrequencies) {
  // Heathrow Director's four frequencies, New York Approach's three, the FAA's Class B and C
  // lists, and towers elsewhere.
  const KnownAirport known[] = {
      {"EGLL", 4, "D"}, {"KJFK", 3, "B"}, {"KORD", 2, "B"}, {"KMDW", 1, "C"},
      {"PANC", 1, "C"}, {"EDDF", 3, "D"}, {"LFPG", 2, "D"},
  };
  std::map<std::string, std::vector<std::string>> byCode;
  for (const auto& record : Records()) {
    auto fields = quorvel::SplitFields(record.header);
    byCode.emplace(fields[0], std::move(fields));
  }
  for (const auto& airport : known) {
    SCOPED_TRACE(airport.code);
    const auto it = byCode.find(airport.code);
    ASSERT_NE(it, byCode.end());
    const auto count = ParseNumber(it->second[5]);
    ASSERT_TRUE(count.has_value()) << it->second[5];
    EXPECT_GE(*count, airport.minApproachFrequencies);
    EXPECT_EQ(it->second[4], airport.airspaceClass);
  }
}

// Needs the source data beside the repository, as the regeneration test does.
TEST_F(DefaultDataFileTest, NoRecordListsARunwayThatOurAirportsHasClosed) {
  const std::filesystem::path folder = QUORVEL_SOURCE_DATA_DIR "/ourairports";
  if (!std::filesystem::exists(folder / "runways.csv")) {
    GTEST_SKIP() << "no source data in " << folder;
  }
  // The code each airport is written under, as the import chooses it.
  std::map<std::string, std::string> codeById;
  {
    InputFile input(folder / "airports.csv");
    CsvReader reader(input);
    const auto id = reader.RequireColumn("id"), ident = reader.RequireColumn("ident"),
               gps = reader.RequireColumn("gps_code");
    const auto icao = reader.Column("icao_code");
    CsvRow row;
    while (reader.Next(row)) {
      if (row.fields.size() != reader.columns().size()) {
        continue;
      }
      const std::string byIcao = icao ? row.fields[*icao] : std::string();
      codeById[row.fields[id]] = !byIcao.empty()            ? byIcao
                                 : !row.fields[gps].empty() ? row.fields[gps]
                                                            : row.fields[ident];
    }
  }
  std::map<std::string, std::set<std::string>> closedByCode;
  {
    InputFile input(folder / "runways.csv");
    CsvReader reader(input);
    const auto ref = reader.RequireColumn("airport_ref"), closed = reader.RequireColumn("closed"),
               le = reader.RequireColumn("le_ident"), he = reader.RequireColumn("he_ident");
    CsvRow row;
    while (reader.Next(row)) {
      if (row.fields.size() != reader.columns().size() || row.fields[closed] != "1") {
        continue;
      }
      const auto code = codeById.find(row.fields[ref]);
      if (code != codeById.end()) {
        const std::string& high = row.fields[he];
        closedByCode[code->second].insert(high.empty() ? row.fields[le]
                                                       : row.fields[le] + "/" + high);
      }
    }
  }
  ASSERT_FALSE(closedByCode.empty());
  int checked = 0;
  for (const auto& record : Records()) {
    const auto closed = closedByCode.find(quorvel::SplitFields(record.header)[0]);
    if (closed == closedByCode.end()) {
      continue;
    }
    ++checked;
    for (const auto& line : record.runways) {
      const std::string head = quorvel::SplitFields(line)[0];
      const std::string ident = head.size() > 7 ? head.substr(7) : std::string();  // "RUNWAY "
      EXPECT_EQ(closed->second.count(ident), 0U) << record.header << ": " << line;
    }
  }
  // Hundreds of the written airports have a closed runway beside their open ones.
  EXPECT_GT(checked, 100);
}

TEST_F(DefaultDataFileTest, TextIsWindows1252) {
  const std::string bytes = test::ReadBytes(Path());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const bool unused =
        byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    const bool control = byte < 0x20 && byte != '\r' && byte != '\n';
    ASSERT_FALSE(unused || control || byte == 0x7F) << "byte " << int(byte) << " at offset " << i;
  }
}

}  // namespace
}  // namespace quorvel::importer
