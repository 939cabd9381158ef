// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as a FlightGear ground network and as an X-Plane scenery_packs.ini, checked
// against the readers' promises; shared by the libFuzzer targets and the corpus replays.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::fuzz {

// The bytes as a ground network, from a file and from memory in pieces of 1, 7 and 4096 bytes:
// every reading gives the same parking places, or every one a GroundNetworkError naming the file
// and a line, and every place is one the data file can hold. Aborts on anything else.
void RunGroundNetworkInput(const std::uint8_t* data, std::size_t size);

// The bytes as Custom Scenery/scenery_packs.ini, alone and in a small X-Plane 12 installation:
// the pack lines are those a plain reading finds, in order, and the installation gives each
// airport ident once, or an ImportError naming the file. Aborts on anything else.
void RunSceneryPacksInput(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel::fuzz
