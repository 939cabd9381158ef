// SPDX-License-Identifier: GPL-2.0-or-later
// The one interface every import source implements: what it is called on the command line, what
// it reads, and the function that turns that input into airports.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"

namespace quorvel::importer {

// How a source's airports take part in the run.
enum class SourceRole {
  // Open airport data: the first one given decides which airports there are, the others add their
  // details to them (see MergeOpenData).
  OpenData,
  // The scenery of the user's own simulator: its airports are exactly the ones written, and the
  // open data only fills what it lacks (see FillFromOpenData).
  Simulator,
  // Records of the program's own format, finished as they will be written: without a simulator
  // source they are the airports written, and the open data only fills what they lack (the
  // airport's type above all); with one, they fill what the simulator lacks, as the open data
  // does, before it.
  DataFile,
};

// What a read function gets besides its path: where to report skipped rows, where to draw the
// progress line (null: no progress line), and the values of the source's further option.
struct SourceContext {
  Diagnostics& diagnostics;
  std::ostream* progress = nullptr;
  std::vector<std::filesystem::path> extraPaths = {};  // in the order given
};

// What a read function gives back: the airports in the source's own order, and lines for the
// run's summary (what was read, what was left out and why), printed as they are, one a line.
struct SourceRead {
  std::vector<Airport> airports;
  std::vector<std::string> summary;
  // Inputs of the source that were left out because they could not be read (a damaged scenery
  // pack, a damaged ground network), each a complete message with file and line. The run still
  // writes its file, names them again and ends with exit status 3.
  std::vector<std::string> leftOut = {};
};

// One row of the source table. A source may read one file or a whole folder of files: the path
// is given to it as the user typed it. It throws ImportError for an input it cannot read at all.
struct SourceKind {
  std::string_view option = {};    // "--apt-dat"
  std::string_view argument = {};  // "FILE" or "FOLDER", for the help text and messages
  // The help text beside the option, one line per "\n", each at most 54 characters wide.
  std::string_view help = {};
  SourceRole role = SourceRole::OpenData;
  SourceRead (*read)(const std::filesystem::path& path, SourceContext& context) = nullptr;
  // A further option of the source that may be given several times ("--flightgear-scenery"),
  // whose values reach the read function as SourceContext::extraPaths. Several sources may share
  // one; its help is shown with the first row whose `extraHelp` is set. Empty: none.
  std::string_view extraOption = {};
  std::string_view extraArgument = {};
  std::string_view extraHelp = {};
  // The further option names one file for the run rather than a list of folders
  // ("--scenery-cfg"): given more than once, or with more than one of its rows, it is refused.
  bool extraGivenOnce = false;
  // The option itself may be given several times: its first value is the read function's path,
  // the later ones reach it as SourceContext::extraPaths, in the order given.
  bool repeatable = false;
  // What a window's "Add…" menu calls the source and its further option, and the file dialog's
  // filter for the source's file (empty: every file; unused for a FOLDER).
  std::string_view label = {};
  std::string_view fileTypes = {};
  std::string_view extraLabel = {};
};

// The option under which a row's extra paths are kept (ImportOptions::extraPaths): the row's own
// where it is repeatable, else its further option; empty for neither.
constexpr std::string_view ExtraPathsKey(const SourceKind& kind) {
  return kind.repeatable ? kind.option : kind.extraOption;
}

}  // namespace quorvel::importer
