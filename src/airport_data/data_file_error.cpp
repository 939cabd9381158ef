// SPDX-License-Identifier: GPL-2.0-or-later
// Message helpers shared by every DataFileError.
#include "airport_data/data_file_error.h"

namespace quorvel {

std::string QuotePath(const std::filesystem::path& path) {
  const auto text = path.u8string();
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text.begin(), text.end());
  quoted.push_back('"');
  return quoted;
}

std::string DescribeLine(const std::filesystem::path& path, std::int64_t line) {
  return QuotePath(path) + ", line " + std::to_string(line);
}

}  // namespace quorvel
