// SPDX-License-Identifier: GPL-2.0-or-later
// The window's whole Generate command on the benchmark file: clear, pick, print, scan, paint.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_file.h"
#include "bench_folder.h"
#include "bench_window.h"

namespace {

// Clicks Generate New on a window reading `dataFile` once per iteration.
void RunGenerateCommand(benchmark::State& state, const std::filesystem::path& dataFile) {
  quorvel::bench::StartOffscreenApplication();
  quorvel::bench::BenchWindow window(dataFile);
  long rows = 0;
  for (auto _ : state) {
    rows += window.ClickGenerate();
  }
  if (window.errors() > 0) {
    state.SkipWithError("a Generate failed");
  }
  state.counters["printed_texts_per_click"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
void BM_GenerateCommand(benchmark::State& state) {
  RunGenerateCommand(state, quorvel::bench::BenchFile());
}
BENCHMARK(BM_GenerateCommand)->Unit(benchmark::kMillisecond);

// One record whose shown field is short (0), its country of 20 MiB (1) or its runway surface of
// 20 MiB (2), or the short record in a file of the same size (3: 20 MiB of free-text lines of
// 1 KiB after the record). The boxes show the same few columns each time; what a click still
// pays for is reading a larger file, which (3) shows.
void BM_GenerateCommandLongField(benchmark::State& state) {
  static const quorvel::bench::BenchFolder folder("quorvel-long-field");
  const std::string filler(std::size_t{20} << 20, 'c');
  const std::string country = state.range(0) == 1 ? filler : "Bigland";
  const std::string surface = state.range(0) == 2 ? filler : "Grass";
  const auto path = folder.path() / ("long-field-" + std::to_string(state.range(0)) + ".txt");
  {
    std::ofstream out(path, std::ios::binary);
    out << "BIG2,N1,E2,100,C,1,x," << country << "\r\n{\r\nRUNWAY 01,1000,30," << surface
        << "\r\nPARKING G1,20,GATE\r\n}\r\n";
    if (state.range(0) == 3) {
      const std::string line(1022, 'n');
      for (std::size_t written = 0; written < filler.size(); written += line.size() + 2) {
        out << line << "\r\n";
      }
    }
  }
  RunGenerateCommand(state, path);
}
BENCHMARK(BM_GenerateCommandLongField)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
