// SPDX-License-Identifier: GPL-2.0-or-later
// The name of the data file that the program reads from its own folder and the import writes.
#pragma once

#include <string_view>

namespace quorvel {

inline constexpr std::string_view kDataFileName = "fs10 Airports.txt";

}  // namespace quorvel
