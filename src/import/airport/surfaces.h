// SPDX-License-Identifier: GPL-2.0-or-later
// Readable names for the runway surface codes of both sources, and which of them are hard.
#pragma once

#include <string>
#include <string_view>

#include "import/airport/airport_model.h"

namespace quorvel::importer {

struct Surface {
  std::string name;
  bool hard = false;
};

// OurAirports surfaces are free text, mostly codes ("ASP", "CONC-G", "GRVL"). Text made only of
// known codes and condition suffixes becomes names joined by "/" ("ASPH-CONC" ->
// "Asphalt/Concrete"); any other text is kept as written. Empty text gives "Unknown".
Surface NameOurAirportsSurface(std::string_view text);

// apt.dat surface codes (1 asphalt, 2 concrete, 3 grass, ... and the newer 20-38 and 50-57
// asphalt and concrete shades).
Surface NameAptSurface(int code);

// A helipad's surface as every source writes it: "Helipad: Concrete".
std::string HelipadSurface(std::string_view material);

// The surface of a data file's runway line read back into `runway`: its text as it stands, hard
// where OurAirports' words would make it hard or where a word of it is the name a source writes
// for a hard material ("Asphalt/Grass", "Bitumen", "Cement", "Hard"); a helipad where it starts
// with "Helipad: " and a water runway where it is "Water" or "Water runway", as the sources write
// those.
void SetWrittenSurface(Runway& runway, std::string_view text);

}  // namespace quorvel::importer
