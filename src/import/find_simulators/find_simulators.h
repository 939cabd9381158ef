// SPDX-License-Identifier: GPL-2.0-or-later
// --find-simulators: the X-Plane installations, FlightGear folders and Little Navmap databases of
// this machine, each with the command that imports it. Reads only.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ShellWord and CmdWord, which the printed commands are made of.
#include "import/base/shell_words.h"

namespace quorvel::importer {

// Where to look: the user's folders as the environment names them.
struct SimulatorSearch {
  std::optional<std::filesystem::path> home;          // $HOME, or %USERPROFILE% on Windows
  std::optional<std::filesystem::path> localAppData;  // %LOCALAPPDATA% (Windows)
  std::optional<std::filesystem::path> appData;       // %APPDATA% (Windows)
  std::optional<std::filesystem::path> fgRoot;        // $FG_ROOT
  // FlightGear data folders of packaged installations: Debian's /usr/share/games/flightgear,
  // the macOS application's data folder.
  std::vector<std::filesystem::path> flightGearDataFolders;
  // The data file the printed commands write; without one, "fs10 Airports.txt" in the folder
  // they are run from. On Windows the environment names the file beside random-quorvel.exe when
  // this tool lies beside it (DataFileBesideProgram).
  std::optional<std::filesystem::path> output;

  // The folders of the running program's environment.
  static SimulatorSearch FromEnvironment();
};

struct FoundSimulator {
  // "X-Plane 12", "FlightGear", "Little Navmap database of X-Plane 12, AIRAC cycle 2403"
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
  // Folders and files that are there but could not be read or used, each with the reason.
  std::vector<std::string> skipped;
};

// Looks in every place `search` names. Never writes anything.
SimulatorReport FindSimulators(const SimulatorSearch& search);

// The report for the user: one block per find, then what was skipped.
void PrintSimulatorReport(std::ostream& out, const SimulatorReport& report);

// The data file random-quorvel.exe reads when that program lies in `toolFolder`, the import
// tool's own folder: `toolFolder`/fs10 Airports.txt; nothing when the program is not there.
std::optional<std::filesystem::path> DataFileBesideProgram(const std::filesystem::path& toolFolder);

}  // namespace quorvel::importer
