// SPDX-License-Identifier: GPL-2.0-or-later
// The airport types a filter may ask for, with the words a window shows for each.
#pragma once

#include <span>
#include <string_view>

namespace quorvel::importer {

struct AirportType {
  std::string_view type;   // as --types takes it and Airport::type holds it
  std::string_view label;  // what a window calls the airports of the type
  // A type of OurAirports; the others are given by the simulators' sources (land_airport: an
  // airport of apt.dat, Little Navmap or a data file, which have no size class).
  bool openData = true;
};

// Every type, in the order a window lists them.
std::span<const AirportType> AirportTypes();

}  // namespace quorvel::importer
