// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer entry: every input is a Wine prefix's system.reg.
#include <cstddef>
#include <cstdint>

#include "windows_records_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::RunWineRegistryInput(data, size);
  return 0;
}
