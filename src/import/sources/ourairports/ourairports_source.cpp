// SPDX-License-Identifier: GPL-2.0-or-later
// The OurAirports CSV set as a row of the source table.
#include "import/sources/ourairports/ourairports_import.h"

namespace quorvel::importer {
namespace {

SourceRead Read(const std::filesystem::path& folder, SourceContext& context) {
  return {
      ReadOurAirports(OurAirportsFiles::InFolder(folder), context.diagnostics, context.progress),
      {}};
}

}  // namespace

const SourceKind& OurAirportsSource() {
  static const SourceKind kSource{.option = "--ourairports",
                                  .argument = "FOLDER",
                                  .help =
                                      "OurAirports CSV files: airports.csv, runways.csv,\n"
                                      "airport-frequencies.csv and countries.csv in FOLDER.\n"
                                      "Gives position, elevation, country, approach\n"
                                      "frequencies, control towers and open runways.",
                                  .role = SourceRole::OpenData,
                                  .read = &Read,
                                  .label = "OurAirports folder…"};
  return kSource;
}

}  // namespace quorvel::importer
