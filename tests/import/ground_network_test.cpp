// SPDX-License-Identifier: GPL-2.0-or-later
// FlightGear ground networks: parking places from real and hand-made files, and files refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "airport_data/record_format.h"
#include "import/sources/ground_network/ground_network.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::ScratchFolder;

const std::filesystem::path kSharedAirports =
    std::filesystem::path(QUORVEL_SOURCE_DATA_DIR) / "flightgear" / "Scenery" / "Airports";

std::string Describe(const Parking& parking) {
  const auto& metres = parking.radiusMetres;
  return parking.name + " | " + parking.type + " | " +
         (metres ? quorvel::ParkingRadiusText(*metres) : std::string());
}

std::vector<std::string> DescribeAll(const std::vector<Parking>& places) {
  std::vector<std::string> lines;
  for (const auto& parking : places) {
    lines.push_back(Describe(parking));
  }
  return lines;
}

TEST(GroundNetworkTest, ReadsEveryParkingKindAndSkipsABadRadius) {
  std::ostringstream messages;
  Diagnostics diagnostics(&messages);
  const auto path = Fixture("flightgear/parking_kinds.groundnet.xml");
  const auto places = ReadGroundNetwork(path, diagnostics);
  EXPECT_EQ(DescribeAll(places), (std::vector<std::string>{
                                     "T2-G7 | GATE | 33 m",
                                     "Ramp_Start | RAMP GA | 10 m",
                                     "Cargo 4 | RAMP CARGO | 26 m",
                                     "Hickam-AFB-T4 | RAMP MIL CARGO | 26 m",
                                     "Shelter 2 | RAMP MIL COMBAT | 12 m",
                                     "Stand 9 | TIE DOWN | ",
                                     "Cargo apron 3 | CARGO | ",
                                     "Pier \xC1lfheimar | GATE | 18 m",
                                     "Tie 10 | RAMP GA | ",
                                     "Hangar 5 | HANGAR | 9 m",
                                     "Apron 2 | RAMP | ",
                                 }));
  EXPECT_EQ(diagnostics.skippedRows(), 1);
  EXPECT_EQ(messages.str(),
            QuotePath(path) + ", line 15: parking radius \"wide\" is not a number; row skipped\n");
}

// The same places whatever the size of the pieces the file reaches the parser in.
TEST(GroundNetworkTest, PiecesOfAnySizeGiveTheSamePlaces) {
  const auto path = Fixture("flightgear/parking_kinds.groundnet.xml");
  const std::string bytes = ReadBytes(path);
  Diagnostics quiet(nullptr);
  const auto whole = DescribeAll(ReadGroundNetwork(path, quiet));
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}}) {
    EXPECT_EQ(DescribeAll(ParseGroundNetwork(bytes, path, quiet, piece)), whole) << piece;
  }
}

struct SharedCase {
  const char* file;
  std::size_t places;
  const char* first;
};

class SharedGroundNetworkTest : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedGroundNetworkTest, ReadsTheFilesFlightGearShips) {
  Diagnostics diagnostics(nullptr);
  const auto places = ReadGroundNetwork(kSharedAirports / GetParam().file, diagnostics);
  ASSERT_EQ(places.size(), GetParam().places);
  EXPECT_EQ(Describe(places.front()), GetParam().first);
  EXPECT_EQ(diagnostics.skippedRows(), 0);
  for (const auto& parking : places) {
    EXPECT_TRUE(parking.radiusMetres.has_value()) << parking.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SharedGroundNetworkTest,
    ::testing::Values(SharedCase{"P/H/N/PHNL.groundnet.xml", 76, "T2-G7 | GATE | 33 m"},
                      SharedCase{"B/I/K/BIKF.groundnet.xml", 55, "1 | GATE | 25 m"}));

struct RefusedCase {
  const char* label;
  std::string bytes;
  std::string message;  // after the quoted file name
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.label;
}

std::string LongAttribute(std::size_t bytes) {
  return "<?xml version=\"1.0\"?>\n<groundnet>\n<parkingList>\n<Parking name=\"" +
         std::string(bytes, 'x') + "\" radius=\"18\"/>\n</parkingList>\n</groundnet>\n";
}

class RefusedGroundNetworkTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedGroundNetworkTest, NamesFileAndLine) {
  ScratchFolder folder;
  const auto path = folder.Write("XXXX.groundnet.xml", GetParam().bytes);
  Diagnostics diagnostics(nullptr);
  try {
    ReadGroundNetwork(path, diagnostics);
    FAIL() << "read without an error";
  } catch (const GroundNetworkError& error) {
    EXPECT_EQ(error.what(), QuotePath(path) + GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedGroundNetworkTest,
    ::testing::Values(
        RefusedCase{"Unclosed", ReadBytes(Fixture("flightgear/unclosed.groundnet.xml")),
                    ", line 6: not well-formed XML: mismatched tag"},
        RefusedCase{"EntityExpansion",
                    ReadBytes(Fixture("flightgear/billion_laughs.groundnet.xml")),
                    ", line 2: a document type declaration (<!DOCTYPE ...>), which ground "
                    "networks never have"},
        RefusedCase{"ExternalEntity",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE g SYSTEM \"/etc/passwd\">\n<groundnet/>\n",
                    ", line 2: a document type declaration (<!DOCTYPE ...>), which ground "
                    "networks never have"},
        RefusedCase{"LongAttribute", LongAttribute(5000),
                    ", line 4: attribute \"name\" of <Parking> is 5000 bytes long; at most 4096 "
                    "are taken"},
        RefusedCase{"HugeTag", LongAttribute(3 << 20),
                    ", line 4: one tag, text or comment runs over more than 1 MiB; no ground "
                    "network holds such a thing"},
        RefusedCase{"OtherXml", ReadBytes(Fixture("flightgear/not_groundnet.xml")),
                    ", line 2: the root element is <PropertyList>, not <groundnet>: no ground "
                    "network"},
        RefusedCase{"Empty", "", ", line 1: not well-formed XML: no element found"},
        RefusedCase{"CutOff", "<?xml version=\"1.0\"?>\n<groundnet>\n<parkingList>\n",
                    ", line 4: not well-formed XML: no element found"},
        RefusedCase{"NamelessPlace", ReadBytes(Fixture("flightgear/nameless_place.groundnet.xml")),
                    ", line 4: its one parking place has no name, number or radius"},
        // A blank name and a radius of 0 m tell no place apart either; the line is the first
        // place's.
        RefusedCase{"NamelessPlaces",
                    "<?xml version=\"1.0\"?>\n<groundnet>\n<parkingList>\n<Parking type=\"gate\"/>"
                    "\n<Parking type=\"ga\" name=\" \" number=\"\" radius=\"0\"/>\n</parkingList>"
                    "\n</groundnet>\n",
                    ", line 4: none of its 2 parking places has a name, a number or a radius"},
        RefusedCase{"UnknownEncoding",
                    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<groundnet/>\n",
                    ", line 1: not well-formed XML: unknown encoding"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GroundNetworkTest, MissingFileAndFolderAreNamed) {
  ScratchFolder folder;
  Diagnostics diagnostics(nullptr);
  const auto missing = folder.path() / "NONE.groundnet.xml";
  try {
    ReadGroundNetwork(missing, diagnostics);
    FAIL() << "read a missing file";
  } catch (const GroundNetworkError& error) {
    EXPECT_EQ(error.what(), "cannot read " + QuotePath(missing) + ": no such file");
  }
  try {
    ReadGroundNetwork(folder.path(), diagnostics);
    FAIL() << "read a folder";
  } catch (const GroundNetworkError& error) {
    EXPECT_EQ(error.what(), "cannot read " + QuotePath(folder.path()) + ": not a file");
  }
}

}  // namespace
}  // namespace quorvel::importer
