// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as each file of an MSFS 2020 package folder, checked against the readers'
// promises; shared by the libFuzzer target and the corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::fuzz {

// The bytes as manifest.json, layout.json, an en-US.locPak language file, a material library
// and Content.xml: each reader returns, or throws an ImportError naming the file and a line of
// it; a layout's paths all lie inside the package. Aborts on anything else.
void RunMsfsInput(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel::fuzz
