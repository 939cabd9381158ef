// SPDX-License-Identifier: GPL-2.0-or-later
// Temporary data files and scripted random values for the data library's tests.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "airport_data/airport_pick.h"

namespace quorvel::test {

// A file in a fresh temporary folder, removed with the object.
class TempFile {
 public:
  explicit TempFile(std::string_view contents, std::string_view name = "fs10 Airports.txt");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  const std::filesystem::path& folder() const { return m_folder; }
  void Rewrite(std::string_view contents) const;

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_path;
};

std::filesystem::path Fixture(std::string_view name);

// Hands out the given values in order and records how many were taken.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> values) : m_values(std::move(values)) {}
  double Next() override;
  std::size_t taken() const { return m_next; }

 private:
  std::vector<double> m_values;
  std::size_t m_next = 0;
};

// Joins lines with the given line end, after every line including the last.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view end = "\r\n");

}  // namespace quorvel::test
