// SPDX-License-Identifier: GPL-2.0-or-later
// The benchmark's data file: about 600,000 lines of generated airport records, made once.
#pragma once

#include <filesystem>

namespace quorvel::bench {

// 24,000 records with 1-4 runway lines and on average 20 parking lines each, CR LF, in a
// temporary folder that is removed when the process ends.
const std::filesystem::path& BenchFile();

// The floor a Generate is measured against: one sequential read of `path` in 1 MiB blocks,
// counting line feeds. Returns the count, or -1 where the file cannot be opened.
long CountLinesInOneRead(const std::filesystem::path& path);

}  // namespace quorvel::bench
