// SPDX-License-Identifier: GPL-2.0-or-later
// The list of airports a pilot wants left out, e.g. those already flown.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"

namespace quorvel::importer {

// One airport code a line; "#" starts a comment that runs to the end of the line; blank lines
// are ignored; upper and lower case are the same. A line holding more than one word is reported
// with file and line and skipped, so that a slip ("EGLL EGKK") does not pass unnoticed. Returns
// the codes in upper case. Throws ImportError when the file cannot be read.
std::unordered_set<std::string> ReadExcludeList(const std::filesystem::path& path,
                                                Diagnostics& diagnostics);

}  // namespace quorvel::importer
