// SPDX-License-Identifier: GPL-2.0-or-later
// The source table and the help text made from it.
#include "import/source_table.h"

#include <array>

#include "import/help_text.h"
#include "import/sources/apt_dat/apt_dat_import.h"
#include "import/sources/bgl/bgl_scenery.h"
#include "import/sources/data_file/data_file_import.h"
#include "import/sources/flightgear/flightgear_installation.h"
#include "import/sources/fsx_prepar3d/fsx_prepar3d_scenery.h"
#include "import/sources/little_navmap/little_navmap_import.h"
#include "import/sources/msfs/msfs_packages.h"
#include "import/sources/ourairports/ourairports_import.h"
#include "import/sources/x_plane/x_plane_installation.h"

namespace quorvel::importer {
namespace {

// How the sources' airports come together; the table's order decides who wins.
constexpr std::string_view kCombinedHelp =
    R"(  With --ourairports and --apt-dat, the airports are those of OurAirports;
  each takes the parking places, approach frequencies and control tower of
  the apt.dat airport with the same ICAO code (and apt.dat's elevation or
  runways where OurAirports has none).
  With --little-navmap, --x-plane, --flightgear, --msfs, --fsx, --prepar3d
  or --bgl-scenery, the airports are exactly the simulator's, with its data;
  the other sources only add what the simulator lacks: the OurAirports
  type and country code (for --types, --preset, --country), a missing
  name, and parking places where the simulator lists none. Given several,
  the first in this list wins where two have the same airport.
  --flightgear-scenery also serves --apt-dat: the ground networks of its
  folders replace the start locations of that apt.dat's airports.
  With --data-file, the airports are those of the data file, as it has
  them; OurAirports and apt.dat only add what the file cannot say: the
  OurAirports type (for --types and --preset), and a name or parking places
  where the file has none. With a simulator as well, the simulator's
  airports are written: the data file fills what the simulator lacks as
  the open data does, and before it.
)";

}  // namespace

std::span<const SourceKind* const> SourceKinds() {
  static const std::array<const SourceKind*, 10> kSources = {
      &OurAirportsSource(), &AptDatSource(),   &LittleNavmapSource(), &XPlaneSource(),
      &FlightGearSource(),  &MsfsSource(),     &FsxSource(),          &Prepar3DSource(),
      &BglScenerySource(),  &DataFileSource(),
  };
  return kSources;
}

std::string SourcesHelp() {
  std::string text;
  auto add = [&](std::string_view option, std::string_view argument, std::string_view help) {
    text += OptionHelp(option, argument, help);
  };
  for (const SourceKind* source : SourceKinds()) {
    add(source->option, source->argument, source->help);
    if (!source->extraHelp.empty()) {
      add(source->extraOption, source->extraArgument, source->extraHelp);
    }
  }
  text += kCombinedHelp;
  return text;
}

std::string SourceOptionList() {
  std::string list;
  const auto sources = SourceKinds();
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (i > 0) {
      list += i + 1 == sources.size() ? " and/or " : ", ";
    }
    list += std::string(sources[i]->option) + " " + std::string(sources[i]->argument);
  }
  return list;
}

}  // namespace quorvel::importer
