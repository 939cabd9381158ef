// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a generated FSX installation of stock size against reading the same files' bytes, and
// the memory its airports take against the X-Plane installation's, per airport.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "bench_bgl_installation.h"
#include "bench_inputs.h"
#include "bench_installation.h"
#include "bench_ratio.h"
#include "import/base/diagnostics.h"
#include "import/command_line.h"
#include "import/sources/bgl/bgl_scenery.h"
#include "import/sources/fsx_prepar3d/fsx_prepar3d_scenery.h"
#include "import/sources/x_plane/x_plane_installation.h"

namespace {

namespace fs = std::filesystem;

const quorvel::bench::BenchBglInstallation& TheInstallation() {
  static const quorvel::bench::BenchBglInstallation installation(quorvel::bench::BenchScale());
  return installation;
}

// The reference: every byte of the same BGL files, read in 64 KiB blocks.
void BM_BglBytes(benchmark::State& state) {
  const auto& installation = TheInstallation();
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorvel::bench::ReadEveryByte(installation.files()));
  }
}
BENCHMARK(BM_BglBytes)->Unit(benchmark::kMillisecond);

// The stock areas and the add-on areas read as the simulator layers them.
void BM_ReadBglLayers(benchmark::State& state) {
  const auto& installation = TheInstallation();
  for (auto _ : state) {
    const auto scenery = quorvel::importer::ReadBglLayers(installation.layers());
    benchmark::DoNotOptimize(scenery.airports.data());
  }
}
BENCHMARK(BM_ReadBglLayers)->Unit(benchmark::kMillisecond);

// The same through the simulator's scenery.cfg, as --fsx reads it: the list of areas, their
// folders, then the layers.
void BM_ReadFsx(benchmark::State& state) {
  const auto& installation = TheInstallation();
  for (auto _ : state) {
    const auto read = quorvel::importer::ReadFsxPrepar3d(
        quorvel::importer::FsxFamily::Fsx, installation.fsx(), installation.sceneryCfg());
    benchmark::DoNotOptimize(read.airports.data());
  }
}
BENCHMARK(BM_ReadFsx)->Unit(benchmark::kMillisecond);

// The whole --fsx import: read, filter, sort, write the data file.
void BM_FsxImport(benchmark::State& state) {
  const auto& installation = TheInstallation();
  for (auto _ : state) {
    std::ostringstream out, err;
    const int status = quorvel::importer::RunImport(
        {"--fsx", installation.fsx().string(), "--scenery-cfg", installation.sceneryCfg().string(),
         "--quiet", "--no-progress", "--output", installation.output().string()},
        out, err, quorvel::importer::ErrorStream::NotTerminal);
    if (status != 0) {
      state.SkipWithError(("the import failed: " + err.str()).c_str());
      break;
    }
  }
}
BENCHMARK(BM_FsxImport)->Unit(benchmark::kMillisecond);

// Peak resident memory of a child that does `work` (which gives how many airports it holds at
// the end), above what the child held when it started.
struct Memory {
  long peakKib = 0;
  long airports = 0;
};

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 where it cannot be read.
long StatusKib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) {
      return std::stol(line.substr(field.size() + 1));
    }
  }
  return 0;
}

Memory MeasureInChild(const std::function<long()>& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    // The child's count starts at what it holds once the memory that earlier benchmarks freed
    // is given back: reused, it would not count.
    close(pipeEnds[0]);
    malloc_trim(0);
    // A forked child starts with its parent's high-water mark: it is reset to what the child
    // holds now, so that the peak is the work's own.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKib("VmRSS");
    Memory memory;
    memory.airports = work();
    memory.peakKib = StatusKib("VmHWM") - before;
    const ssize_t written = write(pipeEnds[1], &memory, sizeof memory);
    _exit(written == sizeof memory ? 0 : 1);
  }
  close(pipeEnds[1]);
  Memory memory;
  const ssize_t got = read(pipeEnds[0], &memory, sizeof memory);
  close(pipeEnds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || got != sizeof memory ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {};
  }
  return memory;
}

// What the two memory benchmarks measured, for the ratio printed at the end.
Memory g_bglMemory, g_xPlaneMemory;

double BytesPerAirport(const Memory& memory) {
  return memory.airports > 0
             ? 1024.0 * static_cast<double>(memory.peakKib) / static_cast<double>(memory.airports)
             : 0;
}

void ReportMemory(benchmark::State& state, const Memory& memory) {
  state.counters["peak_KiB"] = static_cast<double>(memory.peakKib);
  state.counters["airports"] = static_cast<double>(memory.airports);
  state.counters["bytes_per_airport"] = BytesPerAirport(memory);
}

void BM_BglPeakMemory(benchmark::State& state) {
  const auto& installation = TheInstallation();
  Memory memory;
  for (auto _ : state) {
    memory = MeasureInChild([&] {
      return static_cast<long>(
          quorvel::importer::ReadBglLayers(installation.layers()).airports.size());
    });
  }
  ReportMemory(state, memory);
  g_bglMemory = memory;
}
BENCHMARK(BM_BglPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The X-Plane installation of simulator_bench (its global apt.dat and 50 packs, without ground
// networks), read the same way.
void BM_XPlanePeakMemory(benchmark::State& state) {
  static const quorvel::bench::BenchInstallation xPlane(quorvel::bench::BenchScale(), false);
  Memory memory;
  for (auto _ : state) {
    memory = MeasureInChild([&] {
      quorvel::importer::Diagnostics diagnostics(nullptr);
      return static_cast<long>(
          quorvel::importer::ReadXPlaneInstallation(xPlane.xPlane(), diagnostics, nullptr)
              .airports.size());
    });
  }
  ReportMemory(state, memory);
  g_xPlaneMemory = memory;
}
BENCHMARK(BM_XPlanePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The read must give the generated airports, or the timing is void.
bool CheckTheRead() {
  const auto& installation = TheInstallation();
  const auto scenery = quorvel::importer::ReadBglLayers(installation.layers());
  std::uintmax_t bytes = 0;
  for (const auto& file : installation.files()) {
    bytes += fs::file_size(file);
  }
  for (const auto& line : scenery.summary) {
    std::cout << line << "\n";
  }
  std::cout << installation.files().size() << " BGL files, " << bytes << " bytes; "
            << installation.airportRecords() << " airport records.\n";
  const auto fsx = quorvel::importer::ReadFsxPrepar3d(
      quorvel::importer::FsxFamily::Fsx, installation.fsx(), installation.sceneryCfg());
  for (const auto& line : fsx.summary) {
    std::cout << "--fsx: " << line << "\n";
  }
  if (!scenery.leftOut.empty() || scenery.airports.empty() || !fsx.leftOut.empty() ||
      fsx.airports.size() != scenery.airports.size() ||
      static_cast<long>(scenery.airports.size()) > installation.airportRecords()) {
    std::cerr << "bgl_bench: the generated installation was not read as written\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!quorvel::bench::StartBenchmarks(argc, argv, "bgl_bench", CheckTheRead)) {
    return 1;
  }
  // The files just written are flushed before the timings, so that writing them back to the disk
  // does not run beside the reads.
  sync();
  quorvel::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_ReadBglLayers", "BM_BglBytes", "BGL layers / reading their bytes", 2.0);
  reporter.PrintRatio("BM_ReadFsx", "BM_BglBytes", "--fsx read / reading the bytes", 2.0);
  reporter.PrintRatio("BM_FsxImport", "BM_BglBytes", "whole --fsx import / reading the bytes", 2.0);
  if (BytesPerAirport(g_xPlaneMemory) > 0) {
    std::printf(
        "peak memory per airport, BGL / X-Plane: %.0f / %.0f bytes = %.2fx (at most 1.5x)\n",
        BytesPerAirport(g_bglMemory), BytesPerAirport(g_xPlaneMemory),
        BytesPerAirport(g_bglMemory) / BytesPerAirport(g_xPlaneMemory));
  }
  benchmark::Shutdown();
  return 0;
}
