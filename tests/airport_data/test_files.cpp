// SPDX-License-Identifier: GPL-2.0-or-later
// Temporary data files and scripted random values for the data library's tests.
#include "test_files.h"

#include <atomic>
#include <fstream>
#include <random>
#include <stdexcept>

namespace quorvel::test {
namespace {

// Each name joins a value from std::random_device with a counter shared by every call.
// create_directory returns false when the name is taken, and the loop then tries a new name until
// a folder is made.
std::filesystem::path MakeFolder() {
  static std::atomic<unsigned> counter{0};
  std::random_device device;
  for (;;) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("quorvel-test-" + std::to_string(device()) + "-" + std::to_string(++counter));
    if (std::filesystem::create_directory(folder)) {
      return folder;
    }
  }
}

}  // namespace

// m_folder is declared before m_path, so the folder exists when the path is built from it.
TempFile::TempFile(std::string_view contents, std::string_view name)
    : m_folder(MakeFolder()), m_path(m_folder / std::string(name)) {
  Rewrite(contents);
}

// The error_code overload keeps the destructor from throwing, and a failed removal is ignored.
TempFile::~TempFile() {
  std::error_code ec;
  std::filesystem::remove_all(m_folder, ec);
}

void TempFile::Rewrite(std::string_view contents) const {
  // Binary mode writes "\r\n" as given, and trunc drops any earlier contents.
  std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) {
    throw std::runtime_error("cannot write test file " + m_path.string());
  }
}

std::filesystem::path Fixture(std::string_view name) {
  return std::filesystem::path(QUORVEL_FIXTURES_DIR) / std::string(name);
}

double ScriptedRandom::Next() {
  // Drawing past the script throws, so a test that draws more than it planned fails loudly.
  if (m_next == m_values.size()) {
    throw std::logic_error("the scripted random values ran out after " + std::to_string(m_next) +
                           " draws");
  }
  return m_values[m_next++];
}

// The end goes after each line: {"a", "b"} gives "a\r\nb\r\n", and no lines give an empty string.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view end) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += end;
  }
  return text;
}

}  // namespace quorvel::test
