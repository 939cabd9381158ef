// SPDX-License-Identifier: GPL-2.0-or-later
// FlightGear installations: apt.dat with the parking places of ground networks, the order of the
// scenery folders, and ground networks that cannot be used.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "import/base/input_file.h"
#include "import/sources/flightgear/flightgear_installation.h"
#include "import/sources/ground_network/ground_network_folders.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::ScratchFolder;
using test::WriteInTree;

const std::filesystem::path kSharedFlightGear =
    std::filesystem::path(QUORVEL_SOURCE_DATA_DIR) / "flightgear";

std::string AirportRows(const std::string& ident, const std::string& startLocations) {
  return "1 13 1 0 " + ident + " Test " + ident + "\n" +
         "100 45.72 1 0 0.25 1 3 0 08L 21.3 -157.9 0 0 3 0 1 0 26R 21.31 -157.8 0 0 3 0 1 0\n" +
         startLocations;
}

const Airport& Find(const std::vector<Airport>& airports, const std::string& code) {
  const auto it = std::find_if(airports.begin(), airports.end(),
                               [&](const Airport& airport) { return airport.code == code; });
  if (it == airports.end()) {
    throw std::runtime_error("no airport " + code);
  }
  return *it;
}

// Lays out the shared FlightGear files as FlightGear 2020.3 ships them under `root`:
// Airports/apt.dat.gz and Scenery. Copies, not symbolic links, which Windows keeps for
// administrators; the large apt.dat.gz is hard-linked where the file system allows it.
void PlaceSharedFlightGear(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "Airports");
  std::error_code linkError;
  std::filesystem::create_hard_link(kSharedFlightGear / "apt.dat.gz",
                                    root / "Airports" / "apt.dat.gz", linkError);
  if (linkError) {
    std::filesystem::copy_file(kSharedFlightGear / "apt.dat.gz", root / "Airports" / "apt.dat.gz");
  }
  std::filesystem::copy(kSharedFlightGear / "Scenery", root / "Scenery",
                        std::filesystem::copy_options::recursive);
}

std::string GroundNetwork(const std::string& parkingElements) {
  return "<?xml version=\"1.0\"?>\n<groundnet>\n<parkingList>\n" + parkingElements +
         "</parkingList>\n</groundnet>\n";
}

TEST(FlightGearPathTest, AirportFilesAreFiledByTheirFirstLetters) {
  EXPECT_EQ(FlightGearAirportFile("/s", "PHNL", ".groundnet.xml"),
            std::filesystem::path("/s/Airports/P/H/N/PHNL.groundnet.xml"));
  EXPECT_EQ(FlightGearAirportFile("/s", "PH3", ".threshold.xml"),
            std::filesystem::path("/s/Airports/P/H/PH3.threshold.xml"));
  EXPECT_EQ(FlightGearAirportFile("/s", "KBOS1", ".groundnet.xml"),
            std::filesystem::path("/s/Airports/K/B/O/KBOS1.groundnet.xml"));
}

// The files FlightGear 2020.3 ships: $FG_ROOT/Airports/apt.dat.gz and $FG_ROOT/Scenery.
TEST(FlightGearInstallationTest, SharedGroundNetworksGiveParkingPlacesWithRadii) {
  ScratchFolder root;
  PlaceSharedFlightGear(root.path());
  Diagnostics diagnostics(nullptr);
  const auto scenery = ReadFlightGearInstallation(root.path(), {}, diagnostics, nullptr);
  EXPECT_EQ(scenery.withGroundNetwork, 25);
  EXPECT_TRUE(scenery.leftOut.empty());
  const Airport& honolulu = Find(scenery.airports, "PHNL");
  ASSERT_EQ(honolulu.parking.size(), 76U);
  EXPECT_EQ(honolulu.parking[0].name, "T2-G7");
  EXPECT_EQ(honolulu.parking[0].type, "GATE");
  EXPECT_EQ(honolulu.parking[0].radiusMetres, 33);
  EXPECT_EQ(honolulu.parking[4].name, "Hickam-AFB-T4");
  EXPECT_EQ(honolulu.parking[4].type, "RAMP MIL CARGO");
  const Airport& keflavik = Find(scenery.airports, "BIKF");
  ASSERT_EQ(keflavik.parking.size(), 55U);
  EXPECT_TRUE(std::all_of(keflavik.parking.begin(), keflavik.parking.end(),
                          [](const Parking& parking) { return parking.radiusMetres.has_value(); }));
  // Without a ground network the apt.dat start locations stay, size-less.
  const Airport& heathrow = Find(scenery.airports, "EGLL");
  EXPECT_EQ(heathrow.parking.size(), 22U);
  EXPECT_FALSE(heathrow.parking[0].radiusMetres.has_value());
}

// Given scenery folders come before $FG_ROOT/Scenery; a ground network that cannot be read is
// named, and its airport keeps the apt.dat start locations.
TEST(FlightGearInstallationTest, FirstFolderWinsAndBadFilesKeepAptDatParking) {
  ScratchFolder folder;
  const auto root = folder.path() / "fgdata";
  WriteInTree(folder, "fgdata/Airports/apt.dat",
              "I\n1000 Test\n" +
                  AirportRows("PHAA", "15 21.3 -157.9 0 Ramp 1\n15 21.3 -157.9 0 Ramp 2\n") +
                  AirportRows("PHBB", "15 21.3 -157.9 0 Ramp 1\n") +
                  AirportRows("PHCC", "15 21.3 -157.9 0 Ramp 1\n") + "99\n");
  const std::string one = GroundNetwork("<Parking type=\"gate\" name=\"A\" radius=\"18\"/>\n");
  const std::string two = GroundNetwork(
      "<Parking type=\"ga\" name=\"B\" radius=\"8\"/><Parking type=\"ga\" name=\"C\" "
      "radius=\"9\"/>\n");
  WriteInTree(folder, "terrasync/Airports/P/H/A/PHAA.groundnet.xml", one);
  WriteInTree(folder, "fgdata/Scenery/Airports/P/H/A/PHAA.groundnet.xml", two);
  WriteInTree(folder, "fgdata/Scenery/Airports/P/H/B/PHBB.groundnet.xml", two);
  WriteInTree(folder, "terrasync/Airports/P/H/C/PHCC.groundnet.xml",
              "<?xml version=\"1.0\"?>\n<groundnet>\n<parkingList>\n");
  WriteInTree(folder, "fgdata/Scenery/Airports/P/H/C/PHCC.groundnet.xml", two);
  Diagnostics diagnostics(nullptr);
  const auto scenery =
      ReadFlightGearInstallation(root, {folder.path() / "terrasync"}, diagnostics, nullptr);
  EXPECT_EQ(Find(scenery.airports, "PHAA").parking.size(), 1U);
  EXPECT_EQ(Find(scenery.airports, "PHBB").parking.size(), 2U);
  const Airport& kept = Find(scenery.airports, "PHCC");
  ASSERT_EQ(kept.parking.size(), 1U);
  EXPECT_EQ(kept.parking[0].name, "Ramp 1");
  EXPECT_EQ(scenery.withGroundNetwork, 2);
  const std::vector<std::string> leftOut{test::WithFolder(
      "\"{dir}/terrasync/Airports/P/H/C/PHCC.groundnet.xml\", line 4: not well-formed XML: no "
      "element found; PHCC keeps its apt.dat parking places",
      PathText(folder.path()))};
  EXPECT_EQ(scenery.leftOut, leftOut);
  EXPECT_EQ(
      DescribeFlightGearScenery(scenery),
      (std::vector<std::string>{"3 airports read from " + QuotePath(root / "Airports" / "apt.dat") +
                                    "; 2 took their parking places from ground networks "
                                    "in 2 scenery folders.",
                                "Left out: " + leftOut[0] + "."}));
}

// All airports come from $FG_ROOT's apt.dat; a ground network read from a given scenery folder
// (any of them) changes its airport into an add-on airport, with or without parking places. One
// from $FG_ROOT/Scenery or TerraSync's download of the simulator's scenery (a folder with its
// ".dirindex", or named TerraSync), a damaged one or none leaves the airport the simulator's own.
TEST(FlightGearInstallationTest, GroundNetworksOfGivenFoldersMakeAddOnAirports) {
  ScratchFolder folder;
  const auto root = folder.path() / "fgdata";
  const std::string ramp = "15 21.3 -157.9 0 Ramp 1\n";
  std::string rows;
  for (const char* ident : {"PHAA", "PHBB", "PHCC", "PHDD", "PHEE", "PHFF", "PHGG", "PHHH"}) {
    rows += AirportRows(ident, ramp);
  }
  WriteInTree(folder, "fgdata/Airports/apt.dat", "I\n1000 Test\n" + rows + "99\n");
  const std::string places = GroundNetwork("<Parking type=\"gate\" name=\"A\" radius=\"18\"/>\n");
  WriteInTree(folder, "custom/Airports/P/H/A/PHAA.groundnet.xml", places);
  WriteInTree(folder, "fgdata/Scenery/Airports/P/H/B/PHBB.groundnet.xml", places);
  WriteInTree(folder, "custom/Airports/P/H/C/PHCC.groundnet.xml", "<groundnet>\n");
  WriteInTree(folder, "custom/Airports/P/H/D/PHDD.groundnet.xml", GroundNetwork(""));
  WriteInTree(folder, "second/Airports/P/H/F/PHFF.groundnet.xml", places);
  WriteInTree(folder, "synced/.dirindex", "version:1\n");
  WriteInTree(folder, "synced/Airports/P/H/G/PHGG.groundnet.xml", places);
  WriteInTree(folder, "home/TerraSync/Airports/P/H/H/PHHH.groundnet.xml", places);
  Diagnostics diagnostics(nullptr);
  const auto scenery =
      ReadFlightGearInstallation(root,
                                 {folder.path() / "custom", folder.path() / "synced",
                                  folder.path() / "second", folder.path() / "home" / "TerraSync"},
                                 diagnostics, nullptr);
  const std::vector<std::pair<const char*, bool>> expected = {
      {"PHAA", true},  {"PHBB", false}, {"PHCC", false}, {"PHDD", true},
      {"PHEE", false}, {"PHFF", true},  {"PHGG", false}, {"PHHH", false}};
  for (const auto& [code, addOn] : expected) {
    EXPECT_EQ(Find(scenery.airports, code).addOn, addOn) << code;
  }
  EXPECT_EQ(scenery.leftOut.size(), 1U);  // PHCC's
}

TEST(FlightGearInstallationTest, FoldersThatCannotBeUsedAreNamed) {
  ScratchFolder folder;
  Diagnostics diagnostics(nullptr);
  const auto missing = folder.path() / "none";
  struct Case {
    std::filesystem::path root;
    std::vector<std::filesystem::path> scenery;
    std::string message;
  };
  WriteInTree(folder, "fgdata/Airports/apt.dat", "I\n1000 Test\n99\n");
  const std::vector<Case> cases = {
      {missing,
       {},
       "cannot read " + QuotePath(missing) +
           ": no such folder (the FlightGear data folder, $FG_ROOT)"},
      {folder.path(),
       {},
       QuotePath(folder.path()) + " is no FlightGear data folder: it holds no " +
           QuotePath(folder.path() / "Airports" / "apt.dat.gz")},
      {folder.path() / "fgdata",
       {missing},
       "cannot read " + QuotePath(missing) + ": no such folder (a FlightGear scenery folder)"},
  };
  for (const auto& c : cases) {
    try {
      ReadFlightGearInstallation(c.root, c.scenery, diagnostics, nullptr);
      ADD_FAILURE() << "read " << c.root;
    } catch (const ImportError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// The whole tool on the shared files: Honolulu with its 76 ground-network places and their radii;
// Heathrow, without a ground network, with its apt.dat start locations, and so too with a ground
// network whose one place has no name, number or radius, which is named with file and line.
TEST(FlightGearImportTest, WritesGroundNetworkParkingWithRadii) {
  ScratchFolder root;
  PlaceSharedFlightGear(root.path() / "fgdata");
  struct Case {
    const char* code;
    std::size_t parking;
    std::size_t withRadius;
    const char* firstLine;
    // A fixture put as the airport's ground network in a scenery folder given before the shared
    // ones, and the message about it the run must end with (exit status 3); none: status 0.
    const char* groundNetwork = nullptr;
    const char* leftOut = nullptr;
  };
  const std::string fgdata = (root.path() / "fgdata").string();
  int run = 0;
  for (const Case& c :
       {Case{"PHNL", 76, 76, "PARKING T2-G7,33 m,GATE"},
        Case{"BIKF", 55, 55, "PARKING 1,25 m,GATE"}, Case{"EGLL", 22, 0, nullptr},
        Case{"EGLL", 22, 0, "PARKING Royal Suite,,RAMP", "flightgear/nameless_place.groundnet.xml",
             "line 4: its one parking place has no name, number or radius; EGLL keeps its apt.dat "
             "parking places"}}) {
    const auto output = root.path() / (std::to_string(++run) + c.code + ".txt");
    std::vector<std::string> args{"--flightgear", fgdata, "--near",   c.code,
                                  "--max-nm",     "0",    "--output", output.string()};
    std::filesystem::path groundNetwork;
    if (c.groundNetwork != nullptr) {
      const std::string scenery = "scenery" + std::to_string(run);
      groundNetwork = WriteInTree(root, FlightGearAirportFile(scenery, c.code, ".groundnet.xml"),
                                  test::ReadBytes(test::Fixture(c.groundNetwork)));
      args.insert(args.end(), {"--flightgear-scenery", (root.path() / scenery).string()});
    }
    const auto result = test::RunTool(args);
    if (c.leftOut == nullptr) {
      ASSERT_EQ(result.status, 0) << result.err;
    } else {
      ASSERT_EQ(result.status, 3) << result.err;
      EXPECT_EQ(result.err, "random-quorvel-import: left out: " + QuotePath(groundNetwork) + ", " +
                                c.leftOut + "\n");
    }
    EXPECT_EQ(test::WrittenCodes(output), std::vector<std::string>{c.code});
    std::vector<std::string> parking;
    for (const auto& line : test::SplitCrLf(test::ReadBytes(output))) {
      if (line.starts_with("PARKING ")) {
        parking.push_back(line);
      }
    }
    ASSERT_EQ(parking.size(), c.parking) << c.code;
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                  parking.begin(), parking.end(),
                  [](const std::string& line) { return line.find(" m,") != std::string::npos; })),
              c.withRadius)
        << c.code;
    if (c.firstLine != nullptr) {
      EXPECT_EQ(parking[0], c.firstLine);
    }
  }
}

// --flightgear-scenery beside --apt-dat: the ground networks of the folder replace the start
// locations of the apt.dat's airports; a damaged one is named and the run ends with status 3.
TEST(FlightGearImportTest, SceneryFoldersServeAnAptDatToo) {
  ScratchFolder folder;
  const auto aptDat =
      WriteInTree(folder, "apt.dat",
                  "I\n1000 Test\n" + AirportRows("PHAA", "15 21.3 -157.9 0 Ramp 1\n") +
                      AirportRows("PHCC", "15 21.3 -157.9 0 Ramp 1\n") + "99\n");
  WriteInTree(folder, "scenery/Airports/P/H/A/PHAA.groundnet.xml",
              GroundNetwork("<Parking type=\"gate\" name=\"A\" number=\"1\" radius=\"18\"/>\n"));
  WriteInTree(folder, "scenery/Airports/P/H/C/PHCC.groundnet.xml",
              "<?xml version=\"1.0\"?>\n<!DOCTYPE groundnet>\n<groundnet/>\n");
  const auto output = folder.path() / "out.txt";
  const auto result =
      test::RunTool({"--apt-dat", aptDat.string(), "--flightgear-scenery",
                     (folder.path() / "scenery").string(), "--output", output.string()});
  EXPECT_EQ(result.status, 3) << result.err;
  const auto lines = test::SplitCrLf(test::ReadBytes(output));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "PARKING A 1,18 m,GATE"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "PARKING Ramp 1,,RAMP"), 1);
  const std::string message = test::WithFolder(
      "\"{dir}/scenery/Airports/P/H/C/PHCC.groundnet.xml\", line 2: a document type declaration "
      "(<!DOCTYPE ...>), which ground networks never have; PHCC keeps its apt.dat parking places",
      PathText(folder.path()));
  EXPECT_NE(result.out.find("Ground networks gave the parking places of 1 airports of " +
                            QuotePath(aptDat) + ".\nLeft out: " + message + ".\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.err.find("random-quorvel-import: left out: " + message + "\n"),
            std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace quorvel::importer
