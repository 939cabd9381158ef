// SPDX-License-Identifier: GPL-2.0-or-later
// The whole import from a Little Navmap scenery database against the sqlite3 shell selecting the
// same columns into /dev/null, on a generated database of 40,000 airports.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "bench_ratio.h"
#include "import/command_line.h"
#include "import/sources/little_navmap/little_navmap_import.h"

namespace {

struct Size {
  long airports = 40000, runways = 150000, parking = 500000, coms = 120000;
};

// QUORVEL_BENCH_SCALE=0.01 makes a database a hundredth of the full size, for a quick check.
Size BenchSize() {
  Size size;
  if (const char* scale = std::getenv("QUORVEL_BENCH_SCALE")) {
    const double factor = std::atof(scale);
    if (factor > 0 && factor <= 1) {
      size.airports = static_cast<long>(size.airports * factor);
      size.runways = static_cast<long>(size.runways * factor);
      size.parking = static_cast<long>(size.parking * factor);
      size.coms = static_cast<long>(size.coms * factor);
    }
  }
  return size;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("generating the benchmark database: " + message);
  }
}

// The generated database and the sqlite3 shell script with the import's own SELECTs, made once
// in a temporary folder that is removed when the process ends.
class BenchDatabase {
 public:
  BenchDatabase()
      : m_folder("quorvel-lnm-bench"), m_path(m_folder.path() / "little_navmap_bench.sqlite") {
    const Size size = BenchSize();
    sqlite3* db = nullptr;
    if (sqlite3_open(m_path.string().c_str(), &db) != SQLITE_OK) {
      throw std::runtime_error("cannot create " + m_path.string());
    }
    try {
      Exec(db, ReadText(QUORVEL_LNM_SCHEMA_SQL));
      Exec(db,
           "CREATE TEMP TABLE bench_size (airports, runways, parking, coms); "
           "INSERT INTO bench_size VALUES (" +
               std::to_string(size.airports) + ", " + std::to_string(size.runways) + ", " +
               std::to_string(size.parking) + ", " + std::to_string(size.coms) + ");");
      Exec(db, ReadText(QUORVEL_LNM_GENERATE_SQL));
    } catch (...) {
      sqlite3_close(db);
      throw;
    }
    sqlite3_close(db);
    m_script = m_folder.path() / "select.sql";
    std::ofstream script(m_script);
    for (const auto& query : quorvel::importer::LittleNavmapQueries(m_path)) {
      script << query << ";\n";
    }
    m_output = m_folder.path() / "fs10 Airports.txt";
  }
  BenchDatabase(const BenchDatabase&) = delete;
  BenchDatabase& operator=(const BenchDatabase&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  const std::filesystem::path& script() const { return m_script; }
  const std::filesystem::path& output() const { return m_output; }

 private:
  quorvel::bench::BenchFolder m_folder;
  std::filesystem::path m_path, m_script, m_output;
};

const BenchDatabase& Database() {
  static const BenchDatabase database;
  return database;
}

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Processor time (user and system) of this process, or of its finished children.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Both benchmarks report processor time as their time, so that other work on a busy machine
// does not count; the wall-clock time is a counter beside it.
template <typename Work>
void MeasureCpu(benchmark::State& state, int who, Work work) {
  double wallTotal = 0;
  for (auto _ : state) {
    const double cpuBefore = CpuSeconds(who);
    const auto wallBefore = std::chrono::steady_clock::now();
    if (!work()) {
      state.SkipWithError("the run failed");
      return;
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallBefore;
    wallTotal += wall.count();
    state.SetIterationTime(CpuSeconds(who) - cpuBefore);
  }
  state.counters["wall_ms"] =
      benchmark::Counter(wallTotal * 1000.0, benchmark::Counter::kAvgIterations);
}

// The floor: the sqlite3 shell runs the import's SELECTs and throws the rows away.
void BM_Sqlite3ShellSelect(benchmark::State& state) {
  const auto& db = Database();
  const std::string command = std::string(QUORVEL_SQLITE3_SHELL) + " -readonly '" +
                              db.path().string() + "' < '" + db.script().string() + "' > /dev/null";
  MeasureCpu(state, RUSAGE_CHILDREN, [&] {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  });
}
BENCHMARK(BM_Sqlite3ShellSelect)->Unit(benchmark::kMillisecond)->UseManualTime();

// The whole import: read, filter, sort, write the data file.
void BM_LittleNavmapImport(benchmark::State& state) {
  const auto& db = Database();
  MeasureCpu(state, RUSAGE_SELF, [&] {
    std::ostringstream out, err;
    return quorvel::importer::RunImport({"--little-navmap", db.path().string(), "--quiet",
                                         "--no-progress", "--output", db.output().string()},
                                        out, err, quorvel::importer::ErrorStream::NotTerminal) == 0;
  });
}
BENCHMARK(BM_LittleNavmapImport)->Unit(benchmark::kMillisecond)->UseManualTime();

// Reading the database alone, to tell reading from filtering and writing.
void BM_ReadLittleNavmap(benchmark::State& state) {
  const auto& db = Database();
  MeasureCpu(state, RUSAGE_SELF, [&] {
    const auto scenery = quorvel::importer::ReadLittleNavmap(db.path(), nullptr);
    benchmark::DoNotOptimize(scenery.airports.data());
    return !scenery.airports.empty();
  });
}
BENCHMARK(BM_ReadLittleNavmap)->Unit(benchmark::kMillisecond)->UseManualTime();

// The import must write exactly the open airports the generator made, or the timing is void.
bool CheckTheImport() {
  const auto& db = Database();
  std::ostringstream out, err;
  const int status = quorvel::importer::RunImport(
      {"--little-navmap", db.path().string(), "--quiet", "--output", db.output().string()}, out,
      err, quorvel::importer::ErrorStream::NotTerminal);
  const Size size = BenchSize();
  const long open = size.airports - size.airports / 200;
  const std::string expected = "Wrote " + std::to_string(open) + " airports";
  if (status != 0 || out.str().find(expected) == std::string::npos) {
    std::cerr << "little_navmap_bench: the import did not write the generated airports\n"
              << out.str() << err.str();
    return false;
  }
  std::cout << out.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!quorvel::bench::StartBenchmarks(argc, argv, "little_navmap_bench", CheckTheImport)) {
    return 1;
  }
  quorvel::bench::RatioReporter reporter(quorvel::bench::RatioReporter::Time::Reported);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& times = reporter.times();
  const auto shell = times.find("BM_Sqlite3ShellSelect");
  const auto import = times.find("BM_LittleNavmapImport");
  if (shell != times.end() && import != times.end() && shell->second > 0) {
    std::printf("whole import / sqlite3 shell (processor time): %.2fx (at most 3x)\n",
                import->second / shell->second);
  }
  benchmark::Shutdown();
  return 0;
}
