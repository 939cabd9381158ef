// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer entry: every input is a FlightGear ground network.
#include <cstddef>
#include <cstdint>

#include "simulator_files_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::RunGroundNetworkInput(data, size);
  return 0;
}
