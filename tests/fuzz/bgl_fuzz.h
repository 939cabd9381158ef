// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as a BGL scenery file, checked against the reader's promises; shared by the
// libFuzzer target and the corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::fuzz {

// The bytes as a BGL file, from memory and from disk: both readings give the same airports, or
// both the same ImportError naming the file and a byte offset within it; every airport has a code
// and texts, runways and parking places the data file can hold; and a scenery folder holding the
// file gives the same airports or names the file as left out. Aborts on anything else.
void RunBglInput(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel::fuzz
