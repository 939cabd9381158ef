// SPDX-License-Identifier: GPL-2.0-or-later
// Paths and data-file bytes as Qt text, one way for both windows and every platform.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel {

// A path as the file system names it: the local 8-bit encoding on POSIX (as QFile and QProcess
// take it back), UTF-16 on Windows.
QString PathToQString(const std::filesystem::path& path);

// The path that PathToQString shows as `text`: the file dialogs' answers, a path typed into a
// field. On Windows the wide name, which holds every folder name ("Zürich 東京").
std::filesystem::path PathFromQString(const QString& text);

// UTF-8 text (the import's messages, names and command words) as Qt text, and back.
QString FromUtf8(std::string_view utf8);
std::string ToUtf8(const QString& text);

// A tooltip that shows `text` as written: Qt reads a tooltip that looks like markup as markup,
// and names and paths from outside may look like it ("<b>Gate</b>").
QString PlainToolTip(const QString& text);

// Windows-1252 byte by byte; the five bytes the code page leaves undefined map to the C1
// control characters of the same value, as the Windows conversion does.
QString DecodeWindows1252(std::string_view bytes);

}  // namespace quorvel
