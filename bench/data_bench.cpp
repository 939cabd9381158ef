// SPDX-License-Identifier: GPL-2.0-or-later
// One pick and facility scan against the physical floor: reading the same file once.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/facility_scan.h"
#include "bench_file.h"

namespace {

// Peak resident memory of the process so far, in KiB (0 where the system does not say).
long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

// The floor: one sequential read of the file in 1 MiB blocks, counting line feeds.
void BM_ReadFileOnce(benchmark::State& state) {
  const auto& path = quorvel::bench::BenchFile();
  for (auto _ : state) {
    const long lines = quorvel::bench::CountLinesInOneRead(path);
    if (lines < 0) {
      state.SkipWithError("cannot open the benchmark file");
      return;
    }
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond);

// One Generate's data work: the pick and the scan of the picked record.
void BM_Generate(benchmark::State& state) {
  const quorvel::AirportDataFile file(quorvel::bench::BenchFile());
  quorvel::ClockSeededRandom random(42);
  const long baseline = PeakResidentKiB();
  std::size_t rows = 0;
  for (auto _ : state) {
    const quorvel::AirportPick pick = quorvel::PickAirport(file, random);
    quorvel::ScanFacilities(
        file, pick, [&](const quorvel::RunwayRow&) { ++rows; },
        [&](const quorvel::ParkingRow&) { ++rows; });
    benchmark::DoNotOptimize(rows);
  }
  state.counters["peak_KiB_above_start"] = static_cast<double>(PeakResidentKiB() - baseline);
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);

}  // namespace

#ifdef QUORVEL_HAVE_REFERENCE
#include "reference_generate.h"

namespace {

// The same work done by fetching every line with a fresh read from the start of the file.
void BM_ReferenceGenerate(benchmark::State& state) {
  const quorvel::AirportDataFile file(quorvel::bench::BenchFile());
  quorvel::ClockSeededRandom random(42);
  std::size_t rows = 0;
  for (auto _ : state) {
    const quorvel::AirportPick pick = quorvel::reference::Pick(file, random);
    quorvel::reference::Scan(
        file, pick, [&](const quorvel::RunwayRow&) { ++rows; },
        [&](const quorvel::ParkingRow&) { ++rows; });
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_ReferenceGenerate)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
#endif
