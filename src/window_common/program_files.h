// SPDX-License-Identifier: GPL-2.0-or-later
// Where the running program lies, and the data file that random-quorvel reads beside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

// The folder of the running executable, as the system reports it (on Linux with every link
// followed, so that a link on the PATH leads to the installed folder).
std::filesystem::path ProgramFolder();

// A program's file name on this system: "NAME.exe" on Windows, "NAME" elsewhere.
std::string ProgramFileName(const std::string& name);

// "fs10 Airports.txt" in ProgramFolder(). On Windows the path is the wide one, with backslashes,
// as Explorer shows it.
std::filesystem::path DataFileBesideProgram();

// The data file random-quorvel reads when it lies in `programFolder`: its "fs10 Airports.txt",
// where that program or its data file is there; nothing otherwise.
std::optional<std::filesystem::path> DataFileOfProgramIn(
    const std::filesystem::path& programFolder);

}  // namespace quorvel
