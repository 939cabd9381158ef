// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as a Wine registry file and as Steam's libraryfolders.vdf, the files that
// --find-simulators reads in Steam's folders, checked against the readers' promises; shared by the
// libFuzzer targets and the corpus replays.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::fuzz {

// The bytes as a prefix's system.reg, read for the key "Software\Fuzz": an ImportError names the
// file and a line of it, or the values are read; the same bytes with CR LF line ends, and the key
// asked in other letter cases, give the same. Aborts on anything else.
void RunWineRegistryInput(const std::uint8_t* data, std::size_t size);

// The bytes as libraryfolders.vdf: an ImportError names the file and a line of it, or the folders
// are read; the same bytes with CR LF line ends give the same. Aborts on anything else.
void RunSteamLibrariesInput(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel::fuzz
