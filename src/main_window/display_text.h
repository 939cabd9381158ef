// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the data file's line bytes into display text: UTF-8 when valid, Windows-1252 otherwise.
#pragma once

#include <QString>
#include <string_view>

namespace quorvel {

// Files written by older tools are Windows-1252, newer ones may be UTF-8; a byte sequence that
// is valid UTF-8 is taken as UTF-8, anything else byte by byte as Windows-1252.
QString DecodeDataText(std::string_view bytes);

// Windows-1252 byte by byte; the five bytes the code page leaves undefined map to the C1
// control characters of the same value, as the Windows conversion does.
QString DecodeWindows1252(std::string_view bytes);

}  // namespace quorvel
