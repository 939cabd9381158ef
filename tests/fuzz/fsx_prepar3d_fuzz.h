// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as a Prepar3D add-on.xml and as an FSX scenery.cfg, checked against the
// readers' promises; shared by the libFuzzer targets and the corpus replays.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::fuzz {

// The bytes as add-on.xml: its components with lines inside the file and UTF-8 texts, or an
// ImportError naming the file and a line. Aborts on anything else.
void RunAddOnXmlInput(const std::uint8_t* data, std::size_t size);

// The bytes as scenery.cfg, alone and as --scenery-cfg of a small FSX folder: sections and keys
// in file order with UTF-8 texts, stray lines and left-out areas named with the file and a line,
// or an ImportError naming the file. Aborts on anything else.
void RunSceneryCfgInput(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel::fuzz
