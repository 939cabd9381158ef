// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer entry: every input is a data file given to the import as its source.
#include <cstddef>
#include <cstdint>

#include "data_file_source_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::RunDataFileSourceInput(data, size);
  return 0;
}
