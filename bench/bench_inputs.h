// SPDX-License-Identifier: GPL-2.0-or-later
// What the benchmarks on generated inputs share: the reproducible random numbers their generators
// draw, and the reference they are measured against, reading the same files' bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace quorvel::bench {

// The same numbers on every machine and every run, so that every run measures the same files.
class Lcg {
 public:
  explicit Lcg(unsigned long long seed) : m_state(seed) {}
  unsigned Next(unsigned below) {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((m_state >> 33) % below);
  }

 private:
  unsigned long long m_state;
};

// Every byte of `files`, read in 64 KiB blocks as the readers measured read theirs; the count.
inline std::size_t ReadEveryByte(const std::vector<std::filesystem::path>& files) {
  constexpr std::streamsize kBlock = 1 << 16;
  const auto buffer = std::make_unique<char[]>(kBlock);
  std::size_t bytes = 0;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    while (in.read(buffer.get(), kBlock) || in.gcount() > 0) {
      bytes += static_cast<std::size_t>(in.gcount());
      if (in.eof()) {
        break;
      }
    }
  }
  return bytes;
}

}  // namespace quorvel::bench
