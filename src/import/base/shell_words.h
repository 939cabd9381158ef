// SPDX-License-Identifier: GPL-2.0-or-later
// Texts as single words of a command line that a user pastes into a shell: the commands of
// --find-simulators and the command shown for a choice made in a window.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::importer {

// A path as one word for a POSIX shell: as it is when it holds only safe characters,
// double-quoted otherwise.
std::string ShellWord(std::string_view text);

// A Windows path (UTF-8) as one word for cmd.exe, which the tool's reading of its command line
// (CommandLineToArgvW) turns back into the path. Slashes become backslashes. A word of letters,
// digits and \ . _ - + : ~ alone stays bare; any other is double-quoted. cmd expands %NAME%
// even inside quotes, and an interactive cmd has no escape for % there, so each % stands outside
// the quotes as ^%, and the parts between are quoted each on its own. Backslashes before a
// closing quote are doubled, or they would escape it. A path holds no ".
std::string CmdWord(std::string_view text);

}  // namespace quorvel::importer
