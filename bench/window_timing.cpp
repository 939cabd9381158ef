// SPDX-License-Identifier: GPL-2.0-or-later
// window_timing: one Generate on the benchmark file (about 600,000 lines) against one buffered
// read of that file, without Google Benchmark, so that the same measurement runs in every build,
// the Windows one under Wine included. Prints the median of each and their ratio.
// Usage: window_timing [SECONDS_EACH]
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/facility_scan.h"
#include "bench_file.h"
#include "bench_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs `work` again and again for about `seconds` (at least 11 times, after one warm-up run) and
// returns the median time of one run in milliseconds.
double MedianMilliseconds(double seconds, const std::function<void()>& work) {
  work();
  std::vector<double> times;
  const auto stop = Clock::now() + std::chrono::duration<double>(seconds);
  while (times.size() < 11 || Clock::now() < stop) {
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const auto& path = quorvel::bench::BenchFile();
  quorvel::bench::StartOffscreenApplication();

  long lines = 0;
  const double read =
      MedianMilliseconds(seconds, [&] { lines = quorvel::bench::CountLinesInOneRead(path); });
  if (lines <= 0) {
    std::fprintf(stderr, "window_timing: cannot read the benchmark file\n");
    return 1;
  }

  const quorvel::AirportDataFile file(path);
  quorvel::ClockSeededRandom random(42);
  long rows = 0;
  const double generate = MedianMilliseconds(seconds, [&] {
    const quorvel::AirportPick pick = quorvel::PickAirport(file, random);
    quorvel::ScanFacilities(
        file, pick, [&](const quorvel::RunwayRow&) { ++rows; },
        [&](const quorvel::ParkingRow&) { ++rows; });
  });

  quorvel::bench::BenchWindow window(path);
  const double command = MedianMilliseconds(seconds, [&] { rows += window.ClickGenerate(); });
  if (window.errors() > 0) {
    std::fprintf(stderr, "window_timing: a Generate failed\n");
    return 1;
  }

  std::printf("file: %ld lines\n", lines);
  std::printf("%-40s %9s %8s\n", "median of one run", "ms", "ratio");
  std::printf("%-40s %9.2f %7.2fx\n", "read the file once", read, 1.0);
  std::printf("%-40s %9.2f %7.2fx\n", "Generate (pick and scan)", generate, generate / read);
  std::printf("%-40s %9.2f %7.2fx\n", "Generate New clicked (window offscreen)", command,
              command / read);
  return rows > 0 ? 0 : 1;
}
