// SPDX-License-Identifier: GPL-2.0-or-later
// An arbitrary data file read by the import as its --data-file source and written again, checked
// against what the data library's pick and scan say of each record; shared by the libFuzzer
// target and the corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::fuzz {

// Reads the bytes as a data file through the import's data-file source. It must refuse the file
// exactly when the program would refuse one of its records (the pick landing on it, its header
// fields, the elevation in feet, the scan of its block), with that record's message; otherwise
// the airports it gives are written as records the program reads, and that file, read and
// written again, gives the same bytes. Prints what disagreed and aborts otherwise.
void RunDataFileSourceInput(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel::fuzz
