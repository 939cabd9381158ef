// SPDX-License-Identifier: GPL-2.0-or-later
// One apt.dat file as a row of the source table.
#include "import/sources/apt_dat/apt_dat_import.h"

namespace quorvel::import {
namespace {

SourceRead Read(const std::filesystem::path& path, SourceContext& context) {
  return {ReadAptDat(path, context.diagnostics, context.progress), {}};
}

}  // namespace

const SourceKind& AptDatSource() {
  static const SourceKind kSource{"--apt-dat", "FILE",
                                  "X-Plane / FlightGear apt.dat, version 1000 or later,\n"
                                  "plain or gzip-compressed (.gz is read directly). Gives\n"
                                  "land airports with runways (length from the ends'\n"
                                  "positions), water runways, helipads, approach\n"
                                  "frequencies (rows 55, 1055), control towers and start\n"
                                  "locations (rows 15, 1300) as parking places.",
                                  SourceRole::OpenData, &Read};
  return kSource;
}

}  // namespace quorvel::import
