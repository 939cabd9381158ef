// SPDX-License-Identifier: GPL-2.0-or-later
// One arbitrary data file run through every data-file operation and checked against a plain
// in-memory reading of the same bytes; shared by the libFuzzer target and the corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::fuzz {

// Writes the bytes to a scratch data file and runs CountLines, ReadLineAt, PickAirport,
// HeaderField, the elevation conversions and ScanFacilities on it, once as given and once behind
// filler lines that put the bytes across the reader's first block boundary. Returns when every
// outcome is a result or a DataFileError that agrees with the in-memory reading; prints what
// disagreed and aborts otherwise, so that a fuzzer or a test runner sees a crash.
void RunDataFileInput(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel::fuzz
