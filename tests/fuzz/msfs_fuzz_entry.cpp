// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer entry: every input is each file of an MSFS 2020 package folder in turn.
#include <cstddef>
#include <cstdint>

#include "msfs_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::RunMsfsInput(data, size);
  return 0;
}
