// SPDX-License-Identifier: GPL-2.0-or-later
// Little Navmap scenery databases: records and units, code tables, bad input, and reading a
// database that another program has open, without ever writing to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "import/base/input_file.h"
#include "import/command_line.h"
#include "import/sources/little_navmap/little_navmap_codes.h"
#include "import/sources/little_navmap/little_navmap_import.h"
#include "import/writing/data_file_writer.h"
#include "import_test_support.h"
#include "scenery_database.h"

namespace quorvel::importer {
namespace {

using test::ExpectWrittenAsExpected;
using test::Fixture;
using test::MakeDatabase;
using test::MakeScenery;
using test::OtherConnection;
using test::ReadBytes;
using test::RunResult;
using test::RunTool;
using test::ScratchFolder;
using test::SplitCrLf;

std::string FixtureRoot() {
  return Fixture("").string();
}

std::vector<std::string> Replaced(std::vector<std::string> args, const std::string& from,
                                  const std::string& to) {
  for (auto& arg : args) {
    for (auto at = arg.find(from); at != std::string::npos; at = arg.find(from, at + to.size())) {
      arg.replace(at, from.size(), to);
    }
  }
  return args;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return Replaced(std::vector<std::string>{std::move(text)}, from, to)[0];
}

struct SceneryCase {
  const char* label;
  const char* rows;               // little_navmap/<rows>.sql
  std::vector<std::string> args;  // "{db}" stands for the database, "{out}" for the output
  const char* expectedFile;
  std::string out;  // the whole summary
  std::string err;  // the whole report
};

// Tests name the case by its label instead of dumping its bytes.
void PrintTo(const SceneryCase& c, std::ostream* os) {
  *os << c.label;
}

class LittleNavmapSceneryTest : public ::testing::TestWithParam<SceneryCase> {};

TEST_P(LittleNavmapSceneryTest, WritesTheSimulatorsAirports) {
  ScratchFolder folder;
  const auto db = MakeScenery(folder.path() / "little_navmap_test.sqlite", GetParam().rows);
  const auto output = folder.path() / "fs10 Airports.txt";
  auto args = Replaced(GetParam().args, "{db}", db.string());
  args = Replaced(args, "{out}", output.string());
  const RunResult result = RunTool(args);
  ASSERT_EQ(result.status, 0) << result.err;

  ExpectWrittenAsExpected(output, GetParam().expectedFile);
  EXPECT_EQ(result.out,
            Replaced(Replaced(GetParam().out, "{db}", db.string()), "{out}", output.string()));
  EXPECT_EQ(result.err, Replaced(GetParam().err, "{db}", db.string()));
}

const std::string kOurAirports = FixtureRoot() + "ourairports";
const std::string kAptDat = FixtureRoot() + "apt.dat";

const std::string kMsfsLine =
    "\"{db}\": MSFS 2020 scenery loaded 2024-05-01T10:22:00, AIRAC cycle 2405: 11 open "
    "airports; left out as closed: 1 airport and 1 runway.\n";
const std::string kNoPosition =
    "\"{db}\": airport \"ZZPO\" has no position (no runway, helipad, start location or datum); "
    "airport left out\n";

INSTANTIATE_TEST_SUITE_P(
    Databases, LittleNavmapSceneryTest,
    ::testing::Values(
        SceneryCase{"Msfs",
                    "msfs",
                    {"--little-navmap", "{db}", "-o", "{out}"},
                    "lnm_msfs.txt",
                    kMsfsLine +
                        "Wrote 10 airports, 12 runway lines and 12 parking lines to \"{out}\".\n"
                        "11 airports read, 0 filtered out, 0 left out without an open runway, 1 "
                        "for lack of position or elevation; 0 input rows skipped.\n",
                    kNoPosition},
        SceneryCase{"XPlane",
                    "xplane",
                    {"--little-navmap", "{db}", "-o", "{out}"},
                    "lnm_xplane.txt",
                    "\"{db}\": X-Plane 12 scenery loaded 2024-06-12T08:00:00: 4 open airports; "
                    "left out as closed: 1 airport and 1 runway.\n"
                    "Wrote 4 airports, 4 runway lines and 6 parking lines to \"{out}\".\n"
                    "4 airports read, 0 filtered out, 0 left out without an open runway, 0 for "
                    "lack of position or elevation; 0 input rows skipped.\n",
                    ""},
        // The simulator's airports only, with its data; OurAirports adds K2A's country, apt.dat
        // its parking place, since the simulator has neither.
        SceneryCase{"WithOpenData",
                    "msfs",
                    {"--ourairports", kOurAirports, "--apt-dat", kAptDat, "--little-navmap", "{db}",
                     "-q", "-o", "{out}"},
                    "lnm_with_open_data.txt",
                    "4 of 9 airports found in \"" + kAptDat + "\".\n" + kMsfsLine +
                        "3 of 11 simulator airports found in the open data.\n"
                        "Wrote 10 airports, 12 runway lines and 13 parking lines to \"{out}\".\n"
                        "11 airports read, 0 filtered out, 0 left out without an open runway, 1 "
                        "for lack of position or elevation; 8 input rows skipped.\n",
                    ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LittleNavmapReaderTest, KeepsTheTypeAndCodesTheFiltersNeed) {
  ScratchFolder folder;
  const auto db = MakeScenery(folder.path() / "scenery.sqlite", "msfs");
  const LittleNavmapScenery scenery = ReadLittleNavmap(db, nullptr);
  std::map<std::string, const Airport*> byCode;
  for (const auto& airport : scenery.airports) {
    byCode[airport.code] = &airport;
  }
  ASSERT_EQ(byCode.count("EGCL"), 0U) << "a closed airport was read";
  ASSERT_EQ(byCode.size(), 11U);
  EXPECT_EQ(byCode["CYHC"]->type, "seaplane_base");
  EXPECT_EQ(byCode["EGLW"]->type, "heliport");
  EXPECT_EQ(byCode["EGLL"]->type, "land_airport");
  EXPECT_TRUE(byCode["EGLL"]->hasTower);   // tower_frequency
  EXPECT_TRUE(byCode["LFPG"]->hasTower);   // a COM row of type T only
  EXPECT_FALSE(byCode["EGNF"]->hasTower);  // CTAF only
  EXPECT_EQ(byCode["KJFK"]->otherCodes, std::vector<std::string>{"JFK"});
  EXPECT_TRUE(byCode["EGLL"]->runways[0].hardSurface);
  EXPECT_FALSE(byCode["EGKH"]->runways[0].hardSurface);
  EXPECT_EQ(byCode["CYHC"]->runways[0].kind, RunwayKind::Water);
  std::vector<std::string> addOn;
  for (const auto& [code, airport] : byCode) {
    if (airport->addOn) {
      addOn.push_back(code);
    }
  }
  EXPECT_EQ(addOn, (std::vector<std::string>{"EGKH", "EGLL"}));  // is_addon
  EXPECT_EQ(scenery.simulator, "MSFS 2020");
  EXPECT_EQ(scenery.airacCycle, "2405");
}

TEST(LittleNavmapReaderTest, OlderDatabasesWithoutTheNewerCodeColumnsStillRead) {
  ScratchFolder folder;
  const auto db =
      MakeScenery(folder.path() / "old.sqlite", "xplane",
                  "ALTER TABLE airport DROP COLUMN icao; ALTER TABLE airport DROP COLUMN faa; "
                  "ALTER TABLE airport DROP COLUMN local; ALTER TABLE airport DROP COLUMN type; "
                  "ALTER TABLE parking DROP COLUMN suffix; ALTER TABLE metadata DROP COLUMN "
                  "airac_cycle; ALTER TABLE airport DROP COLUMN is_addon;");
  const LittleNavmapScenery scenery = ReadLittleNavmap(db, nullptr);
  std::vector<std::string> codes;
  for (const auto& airport : scenery.airports) {
    codes.push_back(airport.code);
  }
  // Without the icao column the ident is the code; without the type column the runways decide.
  EXPECT_EQ(codes, (std::vector<std::string>{"LOWI", "XAT0001", "XSEA", "XHEL"}));
  EXPECT_EQ(scenery.airports[2].type, "land_airport");  // a grass runway, nothing says seaplane
  EXPECT_EQ(scenery.airports[3].type, "heliport");
  // Without the add-on column every airport is the simulator's own.
  EXPECT_TRUE(std::none_of(scenery.airports.begin(), scenery.airports.end(),
                           [](const Airport& airport) { return airport.addOn; }));
}

struct ParkingCase {
  const char* label;
  const char* name;
  std::optional<long long> number;
  const char* suffix;
  const char* type;
  std::optional<double> radiusFeet;
  std::string line;  // the parking line written, or empty when the place is left out
};

void PrintTo(const ParkingCase& c, std::ostream* os) {
  *os << c.label;
}

class LittleNavmapParkingTest : public ::testing::TestWithParam<ParkingCase> {};

TEST_P(LittleNavmapParkingTest, NamesNumbersTypesAndMetres) {
  const ParkingCase& c = GetParam();
  const auto parking = LittleNavmapParking(c.name, c.number, c.suffix, c.type, c.radiusFeet);
  if (c.line.empty()) {
    EXPECT_FALSE(parking.has_value());
    return;
  }
  ASSERT_TRUE(parking.has_value());
  EXPECT_EQ(ParkingLine(*parking), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LittleNavmapParkingTest,
    ::testing::Values(
        ParkingCase{"LetteredGate", "GA", 12, "NONE", "GH", 118,
                    "PARKING Gate A 12,36 m,GATE HEAVY"},
        ParkingCase{"GateWithSuffix", "G", 5, "B", "GM", 98, "PARKING Gate 5B,30 m,GATE MEDIUM"},
        ParkingCase{"GenericNameTakesTheType", "P", 3, "", "RGAS", 33,
                    "PARKING Ramp GA 3,10 m,RAMP GA SMALL"},
        ParkingCase{"NoNameTakesTheType", "NONE", 4, "NONE", "T", 20,
                    "PARKING Tie-down 4,6 m,TIE-DOWN"},
        ParkingCase{"CompassParking", "SWP", 9, "NONE", "RMCB", 65,
                    "PARKING SW Parking 9,20 m,RAMP MIL COMBAT"},
        ParkingCase{"Dock", "D", 1, "NONE", "DGA", 40, "PARKING Dock 1,12 m,DOCK GA"},
        ParkingCase{"NumberZero", "G", 0, "NONE", "G", 50, "PARKING Gate 0,15 m,GATE"},
        // 41.0105 ft is 12.5 m, which rounds to the even neighbour as the elevation does.
        ParkingCase{"RadiusRoundsHalfToEven", "P", 1, "NONE", "RGA", 12.5 / 0.3048,
                    "PARKING Ramp GA 1,12 m,RAMP GA"},
        ParkingCase{"NoRadius", "P", 2, "NONE", "RGAS", std::nullopt,
                    "PARKING Ramp GA 2,,RAMP GA SMALL"},
        ParkingCase{"ZeroRadius", "P", 2, "NONE", "RGAS", 0.0, "PARKING Ramp GA 2,,RAMP GA SMALL"},
        ParkingCase{"OwnNameWithoutNumber", "Stand 118", -1, "", "", 60,
                    "PARKING Stand 118,18 m,STAND"},
        ParkingCase{"OwnNameSaysCargo", "Cargo Ramp 4", std::nullopt, "", "UNKNOWN", 25,
                    "PARKING Cargo Ramp 4,8 m,CARGO"},
        ParkingCase{"UnknownTypeNothingInTheName", "NONE", 7, "NONE", "UNKN", 20,
                    "PARKING Parking 7,6 m,RAMP"},
        ParkingCase{"UnknownNameCodeKept", "XY", 3, "NONE", "G", 50, "PARKING XY 3,15 m,GATE"},
        ParkingCase{"Fuel", "NONE", 1, "NONE", "FUEL", 30, "PARKING Fuel 1,9 m,FUEL"},
        ParkingCase{"LowerCaseCodes", "ga", 2, "none", "gh", 118,
                    "PARKING Gate A 2,36 m,GATE HEAVY"},
        ParkingCase{"VehiclesAreNoAircraftParking", "P", 1, "NONE", "V", 20, ""}),
    [](const auto& info) { return std::string(info.param.label); });

struct SurfaceCase {
  const char* label;
  const char* code;
  const char* name;
  bool hard;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
  *os << c.label;
}

class LittleNavmapSurfaceTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(LittleNavmapSurfaceTest, NameAndHardness) {
  const Surface surface = NameLittleNavmapSurface(GetParam().code);
  EXPECT_EQ(surface.name, GetParam().name);
  EXPECT_EQ(surface.hard, GetParam().hard);
}

// The lookup's rules, with one code of each family rather than the whole table.
INSTANTIATE_TEST_SUITE_P(
    Rules, LittleNavmapSurfaceTest,
    ::testing::Values(SurfaceCase{"HardMaterial", "A", "Asphalt", true},
                      SurfaceCase{"UnspecifiedHard", "UH", "Hard", true},
                      SurfaceCase{"SoftMaterial", "G", "Grass", false},
                      SurfaceCase{"UnspecifiedSoft", "US", "Soft", false},
                      SurfaceCase{"Water", "W", "Water", false},
                      SurfaceCase{"LowerCase", "c", "Concrete", true},
                      SurfaceCase{"BlanksAround", " Gr ", "Gravel", false},
                      SurfaceCase{"Empty", "", "Unknown", false},
                      SurfaceCase{"Blank", "  ", "Unknown", false},
                      SurfaceCase{"UnknownInAnyCase", "Unknown", "Unknown", false},
                      SurfaceCase{"Invalid", "INVALID", "Unknown", false},
                      SurfaceCase{"NotInTheTableKeptAsWritten", "ZZ, new", "ZZ; new", false},
                      SurfaceCase{"NoMatchOnTheFirstLetters", "AB", "AB", false}),
    [](const auto& info) { return std::string(info.param.label); });

// What a failing case starts from: the file given to --little-navmap, made in `folder`.
using MakeInput = std::filesystem::path (*)(const ScratchFolder& folder);

struct FailureCase {
  const char* label;
  MakeInput make;
  std::vector<std::string> extraArgs;  // "{dir}" stands for the scratch folder
  std::string message;                 // "{db}" stands for the made file
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.label;
}

std::filesystem::path Scenery(const ScratchFolder& folder) {
  return MakeScenery(folder.path() / "scenery.sqlite", "msfs");
}

class LittleNavmapFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LittleNavmapFailureTest, ReportsAndKeepsTheOldFile) {
  ScratchFolder folder;
  const auto db = GetParam().make(folder);
  const auto output = folder.Write("fs10 Airports.txt", "old contents\r\n");
  std::vector<std::string> args = {"--little-navmap", db.string(), "-q", "-o", output.string()};
  for (const auto& arg : GetParam().extraArgs) {
    args.push_back(test::WithFolder(arg, folder.path().string()));
  }
  const RunResult result = RunTool(args);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "random-quorvel-import: " +
                            test::WithFolder(Replaced(GetParam().message, "{db}", db.string()),
                                             folder.path().string()) +
                            "\n");
  EXPECT_EQ(ReadBytes(output), "old contents\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "fs10 Airports.txt.partial"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LittleNavmapFailureTest,
    ::testing::Values(
        FailureCase{"MissingFile",
                    [](const ScratchFolder& f) { return f.path() / "none.sqlite"; },
                    {},
                    "cannot read \"{db}\": no such file"},
        FailureCase{"Folder",
                    [](const ScratchFolder& f) { return f.path(); },
                    {},
                    "cannot read \"{db}\": not a file"},
        FailureCase{"NotSqlite",
                    [](const ScratchFolder& f) {
                      return f.Write("notes.sqlite", "EGLL\nLFPG\nplain text, not a database\n");
                    },
                    {},
                    "\"{db}\" is not an SQLite database"},
        FailureCase{"EmptyFile",
                    [](const ScratchFolder& f) { return f.Write("empty.sqlite", ""); },
                    {},
                    "\"{db}\" is an empty database without tables, not a Little Navmap scenery "
                    "database"},
        FailureCase{"OtherDatabase",
                    [](const ScratchFolder& f) {
                      return MakeDatabase(f.path() / "logbook.sqlite",
                                          {"CREATE TABLE logbook (id INTEGER, departure TEXT);"});
                    },
                    {},
                    "\"{db}\" has no table \"airport\": it is not a Little Navmap scenery "
                    "database"},
        FailureCase{"MissingTable",
                    [](const ScratchFolder& f) {
                      return MakeScenery(f.path() / "s.sqlite", "msfs", "DROP TABLE parking;");
                    },
                    {},
                    "\"{db}\" has no table \"parking\": it is not a Little Navmap scenery "
                    "database"},
        FailureCase{"MissingMetadataTable",
                    [](const ScratchFolder& f) {
                      return MakeScenery(f.path() / "s.sqlite", "msfs", "DROP TABLE metadata;");
                    },
                    {},
                    "\"{db}\" has no table \"metadata\": it is not a Little Navmap scenery "
                    "database"},
        FailureCase{"MissingColumn",
                    [](const ScratchFolder& f) {
                      return MakeScenery(f.path() / "s.sqlite", "msfs",
                                         "ALTER TABLE runway DROP COLUMN surface;");
                    },
                    {},
                    "\"{db}\": table \"runway\" has no column \"surface\"; the import needs it"},
        FailureCase{"MissingRunwayEndColumn",
                    [](const ScratchFolder& f) {
                      return MakeScenery(f.path() / "s.sqlite", "msfs",
                                         "ALTER TABLE runway_end DROP COLUMN "
                                         "has_closed_markings;");
                    },
                    {},
                    "\"{db}\": table \"runway_end\" has no column \"has_closed_markings\"; the "
                    "import needs it"},
        FailureCase{"NoAirports",
                    [](const ScratchFolder& f) {
                      return MakeDatabase(f.path() / "new.sqlite",
                                          {ReadBytes(Fixture("little_navmap/schema.sql"))});
                    },
                    {},
                    "\"{db}\" holds no airports: load the simulator's scenery library into it "
                    "in Little Navmap first"},
        FailureCase{"Truncated",
                    [](const ScratchFolder& f) {
                      const auto whole = ReadBytes(Scenery(f));
                      return f.Write("cut.sqlite", whole.substr(0, whole.size() / 3));
                    },
                    {},
                    "\"{db}\" is damaged: database disk image is malformed"},
        // Copies of a database and its journal taken while a writer was half-way: what a crash
        // leaves behind. Reading it would mean rolling the write back, which is writing.
        FailureCase{"UnfinishedWrite",
                    [](const ScratchFolder& f) {
                      const auto db = Scenery(f);
                      OtherConnection writer(db);
                      writer.Exec(
                          "PRAGMA cache_size = 1; BEGIN IMMEDIATE; CREATE TABLE filler (x); "
                          "INSERT INTO filler SELECT randomblob(1000) FROM (WITH RECURSIVE "
                          "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                          "SELECT i FROM n); UPDATE airport SET name = 'half-written';");
                      const auto copy = f.path() / "crashed.sqlite";
                      std::filesystem::copy_file(db, copy);
                      std::filesystem::copy_file(db.string() + "-journal",
                                                 copy.string() + "-journal");
                      return copy;
                    },
                    {},
                    "\"{db}\" holds a write that was never finished (a program stopped while "
                    "writing to it); reload the scenery library in Little Navmap, then try "
                    "again"},
        FailureCase{"AllClosed",
                    [](const ScratchFolder& f) {
                      return MakeScenery(f.path() / "s.sqlite", "msfs",
                                         "UPDATE airport SET is_closed = 1;");
                    },
                    {},
                    "no airport left to write (0 read, 0 passed the filters); \"{dir}/fs10 "
                    "Airports.txt\" was not written"},
        FailureCase{"ExcludeListMissing",
                    Scenery,
                    {"--exclude-list", "{dir}/flown.txt"},
                    "exclude list: cannot read \"{dir}/flown.txt\": no such file"},
        FailureCase{"ExcludeListIsAFolder",
                    Scenery,
                    {"--exclude-list", "{dir}"},
                    "exclude list: cannot read \"{dir}\": not a file"},
        FailureCase{"NearUnknownAirport",
                    Scenery,
                    {"--near", "EGCL", "--max-nm", "100"},
                    "--near \"EGCL\": no airport with that code in the input, and not a "
                    "position \"latitude,longitude\" in decimal degrees"}),
    [](const auto& info) { return std::string(info.param.label); });

// Everything in a folder with its size and change time, to see that nothing was written there.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Snapshot(
    const std::filesystem::path& folder) {
  std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
  }
  return files;
}

TEST(LittleNavmapReadOnlyTest, TheDatabaseAndItsFolderStayUntouched) {
  ScratchFolder folder;
  const auto db = MakeScenery(folder.path() / "scenery.sqlite", "msfs");
  const std::string before = ReadBytes(db);
  const auto filesBefore = Snapshot(folder.path());
  ScratchFolder outFolder;
  const RunResult result = RunTool(
      {"--little-navmap", db.string(), "-q", "-o", (outFolder.path() / "out.txt").string()});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadBytes(db), before);
  // No journal, no write-ahead log, no shared-memory file, no change time moved.
  EXPECT_EQ(Snapshot(folder.path()), filesBefore);
}

struct OpenCase {
  const char* label;
  std::string otherSql;  // what the other program does and keeps open
  std::string message;   // empty: the import succeeds
};

void PrintTo(const OpenCase& c, std::ostream* os) {
  *os << c.label;
}

class LittleNavmapOpenElsewhereTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(LittleNavmapOpenElsewhereTest, ReadsTheCommittedStateOrSaysItIsLocked) {
  ScratchFolder folder;
  const auto db = MakeScenery(folder.path() / "scenery.sqlite", "msfs");
  const auto output = folder.Write("fs10 Airports.txt", "old contents\r\n");
  OtherConnection littleNavmap(db);
  littleNavmap.Exec(GetParam().otherSql);
  const auto filesBefore = Snapshot(folder.path());

  const RunResult result = RunTool({"--little-navmap", db.string(), "-q", "-o", output.string()});
  if (GetParam().message.empty()) {
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = SplitCrLf(ReadBytes(output));
    // The other program's change is not committed: the import sees the name as it was.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "EGLL,N51 28.24,W000 27.72,25,D,2,London Heathrow,United Kingdom"),
              lines.end());
  } else {
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "random-quorvel-import: " + Replaced(GetParam().message, "{db}", db.string()) + "\n");
    EXPECT_EQ(ReadBytes(output), "old contents\r\n");
  }
  // Only the output may have changed; the database and its journal or write-ahead log are as
  // the other program left them. (A reader of a write-ahead log marks in the shared-memory file
  // what it reads; that is how it keeps the writer from overwriting it.)
  auto filesAfter = Snapshot(folder.path());
  auto expected = filesBefore;
  for (const char* name : {"fs10 Airports.txt", "scenery.sqlite-shm"}) {
    filesAfter.erase(name);
    expected.erase(name);
  }
  EXPECT_EQ(filesAfter, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LittleNavmapOpenElsewhereTest,
    ::testing::Values(
        OpenCase{"ReadingIt", "BEGIN; SELECT count(*) FROM airport;", ""},
        OpenCase{"WritingUncommitted",
                 "BEGIN IMMEDIATE; UPDATE airport SET name = 'Renamed' WHERE ident = 'EGLL';", ""},
        OpenCase{"WriteAheadLogUncommitted",
                 "PRAGMA journal_mode = WAL; BEGIN IMMEDIATE; "
                 "UPDATE airport SET name = 'Renamed' WHERE ident = 'EGLL';",
                 ""},
        OpenCase{"LockedForWriting", "BEGIN EXCLUSIVE;",
                 "\"{db}\" is locked by a program writing to it (is Little Navmap loading a "
                 "scenery library?); try again when it has finished"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quorvel::importer
