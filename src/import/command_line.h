// SPDX-License-Identifier: GPL-2.0-or-later
// The import tool's command line: options, help text and the whole run from sources to file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvel::importer {

// Where `err` goes: the progress line is drawn only where someone watches it, unless the
// command line says otherwise (--progress, --no-progress).
enum class ErrorStream { NotTerminal, Terminal };

// Runs the tool with `args` (without the program name). Reports and errors go to `err`, the
// summary to `out`. Returns the exit status, one of ExitStatus (import/exit_status.h) as a
// number.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              ErrorStream errorStream);

// The --help text.
std::string HelpText();

}  // namespace quorvel::importer
