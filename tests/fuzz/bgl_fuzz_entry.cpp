// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer entry: every input is a BGL scenery file for the import tool.
#include <cstddef>
#include <cstdint>

#include "bgl_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::RunBglInput(data, size);
  return 0;
}
