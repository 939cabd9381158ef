// SPDX-License-Identifier: GPL-2.0-or-later
// The import tool's command line: options, help text and the whole run from sources to file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvel::importer {

// Runs the tool with `args` (without the program name). Reports and errors go to `err`, the
// summary to `out`. `errIsTerminal` turns the progress line on. Returns the exit status:
// 0 done, 1 the import failed (nothing written), 2 the command line is wrong, 3 written, but an
// input was left out (a damaged scenery pack or ground network, named in the messages).
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool errIsTerminal);

// The --help text.
std::string HelpText();

}  // namespace quorvel::importer
