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
                                  "land airports, seaplane bases and heliports with their\n"
                                  "runways (length from the ends' positions), water\n"
                                  "runways and helipads, approach frequencies (rows 55,\n"
                                  "1055; rows 50-56 only where no row 1050-1056 is given),\n"
                                  "control towers, start locations (rows 15, 1300) as\n"
                                  "parking places, and the country (row 1302).",
                                  SourceRole::OpenData, &Read};
  return kSource;
}

}  // namespace quorvel::import
