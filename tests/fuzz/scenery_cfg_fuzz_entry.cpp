// SPDX-License-Identifier: GPL-2.0-or-later
// libFuzzer entry: every input is an FSX or Prepar3D scenery.cfg.
#include <cstddef>
#include <cstdint>

#include "fsx_prepar3d_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvel::fuzz::RunSceneryCfgInput(data, size);
  return 0;
}
