// SPDX-License-Identifier: GPL-2.0-or-later
// The table of every source the import tool can read; the command line, its check and the help
// text's list of sources are made from it.
//
// Adding a source:
//   1. Make a folder tools/import/sources/<name>/ with the reader and a CMakeLists.txt that calls
//      quorvel_import_source(<name> <files>... [LIBRARIES <what only this source links>]).
//   2. In that folder, define the source's row: a function returning a `const SourceKind&` with
//      its option, argument name, help text, role (open data or simulator) and read function
//      (see import/source.h). The read function takes the path as given and a SourceContext for
//      skipped rows and progress, and returns the airports with any summary lines of its own.
//   3. Add that function to SourceKinds() in source_table.cpp, in the place its priority asks
//      for: open-data sources merge in table order (the first one given decides the airports),
//      and the first simulator source given wins over later ones.
//   4. Add the source's test file and fixture folder to tests/import, and its fuzz target to
//      tests/fuzz (see CONTRIBUTING.md).
// Nothing else names a source: RunImport reads whatever the table offers.
#pragma once

#include <span>
#include <string>

#include "import/sources/source.h"

namespace quorvel::importer {

// Every source, in the order they are read and merged.
std::span<const SourceKind* const> SourceKinds();

// The "Sources" part of the help text: each option with its help, then how sources combine.
std::string SourcesHelp();

// "--ourairports FOLDER, --apt-dat FILE and/or --little-navmap FILE"
std::string SourceOptionList();

}  // namespace quorvel::importer
