// SPDX-License-Identifier: GPL-2.0-or-later
// The program's folder and the data file in it.
#include "window_common/program_files.h"

#include <QCoreApplication>

#include "airport_data/data_file_name.h"
#include "window_common/shown_text.h"

namespace quorvel {

std::filesystem::path ProgramFolder() {
  return PathFromQString(QCoreApplication::applicationDirPath());
}

std::string ProgramFileName(const std::string& name) {
#ifdef Q_OS_WIN
  return name + ".exe";
#else
  return name;
#endif
}

std::filesystem::path DataFileBesideProgram() {
  return ProgramFolder() / kDataFileName;
}

std::optional<std::filesystem::path> DataFileOfProgramIn(
    const std::filesystem::path& programFolder) {
  const std::filesystem::path program = programFolder / ProgramFileName("random-quorvel");
  const std::filesystem::path dataFile = programFolder / kDataFileName;
  std::error_code error;
  if (std::filesystem::exists(program, error) || std::filesystem::is_symlink(dataFile, error) ||
      std::filesystem::exists(dataFile, error)) {
    return dataFile;
  }
  return std::nullopt;
}

}  // namespace quorvel
