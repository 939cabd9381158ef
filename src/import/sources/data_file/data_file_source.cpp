// SPDX-License-Identifier: GPL-2.0-or-later
// A data file of the program's own format as a row of the source table.
#include "import/sources/data_file/data_file_import.h"

namespace quorvel::importer {
namespace {

SourceRead Read(const std::filesystem::path& path, SourceContext& context) {
  return {ReadDataFile(path, context.diagnostics, context.progress), {}};
}

}  // namespace

const SourceKind& DataFileSource() {
  static const SourceKind kSource{.option = "--data-file",
                                  .argument = "FILE",
                                  .help =
                                      "A data file of Random Quorvel's own format, such as\n"
                                      "the airports that come with the program or a file\n"
                                      "written before: its records with their runways and\n"
                                      "parking places. It records no size of airport: its\n"
                                      "airports have the type land_airport, or the type of\n"
                                      "OurAirports where --ourairports is given too. Its\n"
                                      "airspace classes B, C and D count as a control tower.",
                                  .role = SourceRole::DataFile,
                                  .read = &Read,
                                  .label = "Random Quorvel data file…",
                                  .fileTypes = "Random Quorvel data files (*.txt)"};
  return kSource;
}

}  // namespace quorvel::importer
