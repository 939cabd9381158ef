// SPDX-License-Identifier: GPL-2.0-or-later
// Windows paths that simulators write into their own files ("D:\MSFS\Packages"), and the folders
// they stand for: on Windows the path itself, inside a Wine or Proton prefix the prefix's drive.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel::importer {

// The Wine prefix that `inside` lies in: its nearest folder (itself included) that holds both
// "drive_c" and "dosdevices"; nothing outside any prefix, and nothing on Windows, whose own
// paths need no mapping.
std::optional<std::filesystem::path> WinePrefixOf(const std::filesystem::path& inside);

// The folder a Windows path ("C:\Users\me\AppData", UTF-8) stands for. With a prefix, a drive
// path is looked up among the prefix's drives ("C:\x" is <prefix>/dosdevices/c:/x, which Wine
// keeps as a link to the drive); without one, the path is taken as it is, as Windows reads it.
// Nothing for a path that names no drive where a prefix is given.
std::optional<std::filesystem::path> FromWindowsPath(
    std::string_view text, const std::optional<std::filesystem::path>& prefix);

}  // namespace quorvel::importer
