// SPDX-License-Identifier: GPL-2.0-or-later
// --find-simulators under a home folder made for the test: what it finds, the commands it gives,
// and the folders it names and skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "import/find_simulators/find_simulators.h"
#include "import/input_file.h"
#include "import_test_support.h"
#include "scenery_database.h"

namespace quorvel::import {
namespace {

using test::MakeDatabase;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteInTree;

const std::string kMinimalAptDat = "I\n1200 Test\n99\n";

TEST(FindSimulatorsTest, ListsEachSimulatorWithItsCommand) {
  ScratchFolder folder;
  const auto home = folder.path() / "home";
  const auto xPlane = folder.path() / "X-Plane 12";
  WriteInTree(folder, "X-Plane 12/Global Scenery/Global Airports/Earth nav data/apt.dat",
              kMinimalAptDat);
  const auto gone = folder.path() / "Old X-Plane";
  WriteInTree(folder, "home/.x-plane/x-plane_install_12.txt",
              xPlane.string() + "/\n" + gone.string() + "/\n");
  const auto fgRoot = folder.path() / "fgdata";
  WriteInTree(folder, "fgdata/Airports/apt.dat.gz", kMinimalAptDat);
  WriteInTree(folder, "home/.fgfs/TerraSync/Airports/.dirindex", "");
  std::filesystem::create_directories(home / ".config" / "ABarthel" / "little_navmap_db");
  const auto database =
      MakeDatabase(home / ".config" / "ABarthel" / "little_navmap_db" / "little_navmap_xp12.sqlite",
                   {"CREATE TABLE metadata (data_source TEXT, last_load_timestamp TEXT, "
                    "airac_cycle TEXT);",
                    "INSERT INTO metadata VALUES ('XP12', '2024-03-01T10:00:00', '2403');"});
  folder.Write("home/.config/ABarthel/little_navmap_db/broken.sqlite",
               "not a database at all, but long enough to be read as one..."
               "................................................");
  const auto roaming = folder.path() / "Roaming";
  std::filesystem::create_directories(roaming / "ABarthel");
#ifndef _WIN32
  // A folder that exists but cannot be read, even by root: a loop of symbolic links. Windows
  // keeps symbolic links for administrators, and its permissions do not bind a Wine run as root,
  // so there the folder is only left out.
  std::filesystem::create_symlink("little_navmap_db", roaming / "ABarthel" / "little_navmap_db");
#endif

  SimulatorSearch search;
  search.home = home;
  search.appData = roaming;
  search.fgRoot = fgRoot;
  const auto before = ReadBytes(database);
  const SimulatorReport report = FindSimulators(search);

  ASSERT_EQ(report.found.size(), 3U);
  EXPECT_EQ(report.found[0].description, "X-Plane 12");
  // Quoted for the blank in "X-Plane 12" (on Windows with each backslash escaped too).
  EXPECT_EQ(report.found[0].command, "random-quorvel-import --x-plane " +
                                         ShellWord(xPlane.string()) +
                                         " --output \"fs10 Airports.txt\"");
  EXPECT_EQ(ShellWord(xPlane.string()).front(), '"');
  EXPECT_EQ(report.found[1].description, "FlightGear");
  EXPECT_EQ(report.found[1].command, "random-quorvel-import --flightgear " +
                                         ShellWord(fgRoot.string()) + " --flightgear-scenery " +
                                         ShellWord((home / ".fgfs" / "TerraSync").string()) +
                                         " --output \"fs10 Airports.txt\"");
  EXPECT_EQ(report.found[2].description, "Little Navmap database of X-Plane 12, AIRAC cycle 2403");
  EXPECT_EQ(report.found[2].command, "random-quorvel-import --little-navmap " +
                                         ShellWord(database.string()) +
                                         " --output \"fs10 Airports.txt\"");
  std::vector<std::string> skipped{
      QuotePath(gone) + ", listed in " + QuotePath(home / ".x-plane" / "x-plane_install_12.txt") +
          ", is not there",
      test::WithFolder("\"{dir}/home/.config/ABarthel/little_navmap_db/broken.sqlite\" is not an "
                       "SQLite database",
                       PathText(folder.path()))};
#ifndef _WIN32
  const auto loop = roaming / "ABarthel" / "little_navmap_db";
  skipped.push_back("cannot read " + QuotePath(loop) + ": Too many levels of symbolic links");
#endif
  EXPECT_EQ(report.skipped, skipped);
  // Read, never written: the database is byte for byte what it was.
  EXPECT_EQ(ReadBytes(database), before);

  std::ostringstream printed;
  PrintSimulatorReport(printed, report);
  EXPECT_EQ(printed.str().substr(0, 12 + QuotePath(xPlane).size() + 1),
            "X-Plane 12: " + QuotePath(xPlane) + "\n");
  EXPECT_NE(printed.str().find("Skipped:\n  " + report.skipped[0] + "\n"), std::string::npos);
}

TEST(FindSimulatorsTest, AnEmptyHomeFindsNothing) {
  ScratchFolder folder;
  SimulatorSearch search;
  search.home = folder.path();
  const SimulatorReport report = FindSimulators(search);
  EXPECT_TRUE(report.found.empty());
  EXPECT_TRUE(report.skipped.empty());
  std::ostringstream printed;
  PrintSimulatorReport(printed, report);
  EXPECT_EQ(printed.str(), "No simulator found.\n");
}

TEST(FindSimulatorsTest, ShellWordsQuoteWhatTheShellWouldSplitOrExpand) {
  struct Case {
    const char* text;
    const char* word;
  };
  for (const auto& c : std::vector<Case>{{"/opt/xp12", "/opt/xp12"},
                                         {"/opt/X-Plane 12", "\"/opt/X-Plane 12\""},
                                         {"/a/$HOME/\"q\"", "\"/a/\\$HOME/\\\"q\\\"\""},
                                         {"", "\"\""}}) {
    EXPECT_EQ(ShellWord(c.text), c.word) << c.text;
  }
}

#ifndef _WIN32
// The tool looks under the user's home folder as the environment names it ($HOME; Windows names
// its folders otherwise, and the search above covers them).
TEST(FindSimulatorsTest, TheToolListsWhatTheHomeFolderHolds) {
  ScratchFolder folder;
  const auto xPlane = folder.path() / "X-Plane 12";
  WriteInTree(folder, "X-Plane 12/Global Scenery/Global Airports/Earth nav data/apt.dat",
              kMinimalAptDat);
  WriteInTree(folder, "home/.x-plane/x-plane_install_12.txt", xPlane.string() + "/\n");
  const char* savedHome = std::getenv("HOME");
  const std::optional<std::string> home =
      savedHome != nullptr ? std::optional<std::string>(savedHome) : std::nullopt;
  setenv("HOME", (folder.path() / "home").c_str(), 1);
  const auto result = test::RunTool({"--find-simulators"});
  if (home) {
    setenv("HOME", home->c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(
      result.out.find("X-Plane 12: " + QuotePath(xPlane) + "\n  random-quorvel-import --x-plane " +
                      ShellWord(xPlane.string()) + " --output \"fs10 Airports.txt\"\n"),
      std::string::npos)
      << result.out;
}

#endif

}  // namespace
}  // namespace quorvel::import
