// SPDX-License-Identifier: GPL-2.0-or-later
// --find-simulators under a home folder, a Windows and Steam libraries made for the test: what it
// finds, the commands it gives, and the folders it names and skips; the registry files of Wine and
// Steam's list of its libraries that it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "import/base/input_file.h"
#include "import/find_simulators/find_simulators.h"
#include "import/find_simulators/steam_libraries.h"
#include "import/find_simulators/wine_registry.h"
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

// ---- FSX, Prepar3D and MSFS: a Windows made for the test, and Proton prefixes ----

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A Windows user's folders (APPDATA, LOCALAPPDATA, PROGRAMDATA) and registry, made for the test.
// The registry, like Windows', tells no case apart in key and value names.
class FakeWindows {
 public:
  FakeWindows()
      : m_roaming(m_folder.path() / "Roaming"),
        m_local(m_folder.path() / "Local"),
        m_programData(m_folder.path() / "ProgramData") {
    for (const auto& folder : {m_roaming, m_local, m_programData}) {
      std::filesystem::create_directories(folder);
    }
  }

  const std::filesystem::path& root() const { return m_folder.path(); }
  const std::filesystem::path& roaming() const { return m_roaming; }
  const std::filesystem::path& local() const { return m_local; }
  const std::filesystem::path& programData() const { return m_programData; }

  // The paths with the system's separators, as the search names them.
  std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const {
    return WriteInTree(m_folder, name, bytes).make_preferred();
  }
  std::filesystem::path MakeFolder(const std::filesystem::path& name) const {
    std::filesystem::create_directories(root() / name);
    return (root() / name).make_preferred();
  }
  // Records `folder` as an installer does: a Windows path with a backslash at its end.
  void Record(RegistryHive hive, const std::string& key, const std::string& name,
              const std::filesystem::path& folder) {
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    m_registry[Id(hive, key, name)] = PathText(folder) + separator;
  }

  SimulatorSearch Search() const {
    SimulatorSearch search;
    search.appData = m_roaming;
    search.localAppData = m_local;
    search.programData = m_programData;
    search.registry = [registry = m_registry](RegistryHive hive, std::string_view key,
                                              std::string_view name) -> std::optional<std::string> {
      const auto value = registry.find(Id(hive, std::string(key), std::string(name)));
      return value == registry.end() ? std::nullopt : std::optional(value->second);
    };
    return search;
  }

 private:
  static std::string Id(RegistryHive hive, const std::string& key, const std::string& name) {
    return Lower((hive == RegistryHive::LocalMachine ? "HKLM\\" : "HKCU\\") + key + "\\\\" + name);
  }

  ScratchFolder m_folder;
  std::filesystem::path m_roaming, m_local, m_programData;
  std::map<std::string, std::string> m_registry;
};

// What a find shows in the report, in one comparable piece.
struct Find {
  std::string description;
  std::filesystem::path path;
  std::vector<std::string> arguments;
  bool operator==(const Find&) const = default;
};

std::vector<Find> Finds(const SimulatorReport& report) {
  std::vector<Find> finds;
  for (const auto& found : report.found) {
    finds.push_back({found.description, found.path, found.arguments});
  }
  return finds;
}

void PrintTo(const Find& find, std::ostream* out) {
  *out << find.description << " " << PathText(find.path);
  for (const auto& word : find.arguments) {
    *out << " [" << word << "]";
  }
}

// The command of a find: each argument as a word of the platform's shell, then the data file.
std::string CommandOf(const std::vector<std::string>& arguments) {
  std::string command = kTool;
  for (const auto& argument : arguments) {
    command += " " + (argument.starts_with("--") ? argument : Word(PathFromText(argument)));
  }
  return command + " --output \"fs10 Airports.txt\"";
}

std::string UserCfg(const std::filesystem::path& packages) {
  // As MSFS writes it: blocks in braces, then the packages folder last, quoted.
  return "Version 66\n{Graphics\n\tVersion 1.1.0\n}\nInstalledPackagesPath \"" +
         PathText(packages) + "\"\n";
}

const std::string kFsxKey = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0";
const std::string kFsxSeKey =
    "Software\\Microsoft\\Microsoft Games\\Flight Simulator - Steam Edition\\10.0";

TEST(FindSimulatorsWindowsTest, ListsWhatTheRegistryAndTheUsersFoldersRecord) {
  FakeWindows windows;
  // FSX as its 32-bit installer records it on a 64-bit Windows; its scenery.cfg in ProgramData.
  const auto fsx = windows.MakeFolder("Games/Microsoft Flight Simulator X");
  windows.Record(RegistryHive::LocalMachine,
                 "SOFTWARE\\Wow6432Node\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0",
                 "SetupPath", fsx);
  const auto fsxCfg = windows.Write("ProgramData/Microsoft/FSX/scenery.cfg", "[General]\n");
  // FSX Steam Edition, recorded for the user only, beside the boxed FSX.
  const auto fsxSe = windows.MakeFolder("Steam/steamapps/common/FSX");
  windows.Record(RegistryHive::CurrentUser, kFsxSeKey, "AppPath", fsxSe);
  const auto fsxSeCfg = windows.Write("ProgramData/Microsoft/FSX-SE/scenery.cfg", "[General]\n");
  // Prepar3D v5, recorded for the machine and for the user: one find. Its file is "Scenery.CFG".
  const auto p3d5 = windows.MakeFolder("Lockheed Martin/Prepar3D v5");
  windows.Record(RegistryHive::LocalMachine, "SOFTWARE\\Lockheed Martin\\Prepar3D v5", "SetupPath",
                 p3d5);
  windows.Record(RegistryHive::CurrentUser, "Software\\Lockheed Martin\\Prepar3D v5", "AppPath",
                 p3d5);
  const auto p3d5Cfg =
      windows.Write("ProgramData/Lockheed Martin/Prepar3D v5/Scenery.CFG", "[General]\n");
  // Prepar3D v4 with its scenery.cfg in its own folder only: the import finds it there itself.
  const auto p3d4 = windows.MakeFolder("P3Dv4");
  windows.Write("P3Dv4/scenery.cfg", "[General]\n");
  windows.Record(RegistryHive::LocalMachine, "SOFTWARE\\Lockheed Martin\\Prepar3D v4", "SetupPath",
                 p3d4);
  // MSFS 2020 from Steam and from the Microsoft Store, their packages folders elsewhere.
  const auto steamPackages = windows.MakeFolder("MSFS Packages");
  windows.MakeFolder("MSFS Packages/Official/Steam");
  const auto steamMsfs =
      windows.Write("Roaming/Microsoft Flight Simulator/UserCfg.opt", UserCfg(steamPackages))
          .parent_path();
  const auto storePackages = windows.MakeFolder("Store Packages");
  windows.MakeFolder("Store Packages/community");
  const auto storeMsfs =
      windows
          .Write("Local/Packages/Microsoft.FlightSimulator_8wekyb3d8bbwe/LocalCache/UserCfg.opt",
                 UserCfg(storePackages))
          .parent_path();

  const SimulatorReport report = FindSimulators(windows.Search());
  const std::vector<Find> expected = {
      {"FSX", fsx, {"--fsx", PathText(fsx), "--scenery-cfg", PathText(fsxCfg)}},
      {"FSX Steam Edition", fsxSe, {"--fsx", PathText(fsxSe), "--scenery-cfg", PathText(fsxSeCfg)}},
      {"Prepar3D v4", p3d4, {"--prepar3d", PathText(p3d4)}},
      {"Prepar3D v5", p3d5, {"--prepar3d", PathText(p3d5), "--scenery-cfg", PathText(p3d5Cfg)}},
      {"Microsoft Flight Simulator 2020 (Steam)", steamMsfs, {"--msfs", PathText(steamMsfs)}},
      {"Microsoft Flight Simulator 2020 (Microsoft Store)",
       storeMsfs,
       {"--msfs", PathText(storeMsfs)}},
  };
  EXPECT_EQ(Finds(report), expected);
  EXPECT_EQ(report.skipped, std::vector<std::string>{});
  for (std::size_t i = 0; i < std::min(expected.size(), report.found.size()); ++i) {
    EXPECT_EQ(report.found[i].command, CommandOf(expected[i].arguments)) << expected[i].description;
  }
  // The printed block: description, the folder, the command to paste.
  std::ostringstream printed;
  PrintSimulatorReport(printed, report);
  ASSERT_FALSE(report.found.empty());
  EXPECT_EQ(printed.str().substr(0, printed.str().find('\n', printed.str().find('\n') + 1) + 1),
            "FSX: " + QuotePath(fsx) + "\n  " + kTool + " --fsx " + Word(fsx) + " --scenery-cfg " +
                Word(fsxCfg) + " --output \"fs10 Airports.txt\"\n");
}

// What a simulator recorded but cannot be used is named with the reason, and nothing is offered
// for it.
TEST(FindSimulatorsWindowsTest, RecordedButUnusableInstallationsAreNamed) {
  struct Case {
    const char* name;
    // Makes the installation; gives the message expected, with "{dir}" for the test's folder.
    std::function<std::string(FakeWindows&)> make;
  };
  const std::vector<Case> cases = {
      {"a folder recorded but gone",
       [](FakeWindows& w) {
         w.Record(RegistryHive::LocalMachine, "SOFTWARE\\Lockheed Martin\\Prepar3D v6", "SetupPath",
                  w.root() / "Prepar3D v6");
         return "Prepar3D v6: " + QuotePath(w.root() / "Prepar3D v6") +
                ", recorded as SetupPath of HKEY_LOCAL_MACHINE\\SOFTWARE\\Lockheed "
                "Martin\\Prepar3D v6, is not there";
       }},
      {"recorded twice, gone, named once",
       [](FakeWindows& w) {
         w.Record(RegistryHive::LocalMachine, kFsxKey, "SetupPath", w.root() / "FSX");
         w.Record(RegistryHive::CurrentUser,
                  "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\10.0", "AppPath",
                  w.root() / "FSX");
         return "FSX: " + QuotePath(w.root() / "FSX") + ", recorded as SetupPath of " +
                "HKEY_LOCAL_MACHINE\\" + kFsxKey + ", is not there";
       }},
      {"no scenery.cfg anywhere",
       [](FakeWindows& w) {
         const auto fsx = w.MakeFolder("FSX");
         w.Record(RegistryHive::LocalMachine, kFsxKey, "SetupPath", fsx);
         return "FSX: " + QuotePath(fsx) + ": no scenery.cfg in it, nor in " +
                QuotePath(w.programData() / "Microsoft" / "FSX");
       }},
      {"a UserCfg.opt without its packages folder",
       [](FakeWindows& w) {
         const auto file = w.Write("Roaming/Microsoft Flight Simulator/UserCfg.opt",
                                   "Version 66\n{Graphics\n}\n");
         return "Microsoft Flight Simulator 2020 (Steam): " + QuotePath(file) +
                " names no packages folder (it has no InstalledPackagesPath line)";
       }},
      {"a UserCfg.opt cut off in the packages folder's name",
       [](FakeWindows& w) {
         const auto file = w.Write("Roaming/Microsoft Flight Simulator/UserCfg.opt",
                                   "Version 66\nInstalledPackagesPath \"D:\\MSFS");
         return "Microsoft Flight Simulator 2020 (Steam): " + QuotePath(file) +
                ", line 2: InstalledPackagesPath without the closing quote of its folder";
       }},
      {"a packages folder without Official and Community",
       [](FakeWindows& w) {
         const auto packages = w.MakeFolder("Packages");
         w.MakeFolder("Packages/Official2024");
         const auto file =
             w.Write("Roaming/Microsoft Flight Simulator/UserCfg.opt", UserCfg(packages));
         return "Microsoft Flight Simulator 2020 (Steam): the packages folder " +
                QuotePath(packages) + ", named in " + QuotePath(file) +
                ", line 5, holds neither an \"Official\" nor a \"Community\" folder";
       }},
      {"a packages folder that is gone",
       [](FakeWindows& w) {
         const auto packages = w.root() / "Gone Packages";
         const auto file = w.Write(
             "Local/Packages/Microsoft.FlightSimulator_8wekyb3d8bbwe/LocalCache/UserCfg.opt",
             UserCfg(packages));
         return "Microsoft Flight Simulator 2020 (Microsoft Store): the packages folder " +
                QuotePath(packages) + ", named in " + QuotePath(file) + ", line 5, is not there";
       }},
  };
  for (const auto& c : cases) {
    FakeWindows windows;
    const std::string expected = c.make(windows);
    const SimulatorReport report = FindSimulators(windows.Search());
    EXPECT_EQ(Finds(report), std::vector<Find>{}) << c.name;
    EXPECT_EQ(report.skipped, std::vector<std::string>{expected}) << c.name;
  }
}

// MSFS 2024 streams its own airports: it is named with where they can be had instead, and offered
// only where its Community folder holds add-ons (in any letter case, as --msfs reads it).
TEST(FindSimulatorsWindowsTest, Msfs2024PointsToALittleNavmapDatabase) {
  struct Case {
    const char* name;
    bool store;
    const char* addOn;  // a package's manifest.json below the packages folder, or null
    bool database;      // a Little Navmap database loaded from MSFS 2024 is there
  };
  for (const auto& c : std::vector<Case>{
           {"nothing but the simulator", false, nullptr, false},
           {"an add-on in Community", true, "Community/kxyz-airport/manifest.json", false},
           {"an add-on in Community, and the database", false,
            "community/kxyz-airport/manifest.json", true},
           {"a Community folder without packages", false, "Community/readme.txt", false},
           // Not read by --msfs: made for MSFS 2024 alone.
           {"an add-on in Community2024 only", true, "Community2024/kxyz-airport/manifest.json",
            false},
       }) {
    FakeWindows windows;
    const auto packages = windows.MakeFolder("Packages 2024");
    const std::string place = c.store
                                  ? "Local/Packages/Microsoft.Limitless_8wekyb3d8bbwe/LocalCache"
                                  : "Roaming/Microsoft Flight Simulator 2024";
    const auto msfs = windows.Write(place + "/UserCfg.opt", UserCfg(packages)).parent_path();
    if (c.addOn != nullptr) {
      windows.Write("Packages 2024/" + std::string(c.addOn), "{}");
    }
    std::optional<std::filesystem::path> database;
    if (c.database) {
      std::filesystem::create_directories(windows.roaming() / "ABarthel" / "little_navmap_db");
      database = MakeDatabase(
          windows.roaming() / "ABarthel" / "little_navmap_db" / "little_navmap_msfs24.sqlite",
          {"CREATE TABLE metadata (data_source TEXT, last_load_timestamp TEXT, "
           "airac_cycle TEXT);",
           "INSERT INTO metadata VALUES ('MSFS24', '2025-01-01T10:00:00', '2501');"});
    }
    const SimulatorReport report = FindSimulators(windows.Search());

    const std::string description = std::string("Microsoft Flight Simulator 2024 (") +
                                    (c.store ? "Microsoft Store" : "Steam") + ")";
    const bool community = c.addOn != nullptr &&
                           !std::string(c.addOn).starts_with("Community2024") &&
                           std::string(c.addOn).ends_with("manifest.json");
    std::vector<Find> expected;
    if (community) {
      expected.push_back({description + ", only the add-ons in its Community folder",
                          msfs,
                          {"--msfs", PathText(msfs)}});
    }
    if (database) {
      expected.push_back({"Little Navmap database of MSFS 2024, AIRAC cycle 2501",
                          *database,
                          {"--little-navmap", PathText(*database)}});
    }
    EXPECT_EQ(Finds(report), expected) << c.name;
    EXPECT_EQ(
        report.skipped,
        std::vector<std::string>{
            description + ": " + QuotePath(msfs) +
            ": its own airports are streamed, not kept in files, and cannot be read" +
            (community ? " (the add-ons in its Community folder can, and are listed)" : "") + "; " +
            (database ? "the Little Navmap database of MSFS 2024 listed holds them"
                      : "a Little Navmap database of MSFS 2024 holds them: load MSFS 2024's "
                        "scenery library in Little Navmap, then look again")})
        << c.name;
  }
}

#ifndef _WIN32
// A Windows path of Wine's drive Z:, which shows the whole Linux file system.
std::string OnDriveZ(const std::filesystem::path& path) {
  std::string text = "Z:" + PathText(path);
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

// Text as Wine writes it into a registry file: backslashes and quotes escaped, beyond ASCII as
// UTF-16 units.
std::string WineEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\' || c == '"') {
      escaped += '\\';
    }
    escaped += c;
  }
  return escaped;
}

std::string RegFile(const std::vector<std::pair<std::string, std::vector<std::string>>>& keys) {
  std::string text =
      "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n";
  for (const auto& [key, values] : keys) {
    text += "\n[" + WineEscaped(key) + "] 1700000000\n#time=1da1b2c3d4e5f60\n";
    for (const auto& value : values) {
      text += value + "\n";
    }
  }
  return text;
}

// A Proton prefix as Steam makes one: drive_c, and dosdevices with c: linking to it and z: to the
// root of the file system.
std::filesystem::path MakePrefix(const std::filesystem::path& prefix) {
  std::filesystem::create_directories(prefix / "drive_c" / "users" / "steamuser" / "AppData" /
                                      "Roaming");
  std::filesystem::create_directories(prefix / "drive_c" / "users" / "steamuser" / "AppData" /
                                      "Local");
  std::filesystem::create_directories(prefix / "drive_c" / "ProgramData");
  std::filesystem::create_directories(prefix / "dosdevices");
  std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  std::filesystem::create_directory_symlink("/", prefix / "dosdevices" / "z:");
  return prefix;
}

TEST(FindSimulatorsProtonTest, SearchesEveryPrefixOfEverySteamLibrary) {
  ScratchFolder folder;
  const auto steam = folder.path() / "home" / ".local" / "share" / "Steam";
  const auto library = folder.path() / "Games" / "SteamLibrary";
  std::filesystem::create_directories(library / "steamapps");
  // The list names Steam's own folder too, and a library on a drive that is not mounted.
  const auto unmounted = folder.path() / "media" / "usb" / "SteamLibrary";
  const auto list = WriteInTree(
      folder, "home/.local/share/Steam/steamapps/libraryfolders.vdf",
      "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + PathText(steam) +
          "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"1250410\"\t\t\"150000000000\"\n\t\t}\n\t}\n\t\"1\"\n\t{"
          "\n\t\t\"path\"\t\t\"" +
          PathText(library) + "\"\n\t}\n\t\"2\"\n\t{\n\t\t\"path\"\t\t\"" + PathText(unmounted) +
          "\"\n\t}\n}\n");
  // ~/.steam/steam links to the same folder: its prefixes are searched once.
  std::filesystem::create_directories(folder.path() / "home" / ".steam");
  std::filesystem::create_directory_symlink(steam, folder.path() / "home" / ".steam" / "steam");

  // MSFS 2020 from Steam in its own prefix, in Steam's folder; its packages in the prefix's C:.
  const auto msfsPrefix = MakePrefix(steam / "steamapps" / "compatdata" / "1250410" / "pfx");
  const auto msfs = msfsPrefix / "drive_c" / "users" / "steamuser" / "AppData" / "Roaming" /
                    "Microsoft Flight Simulator";
  std::filesystem::create_directories(msfs / "Packages" / "Official");
  WriteInTree(folder, msfs.lexically_relative(folder.path()) / "UserCfg.opt",
              "Version 66\nInstalledPackagesPath \"C:\\users\\steamuser\\AppData\\Roaming\\"
              "Microsoft Flight Simulator\\Packages\"\n");

  // FSX Steam Edition in the other library, recorded as Proton shows it, on drive Z:.
  const auto fsxSe = library / "steamapps" / "common" / "FSX";
  std::filesystem::create_directories(fsxSe);
  const auto fsxSePrefix = MakePrefix(library / "steamapps" / "compatdata" / "314160" / "pfx");
  WriteInTree(folder, (fsxSePrefix / "user.reg").lexically_relative(folder.path()),
              RegFile({{"Software\\Microsoft\\Microsoft Games\\Flight Simulator - Steam "
                        "Edition\\10.0",
                        {"\"AppPath\"=\"" + WineEscaped(OnDriveZ(fsxSe)) + "\\\\\"",
                         "\"Language\"=dword:00000409"}}}));
  const auto fsxSeCfg =
      WriteInTree(folder,
                  (fsxSePrefix / "drive_c" / "ProgramData" / "Microsoft" / "FSX-SE" / "scenery.cfg")
                      .lexically_relative(folder.path()),
                  "[General]\n");

  // Prepar3D v5 installed by hand into the prefix of another game, on its drive C:, with a
  // Prepar3D v4 recorded whose folder is gone.
  const auto handPrefix = MakePrefix(library / "steamapps" / "compatdata" / "2000000" / "pfx");
  const auto p3d = handPrefix / "drive_c" / "Prepar3D v5";
  std::filesystem::create_directories(p3d);
  const auto systemReg = WriteInTree(
      folder, (handPrefix / "system.reg").lexically_relative(folder.path()),
      RegFile({{"Software\\Lockheed Martin\\Prepar3D v5",
                {"\"SetupPath\"=\"C:\\\\Prepar3D v5\\\\\"", "\"Data\"=hex:00,01,02,\\", "  03,04"}},
               {"Software\\Wow6432Node\\Lockheed Martin\\Prepar3D v4",
                {"\"SetupPath\"=\"C:\\\\Prepar3D v4\\\\\""}}}));
  const auto p3dCfg = WriteInTree(
      folder,
      (handPrefix / "drive_c" / "ProgramData" / "Lockheed Martin" / "Prepar3D v5" / "Scenery.CFG")
          .lexically_relative(folder.path()),
      "[General]\n");

  // A prefix whose user.reg is cut off inside a key's name: named, and the prefix still searched.
  const auto damagedPrefix = MakePrefix(library / "steamapps" / "compatdata" / "2000001" / "pfx");
  const auto damagedReg =
      WriteInTree(folder, (damagedPrefix / "user.reg").lexically_relative(folder.path()),
                  "WINE REGISTRY Version 2\n\n[Software\\\\Lockheed Martin\\\\Prep");
  // A game's folder without a prefix yet is passed over.
  std::filesystem::create_directories(library / "steamapps" / "compatdata" / "2000002");

  SimulatorSearch search;
  search.steamFolders = {steam, folder.path() / "home" / ".steam" / "steam"};
  const SimulatorReport report = FindSimulators(search);

  // Library by library, each one's prefixes in name order.
  const std::vector<Find> expected = {
      {"Microsoft Flight Simulator 2020 (Steam)", msfs, {"--msfs", PathText(msfs)}},
      {"Prepar3D v5", p3d, {"--prepar3d", PathText(p3d), "--scenery-cfg", PathText(p3dCfg)}},
      {"FSX Steam Edition", fsxSe, {"--fsx", PathText(fsxSe), "--scenery-cfg", PathText(fsxSeCfg)}},
  };
  EXPECT_EQ(Finds(report), expected);
  EXPECT_EQ(report.skipped,
            (std::vector<std::string>{
                "the Steam library " + QuotePath(unmounted) + ", listed in " + QuotePath(list) +
                    ", is not there",
                "Prepar3D v4: " + QuotePath(handPrefix / "drive_c" / "Prepar3D v4") +
                    ", recorded as SetupPath of [SOFTWARE\\WOW6432Node\\Lockheed "
                    "Martin\\Prepar3D v4] in " +
                    QuotePath(systemReg) + ", is not there",
                QuotePath(damagedReg) + ", line 3: a key without the \"]\" that ends its name"}));
  for (std::size_t i = 0; i < std::min(expected.size(), report.found.size()); ++i) {
    EXPECT_EQ(report.found[i].command, CommandOf(expected[i].arguments)) << expected[i].description;
  }
}
#endif

// Wine's registry files: the escapes of its names and texts, its kinds of value, and the lines
// that make one unreadable, named with file and line.
TEST(WineRegistryTest, ReadsTheTextValuesOfTheKeysAsked) {
  ScratchFolder folder;
  const auto file = folder.Write(
      "system.reg",
      "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
      "[Software\\\\Lockheed Martin\\\\Prepar3D v5] 1700000000\n#time=1da1b2c3d4e5f60\n"
      "@=\"default\"\n"
      "\"SetupPath\"=\"C:\\\\Program Files\\\\Lockheed Martin\\\\Prepar3D v5\\\\\"\n"
      "\"Quoted\"=\"say \\\"hi\\\"\"\n"
      "\"Z\\xfc\\x0072ich\"=\"Z\\x00fcrich \\x6771\\x4eac \\xd83d\\xde00\"\n"
      "\"Expand\"=str(2):\"%ProgramData%\\\\P3D\"\n"
      "\"List\"=str(7):\"a\\0b\\0\"\n"
      "\"Count\"=dword:00000005\n"
      "\"Blob\"=hex:01,02,\\\n  [not,a,key]\n"
      "\"After\"=\"read\"\n"
      "\n[Software\\\\Other] 1700000000\n\"Broken\"=\"no end\n");
  const auto registry = WineRegistryFile::Read(file, {"SOFTWARE\\LOCKHEED MARTIN\\PREPAR3D V5"});
  struct Case {
    const char* name;
    std::optional<std::string> value;
  };
  for (const auto& c : std::vector<Case>{
           {"", "default"},
           {"setuppath", "C:\\Program Files\\Lockheed Martin\\Prepar3D v5\\"},
           {"Quoted", "say \"hi\""},
           {"Zürich", "Zürich 東京 😀"},
           {"Expand", "%ProgramData%\\P3D"},
           {"List", std::nullopt},
           {"Count", std::nullopt},
           {"Blob", std::nullopt},
           {"After", "read"},
           {"Missing", std::nullopt},
       }) {
    EXPECT_EQ(registry.Value("Software\\Lockheed Martin\\Prepar3D v5", c.name), c.value) << c.name;
  }
  // A key not asked for is not kept, and its damage does not matter.
  EXPECT_EQ(registry.Value("Software\\Other", "Broken"), std::nullopt);
}

TEST(WineRegistryTest, DamagedFilesAreNamedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;  // after the file's name
  };
  for (const auto& c : std::vector<Case>{
           {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n",
            ", line 1: no registry file of Wine (it does not begin with \"WINE REGISTRY "
            "Version 2\")"},
           {"",
            ", line 1: no registry file of Wine (it does not begin with \"WINE REGISTRY "
            "Version 2\")"},
           {"WINE REGISTRY Version 2\n\n[Software\\\\Wanted] 1\n\"SetupPath\"=\"C:\\\\FSX\n",
            ", line 4: the text of \"SetupPath\" without its closing quote"},
           {"WINE REGISTRY Version 2\n[Software\\\\Wanted] 1\n\"SetupPath=\"x\"\n",
            ", line 3: a value's name without \"=\" after it"},
           {"WINE REGISTRY Version 2\n[Software\\\\Wanted] 1\n\"SetupPath\n",
            ", line 3: a value's name without its closing quote"},
           {"WINE REGISTRY Version 2\n[Software\\\\Wanted] 1\nSetupPath=\"x\"\n",
            ", line 3: neither a key nor a value: \"SetupPath=\"x\"\""},
           {"WINE REGISTRY Version 2\n[Software\\\\Wanted\\] 1\n",
            ", line 2: a key without the \"]\" that ends its name"},
       }) {
    ScratchFolder folder;
    const auto file = folder.Write("user.reg", c.text);
    try {
      WineRegistryFile::Read(file, {"Software\\Wanted"});
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ImportError& error) {
      EXPECT_EQ(error.what(), QuotePath(file) + c.message) << c.text;
    }
  }
}

// Steam's list of its libraries, in the form of today and in the one before 2021.
TEST(SteamLibrariesTest, ReadsTheFoldersTheListNames) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> folders;
  };
  for (const auto& c : std::vector<Case>{
           {"today's",
            "\"libraryfolders\"\n{\n\t\"contentstatsid\"\t\t\"-1234\"\n\t\"0\"\n\t{\n"
            "\t\t\"path\"\t\t\"/home/me/.local/share/Steam\"\n\t\t\"label\"\t\t\"\"\n"
            "\t\t\"apps\"\n\t\t{\n\t\t\t\"1250410\"\t\t\"1500\"\n\t\t}\n\t}\n"
            "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games/Steam \\\"Library\\\"\"\n\t}\n}\n",
            {"/home/me/.local/share/Steam", "/mnt/games/Steam \"Library\""}},
           {"before 2021",
            "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n"
            "\t\"ContentStatsID\"\t\t\"-1\"\n\t\"1\"\t\t\"/mnt/games/SteamLibrary\"\n}\n",
            {"/mnt/games/SteamLibrary"}},
           {"Windows paths, a comment",
            "// Steam\n\"libraryfolders\" { \"0\" { \"path\" "
            "\"D:\\\\SteamLibrary\" } }",
            {"D:\\SteamLibrary"}},
           {"empty", "", {}},
       }) {
    ScratchFolder folder;
    const auto file = folder.Write("libraryfolders.vdf", c.text);
    std::vector<std::filesystem::path> expected;
    for (const auto& text : c.folders) {
      expected.push_back(PathFromText(text));
    }
    EXPECT_EQ(ReadSteamLibraryFolders(file), expected) << c.name;
  }
}

TEST(SteamLibrariesTest, DamagedListsAreNamedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;  // after the file's name
  };
  for (const auto& c : std::vector<Case>{
           {"\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/mnt/gam",
            ", line 5: a quoted text without its closing quote"},
           {"\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/mnt/games\"\n",
            ", line 4: the block \"0\" opened here is never closed: the file is cut off"},
           {"\"libraryfolders\"\n{\n}\n}\n", ", line 4: a \"}\" that closes no block"},
           {"\"libraryfolders\"\n{\n{\n}\n}\n", ", line 3: a \"{\" without a key before it"},
           {"\"libraryfolders\"\n{\n\t\"path\"\n}\n", ", line 4: the key \"path\" without a value"},
           {"\"libraryfolders\"",
            ", line 1: the key \"libraryfolders\" without a value: the file "
            "is cut off"},
       }) {
    ScratchFolder folder;
    const auto file = folder.Write("libraryfolders.vdf", c.text);
    try {
      ReadSteamLibraryFolders(file);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ImportError& error) {
      EXPECT_EQ(error.what(), QuotePath(file) + c.message) << c.text;
    }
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
