// SPDX-License-Identifier: GPL-2.0-or-later
// --find-simulators under a home folder made for the test: what it finds, the commands it gives,
// and the folders it names and skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "import/base/input_file.h"
#include "import/find_simulators/find_simulators.h"
#include "import_test_support.h"
#include "scenery_database.h"

namespace quorvel::importer {
namespace {

using test::MakeDatabase;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteInTree;

const std::string kMinimalAptDat = "I\n1200 Test\n99\n";

#ifdef _WIN32
const std::string kTool = "random-quorvel-import.exe";
#else
const std::string kTool = "random-quorvel-import";
#endif

// A scratch path as a word of the printed commands, for the platform's shell: its native text,
// quoted when it holds a blank. The scratch folders hold no other character a shell or cmd.exe
// treats specially.
std::string Word(const std::filesystem::path& path) {
  const std::string text = PathText(path);
  return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

// A path as X-Plane lists it: with slashes, on Windows too.
std::string Slashed(const std::filesystem::path& path) {
  std::string text = PathText(path);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

TEST(FindSimulatorsTest, ListsEachSimulatorWithItsCommand) {
  ScratchFolder folder;
  const auto home = folder.path() / "home";
  const auto xPlane = folder.path() / "X-Plane 12";
  WriteInTree(folder, "X-Plane 12/Global Scenery/Global Airports/Earth nav data/apt.dat",
              kMinimalAptDat);
  const auto gone = folder.path() / "Old X-Plane";
  // The commands name the folders with backslashes on Windows, whatever the list has.
  WriteInTree(folder, "home/.x-plane/x-plane_install_12.txt",
              Slashed(xPlane) + "/\n" + Slashed(gone) + "/\n");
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
  // Quoted for the blank in "X-Plane 12".
  EXPECT_EQ(report.found[0].command,
            kTool + " --x-plane " + Word(xPlane) + " --output \"fs10 Airports.txt\"");
  EXPECT_EQ(report.found[1].description, "FlightGear");
  EXPECT_EQ(report.found[1].command,
            kTool + " --flightgear " + Word(fgRoot) + " --flightgear-scenery " +
                Word(home / ".fgfs" / "TerraSync") + " --output \"fs10 Airports.txt\"");
  EXPECT_EQ(report.found[2].description, "Little Navmap database of X-Plane 12, AIRAC cycle 2403");
  EXPECT_EQ(report.found[2].command,
            kTool + " --little-navmap " + Word(database) + " --output \"fs10 Airports.txt\"");
  std::vector<std::string> skipped{
      "\"" + Slashed(gone) + "\", listed in " +
          QuotePath(home / ".x-plane" / "x-plane_install_12.txt") + ", is not there",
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
  const std::string firstBlock =
      "X-Plane 12: \"" + Slashed(xPlane) + "\"\n  " + report.found[0].command + "\n";
  EXPECT_EQ(printed.str().substr(0, firstBlock.size()), firstBlock);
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

// The commands write the data file the search names, such as the one beside random-quorvel.exe.
TEST(FindSimulatorsTest, TheCommandsWriteTheDataFileTheSearchNames) {
  ScratchFolder folder;
  WriteInTree(folder, "fgdata/Airports/apt.dat.gz", kMinimalAptDat);
  SimulatorSearch search;
  search.fgRoot = folder.path() / "fgdata";
  search.output = folder.path() / "Random Quorvel" / "fs10 Airports.txt";
  const SimulatorReport report = FindSimulators(search);
  ASSERT_EQ(report.found.size(), 1U);
  EXPECT_EQ(report.found[0].command,
            kTool + " --flightgear " + Word(*search.fgRoot) + " --output " + Word(*search.output));
}

TEST(FindSimulatorsTest, TheDataFileGoesBesideTheProgramOnlyWhereTheProgramIs) {
  struct Case {
    const char* name;
    const char* besideTheTool;  // a file, or a folder when it ends in '/'
    bool beside;
  };
  for (const auto& c : std::vector<Case>{{"the program", "random-quorvel.exe", true},
                                         {"no program", "random-quorvel-import.exe", false},
                                         {"a folder of its name", "random-quorvel.exe/", false},
                                         {"the program without .exe", "random-quorvel", false}}) {
    ScratchFolder folder;
    const std::string name = c.besideTheTool;
    if (name.ends_with('/')) {
      std::filesystem::create_directory(folder.path() / name.substr(0, name.size() - 1));
    } else {
      folder.Write(name, "");
    }
    const auto dataFile = DataFileBesideProgram(folder.path());
    if (c.beside) {
      EXPECT_EQ(dataFile, folder.path() / "fs10 Airports.txt") << c.name;
    } else {
      EXPECT_EQ(dataFile, std::nullopt) << c.name;
    }
  }
}

// The airports that come with the program are offered beside the simulators, with their count,
// and the command given for them writes them back as they are.
TEST(FindSimulatorsTest, TheShippedAirportsAreOfferedWithTheirCount) {
  ScratchFolder folder;
  const std::string records = ReadBytes(test::Fixture("data_file/records.txt"));
  const auto shipped = folder.Write("shipped airports.txt", records);
  SimulatorSearch search;
  search.home = folder.path();
  search.shippedAirports = shipped;
  search.output = folder.path() / "mine.txt";
  const SimulatorReport report = FindSimulators(search);
  EXPECT_TRUE(report.found.empty());
  ASSERT_TRUE(report.shipped.has_value());
  std::size_t count = 0;
  for (auto at = records.find("\r\n{\r\n"); at != std::string::npos;
       at = records.find("\r\n{\r\n", at + 1)) {
    ++count;
  }
  ASSERT_GT(count, 1U);
  EXPECT_EQ(report.shipped->description,
            "The " + std::to_string(count) + " airports that come with the program");
  EXPECT_EQ(report.shipped->path, shipped);
  EXPECT_EQ(report.shipped->arguments,
            (std::vector<std::string>{"--data-file", PathText(shipped)}));
  EXPECT_EQ(report.shipped->command,
            kTool + " --data-file " + Word(shipped) + " --output " + Word(*search.output));

  std::ostringstream printed;
  PrintSimulatorReport(printed, report);
  EXPECT_EQ(printed.str(), "No simulator found.\n" + report.shipped->description + ": " +
                               QuotePath(shipped) + "\n  " + report.shipped->command + "\n");

  std::vector<std::string> args = report.shipped->arguments;
  args.insert(args.end(), {"--output", PathText(*search.output)});
  const auto result = test::RunTool(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadBytes(*search.output), records);
}

TEST(FindSimulatorsTest, DamagedShippedAirportsAreNamedAndNotOffered) {
  ScratchFolder folder;
  const auto shipped = folder.Write("shipped airports.txt", "no record at all\r\n");
  SimulatorSearch search;
  search.shippedAirports = shipped;
  const SimulatorReport report = FindSimulators(search);
  EXPECT_FALSE(report.shipped.has_value());
  EXPECT_EQ(
      report.skipped,
      (std::vector<std::string>{"the airports that come with the program: " + QuotePath(shipped) +
                                ": no airport records in the data file: no line consists "
                                "of \"{\" alone"}));
}

TEST(FindSimulatorsTest, ShippedAirportsCountInThousands) {
  struct Case {
    std::size_t count;
    const char* description;
  };
  for (const auto& c :
       std::vector<Case>{{7, "The 7 airports that come with the program"},
                         {999, "The 999 airports that come with the program"},
                         {4960, "The 4,960 airports that come with the program"},
                         {1234567, "The 1,234,567 airports that come with the program"}}) {
    EXPECT_EQ(ShippedAirportsDescription(c.count), c.description);
  }
}

// The copy is found beside the program, else where the install rules put it from the folder of
// the commands or of the programs; nowhere else.
TEST(FindSimulatorsTest, TheShippedAirportsAreFoundWhereTheyAreInstalled) {
  ScratchFolder folder;
  const auto program = folder.path() / "bin";
  std::filesystem::create_directories(program);
  EXPECT_EQ(ShippedAirportsBeside(program), std::nullopt);
  const auto beside = folder.Write("bin/" + std::string(ShippedAirportsName()), "");
  EXPECT_EQ(ShippedAirportsBeside(program), beside);
#ifndef _WIN32
  // Debian's layout for games: the commands in games/, the programs under lib/games/.
  const auto installed = WriteInTree(
      folder, "prefix/share/games/random-quorvel/" + std::string(ShippedAirportsName()), "");
  EXPECT_EQ(ShippedAirportsBeside(folder.path() / "prefix" / "games"), installed);
  std::filesystem::create_directories(folder.path() / "prefix/lib/games/random-quorvel");
  EXPECT_EQ(ShippedAirportsBeside(folder.path() / "prefix/lib/games/random-quorvel"), installed);
  EXPECT_EQ(ShippedAirportsBeside(folder.path() / "prefix"), std::nullopt);
#endif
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

// Each word must reach the tool as the path, through cmd.exe and then the tool's splitting of
// its command line, where a backslash before a quote escapes it.
TEST(FindSimulatorsTest, CmdWordsQuoteWhatCmdWouldSplitOrExpand) {
  struct Case {
    const char* text;
    const char* word;
  };
  for (const auto& c :
       std::vector<Case>{{R"(C:\X-Plane_12\v1.2+3~4)", R"(C:\X-Plane_12\v1.2+3~4)"},
                         {"C:/X-Plane 12", R"("C:\X-Plane 12")"},
                         {"fs10 Airports.txt", R"("fs10 Airports.txt")"},
                         {R"(\\server\sims)", R"(\\server\sims)"},
                         {R"(D:\)", R"(D:\)"},
                         {R"(D:\My Sims\)", R"("D:\My Sims\\")"},
                         {R"(D:\My Sims\\)", R"("D:\My Sims\\\\")"},
                         {R"(C:\Users\Zoë\little_navmap_msfs.sqlite)",
                          R"("C:\Users\Zoë\little_navmap_msfs.sqlite")"},
                         {R"(C:\東京)", R"("C:\東京")"},
                         {R"(E:\A&B|C<D>E^F(G)H!I,J;K=L)", R"("E:\A&B|C<D>E^F(G)H!I,J;K=L")"},
                         {"E:\\Tab\there", "\"E:\\Tab\there\""},
                         {R"(C:\Sims 100%)", R"("C:\Sims 100"^%)"},
                         {R"(C:\%APPDATA%\x)", R"(C:\^%APPDATA^%\x)"},
                         {R"(C:\a b\%USERNAME% c)", R"("C:\a b\\"^%USERNAME^%" c")"},
                         {"%%", "^%^%"},
                         {"", R"("")"}}) {
    EXPECT_EQ(CmdWord(c.text), c.word) << c.text;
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
}  // namespace quorvel::importer
