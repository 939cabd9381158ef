// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the data file's line bytes into display text: UTF-8 when valid, Windows-1252 otherwise.
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

#include "main_window/print_cursor.h"

namespace quorvel {

class DataFileError;

// Files written by older tools are Windows-1252, newer ones may be UTF-8; a byte sequence that
// is valid UTF-8 is taken as UTF-8, anything else byte by byte as Windows-1252.
QString DecodeDataText(std::string_view bytes);

// The start of a data text, decoded as DecodeDataText decodes the whole text, as far as
// `maxColumns` columns reach, with the whole text's width in columns. The whole text is read but
// never decoded into one string, so that a field of megabytes costs what a short one does.
TextStart DecodeDataTextStart(std::string_view bytes, int maxColumns);

// A path as the file system names it: the local 8-bit encoding on POSIX, UTF-16 on Windows.
QString DecodePath(const std::filesystem::path& path);

// The error's message with its path decoded as a path and its data text as data text, so that
// neither garbles the other.
QString DescribeDataFileError(const DataFileError& error);

// Windows-1252 byte by byte; the five bytes the code page leaves undefined map to the C1
// control characters of the same value, as the Windows conversion does.
QString DecodeWindows1252(std::string_view bytes);

}  // namespace quorvel
