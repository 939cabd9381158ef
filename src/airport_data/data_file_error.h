// SPDX-License-Identifier: GPL-2.0-or-later
// The one error type of the data library: its message names file, line and reason.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace quorvel {

class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "\"<path>\", line <n>" — the prefix every line-related message starts with.
std::string DescribeLine(const std::filesystem::path& path, std::int64_t line);

// The path as the user typed it, in quotes, for messages.
std::string QuotePath(const std::filesystem::path& path);

}  // namespace quorvel
