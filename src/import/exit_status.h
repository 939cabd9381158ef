// SPDX-License-Identifier: GPL-2.0-or-later
// The import tool's exit statuses, named once for the run that ends with them and the command
// line that returns them; their numbers are what scripts test for and what --help lists.
#pragma once

namespace quorvel::importer {

enum class ExitStatus {
  Success = 0,
  // The import failed and nothing was written.
  Failed = 1,
  WrongCommandLine = 2,
  // The file was written, but an input was left out (a damaged scenery pack or ground network,
  // named in the messages).
  InputLeftOut = 3,
};

// The status as the process's exit code.
constexpr int ExitCode(ExitStatus status) {
  return static_cast<int>(status);
}

}  // namespace quorvel::importer
