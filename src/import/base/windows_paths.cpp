// SPDX-License-Identifier: GPL-2.0-or-later
// Windows paths read out of simulator files, mapped into a Wine prefix where there is one.
#include "import/base/windows_paths.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "airport_data/data_file_error.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {

std::optional<std::filesystem::path> WinePrefixOf(const std::filesystem::path& inside) {
#ifdef _WIN32
  // A Windows program reads Windows paths as they are, also inside a folder that Wine uses.
  (void)inside;
  return std::nullopt;
#else
  std::error_code error;
  for (std::filesystem::path folder = inside; !folder.empty(); folder = folder.parent_path()) {
    if (std::filesystem::is_directory(folder / "drive_c", error) &&
        std::filesystem::is_directory(folder / "dosdevices", error)) {
      return folder;
    }
    if (folder == folder.parent_path()) {
      break;
    }
  }
  return std::nullopt;
#endif
}

std::optional<std::filesystem::path> FromWindowsPath(
    std::string_view text, const std::optional<std::filesystem::path>& prefix) {
  if (!prefix) {
    return PathFromText(text);
  }
  const bool hasDrive = text.size() >= 2 && text[1] == ':' &&
                        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
  if (!hasDrive) {
    return std::nullopt;
  }
  std::string drive = AsciiLower(std::string(text.substr(0, 1))) + ":";
  std::filesystem::path path = *prefix / "dosdevices" / drive;
  std::string rest(text.substr(2));
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t end = std::min(rest.find_first_of("\\/", start), rest.size());
    if (end > start) {
      path /= PathFromText(std::string_view(rest).substr(start, end - start));
    }
    start = end + 1;
  }
  return path;
}

}  // namespace quorvel::importer
