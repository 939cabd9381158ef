// SPDX-License-Identifier: GPL-2.0-or-later
// BGL scenery of FSX, Prepar3D v5 and MSFS 2020: each record kind and field in each layout, the
// name list, deletes and layers, damaged files with their messages, and --bgl-scenery through
// the tool.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "airport_data/elevation.h"
#include "airport_data/record_format.h"
#include "bgl_writer.h"
#include "import/base/diagnostics.h"
#include "import/import_options.h"
#include "import/sources/bgl/bgl_codes.h"
#include "import/sources/bgl/bgl_file.h"
#include "import/sources/bgl/bgl_scenery.h"
#include "import/sources/x_plane/x_plane_installation.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using quorvel::test::BglAirportFields;
using quorvel::test::BglFileWriter;
using quorvel::test::BglHelipadFields;
using quorvel::test::BglParkingPlace;
using quorvel::test::BglRecord;
using quorvel::test::BglRunwayFields;
using quorvel::test::BglVersion;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteInTree;

// The three layouts each record case runs in; BglRecordTest crosses them with every entry of
// RecordCases.
constexpr std::array kVersions = {BglVersion::Fsx, BglVersion::Prepar3D5, BglVersion::Msfs2020};

// Gives the layout part of a parameterised test's name; every enumerator has its case, and
// "Unknown" is reached only by a value outside them.
std::string VersionName(BglVersion version) {
  switch (version) {
    case BglVersion::Fsx:
      return "Fsx";
    case BglVersion::Prepar3D5:
      return "Prepar3D5";
    case BglVersion::Msfs2020:
      return "Msfs2020";
  }
  return "Unknown";
}

// Code, latitude, longitude, elevation in metres and closed flag of the default airport; the
// Header case expects the elevation back in feet.
const BglAirportFields kFrankfurt = {"EDDF", 50.0333, 8.5706, 111.0, false};

// The airport with `subrecords`, in an airport record of the version's layout.
BglRecord AirportRecord(BglVersion version, const std::vector<BglRecord>& subrecords,
                        const BglAirportFields& fields = kFrankfurt) {
  // Subrecords are appended after the airport header in the order given, which is the order the
  // reader meets them.
  BglRecord airport = quorvel::test::BglAirport(version, fields);
  for (const auto& subrecord : subrecords) {
    airport.Add(subrecord);
  }
  return airport;
}

// All the given airport records in one airport section, as the bytes of a whole file.
std::string FileWith(const std::vector<BglRecord>& airports) {
  return BglFileWriter().Airports(airports).Bytes();
}

// Parses from memory under the name "test.bgl", the name every expected error message and each
// airport's sourceFile carry.
BglFile Parse(const std::string& bytes) {
  return ParseBgl(bytes, "test.bgl");
}

// Converts metres to feet by dividing by the metres in one foot.
double Feet(double metres) {
  return metres / kMetresPerFoot;
}

// --- Packed values and code tables ---------------------------------------------------------

TEST(BglCodesTest, IdentsDecodeAsPacked) {
  // Each ident must survive packing by the test helper and decoding: one character, five
  // characters and idents that start with digits.
  for (const std::string ident : {"EDDF", "K1G4", "Y", "ZZZZZ", "00A"}) {
    EXPECT_EQ(BglIdent(quorvel::test::PackBglIdent(ident)), ident);
  }
  EXPECT_EQ(BglIdent(0), "");
  // The flag bits below the ident are no part of it.
  EXPECT_EQ(BglIdent(quorvel::test::PackBglIdent("EDDF") | 0x1F), "EDDF");
  // Digit 1 stands for no character: the ident does not decode.
  EXPECT_EQ(BglIdent((12 * 38 + 1) << 5), "");
  // Whether an ident decodes is told without decoding it, the same way.
  for (const std::uint32_t packed :
       {quorvel::test::PackBglIdent("EDDF"), quorvel::test::PackBglIdent("00A") | 0x1FU, 0U, 0x1FU,
        (12U * 38 + 1) << 5, (1U * 38 * 38 + 12 * 38 + 12) << 5, 0xFFFFFFFFU}) {
    // BglIdentDecodes must agree with whether BglIdent gives a non-empty ident, for good idents,
    // flag bits alone, 0, all bits set, and values built with the digit that stands for no
    // character.
    EXPECT_EQ(BglIdentDecodes(packed), !BglIdent(packed).empty()) << packed;
  }
}

// Latitude and longitude must round-trip within 1e-6 degrees, including -90 latitude and -180
// longitude at the ends of their ranges.
TEST(BglCodesTest, PositionsDecodeAsPacked) {
  for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{
           {50.0333, 8.5706}, {-33.9461, 151.1772}, {0, -180}, {89.9, 179.9}, {-90, 0}}) {
    EXPECT_NEAR(BglLatitude(quorvel::test::PackBglLatitude(lat)), lat, 1e-6);
    EXPECT_NEAR(BglLongitude(quorvel::test::PackBglLongitude(lon)), lon, 1e-6);
  }
}

struct RunwayEndCase {
  int number;
  int designator;
  const char* end;
};

// The number is zero-padded to two digits and the designator adds a letter: 1 L, 2 R, 3 C, 4 W, 5
// A, 6 B, while 0 and 7 add none. Numbers 37, 41 and 44 read as the compass points N, S and NW.
// Both 0 and 45 read as nothing.
TEST(BglCodesTest, RunwayEnds) {
  for (const auto& c :
       {RunwayEndCase{9, 1, "09L"}, RunwayEndCase{27, 2, "27R"}, RunwayEndCase{36, 3, "36C"},
        RunwayEndCase{18, 4, "18W"}, RunwayEndCase{4, 5, "04A"}, RunwayEndCase{22, 6, "22B"},
        RunwayEndCase{9, 0, "09"}, RunwayEndCase{9, 7, "09"}, RunwayEndCase{37, 0, "N"},
        RunwayEndCase{41, 1, "S"}, RunwayEndCase{44, 0, "NW"}, RunwayEndCase{0, 0, ""},
        RunwayEndCase{45, 0, ""}}) {
    EXPECT_EQ(BglRunwayEnd(c.number, c.designator), c.end) << c.number << " " << c.designator;
  }
}

// The two ends are joined with '/', but an end that reads as nothing is dropped with its slash:
// (9,0,0,0) gives "09", and (45,0,0,0) gives "".
TEST(BglCodesTest, RunwayIdentsJoinTheEndsThatRead) {
  EXPECT_EQ(BglRunwayIdent(9, 1, 27, 2), "09L/27R");
  EXPECT_EQ(BglRunwayIdent(37, 0, 41, 0), "N/S");
  EXPECT_EQ(BglRunwayIdent(9, 0, 0, 0), "09");
  EXPECT_EQ(BglRunwayIdent(0, 0, 27, 3), "27C");
  EXPECT_EQ(BglRunwayIdent(45, 0, 0, 0), "");
}

struct SurfaceCase {
  int code;
  const char* name;
  bool hard;
};

// Each surface code gives a name and whether it counts as hard; codes with no name, such as 5 and
// 254, read as "Unknown" and soft.
TEST(BglCodesTest, Surfaces) {
  for (const auto& c : {SurfaceCase{0, "Concrete", true}, SurfaceCase{1, "Grass", false},
                        SurfaceCase{2, "Water", false}, SurfaceCase{3, "Cement", true},
                        SurfaceCase{4, "Asphalt", true}, SurfaceCase{12, "Dirt", false},
                        SurfaceCase{14, "Gravel", false}, SurfaceCase{17, "Bitumen", true},
                        SurfaceCase{23, "Tarmac", true}, SurfaceCase{5, "Unknown", false},
                        SurfaceCase{254, "Unknown", false}}) {
    const Surface surface = NameBglSurface(c.code);
    EXPECT_EQ(surface.name, c.name) << c.code;
    EXPECT_EQ(surface.hard, c.hard) << c.code;
  }
}

// --- One record kind at a time, in each layout -----------------------------------------------

struct RecordCase {
  const char* label;
  // Builds the airport's subrecords for the layout under test; check gets the layout too, as some
  // fields read differently by layout.
  std::function<std::vector<BglRecord>(BglVersion)> subrecords;
  std::function<void(BglVersion, const BglAirport&)> check;
  // Frankfurt unless the case needs another header.
  BglAirportFields fields = kFrankfurt;
};

// Fails the test unless there is exactly one runway. It still returns a usable reference, a static
// default Runway, when there are none, so the checks that follow do not read past an empty vector.
const Runway& OnlyRunway(const BglAirport& read) {
  EXPECT_EQ(read.airport.runways.size(), 1U);
  static const Runway kNone;
  return read.airport.runways.empty() ? kNone : read.airport.runways.front();
}

// Built once in a static, since the instantiation and the test-name generator both index into it
// and must see the same cases in the same order.
const std::vector<RecordCase>& RecordCases() {
  static const std::vector<RecordCase> cases = {
      {"Header", [](BglVersion) { return std::vector<BglRecord>{}; },
       [](BglVersion, const BglAirport& read) {
         // Code and ident both come from the header's ident. With no name subrecord the name stays
         // empty, and with no runways the type is still land_airport.
         const Airport& a = read.airport;
         EXPECT_EQ(a.code, "EDDF");
         EXPECT_EQ(a.ident, "EDDF");
         ASSERT_TRUE(a.latitude && a.longitude);
         EXPECT_NEAR(*a.latitude, 50.0333, 1e-6);
         EXPECT_NEAR(*a.longitude, 8.5706, 1e-6);
         ASSERT_TRUE(a.elevationFt);
         EXPECT_NEAR(*a.elevationFt, Feet(111), 1e-9);
         EXPECT_EQ(a.type, "land_airport");
         EXPECT_EQ(a.name, "");
         EXPECT_EQ(a.sourceFile.text(), "test.bgl");
         EXPECT_FALSE(read.closed);
         EXPECT_FALSE(read.deletes.has_value());
       }},
      {"BelowSeaLevel",
       [](BglVersion) { return std::vector<BglRecord>{}; },
       [](BglVersion, const BglAirport& read) {
         // An elevation below zero in metres stays below zero in feet, and the position comes from
         // this case's own header.
         ASSERT_TRUE(read.airport.elevationFt);
         EXPECT_NEAR(*read.airport.elevationFt, Feet(-3.5), 1e-9);
         ASSERT_TRUE(read.airport.latitude && read.airport.longitude);
         EXPECT_NEAR(*read.airport.latitude, 52.3105, 1e-6);
         EXPECT_NEAR(*read.airport.longitude, 4.7683, 1e-6);
       },
       {"EHAM", 52.3105, 4.7683, -3.5, false}},
      {"Name",
       [](BglVersion) { return std::vector<BglRecord>{quorvel::test::BglName("Frankfurt Main")}; },
       [](BglVersion, const BglAirport& read) { EXPECT_EQ(read.airport.name, "Frankfurt Main"); }},
      {"NameKeyOfALanguageFile",
       [](BglVersion) {
         // A name that is a language-file key is not taken as the airport's name.
         return std::vector<BglRecord>{quorvel::test::BglName("TT:AIRPORTLT.EDDF.name")};
       },
       [](BglVersion, const BglAirport& read) { EXPECT_EQ(read.airport.name, ""); }},
      {"RunwayInFeet",
       [](BglVersion v) {
         // Read back as surface 4 (Asphalt), ends 7/1 and 25/2 giving 07L/25R, 4000 by 60 metres
         // converted to feet, and no flags, so nothing counts as closed.
         return std::vector<BglRecord>{
             quorvel::test::BglRunway(v, {4, 7, 1, 25, 2, 4000.0F, 60.0F, 0})};
       },
       [](BglVersion, const BglAirport& read) {
         const Runway& runway = OnlyRunway(read);
         EXPECT_EQ(runway.ident, "07L/25R");
         ASSERT_TRUE(runway.lengthFt && runway.widthFt);
         EXPECT_NEAR(*runway.lengthFt, Feet(4000), 1e-3);
         EXPECT_NEAR(*runway.widthFt, Feet(60), 1e-3);
         EXPECT_EQ(runway.surface, "Asphalt");
         EXPECT_TRUE(runway.hardSurface);
         EXPECT_EQ(runway.kind, RunwayKind::Runway);
         EXPECT_EQ(read.airport.closedRunways, 0);
       }},
      {"GrassRunwayByCompassPoints",
       [](BglVersion v) {
         // Surface 1 is grass and soft; ends 37 and 41 read as N and S.
         return std::vector<BglRecord>{
             quorvel::test::BglRunway(v, {1, 37, 0, 41, 0, 600.0F, 20.0F, 0})};
       },
       [](BglVersion, const BglAirport& read) {
         const Runway& runway = OnlyRunway(read);
         EXPECT_EQ(runway.ident, "N/S");
         EXPECT_EQ(runway.surface, "Grass");
         EXPECT_FALSE(runway.hardSurface);
       }},
      {"RunwayWithoutLength",
       [](BglVersion v) {
         // A length of 0 and a negative width each give no value instead of a zero or negative
         // size.
         return std::vector<BglRecord>{
             quorvel::test::BglRunway(v, {0, 9, 0, 27, 0, 0.0F, -1.0F, 0})};
       },
       [](BglVersion, const BglAirport& read) {
         const Runway& runway = OnlyRunway(read);
         EXPECT_FALSE(runway.lengthFt.has_value());
         EXPECT_FALSE(runway.widthFt.has_value());
       }},
      {"RunwayClosedAtBothEnds",
       [](BglVersion v) {
         // Flags 0x0600 close the first runway at both ends: it is left out and counted in
         // closedRunways, and only 18/36 remains.
         return std::vector<BglRecord>{
             quorvel::test::BglRunway(v, {4, 9, 0, 27, 0, 1000.0F, 30.0F, 0x0600}),
             quorvel::test::BglRunway(v, {4, 18, 0, 36, 0, 1000.0F, 30.0F, 0})};
       },
       [](BglVersion, const BglAirport& read) {
         EXPECT_EQ(OnlyRunway(read).ident, "18/36");
         EXPECT_EQ(read.airport.closedRunways, 1);
       }},
      {"RunwayClosedAtOneEnd",
       [](BglVersion v) {
         // Flags 0x0200 close one end only, so the runway stays and nothing is counted as closed.
         return std::vector<BglRecord>{
             quorvel::test::BglRunway(v, {4, 9, 0, 27, 0, 1000.0F, 30.0F, 0x0200})};
       },
       [](BglVersion, const BglAirport& read) {
         EXPECT_EQ(OnlyRunway(read).ident, "09/27");
         EXPECT_EQ(read.airport.closedRunways, 0);
       }},
      {"WaterRunwaysMakeASeaplaneBase",
       [](BglVersion v) {
         // Surface 2 makes the runway a Water runway; with it as the only runway, the airport is
         // typed seaplane_base.
         return std::vector<BglRecord>{
             quorvel::test::BglRunway(v, {2, 9, 0, 27, 0, 1500.0F, 100.0F, 0})};
       },
       [](BglVersion, const BglAirport& read) {
         EXPECT_EQ(OnlyRunway(read).kind, RunwayKind::Water);
         EXPECT_EQ(OnlyRunway(read).surface, "Water");
         EXPECT_EQ(read.airport.type, "seaplane_base");
       }},
      {"HelipadsOnlyMakeAHeliport",
       [](BglVersion) {
         // Helipads are named H1, H2 in the order they come. Their surface names go through
         // HelipadSurface. An airport with helipads and no runway is a heliport.
         return std::vector<BglRecord>{quorvel::test::BglHelipad({0, false, 20.0F, 15.0F}),
                                       quorvel::test::BglHelipad({1, false, 30.0F, 30.0F})};
       },
       [](BglVersion, const BglAirport& read) {
         const auto& pads = read.airport.runways;
         ASSERT_EQ(pads.size(), 2U);
         EXPECT_EQ(pads[0].ident, "H1");
         EXPECT_EQ(pads[0].kind, RunwayKind::Helipad);
         EXPECT_EQ(pads[0].surface, HelipadSurface("Concrete"));
         EXPECT_TRUE(pads[0].hardSurface);
         ASSERT_TRUE(pads[0].lengthFt && pads[0].widthFt);
         EXPECT_NEAR(*pads[0].lengthFt, Feet(20), 1e-3);
         EXPECT_NEAR(*pads[0].widthFt, Feet(15), 1e-3);
         EXPECT_EQ(pads[1].ident, "H2");
         EXPECT_EQ(pads[1].surface, HelipadSurface("Grass"));
         EXPECT_EQ(read.airport.type, "heliport");
       }},
      {"HelipadBesideARunway",
       [](BglVersion v) {
         // The second helipad is flagged closed: it is left out and counted in closedRunways. The
         // open one becomes H1 after the runway, and the runway keeps the type land_airport.
         return std::vector<BglRecord>{quorvel::test::BglRunway(v, {}),
                                       quorvel::test::BglHelipad({}),
                                       quorvel::test::BglHelipad({0, true, 20.0F, 20.0F})};
       },
       [](BglVersion, const BglAirport& read) {
         ASSERT_EQ(read.airport.runways.size(), 2U);
         EXPECT_EQ(read.airport.runways[1].ident, "H1");
         EXPECT_EQ(read.airport.closedRunways, 1);
         EXPECT_EQ(read.airport.type, "land_airport");
       }},
      {"TowerAndApproachFrequencies",
       [](BglVersion) {
         // Kind 6 gives the tower and kind 8 an approach. 120.8 MHz given twice counts once, so
         // two approaches remain, kept in kHz: 120'800'000 Hz becomes 120'800. Kinds 1 and 5 count
         // for neither.
         return std::vector<BglRecord>{
             quorvel::test::BglCom(6, 119'900'000), quorvel::test::BglCom(8, 120'800'000),
             quorvel::test::BglCom(8, 120'800'000), quorvel::test::BglCom(8, 118'025'000),
             quorvel::test::BglCom(1, 118'725'000), quorvel::test::BglCom(5, 121'800'000)};
       },
       [](BglVersion, const BglAirport& read) {
         EXPECT_TRUE(read.airport.hasTower);
         EXPECT_EQ(read.airport.approachFrequencies, 2);
         ASSERT_EQ(read.airport.approachChannels.size(), 2U);
         EXPECT_EQ(read.airport.approachChannels[0].khz, 120'800);
         EXPECT_EQ(read.airport.approachChannels[1].khz, 118'025);
       }},
      {"Prepar3DFrequencyKinds",
       [](BglVersion) {
         // Kinds with a high byte set, 0x0706 and 0x0708, still read as tower and approach by
         // their low byte.
         return std::vector<BglRecord>{quorvel::test::BglCom(0x0706, 119'900'000),
                                       quorvel::test::BglCom(0x0708, 120'800'000)};
       },
       [](BglVersion, const BglAirport& read) {
         EXPECT_TRUE(read.airport.hasTower);
         EXPECT_EQ(read.airport.approachFrequencies, 1);
       }},
      {"FrequenciesOfZeroCountForNothing",
       [](BglVersion) {
         // A frequency of 0 Hz gives neither a tower nor an approach.
         return std::vector<BglRecord>{quorvel::test::BglCom(6, 0), quorvel::test::BglCom(8, 0)};
       },
       [](BglVersion, const BglAirport& read) {
         EXPECT_FALSE(read.airport.hasTower);
         EXPECT_EQ(read.airport.approachFrequencies, 0);
       }},
      {"ParkingPlaces",
       [](BglVersion v) {
         // Seven places go in and six come back, one being left out as vehicle parking. Radii are
         // rounded to whole metres, half to even: 36.6 gives 37, 8.4 gives 8 and 20.5 gives 20.
         return std::vector<BglRecord>{quorvel::test::BglParking(
             v, {BglParkingPlace{12, 12, 10, 36.6F, 2, 0}, BglParkingPlace{1, 3, 2, 8.4F, 0, 0},
                 BglParkingPlace{2, 4, 3, 12.0F, 1, 0}, BglParkingPlace{1, 9, 13, 5.0F, 0, 0},
                 BglParkingPlace{11, 1, 11, 0.2F, 0, 0}, BglParkingPlace{1, 2, 5, 20.5F, 0, 0},
                 BglParkingPlace{10, 7, 0, 18.0F, 0, 0}})};
       },
       [](BglVersion, const BglAirport& read) {
         const auto& places = read.airport.parking;
         ASSERT_EQ(places.size(), 6U);
         EXPECT_EQ(places[0].name, "Gate A 12");
         EXPECT_EQ(places[0].type, "GATE HEAVY");
         EXPECT_EQ(places[0].radiusMetres, 37);
         EXPECT_EQ(places[1].name, "Ramp GA 3");
         EXPECT_EQ(places[1].type, "RAMP GA SMALL");
         EXPECT_EQ(places[1].radiusMetres, 8);
         EXPECT_EQ(places[2].name, "N Parking 4");
         EXPECT_EQ(places[2].type, "RAMP GA MEDIUM");
         // The vehicle parking is left out.
         EXPECT_EQ(places[3].name, "Dock 1");
         EXPECT_EQ(places[3].type, "DOCK GA");
         EXPECT_FALSE(places[3].radiusMetres.has_value());
         EXPECT_EQ(places[4].name, "Ramp cargo 2");
         EXPECT_EQ(places[4].type, "RAMP CARGO");
         // 20.5 rounds to the even 20, not up to 21.
         EXPECT_EQ(places[4].radiusMetres, 20);  // half to even
         // A place of no known kind takes its kind from its name.
         EXPECT_EQ(places[5].name, "Gate 7");
         EXPECT_EQ(places[5].type, "GATE");
       }},
      {"ParkingSuffixOfMsfs",
       [](BglVersion v) {
         // The last field is read only in the MSFS layout, where it adds a suffix to the place's
         // name; the other layouts give the name without it.
         return std::vector<BglRecord>{
             quorvel::test::BglParking(v, {BglParkingPlace{13, 5, 9, 20.0F, 0, 13}})};
       },
       [](BglVersion v, const BglAirport& read) {
         ASSERT_EQ(read.airport.parking.size(), 1U);
         EXPECT_EQ(read.airport.parking[0].name,
                   v == BglVersion::Msfs2020 ? "Gate B 5B" : "Gate B 5");
         EXPECT_EQ(read.airport.parking[0].type, "GATE MEDIUM");
       }},
      {"UnknownRecordsAreSkippedBySize",
       [](BglVersion v) {
         // The unknown record's body starts with 0x04, the id read as a runway in
         // RunwayPastItsAirport, and an empty 0x1D record follows the name. The reader must step
         // over both by their stated sizes and still find the name and the runway after them.
         BglRecord unknown(0x99);
         unknown.U16(0x04).Zeros(40);
         return std::vector<BglRecord>{unknown, quorvel::test::BglName("After"), BglRecord(0x1D),
                                       quorvel::test::BglRunway(v, {})};
       },
       [](BglVersion, const BglAirport& read) {
         EXPECT_EQ(read.airport.name, "After");
         EXPECT_EQ(OnlyRunway(read).ident, "09/27");
       }},
      {"DeleteRecord",
       [](BglVersion) {
         // Flag 0x20 deletes runways and 0x08 frequencies; the listed runway, ends 9/1 and 27/2,
         // reads back as "09L/27R".
         return std::vector<BglRecord>{quorvel::test::BglDelete(0x20 | 0x08, {{9, 1, 27, 2}})};
       },
       [](BglVersion, const BglAirport& read) {
         ASSERT_TRUE(read.deletes.has_value());
         EXPECT_TRUE(read.deletes->runways);
         EXPECT_TRUE(read.deletes->frequencies);
         EXPECT_FALSE(read.deletes->helipads);
         EXPECT_FALSE(read.deletes->parking);
         EXPECT_EQ(read.deletes->runwayIdents, std::vector<std::string>{"09L/27R"});
       }},
      {"DeleteOfHelipadsAndTaxiways",
       [](BglVersion) { return std::vector<BglRecord>{quorvel::test::BglDelete(0x10 | 0x80)}; },
       [](BglVersion, const BglAirport& read) {
         // 0x10 deletes helipads and 0x80 parking; with no runway list, runwayIdents is empty.
         ASSERT_TRUE(read.deletes.has_value());
         EXPECT_FALSE(read.deletes->runways);
         EXPECT_FALSE(read.deletes->frequencies);
         EXPECT_TRUE(read.deletes->helipads);
         EXPECT_TRUE(read.deletes->parking);
         EXPECT_TRUE(read.deletes->runwayIdents.empty());
       }},
      {"ClosedFlagOfMsfs",
       [](BglVersion) { return std::vector<BglRecord>{}; },
       [](BglVersion v, const BglAirport& read) {
         // Only the MSFS layout has the flag; the same byte is no flag in the others.
         EXPECT_EQ(read.closed, v == BglVersion::Msfs2020);
       },
       {"EDDF", 50.0333, 8.5706, 111.0, true}},
  };
  return cases;
}

// A layout and an index into RecordCases, so each case runs once per layout.
class BglRecordTest : public ::testing::TestWithParam<std::tuple<BglVersion, std::size_t>> {};

// Every case must parse without the file being passed over and give exactly one airport before its
// own check runs.
TEST_P(BglRecordTest, ReadsTheField) {
  const auto [version, index] = GetParam();
  const RecordCase& c = RecordCases()[index];
  const BglFile file = Parse(FileWith({AirportRecord(version, c.subrecords(version), c.fields)}));
  EXPECT_FALSE(file.passedOver.has_value());
  ASSERT_EQ(file.airports.size(), 1U);
  c.check(version, file.airports.front());
}

// Test names join the layout and the case label, for example Msfs2020_ParkingPlaces.
INSTANTIATE_TEST_SUITE_P(EachLayout, BglRecordTest,
                         ::testing::Combine(::testing::ValuesIn(kVersions),
                                            ::testing::Range(std::size_t{0}, RecordCases().size())),
                         [](const auto& info) {
                           return VersionName(std::get<0>(info.param)) + "_" +
                                  RecordCases()[std::get<1>(info.param)].label;
                         });

// --- The file around the records -------------------------------------------------------------

TEST(BglFileTest, CountriesFromTheNameList) {
  // The name list is applied whether it comes before or after the airport section.
  for (const bool nameListFirst : {false, true}) {
    BglFileWriter writer;
    // Country names by index, then each airport's country index. Germany and France give the codes
    // DE and FR. "Nowhere Land" gives a name but no code. KSEA, missing from the list, gets
    // neither.
    const BglRecord nameList = quorvel::test::BglNameList({"Germany", "France", "Nowhere Land"},
                                                          {{"EDDF", 0}, {"LFPG", 1}, {"XXXX", 2}});
    const std::vector<BglRecord> airports = {
        AirportRecord(BglVersion::Fsx, {}),
        AirportRecord(BglVersion::Fsx, {}, {"LFPG", 49, 2.5, 119, false}),
        AirportRecord(BglVersion::Fsx, {}, {"XXXX", 1, 1, 1, false}),
        AirportRecord(BglVersion::Fsx, {}, {"KSEA", 47, -122, 1, false})};
    if (nameListFirst) {
      writer.NameList(nameList).Airports(airports);
    } else {
      writer.Airports(airports).NameList(nameList);
    }
    const BglFile file = Parse(writer.Bytes());
    ASSERT_EQ(file.airports.size(), 4U);
    EXPECT_EQ(file.airports[0].airport.countryCode, "DE");
    EXPECT_EQ(file.airports[0].airport.countryName, "Germany");
    EXPECT_EQ(file.airports[1].airport.countryCode, "FR");
    EXPECT_EQ(file.airports[2].airport.countryCode, "");
    EXPECT_EQ(file.airports[2].airport.countryName, "Nowhere Land");
    EXPECT_EQ(file.airports[3].airport.countryCode, "");
    EXPECT_EQ(file.airports[3].airport.countryName, "");
  }
}

// A section of another kind full of 0xFF bytes and a top-level record of unknown kind in the
// airport section are both skipped, and the airport after them is still read.
TEST(BglFileTest, OtherSectionsAndRecordsArePassedOver) {
  BglRecord unknownTopLevel(0x99);
  unknownTopLevel.Zeros(20);
  const std::string bytes =
      BglFileWriter()
          .Section(0x65, std::string(64, '\xFF'))
          .Airports({unknownTopLevel, AirportRecord(BglVersion::Msfs2020, {})})
          .Bytes();
  const BglFile file = Parse(bytes);
  ASSERT_EQ(file.airports.size(), 1U);
  EXPECT_EQ(file.airports[0].airport.code, "EDDF");
}

// The layout is told per airport record, so one section may mix all three.
TEST(BglFileTest, AirportsOfAllLayoutsInOneFile) {
  const BglFile file =
      Parse(FileWith({AirportRecord(BglVersion::Fsx, {}, {"AAAA", 1, 1, 1, false}),
                      AirportRecord(BglVersion::Prepar3D5, {}, {"BBBB", 2, 2, 2, false}),
                      AirportRecord(BglVersion::Msfs2020, {}, {"CCCC", 3, 3, 3, false})}));
  ASSERT_EQ(file.airports.size(), 3U);
  EXPECT_EQ(file.airports[0].airport.code, "AAAA");
  EXPECT_EQ(file.airports[1].airport.code, "BBBB");
  EXPECT_EQ(file.airports[2].airport.code, "CCCC");
}

// An airport record with an empty ident is not returned but counted in withoutCode.
TEST(BglFileTest, AirportWithoutCodeIsCounted) {
  BglRecord airport = quorvel::test::BglAirport(BglVersion::Fsx, {"", 1, 1, 1, false});
  const BglFile file = Parse(FileWith({airport, AirportRecord(BglVersion::Fsx, {})}));
  ASSERT_EQ(file.airports.size(), 1U);
  EXPECT_EQ(file.withoutCode, 1);
}

struct PassedOverCase {
  const char* label;
  std::string bytes;
  std::string reason;
};

// Each of these files is passed over with a reason and no airports instead of throwing. Magic
// 0x0201 and plain text fail the first magic number. Overwriting byte 0x10 changes only the second
// magic number. A 3-byte file is too short to hold either.
TEST(BglFileTest, FilesOfOtherFormatsArePassedOverAndSaySo) {
  const std::string fs2004 =
      BglFileWriter().Magic(0x0201).Airports({AirportRecord(BglVersion::Fsx, {})}).Bytes();
  std::string wrongSecond = FileWith({AirportRecord(BglVersion::Fsx, {})});
  wrongSecond[0x10] = 'X';
  for (const auto& c : {
           PassedOverCase{"Fs2004", fs2004,
                          "its magic number 0x0201 is not that of FSX, Prepar3D or MSFS 2020 "
                          "scenery (0x19920201)"},
           PassedOverCase{"Text", "Hello, world\n",
                          "its magic number 0x6C6C6548 is not that of FSX, Prepar3D or MSFS 2020 "
                          "scenery (0x19920201)"},
           PassedOverCase{"SecondMagic", wrongSecond,
                          "its second magic number 0x08051858 is not that of FSX, Prepar3D or "
                          "MSFS 2020 scenery (0x08051803)"},
           PassedOverCase{"Tiny", "BGL", "it is too short (3 bytes) to be a BGL file"},
       }) {
    const BglFile file = Parse(c.bytes);
    // value_or("(read)") turns a file that was read after all into a visible mismatch with the
    // expected reason.
    EXPECT_EQ(file.passedOver.value_or("(read)"), c.reason) << c.label;
    EXPECT_TRUE(file.airports.empty()) << c.label;
  }
}

// --- Damaged files ---------------------------------------------------------------------------

void PutU32(std::string& bytes, std::uint64_t at, std::uint32_t value) {
  // Overwrites four bytes at `at` with value, lowest byte first: 1000 (0x3E8) becomes E8 03 00 00.
  // at + 4 must not pass the end of bytes.
  for (int i = 0; i < 4; ++i) {
    bytes[at + static_cast<std::uint64_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

// Reads four bytes lowest first, building from the highest byte down so each shift moves the
// earlier bytes up; PutU32 undone.
std::uint32_t GetU32(const std::string& bytes, std::uint64_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::uint64_t>(i)]);
  }
  return value;
}

// message is what follows the quoted file name and ", byte ": the offset, a colon and the fault.
struct Damage {
  std::string bytes;
  std::string message;  // after "\"test.bgl\", byte "
};

struct DamagedCase {
  const char* label;
  // Builds fresh bytes on each call, so the in-memory and on-disk tests damage the same file in
  // the same way.
  std::function<Damage()> make;
};

// One FSX airport with a runway in the only section: the subsection's data starts at `at`.
BglFileWriter OneRunwayFile(BglRecord runway = quorvel::test::BglRunway(BglVersion::Fsx, {})) {
  // The runway is the airport's only subrecord, so in the FSX layout it starts 0x38 bytes into the
  // subsection's data, as the offsets below compute.
  BglFileWriter writer;
  writer.Airports({AirportRecord(BglVersion::Fsx, {runway})});
  return writer;
}

// Number to text for the expected messages.
std::string N(std::uint64_t n) {
  return std::to_string(n);
}

const std::vector<DamagedCase>& DamagedCases() {
  // Each case damages one field of an otherwise sound file and expects an exact message: the byte
  // offset of the bad field or of the structure holding it, then the fault with its numbers.
  static const std::vector<DamagedCase> cases = {
      {"HeaderCutShort",
       [] {
         // 40 of the 56 header bytes are kept, so reading stops at offset 0 before any section.
         return Damage{OneRunwayFile().Bytes().substr(0, 40),
                       "0: the file ends after 40 bytes, inside its header of 56 bytes"};
       }},
      {"SectionCountPastTheEnd",
       [] {
         std::string bytes = OneRunwayFile().Bytes();
         // The section count at byte 0x14 (20) is set to 1000; a table that size starting at byte
         // 56 cannot fit in the file.
         PutU32(bytes, 0x14, 1000);
         return Damage{bytes,
                       "20: the table of 1000 sections at byte 56 runs past the end of the "
                       "file (" +
                           N(bytes.size()) + " bytes)"};
       }},
      {"SubsectionTablePastTheEnd",
       [] {
         std::string bytes = OneRunwayFile().Bytes();
         // The first section entry starts at 56, and its word at +12 gives where its subsection
         // table starts. Setting it to 0xFFFFFF00 (4294967040) puts the table far past the end,
         // and the fault is reported at the section entry.
         PutU32(bytes, 56 + 12, 0xFFFFFF00);
         return Damage{bytes,
                       "56: the subsection table of section 0x03 at byte 4294967040 runs "
                       "past the end of the file (" +
                           N(bytes.size()) + " bytes)"};
       }},
      {"MoreSubsectionsThanTheirTable",
       [] {
         std::string bytes = OneRunwayFile().Bytes();
         // The word at +8 of the section entry is its subsection count; 5 entries cannot fit in
         // the 16 bytes of entries the section has.
         PutU32(bytes, 56 + 8, 5);
         return Damage{bytes,
                       "56: section 0x03 lists 5 subsections, more than its 16 bytes of entries "
                       "hold"};
       }},
      {"FileCutShort",
       [] {
         const BglFileWriter writer = OneRunwayFile();
         const std::string whole = writer.Bytes();
         // Cutting 10 bytes leaves the data short. The fault is reported at the subsection table
         // entry pointing at the data, and the stated size is whole.size() - DataOffset(0): the
         // data still runs to the uncut end.
         const std::string bytes = whole.substr(0, whole.size() - 10);
         return Damage{bytes, N(writer.SubsectionTableOffset(0)) + ": a subsection's data of " +
                                  N(whole.size() - writer.DataOffset(0)) + " bytes at byte " +
                                  N(writer.DataOffset(0)) + " runs past the end of the file (" +
                                  N(bytes.size()) + " bytes)"};
       }},
      {"SectionsSharingTheirSubsections",
       [] {
         // Two airport sections; the second section's entry is pointed at the first's subsection
         // table, so both tables overlap at the same byte.
         BglFileWriter writer;
         writer.Airports({AirportRecord(BglVersion::Fsx, {})})
             .Airports({AirportRecord(BglVersion::Fsx, {}, {"EDDM", 48, 11, 448, false})});
         std::string bytes = writer.Bytes();
         const std::uint64_t table = writer.SubsectionTableOffset(0);
         PutU32(bytes, writer.SectionEntryOffset(1) + 12, static_cast<std::uint32_t>(table));
         return Damage{bytes, N(writer.SectionEntryOffset(1)) +
                                  ": the subsection table of section 0x03 at byte " + N(table) +
                                  " shares bytes with a subsection table or data at byte " +
                                  N(table)};
       }},
      {"DataOverItsOwnTable",
       [] {
         const BglFileWriter writer = OneRunwayFile();
         std::string bytes = writer.Bytes();
         const std::uint64_t table = writer.SubsectionTableOffset(0);
         // The entry's data offset at +8 is moved to 4 bytes after the entry itself while its size
         // at +12 is kept, so the data covers its own table.
         PutU32(bytes, table + 8, static_cast<std::uint32_t>(table + 4));
         const std::uint64_t size = GetU32(bytes, table + 12);
         return Damage{bytes, N(table) + ": a subsection's data of " + N(size) + " bytes at byte " +
                                  N(table + 4) +
                                  " shares bytes with a subsection table or data at byte " +
                                  N(table)};
       }},
      {"RecordsInZeroBytes",
       [] {
         const BglFileWriter writer = OneRunwayFile();
         std::string bytes = writer.Bytes();
         // The data size at +12 becomes 0 while the entry still counts one record.
         PutU32(bytes, writer.SubsectionTableOffset(0) + 12, 0);
         return Damage{bytes, N(writer.SubsectionTableOffset(0)) +
                                  ": a subsection of section 0x03 holds 1 record in 0 bytes"};
       }},
      {"AirportOfSizeZero",
       [] {
         BglFileWriter writer;
         // A stated size of 0 is under the record's own 6-byte header, and stepping by it would
         // never move on.
         writer.Airports({AirportRecord(BglVersion::Fsx, {}).StatedSize(0)});
         return Damage{writer.Bytes(), N(writer.DataOffset(0)) +
                                           ": record 0x3C gives its size as 0 bytes, less than "
                                           "its own 6-byte header"};
       }},
      {"AirportPastItsSubsection",
       [] {
         // The Prepar3D airport record (0xAB) claims 100 bytes more than it has. The subsection
         // ends at DataOffset(0) plus its real size, which is where the message says it runs out.
         BglRecord airport = AirportRecord(BglVersion::Prepar3D5, {});
         const std::size_t size = airport.size();
         BglFileWriter writer;
         writer.Airports({airport.StatedSize(static_cast<std::uint32_t>(size + 100))});
         return Damage{writer.Bytes(), N(writer.DataOffset(0)) + ": record 0xAB of " +
                                           N(size + 100) +
                                           " bytes runs past the end of the airport subsection, "
                                           "at byte " +
                                           N(writer.DataOffset(0) + size)};
       }},
      {"RunwayPastItsAirport",
       [] {
         // The runway claims 500 bytes. It starts 0x38 into the FSX airport, and the airport ends
         // at DataOffset(0) plus the size of an airport built around the same runway.
         BglRecord runway = quorvel::test::BglRunway(BglVersion::Fsx, {});
         const std::size_t airportSize = AirportRecord(BglVersion::Fsx, {runway}).size();
         const BglFileWriter writer = OneRunwayFile(runway.StatedSize(500));
         return Damage{writer.Bytes(), N(writer.DataOffset(0) + 0x38) +
                                           ": record 0x04 of 500 bytes runs past the end of the "
                                           "airport record, at byte " +
                                           N(writer.DataOffset(0) + airportSize)};
       }},
      {"SubrecordOfSizeZero",
       [] {
         // In the MSFS layout the first subrecord starts 0x44 into the airport record, so that is
         // where the zero-sized name is reported.
         BglFileWriter writer;
         writer.Airports(
             {AirportRecord(BglVersion::Msfs2020, {quorvel::test::BglName("Loop").StatedSize(0)})});
         return Damage{writer.Bytes(), N(writer.DataOffset(0) + 0x44) +
                                           ": record 0x19 gives its size as 0 bytes, less than "
                                           "its own 6-byte header"};
       }},
      {"StrayBytesAfterTheSubrecords",
       [] {
         // Three zero bytes after the last subrecord are too few to hold another 6-byte record
         // header.
         BglRecord airport = AirportRecord(BglVersion::Fsx, {});
         airport.Zeros(3);
         BglFileWriter writer;
         writer.Airports({airport});
         return Damage{writer.Bytes(), N(writer.DataOffset(0) + 0x38) +
                                           ": a record's 6-byte header does not fit in the 3 "
                                           "bytes left of the airport record"};
       }},
      {"AirportShorterThanItsHeader",
       [] {
         // 50 zero bytes plus the 6-byte header make 56, under the 68 bytes the airport record
         // needs.
         BglRecord airport(0x56);
         airport.Zeros(50);
         BglFileWriter writer;
         writer.Airports({airport});
         return Damage{writer.Bytes(), N(writer.DataOffset(0)) +
                                           ": the airport record 0x56 of 56 bytes is shorter "
                                           "than the 68 bytes it needs"};
       }},
      {"RunwayTooShort",
       [] {
         // 0xCE is read as a runway inside an FSX airport: 14 zero bytes plus the header make 20
         // bytes against the 52 needed.
         BglRecord runway(0xCE);
         runway.Zeros(14);
         const BglFileWriter writer = OneRunwayFile(runway);
         return Damage{writer.Bytes(), N(writer.DataOffset(0) + 0x38) +
                                           ": the runway record of 20 bytes is shorter than the "
                                           "52 bytes it needs"};
       }},
      {"HelipadTooShort",
       [] {
         // 10 zero bytes plus the header make 16 bytes against the 36 a helipad needs.
         BglRecord pad(0x26);
         pad.Zeros(10);
         const BglFileWriter writer = OneRunwayFile(pad);
         return Damage{writer.Bytes(), N(writer.DataOffset(0) + 0x38) +
                                           ": the helipad record of 16 bytes is shorter than the "
                                           "36 bytes it needs"};
       }},
      {"FrequencyTooShort",
       [] {
         // Only the kind word: 2 bytes plus the header make 8 against the 12 needed.
         BglRecord com(0x12);
         com.U16(6);
         const BglFileWriter writer = OneRunwayFile(com);
         return Damage{writer.Bytes(), N(writer.DataOffset(0) + 0x38) +
                                           ": the frequency record of 8 bytes is shorter than the "
                                           "12 bytes it needs"};
       }},
      {"MoreParkingPlacesThanTheRecordHolds",
       [] {
         // The last argument states 3 places while only two are written; the message gives the
         // record's whole size.
         BglRecord parking =
             quorvel::test::BglParking(BglVersion::Fsx, {BglParkingPlace{}, BglParkingPlace{}}, 3);
         const std::size_t size = parking.size();
         const BglFileWriter writer = OneRunwayFile(parking);
         return Damage{writer.Bytes(), N(writer.DataOffset(0) + 0x38) +
                                           ": the parking record 0x3D lists 3 places, more than "
                                           "its " +
                                           N(size) + " bytes hold"};
       }},
      {"AirlineCodesPastTheParkingRecord",
       [] {
         BglRecord parking = quorvel::test::BglParking(BglVersion::Msfs2020,
                                                       {BglParkingPlace{1, 1, 1, 10.0F, 0, 0}});
         // The place claims 200 airline codes, which would run far past its record.
         std::string bytes = OneRunwayFile(parking).Bytes();
         const BglFileWriter writer = OneRunwayFile(parking);
         // The place's flags word lies 8 bytes into the parking record. Its top byte is set to
         // 200, and the record is reported as too small for even its one place.
         const std::uint64_t flags = writer.DataOffset(0) + 0x38 + 8;
         PutU32(bytes, flags, GetU32(bytes, flags) | (200U << 24));
         return Damage{bytes, N(writer.DataOffset(0) + 0x38) +
                                  ": the parking record 0xE7 lists 1 place, more than its " +
                                  N(parking.size()) + " bytes hold"};
       }},
      {"MoreDeletesThanTheRecordHolds",
       [] {
         // Counts of 5 runways, 1 start and 0 frequencies with no entries behind them: 2 + 4 bytes
         // plus the 6-byte header make the 12 bytes in the message.
         BglRecord deletes(0x33);
         deletes.U16(0x20).U8(5).U8(1).U8(0).U8(0);
         const BglFileWriter writer = OneRunwayFile(deletes);
         return Damage{writer.Bytes(),
                       N(writer.DataOffset(0) + 0x38) +
                           ": the delete record lists 5 runways, 1 start and 0 frequencies, more "
                           "than its 12 bytes hold"};
       }},
      {"NameListCountryOutOfRange",
       [] {
         BglFileWriter writer;
         // EDDF's entry names country 4 when only one country exists. The entry's position is the
         // record start plus the offset stored at byte 38 of the name list.
         const BglRecord list = quorvel::test::BglNameList({"Germany"}, {{"EDDF", 4}});
         writer.NameList(list);
         const std::string bytes = writer.Bytes();
         const std::uint64_t entry =
             writer.DataOffset(0) + GetU32(bytes, writer.DataOffset(0) + 38);
         return Damage{bytes, N(entry) + ": the name list's entry names country 4 of 1"};
       }},
      {"NameListTablePastItsEnd",
       [] {
         BglFileWriter writer;
         const BglRecord list = quorvel::test::BglNameList({"Germany"}, {{"EDDF", 0}});
         writer.NameList(list);
         std::string bytes = writer.Bytes();
         // Byte 8 of the name list holds its count of names; 200 names cannot fit before the
         // record ends.
         bytes[writer.DataOffset(0) + 8] = static_cast<char>(200);
         return Damage{bytes, N(writer.DataOffset(0)) +
                                  ": the name list's table of 200 names runs "
                                  "past its end at byte " +
                                  N(writer.DataOffset(0) + list.size())};
       }},
      {"NameListEntriesPastItsEnd",
       [] {
         BglFileWriter writer;
         const BglRecord list = quorvel::test::BglNameList({"Germany"}, {{"EDDF", 0}});
         writer.NameList(list);
         std::string bytes = writer.Bytes();
         // Byte 16 holds the count of airport entries; 2 is one more than the record holds.
         bytes[writer.DataOffset(0) + 16] = 2;
         return Damage{bytes, N(writer.DataOffset(0)) +
                                  ": the name list's 2 airport entries run "
                                  "past its end at byte " +
                                  N(writer.DataOffset(0) + list.size())};
       }},
      {"NamePastTheNameList",
       [] {
         BglFileWriter writer;
         const BglRecord list = quorvel::test::BglNameList({"Germany", "France"}, {});
         writer.NameList(list);
         std::string bytes = writer.Bytes();
         // The second country's text is said to start far behind the record.
         const std::uint64_t table =
             writer.DataOffset(0) + GetU32(bytes, writer.DataOffset(0) + 22);
         // The word at byte 22 gives the table of name offsets; its second entry is set to 1000,
         // which points past the record's end.
         PutU32(bytes, table + 4, 1000);
         return Damage{bytes, N(table + 4) +
                                  ": name 2 of the name list runs past its end at byte " +
                                  N(writer.DataOffset(0) + list.size())};
       }},
      {"NameWithoutItsEnd",
       [] {
         // The name list is the last thing in the file: the country is its last text.
         BglRecord list(0x27);
         // Six count words, then six offsets all set to 42, right after the 6-byte header, 12
         // bytes of counts and 24 of offsets. At 42 come a zero word and the country's text, which
         // are the last bytes of both record and file.
         list.U16(0).U16(1).U16(0).U16(0).U16(0).U16(0);
         list.U32(42).U32(42).U32(42).U32(42).U32(42).U32(42);
         list.U32(0).Text("Germany");
         BglFileWriter writer;
         writer.NameList(list);
         return Damage{writer.Bytes(), N(writer.DataOffset(0) + 42) +
                                           ": name 1 of the name list runs past its end at byte " +
                                           N(writer.DataOffset(0) + list.size())};
       }},
  };
  return cases;
}

class BglDamagedTest : public ::testing::TestWithParam<std::size_t> {};

// Parsing from memory must throw ImportError naming "test.bgl" in quotes, then ", byte " and the
// case's message.
TEST_P(BglDamagedTest, NamesFileAndByte) {
  const Damage damage = DamagedCases()[GetParam()].make();
  try {
    Parse(damage.bytes);
    FAIL() << "read without an error";
  } catch (const ImportError& error) {
    EXPECT_EQ(error.what(), "\"test.bgl\", byte " + damage.message);
  }
}

// The same from a file on disk, which is read a section at a time.
TEST_P(BglDamagedTest, NamesFileAndByteWhenReadFromDisk) {
  const Damage damage = DamagedCases()[GetParam()].make();
  ScratchFolder folder;
  const auto path = folder.Write("test.bgl", damage.bytes);
  try {
    // The same message with the real path as QuotePath writes it, so reading a section at a time
    // must find the same offsets.
    ReadBglFile(path);
    FAIL() << "read without an error";
  } catch (const ImportError& error) {
    EXPECT_EQ(error.what(), QuotePath(path) + ", byte " + damage.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BglDamagedTest,
                         ::testing::Range(std::size_t{0}, DamagedCases().size()),
                         [](const auto& info) {
                           return std::string(DamagedCases()[info.param].label);
                         });

// --- Layers ----------------------------------------------------------------------------------

BglAirport Read(BglVersion version, const std::vector<BglRecord>& subrecords,
                const BglAirportFields& fields = kFrankfurt) {
  // Parses one airport in the given layout. When the count is wrong it still returns an empty
  // BglAirport, so the caller's checks fail instead of crashing.
  BglFile file = Parse(FileWith({AirportRecord(version, subrecords, fields)}));
  EXPECT_EQ(file.airports.size(), 1U);
  return file.airports.empty() ? BglAirport{} : std::move(file.airports.front());
}

// Frankfurt below: two runways, a helipad, two parking places, a tower and an approach.
BglAirport Below() {
  // The tower at 119.9 MHz and the approach at 120.8 MHz are the frequencies the delete cases
  // below aim at; Gate A 1 and Gate A 2 are its two places.
  return Read(
      BglVersion::Fsx,
      {quorvel::test::BglName("Frankfurt"),
       quorvel::test::BglRunway(BglVersion::Fsx, {4, 7, 1, 25, 2, 4000.0F, 60.0F, 0}),
       quorvel::test::BglRunway(BglVersion::Fsx, {4, 18, 0, 36, 0, 4000.0F, 45.0F, 0}),
       quorvel::test::BglHelipad({}),
       quorvel::test::BglParking(BglVersion::Fsx, {BglParkingPlace{12, 1, 10, 30.0F, 0, 0},
                                                   BglParkingPlace{12, 2, 10, 30.0F, 0, 0}}),
       quorvel::test::BglCom(6, 119'900'000), quorvel::test::BglCom(8, 120'800'000)});
}

// Runway idents in list order, helipads included.
std::vector<std::string> Idents(const Airport& airport) {
  std::vector<std::string> idents;
  for (const auto& runway : airport.runways) {
    idents.push_back(runway.ident);
  }
  return idents;
}

std::vector<std::string> PlaceNames(const Airport& airport) {
  std::vector<std::string> names;
  for (const auto& place : airport.parking) {
    names.push_back(place.name);
  }
  return names;
}

// What Below() must hold after `above` is put on top of it.
struct LayerCase {
  const char* label;
  std::vector<BglRecord> above;
  std::vector<std::string> runways;
  std::vector<std::string> parking;
  bool tower;
  int approaches;
};

TEST(BglLayersTest, DeleteRecordsDecideWhatStaysBelow) {
  using quorvel::test::BglDelete;
  // newRunway (07C/25C) is new to the airport. newPlace gives Gate A 2, already below, and Gate B
  // 1, which is not.
  const BglRecord newRunway =
      quorvel::test::BglRunway(BglVersion::Msfs2020, {4, 7, 3, 25, 3, 2500.0F, 45.0F, 0});
  const BglRecord newPlace = quorvel::test::BglParking(
      BglVersion::Msfs2020,
      {BglParkingPlace{12, 2, 9, 20.0F, 0, 0}, BglParkingPlace{13, 1, 9, 20.0F, 0, 0}});
  // Without a delete, an upper place with a name already below takes that place's position, and
  // new places and runways are appended after those below, helipad included. A delete flag clears
  // that kind below before the upper records are added. In AllRunways the helipad stays and
  // newRunway follows it, and in Taxiways only the upper places remain.
  const std::vector<LayerCase> cases = {
      {"NoDeleteAddsAndReplaces",
       {newRunway, newPlace},
       {"07L/25R", "18/36", "H1", "07C/25C"},
       {"Gate A 1", "Gate A 2", "Gate B 1"},
       true,
       1},
      {"AllRunways",
       {BglDelete(0x20), newRunway},
       {"H1", "07C/25C"},
       {"Gate A 1", "Gate A 2"},
       true,
       1},
      {"AllHelipads", {BglDelete(0x10)}, {"07L/25R", "18/36"}, {"Gate A 1", "Gate A 2"}, true, 1},
      {"OneRunway",
       {BglDelete(0, {{7, 1, 25, 2}})},
       {"18/36", "H1"},
       {"Gate A 1", "Gate A 2"},
       true,
       1},
      {"Frequencies",
       {BglDelete(0x08), quorvel::test::BglCom(8, 121'000'000)},
       {"07L/25R", "18/36", "H1"},
       {"Gate A 1", "Gate A 2"},
       false,
       1},
      {"Taxiways",
       {BglDelete(0x80), newPlace},
       {"07L/25R", "18/36", "H1"},
       {"Gate A 2", "Gate B 1"},
       true,
       1},
      {"Everything", {BglDelete(0x20 | 0x10 | 0x08 | 0x80), newRunway}, {"07C/25C"}, {}, false, 0},
      // Single frequencies, behind two start entries: the one tower and the one approach.
      {"TheTowerFrequency",
       {BglDelete(0, {}, {{6, 119'900'000}}, 2)},
       {"07L/25R", "18/36", "H1"},
       {"Gate A 1", "Gate A 2"},
       false,
       1},
      {"TheApproachFrequency",
       {BglDelete(0, {}, {{8, 120'800'000}, {8, 122'000'000}}, 1)},
       {"07L/25R", "18/36", "H1"},
       {"Gate A 1", "Gate A 2"},
       true,
       0},
      // A frequency the airport does not have, or of another kind, takes nothing away.
      {"OtherFrequencies",
       {BglDelete(0, {}, {{6, 120'800'000}, {8, 119'900'000}, {4, 119'900'000}})},
       {"07L/25R", "18/36", "H1"},
       {"Gate A 1", "Gate A 2"},
       true,
       1},
      // A tower deleted and given again on another frequency stays a tower.
      {"TowerMoved",
       {BglDelete(0, {}, {{6, 119'900'000}}), quorvel::test::BglCom(6, 118'700'000)},
       {"07L/25R", "18/36", "H1"},
       {"Gate A 1", "Gate A 2"},
       true,
       1},
  };
  // Each case starts from a fresh Below(), since PutOnTop changes it in place; the upper layer is
  // read in the MSFS layout.
  for (const auto& c : cases) {
    BglAirport below = Below();
    PutOnTop(below, Read(BglVersion::Msfs2020, c.above));
    EXPECT_EQ(Idents(below.airport), c.runways) << c.label;
    EXPECT_EQ(PlaceNames(below.airport), c.parking) << c.label;
    EXPECT_EQ(below.airport.hasTower, c.tower) << c.label;
    EXPECT_EQ(below.airport.approachFrequencies, c.approaches) << c.label;
  }
}

// A large airport lists many tower frequencies, and a layer above may delete any of them.
TEST(BglLayersTest, EveryTowerFrequencyIsKeptUntilItIsDeleted) {
  using quorvel::test::BglCom;
  using quorvel::test::BglDelete;
  const std::vector<std::uint32_t> towers = {118'100'000, 118'200'000, 118'300'000,
                                             118'400'000, 118'500'000, 118'600'000};
  std::vector<BglRecord> records = {quorvel::test::BglRunway(BglVersion::Fsx, {})};
  for (const std::uint32_t hertz : towers) {
    records.push_back(BglCom(6, hertz));
  }
  // Six tower frequencies on one FSX airport beside a default runway.
  BglAirport below = Read(BglVersion::Fsx, records);
  ASSERT_TRUE(below.airport.hasTower);
  // All but the last, from the first: a tower is left after each.
  for (std::size_t i = 0; i + 1 < towers.size(); ++i) {
    // Each upper layer deletes just one tower frequency, so the other ones keep the tower.
    PutOnTop(below, Read(BglVersion::Msfs2020, {BglDelete(0, {}, {{6, towers[i]}})}));
    EXPECT_TRUE(below.airport.hasTower) << "after deleting " << towers[i];
  }
  // A frequency given again by a layer above counts once.
  PutOnTop(below, Read(BglVersion::Msfs2020, {BglCom(6, towers.back())}));
  // The last tower, given again above and then deleted once, leaves no tower: the repeat was not
  // kept as a second copy.
  PutOnTop(below, Read(BglVersion::Msfs2020, {BglDelete(0, {}, {{6, towers.back()}})}));
  EXPECT_FALSE(below.airport.hasTower);
}

TEST(BglLayersTest, TheUpperHeaderWinsWhereItSaysSomething) {
  BglAirport below = Below();
  // The upper header moves the airport to 50.05, 8.6 at 100 m and brings a grass runway with the
  // same ends as 07L/25R below.
  BglAirport above =
      Read(BglVersion::Msfs2020,
           {quorvel::test::BglName("Frankfurt am Main"),
            quorvel::test::BglRunway(BglVersion::Msfs2020, {1, 7, 1, 25, 2, 3000.0F, 30.0F, 0})},
           {"EDDF", 50.05, 8.6, 100, false});
  PutOnTop(below, std::move(above));
  EXPECT_EQ(below.airport.name, "Frankfurt am Main");
  EXPECT_NEAR(*below.airport.latitude, 50.05, 1e-6);
  EXPECT_NEAR(*below.airport.elevationFt, Feet(100), 1e-9);
  // The same runway is replaced by the upper one.
  ASSERT_EQ(Idents(below.airport), (std::vector<std::string>{"07L/25R", "18/36", "H1"}));
  // The replacement keeps the lower runway's place, first in the list.
  EXPECT_EQ(below.airport.runways[0].surface, "Grass");
  EXPECT_FALSE(below.closed);

  // A name key says nothing, and neither does a missing name; the closed flag does.
  BglAirport key = Read(BglVersion::Msfs2020, {quorvel::test::BglName("TT:AIRPORTLT.EDDF")},
                        {"EDDF", 50.05, 8.6, 100, true});
  // A name key does not replace the name, while the upper closed flag does replace the lower one.
  PutOnTop(below, std::move(key));
  EXPECT_EQ(below.airport.name, "Frankfurt am Main");
  EXPECT_TRUE(below.closed);
}

// A heliport below that gains a runway above is an airport.
TEST(BglLayersTest, TheTypeFollowsTheRunwaysOfAllLayers) {
  // A helipad alone makes a heliport, and a runway from a layer above makes the merged airport a
  // land airport.
  BglAirport below = Read(BglVersion::Fsx, {quorvel::test::BglHelipad({})});
  EXPECT_EQ(below.airport.type, "heliport");
  PutOnTop(below, Read(BglVersion::Fsx, {quorvel::test::BglRunway(BglVersion::Fsx, {})}));
  EXPECT_EQ(below.airport.type, "land_airport");
}

// --- Sceneries: folders, files, layers, messages ---------------------------------------------

std::string FileOf(const std::vector<BglRecord>& airports) {
  return FileWith(airports);
}

// The name goes first and a default runway last, so the airport always has something on the
// ground. The position comes from the ident's second and third characters: for "EDDF" 'D' is 68,
// and 68 % 10 is 8, so latitude 55 and longitude 16.
BglRecord Named(BglVersion version, const std::string& ident, const std::string& name,
                std::vector<BglRecord> more = {}, bool closed = false) {
  more.insert(more.begin(), quorvel::test::BglName(name));
  more.push_back(quorvel::test::BglRunway(version, {}));
  return AirportRecord(version, more,
                       {ident, 47.0 + ident[1] % 10, 8.0 + ident[2] % 10, 400, closed});
}

// Code and name joined by a space, for comparing whole airports at a glance.
std::vector<std::string> Codes(const std::vector<Airport>& airports) {
  std::vector<std::string> codes;
  for (const auto& airport : airports) {
    codes.push_back(airport.code + " " + airport.name);
  }
  return codes;
}

// Only .bgl files of any case are read, in name order, then those directly in the Scenery
// subfolder. readme.txt and Scenery/deeper are skipped. Later files lie on top, so b.BGL's Zurich
// wins over a.bgl's and c.bgl's Geneva over a.bgl's. Airports keep the order in which they first
// appear.
TEST(BglSceneryTest, FilesOfAFolderInNameOrderThenItsScenerySubfolder) {
  ScratchFolder folder;
  WriteInTree(folder, "Addon/b.BGL", FileOf({Named(BglVersion::Fsx, "LSZH", "Zurich B")}));
  WriteInTree(folder, "Addon/a.bgl",
              FileOf({Named(BglVersion::Fsx, "LSZH", "Zurich A"),
                      Named(BglVersion::Fsx, "LSGG", "Geneva A")}));
  WriteInTree(folder, "Addon/readme.txt", "not scenery");
  WriteInTree(folder, "Addon/Scenery/c.bgl", FileOf({Named(BglVersion::Fsx, "LSGG", "Geneva C")}));
  WriteInTree(folder, "Addon/Scenery/deeper/d.bgl",
              FileOf({Named(BglVersion::Fsx, "LSGG", "Geneva D")}));
  const auto addon = folder.path() / "Addon";
  EXPECT_EQ(BglFilesOf(addon), (std::vector<std::filesystem::path>{addon / "a.bgl", addon / "b.BGL",
                                                                   addon / "Scenery" / "c.bgl"}));
  const BglScenery scenery = ReadBglScenery({addon});
  EXPECT_EQ(Codes(scenery.airports), (std::vector<std::string>{"LSZH Zurich B", "LSGG Geneva C"}));
  EXPECT_TRUE(scenery.leftOut.empty());
  // The summary counts 3 files and 4 airport records, two of them in a.bgl, then the open airports
  // and the closed ones left out.
  EXPECT_EQ(scenery.summary,
            (std::vector<std::string>{QuotePath(addon) + ": 3 BGL files with 4 airport records.",
                                      "BGL scenery: 2 open airports; left out as closed: 0 "
                                      "airports and 0 runways."}));
}

TEST(BglSceneryTest, LaterPathsLieOnTop) {
  ScratchFolder folder;
  const auto base = WriteInTree(
      folder, "base.bgl",
      FileOf({Named(BglVersion::Fsx, "EDDF", "Frankfurt"), Named(BglVersion::Fsx, "EDDM", "Munich"),
              Named(BglVersion::Fsx, "EDDH", "Hamburg")}));
  WriteInTree(folder, "Addon/scenery/eddf.bgl",
              FileOf({Named(BglVersion::Msfs2020, "EDDF", "Frankfurt Main",
                            {quorvel::test::BglDelete(0x20)}),
                      Named(BglVersion::Msfs2020, "EDDH", "Hamburg", {}, true)}));
  // The add-on's Frankfurt deletes all runways below and brings its own default one, which leaves
  // 09/27. Its closed Hamburg drops out of the list and is counted in the summary.
  const BglScenery scenery = ReadBglScenery({base, folder.path() / "Addon"});
  EXPECT_EQ(Codes(scenery.airports),
            (std::vector<std::string>{"EDDF Frankfurt Main", "EDDM Munich"}));
  EXPECT_EQ(Idents(scenery.airports[0]), std::vector<std::string>{"09/27"});
  EXPECT_EQ(scenery.summary.back(),
            "BGL scenery: 2 open airports; left out as closed: 1 airport and 0 runways.");
  // In the other order the base lies on top: the add-on's runways stay, its name does not.
  const BglScenery reversed = ReadBglScenery({folder.path() / "Addon", base});
  // Reversed, the base's open Hamburg lies over the add-on's closed one and is kept, and the order
  // follows the add-on, which now comes first.
  EXPECT_EQ(Codes(reversed.airports),
            (std::vector<std::string>{"EDDF Frankfurt", "EDDH Hamburg", "EDDM Munich"}));
}

// Stock scenery below, add-on scenery above: what an add-on defines or changes is an add-on
// airport; a record with only radio on it (a base package's or a navigation-data update's) adds
// its frequencies to the airport below without taking its place, and is never an airport itself.
TEST(BglSceneryTest, AddOnLayersAndPlaceholders) {
  ScratchFolder folder;
  const BglVersion msfs = BglVersion::Msfs2020;
  const auto stock =
      WriteInTree(folder, "Official/fs-base/scenery/base.bgl",
                  FileOf({Named(msfs, "EDDF", "Frankfurt", {quorvel::test::BglCom(6, 119'900'000)}),
                          Named(msfs, "EDDM", "Munich"), Named(msfs, "EDDH", "Hamburg")}));
  const BglAirportFields elsewhere{"EDDF", 10.0, 10.0, 0, false};
  // The navdata file holds an EDDF record at 10, 10 named Placeholder with only an approach, and
  // EDXX with only an approach. Neither has a runway.
  const auto radio = WriteInTree(
      folder, "Community/navdata/scenery/nav.bgl",
      FileOf(
          {AirportRecord(
               msfs, {quorvel::test::BglName("Placeholder"), quorvel::test::BglCom(8, 125'350'000)},
               elsewhere),
           AirportRecord(msfs, {quorvel::test::BglCom(8, 124'000'000)},
                         {"EDXX", 50.0, 8.0, 0, false})}));
  const auto addOn = WriteInTree(folder, "Community/eddm/scenery/eddm.bgl",
                                 FileOf({Named(msfs, "EDDM", "Munich Franz Josef Strauss")}));
  // summarised false gives the stock layer the fixed title in the summary. addOn marks the layers
  // whose own airports count as add-ons.
  const BglScenery scenery =
      ReadBglLayers({{.title = "stock", .files = {stock}, .summarised = false},
                     {.title = "navdata", .files = {radio}, .addOn = true},
                     {.title = "eddm", .files = {addOn}, .addOn = true}});
  ASSERT_EQ(Codes(scenery.airports),
            (std::vector<std::string>{"EDDF Frankfurt", "EDDM Munich Franz Josef Strauss",
                                      "EDDH Hamburg"}));
  const Airport& frankfurt = scenery.airports[0];
  // Frankfurt keeps the stock position, 47 + 'D' % 10 = 55, not the placeholder's 10. It gains the
  // placeholder's approach but stays a stock airport.
  EXPECT_NEAR(*frankfurt.latitude, 47.0 + 'D' % 10, 1e-6);
  EXPECT_TRUE(frankfurt.hasTower);
  EXPECT_EQ(frankfurt.approachFrequencies, 1);
  EXPECT_FALSE(frankfurt.addOn);
  EXPECT_TRUE(scenery.airports[1].addOn);
  EXPECT_FALSE(scenery.airports[2].addOn);
  EXPECT_EQ(
      scenery.summary,
      (std::vector<std::string>{
          "The simulator's own scenery: 1 BGL file with 3 airport records.",
          "navdata: 1 BGL file with 2 airport records.", "eddm: 1 BGL file with 1 airport record.",
          "BGL scenery: 3 open airports; left out as closed: 0 airports and 0 runways; left "
          "out with nothing on the ground (radio and procedures only): 1 airport record."}));
}

TEST(BglSceneryTest, DamagedAndForeignFilesAreNamed) {
  ScratchFolder folder;
  WriteInTree(folder, "Addon/a.bgl", FileOf({Named(BglVersion::Fsx, "LSZH", "Zurich")}));
  BglFileWriter writer;
  writer.Airports({Named(BglVersion::Fsx, "LSGG", "Geneva")});
  const std::string damaged = writer.Bytes();
  // Cutting the last byte leaves the subsection's data short.
  WriteInTree(folder, "Addon/b.bgl", damaged.substr(0, damaged.size() - 1));
  WriteInTree(folder, "Addon/c.bgl", BglFileWriter().Magic(0x0201).Bytes());
  // Damaged after two good airports, one of them on top of Zurich: neither counts.
  BglRecord shortRunway(0x04);
  // A runway record of 10 zero bytes: 16 bytes with its header, against the 52 needed.
  shortRunway.Zeros(10);
  const std::vector<BglRecord> lateAirports = {
      Named(BglVersion::Fsx, "LSZH", "Zurich Kloten"), Named(BglVersion::Fsx, "LFPG", "Paris"),
      AirportRecord(BglVersion::Fsx, {shortRunway}, {"LFPO", 48.7, 2.4, 90, false})};
  const BglFileWriter late = BglFileWriter().Airports(lateAirports);
  WriteInTree(folder, "Addon/d.bgl", late.Bytes());
  WriteInTree(folder, "Addon/e.bgl", FileOf({Named(BglVersion::Fsx, "EDDF", "Frankfurt")}));
  const auto addon = folder.path() / "Addon";
  const BglScenery scenery = ReadBglScenery({addon});
  // d.bgl's Zurich Kloten and Paris are dropped with the rest of their file, so a.bgl's Zurich
  // stays. e.bgl, read after the damaged files, still counts.
  EXPECT_EQ(Codes(scenery.airports), (std::vector<std::string>{"LSZH Zurich", "EDDF Frankfurt"}));
  ASSERT_EQ(scenery.leftOut.size(), 2U);
  // The bad runway is the third airport's first subrecord, so the offset steps past the first two
  // airport records and 0x38 into the third.
  const std::uint64_t runwayAt =
      late.DataOffset(0) + lateAirports[0].size() + lateAirports[1].size() + 0x38;
  EXPECT_EQ(scenery.leftOut[1], QuotePath(addon / "d.bgl") + ", byte " + N(runwayAt) +
                                    ": the runway record of 16 bytes is shorter than the 52 bytes "
                                    "it needs; the file is left out");
  // leftOut is in file order, b.bgl before d.bgl, and each message ends "; the file is left out".
  EXPECT_EQ(scenery.leftOut[0],
            QuotePath(addon / "b.bgl") + ", byte " + N(writer.SubsectionTableOffset(0)) +
                ": a subsection's data of " + N(damaged.size() - writer.DataOffset(0)) +
                " bytes at byte " + N(writer.DataOffset(0)) + " runs past the end of the file (" +
                N(damaged.size() - 1) + " bytes); the file is left out");
  // A file of another format goes into the summary as passed over, not into leftOut.
  EXPECT_EQ(scenery.summary[0],
            QuotePath(addon / "c.bgl") +
                " passed over: its magic number 0x0201 is not that of FSX, Prepar3D or MSFS 2020 "
                "scenery (0x19920201).");
}

TEST(BglSceneryTest, PathsWithoutBglFilesAreRefused) {
  ScratchFolder folder;
  // The only file is two levels down in scenery/texture, deeper than the folder search goes, and
  // it is no BGL file anyway.
  WriteInTree(folder, "Empty/scenery/texture/t.dds", "texture");
  struct Case {
    std::filesystem::path path;
    std::string message;
  };
  for (const auto& c : {Case{folder.path() / "Empty",
                             QuotePath(folder.path() / "Empty") +
                                 " holds no BGL file, neither directly nor in a \"scenery\" "
                                 "subfolder"},
                        Case{folder.path() / "missing",
                             QuotePath(folder.path() / "missing") + " does not exist"}}) {
    try {
      ReadBglScenery({c.path});
      ADD_FAILURE() << "read without an error: " << PathText(c.path);
    } catch (const ImportError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// --- --bgl-scenery through the tool ----------------------------------------------------------

class BglToolTest : public ::testing::Test {
 protected:
  // One base file with three Prepar3D airports and a name list giving Switzerland and Germany. It
  // is written as a single file, directly in a folder and in a folder's Scenery subfolder. The
  // add-on's Zurich deletes the parking below it (0x80).
  void SetUp() override {
    const BglRecord countries = quorvel::test::BglNameList({"Switzerland", "Germany"},
                                                           {{"LSZH", 0}, {"LSGG", 0}, {"EDDF", 1}});
    const std::string base =
        BglFileWriter()
            .Airports(
                {Named(BglVersion::Prepar3D5, "LSZH", "Zurich",
                       {quorvel::test::BglCom(6, 118'100'000),
                        quorvel::test::BglParking(BglVersion::Prepar3D5,
                                                  {BglParkingPlace{12, 3, 10, 30.0F, 0, 0}})}),
                 Named(BglVersion::Prepar3D5, "LSGG", "Geneva"),
                 Named(BglVersion::Prepar3D5, "EDDF", "Frankfurt")})
            .NameList(countries)
            .Bytes();
    m_single = WriteInTree(m_folder, "base.bgl", base);
    WriteInTree(m_folder, "Direct/base.bgl", base);
    WriteInTree(m_folder, "Nested/Scenery/base.bgl", base);
    WriteInTree(m_folder, "Addon/scenery/lszh.bgl",
                FileOf({Named(BglVersion::Msfs2020, "LSZH", "Zurich Kloten",
                              {quorvel::test::BglDelete(0x80)})}));
    m_output = m_folder.path() / "out.txt";
  }

  // Each run writes to m_output.
  test::RunResult Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--output", m_output.string()});
    return test::RunTool(args);
  }

  ScratchFolder m_folder;
  std::filesystem::path m_single;
  std::filesystem::path m_output;
};

// Unlike the other sources' options, --bgl-scenery counts each time it is given, in order.
TEST(BglOptionTest, EveryPathCountsInItsOrder) {
  // The first --bgl-scenery becomes the BGL source's path, and later ones go to extraPaths in the
  // order given, in both "--opt value" and "--opt=value" form. The X-Plane source is listed first
  // in sources here although it was given second.
  const auto parsed = ParseImportOptions({"--bgl-scenery", "a", "--x-plane", "xp", "--bgl-scenery",
                                          "b", "--bgl-scenery=c", "-o", "out.txt"});
  ASSERT_TRUE(std::holds_alternative<ImportOptions>(parsed));
  const auto& options = std::get<ImportOptions>(parsed);
  ASSERT_EQ(options.sources.size(), 2U);
  EXPECT_EQ(options.sources[0].kind, &XPlaneSource());
  EXPECT_EQ(options.sources[1].kind, &BglScenerySource());
  EXPECT_EQ(options.sources[1].path, std::filesystem::path("a"));
  EXPECT_EQ(options.extraPaths.at("--bgl-scenery"), (std::vector<std::filesystem::path>{"b", "c"}));
  // The other sources' options still count once, the last one given.
  const auto twice = ParseImportOptions({"--x-plane", "one", "--x-plane", "two", "-o", "out.txt"});
  ASSERT_TRUE(std::holds_alternative<ImportOptions>(twice));
  EXPECT_EQ(std::get<ImportOptions>(twice).sources.at(0).path, std::filesystem::path("two"));
  EXPECT_TRUE(std::get<ImportOptions>(twice).extraPaths.empty());
}

TEST_F(BglToolTest, FolderSceneryFolderOrFile) {
  // Each form of the path gives the same three airports, written sorted by code. Zurich's country
  // comes from the name list, its class D from its tower, and its Gate A 3 place appears in the
  // output.
  for (const auto& path : {m_folder.path() / "Direct", m_folder.path() / "Nested", m_single}) {
    const auto result = Run({"--bgl-scenery", path.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto headers = test::WrittenHeaders(m_output);
    ASSERT_EQ(headers.size(), 3U);
    EXPECT_EQ(test::WrittenCodes(m_output), (std::vector<std::string>{"EDDF", "LSGG", "LSZH"}));
    const auto& zurich = headers[2];
    EXPECT_EQ(zurich[Index(HeaderFieldId::Name)], "Zurich");
    EXPECT_EQ(zurich[Index(HeaderFieldId::Country)], "Switzerland");
    EXPECT_EQ(zurich[Index(HeaderFieldId::AirspaceClass)], "D");
    EXPECT_NE(ReadBytes(m_output).find("Gate A 3"), std::string::npos);
    EXPECT_NE(result.out.find("BGL scenery: 3 open airports"), std::string::npos) << result.out;
  }
}

TEST_F(BglToolTest, TwoPathsLayeredAndFiltered) {
  // --country between the two paths keeps their order; the add-on path lies on top and the filter
  // leaves only the Swiss airports.
  const auto result = Run({"--bgl-scenery", m_single.string(), "--country", "CH", "--bgl-scenery",
                           (m_folder.path() / "Addon").string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto headers = test::WrittenHeaders(m_output);
  EXPECT_EQ(test::WrittenCodes(m_output), (std::vector<std::string>{"LSGG", "LSZH"}));
  ASSERT_EQ(headers.size(), 2U);
  EXPECT_EQ(headers[1][Index(HeaderFieldId::Name)], "Zurich Kloten");
  // The add-on deleted the parking places below it.
  EXPECT_EQ(ReadBytes(m_output).find("Gate A 3"), std::string::npos);
}

// As for the other simulators: the scenery decides which airports there are, the open data fills
// their type (for --types), their country and a name the scenery does not give.
TEST_F(BglToolTest, OpenDataFillsWhatTheSceneryLacks) {
  // EGLL's name is a language key, so its name comes from the open data. The test expects --types
  // large_airport to leave only EGLL with the fixture's types.
  const auto msfs =
      WriteInTree(m_folder, "msfs.bgl",
                  FileOf({Named(BglVersion::Msfs2020, "EGLL", "TT:AIRPORTLT.EGLL.name"),
                          Named(BglVersion::Msfs2020, "EGKK", "Gatwick")}));
  const auto result = Run({"--ourairports", test::Fixture("ourairports").string(), "--bgl-scenery",
                           msfs.string(), "--types", "large_airport"});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto headers = test::WrittenHeaders(m_output);
  ASSERT_EQ(headers.size(), 1U);
  EXPECT_EQ(headers[0][Index(HeaderFieldId::IcaoCode)], "EGLL");
  EXPECT_EQ(headers[0][Index(HeaderFieldId::Name)], "London Heathrow Airport");
}

TEST_F(BglToolTest, DamagedFileEndsWithStatusThree) {
  // A 50-byte copy is under the 56-byte header. The run still writes the other airports but ends
  // with status 3 and names the left-out file on stderr.
  const std::string whole = ReadBytes(m_single);
  WriteInTree(m_folder, "Addon/scenery/cut.bgl", whole.substr(0, 50));
  const auto result = Run(
      {"--bgl-scenery", m_single.string(), "--bgl-scenery", (m_folder.path() / "Addon").string()});
  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_EQ(test::WrittenCodes(m_output), (std::vector<std::string>{"EDDF", "LSGG", "LSZH"}));
  const std::string message =
      QuotePath(m_folder.path() / "Addon" / "scenery" / "cut.bgl") +
      ", byte 0: the file ends after 50 bytes, inside its header of 56 bytes; the file is left out";
  EXPECT_NE(result.err.find("random-quorvel-import: left out: " + message + "\n"),
            std::string::npos)
      << result.err;
}

// With nothing else to write, the damaged file is still named: it is why nothing was written.
TEST_F(BglToolTest, DamagedFileAloneIsNamedWhenNothingIsWritten) {
  // With only a damaged file there is nothing to write: status 1, no output file, and stderr holds
  // exactly the left-out message and then the one saying nothing was written.
  const auto cut = WriteInTree(m_folder, "cut.bgl", ReadBytes(m_single).substr(0, 50));
  const auto result = Run({"--bgl-scenery", cut.string()});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_FALSE(std::filesystem::exists(m_output));
  const std::string message =
      "random-quorvel-import: left out: " + QuotePath(cut) +
      ", byte 0: the file ends after 50 bytes, inside its header of 56 bytes; the file is left "
      "out\n"
      "random-quorvel-import: no airport left to write (0 read, 0 passed the filters); " +
      QuotePath(m_output) + " was not written\n";
  EXPECT_EQ(result.err, message);
}

TEST_F(BglToolTest, MissingPathFailsTheImport) {
  const auto missing = m_folder.path() / "missing";
  // A path that does not exist ends the run with status 1 before any output is written.
  const auto result = Run({"--bgl-scenery", missing.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(QuotePath(missing) + " does not exist"), std::string::npos)
      << result.err;
  EXPECT_FALSE(std::filesystem::exists(m_output));
}

}  // namespace
}  // namespace quorvel::importer
