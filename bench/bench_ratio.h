// SPDX-License-Identifier: GPL-2.0-or-later
// The times of a benchmark run collected as they are printed, and their ratios printed after it:
// each benchmark measured against the reference beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace quorvel::bench {

// Collects the median (or the only) time of each benchmark while printing as usual: processor
// time, or for benchmarks that measure it themselves (UseManualTime) the time they report.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  enum class Time { Processor, Reported };
  explicit RatioReporter(Time time = Time::Processor) : m_time(time) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      const std::string name = run.run_name.function_name;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration ? m_times.count(name) == 0 : median) {
        m_times[name] =
            m_time == Time::Processor ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
      }
    }
  }
  const std::map<std::string, double>& times() const { return m_times; }

  // "label (processor time): 1.23x (at most 2.0x)" where both benchmarks ran.
  void PrintRatio(const char* what, const char* base, const char* label, double limit) const {
    const auto a = m_times.find(what);
    const auto b = m_times.find(base);
    if (a != m_times.end() && b != m_times.end() && b->second > 0) {
      std::printf("%s (processor time): %.2fx (at most %.1fx)\n", label, a->second / b->second,
                  limit);
    }
  }

 private:
  Time m_time;
  std::map<std::string, double> m_times;
};

// Reads the benchmark options and runs `check`, which makes sure the generated inputs are read as
// they were made (or the timings would be void); false, with the reason on stderr, where the
// options are wrong or the check fails or throws. `program` names the program in messages.
inline bool StartBenchmarks(int& argc, char** argv, const char* program,
                            const std::function<bool()>& check) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return false;
  }
  try {
    return check();
  } catch (const std::exception& error) {
    std::cerr << program << ": " << error.what() << "\n";
    return false;
  }
}

}  // namespace quorvel::bench
