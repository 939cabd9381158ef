// SPDX-License-Identifier: GPL-2.0-or-later
// Steam's libraries, as Steam lists them in its libraryfolders.vdf: the folders whose
// steamapps/compatdata holds the Proton prefixes, the Wine prefixes of Windows games.
#pragma once

#include <filesystem>
#include <vector>

namespace quorvel::importer {

// The library folders that `vdf` (a libraryfolders.vdf, in Valve's key-value text) names, in its
// order: the "path" of each numbered entry, or, in the older form, the entry's value itself.
// Throws ImportError naming the file and its line where the text is cut off or its braces do not
// match.
std::vector<std::filesystem::path> ReadSteamLibraryFolders(const std::filesystem::path& vdf);

}  // namespace quorvel::importer
