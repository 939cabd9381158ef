// SPDX-License-Identifier: GPL-2.0-or-later
// The one interface every import source implements: what it is called on the command line, what
// it reads, and the function that turns that input into airports.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "import/airport_model.h"
#include "import/diagnostics.h"

namespace quorvel::import {

// How a source's airports take part in the run.
enum class SourceRole {
  // Open airport data: the first one given decides which airports there are, the others add their
  // details to them (see MergeOpenData).
  OpenData,
  // The scenery of the user's own simulator: its airports are exactly the ones written, and the
  // open data only fills what it lacks (see FillFromOpenData).
  Simulator,
};

// What a read function gets besides its path: where to report skipped rows and where to draw
// the progress line (null: no progress line).
struct SourceContext {
  Diagnostics& diagnostics;
  std::ostream* progress = nullptr;
};

// What a read function gives back: the airports in the source's own order, and lines for the
// run's summary (what was read, what was left out and why), printed as they are, one a line.
struct SourceRead {
  std::vector<Airport> airports;
  std::vector<std::string> summary;
};

// One row of the source table. A source may read one file or a whole folder of files: the path
// is given to it as the user typed it. It throws ImportError for an input it cannot read at all.
struct SourceKind {
  std::string_view option;    // "--apt-dat"
  std::string_view argument;  // "FILE" or "FOLDER", for the help text and messages
  // The help text beside the option, one line per "\n", each at most 54 characters wide.
  std::string_view help;
  SourceRole role;
  SourceRead (*read)(const std::filesystem::path& path, SourceContext& context);
};

}  // namespace quorvel::import
