// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer entry: every input is an X-Plane scenery_packs.ini.
#include <cstddef>
#include <cstdint>

#include "simulator_files_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::RunSceneryPacksInput(data, size);
  return 0;
}
