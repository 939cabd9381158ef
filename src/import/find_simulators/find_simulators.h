// SPDX-License-Identifier: GPL-2.0-or-later
// --find-simulators: the X-Plane installations, FlightGear folders, FSX, Prepar3D and MSFS
// installations (on Windows, and in Steam's Proton prefixes) and Little Navmap databases of this
// machine, each with the command that imports it. Reads only.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ShellWord and CmdWord, which the printed commands are made of.
#include "import/base/shell_words.h"

namespace quorvel::importer {

enum class RegistryHive { LocalMachine, CurrentUser };

// One text value of the Windows registry (REG_SZ, or REG_EXPAND_SZ expanded) in UTF-8: `key` is
// the key's path below the hive ("SOFTWARE\Lockheed Martin\Prepar3D v5"), `name` the value's
// name; nothing where the key or the value is not there or holds no text.
using RegistryReader = std::function<std::optional<std::string>(
    RegistryHive hive, std::string_view key, std::string_view name)>;

// Where to look: the user's folders as the environment names them.
struct SimulatorSearch {
  std::optional<std::filesystem::path> home;          // $HOME, or %USERPROFILE% on Windows
  std::optional<std::filesystem::path> localAppData;  // %LOCALAPPDATA% (Windows)
  std::optional<std::filesystem::path> appData;       // %APPDATA% (Windows)
  std::optional<std::filesystem::path> programData;   // %PROGRAMDATA% (Windows)
  // Where FSX and Prepar3D record their folders: the Win32 registry on Windows, none elsewhere.
  RegistryReader registry;
  // Steam's own folders (Linux): the Steam libraries they list are searched for Proton prefixes,
  // each of them searched as a Windows of its own.
  std::vector<std::filesystem::path> steamFolders;
  std::optional<std::filesystem::path> fgRoot;  // $FG_ROOT
  // FlightGear data folders of packaged installations: Debian's /usr/share/games/flightgear,
  // the macOS application's data folder.
  std::vector<std::filesystem::path> flightGearDataFolders;
  // The data file the printed commands write; without one, "fs10 Airports.txt" in the folder
  // they are run from. On Windows the environment names the file beside random-quorvel.exe when
  // this tool lies beside it (DataFileBesideProgram).
  std::optional<std::filesystem::path> output;
  // The read-only copy of the airports that come with the program (ShippedAirportsBeside), to be
  // offered as a source; nothing where there is none.
  std::optional<std::filesystem::path> shippedAirports;

  // The folders of the running program's environment.
  static SimulatorSearch FromEnvironment();
};

struct FoundSimulator {
  // "X-Plane 12", "FlightGear", "Prepar3D v5", "Microsoft Flight Simulator 2020 (Steam)",
  // "Little Navmap database of X-Plane 12, AIRAC cycle 2403"
  std::string description;
  std::filesystem::path path;
  // The import command, ready to paste into the platform's shell: a POSIX shell, or cmd.exe on
  // Windows.
  std::string command;
  // The source options of that command with their values, one word each, paths as UTF-8: what a
  // window hands the import.
  std::vector<std::string> arguments = {};
};

struct SimulatorReport {
  std::vector<FoundSimulator> found;
  // Folders and files that are there but could not be read or used, each with the reason;
  // folders that a simulator recorded but that are gone; an MSFS 2024, whose own airports are not
  // kept in files, with where to find them instead.
  std::vector<std::string> skipped;
  // The airports that come with the program, as a source ("The 4,960 airports that come with the
  // program"); nothing where they are not installed or cannot be read (then named in `skipped`).
  std::optional<FoundSimulator> shipped = {};
};

// Looks in every place `search` names. Never writes anything.
SimulatorReport FindSimulators(const SimulatorSearch& search);

// The report for the user: one block per find, one for the airports that come with the program,
// then what was skipped.
void PrintSimulatorReport(std::ostream& out, const SimulatorReport& report);

// The data file random-quorvel.exe reads when that program lies in `toolFolder`, the import
// tool's own folder: `toolFolder`/fs10 Airports.txt; nothing when the program is not there.
std::optional<std::filesystem::path> DataFileBesideProgram(const std::filesystem::path& toolFolder);

// The name of the read-only copy of the airports that come with the program, which an
// installation keeps apart from the "fs10 Airports.txt" that the import replaces.
std::string_view ShippedAirportsName();

// That copy, for a program whose executable lies in `programFolder`: beside it (Windows, the
// build tree), or in the installation's folder of shared data, which lies where the install
// rules put it from the folder of the commands and from the programs' folder; nothing where there
// is none.
std::optional<std::filesystem::path> ShippedAirportsBeside(
    const std::filesystem::path& programFolder);

// "The 4,960 airports that come with the program": how a list of sources names the copy.
std::string ShippedAirportsDescription(std::size_t count);

}  // namespace quorvel::importer
