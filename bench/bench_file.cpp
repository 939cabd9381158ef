// SPDX-License-Identifier: GPL-2.0-or-later
// The benchmark's data file: about 600,000 lines of generated airport records, made once.
#include "bench_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_folder.h"

namespace quorvel::bench {
namespace {

class GeneratedFile {
 public:
  GeneratedFile() : m_folder("quorvel-bench"), m_path(m_folder.path() / "fs10 Airports.txt") {
    Write();
  }

  const std::filesystem::path& path() const { return m_path; }

 private:
  void Write() const {
    std::ofstream out(m_path, std::ios::binary);
    std::mt19937 engine(600000);
    std::uniform_int_distribution<int> runways(1, 4);
    std::uniform_int_distribution<int> parking(0, 40);
    std::uniform_int_distribution<int> metres(-50, 3500);
    const char* surfaces[] = {"Asphalt", "Concrete", "Grass", "Gravel"};
    const char* types[] = {"GATE_HEAVY", "RAMP_GA_SMALL", "GATE_MEDIUM", "RAMP_CARGO"};
    std::string text;
    for (int record = 0; record < 24000; ++record) {
      const std::string code = "Q" + std::to_string(100000 + record);
      text += code + ",N" + std::to_string(record % 90) + " 12.34,W" +
              std::to_string(record % 180) + " 45.67," + std::to_string(metres(engine)) +
              ",C,2,x,Benchmark Country\r\n{\r\n";
      for (int r = runways(engine); r > 0; --r) {
        text += "RUNWAY " + std::to_string(r) + "/" + std::to_string(r + 18) + "," +
                std::to_string(3000 + 997 * r) + ",148," + surfaces[r % 4] + "\r\n";
      }
      for (int p = parking(engine); p > 0; --p) {
        text += "PARKING Gate " + std::to_string(p) + "," + std::to_string(10 + p) + "," +
                types[p % 4] + "\r\n";
      }
      text += "}\r\n";
      if (text.size() > (1 << 16)) {
        out << text;
        text.clear();
      }
    }
    out << text;
    if (!out) {
      throw std::runtime_error("cannot write the benchmark file " + m_path.string());
    }
  }

  BenchFolder m_folder;
  std::filesystem::path m_path;
};

}  // namespace

const std::filesystem::path& BenchFile() {
  static const GeneratedFile file;
  return file.path();
}

long CountLinesInOneRead(const std::filesystem::path& path) {
  static std::vector<char> block(std::size_t{1} << 20);
#ifdef _WIN32
  std::FILE* file = _wfopen(path.c_str(), L"rb");
#else
  std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
  if (file == nullptr) {
    return -1;
  }
  long lines = 0;
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
    const char* p = block.data();
    const char* end = p + got;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
      ++lines;
      ++p;
    }
  }
  std::fclose(file);
  return lines;
}

}  // namespace quorvel::bench
