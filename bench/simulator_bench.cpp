// SPDX-License-Identifier: GPL-2.0-or-later
// The X-Plane installation import against splitting the same files' lines into fields, and the
// ground-network reader against reading the same files' bytes, on generated installations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench_inputs.h"
#include "bench_installation.h"
#include "bench_ratio.h"
#include "import/airport/airport_model.h"
#include "import/base/input_file.h"
#include "import/command_line.h"
#include "import/sources/ground_network/ground_network.h"
#include "import/sources/x_plane/x_plane_installation.h"

namespace {

namespace fs = std::filesystem;

// The full size: a global apt.dat of about 300 MB in the 1200 layout (56,000 airports of about
// 145 rows each), 50 custom packs and 5,000 ground networks. QUORVEL_BENCH_SCALE=0.01 makes
// everything a hundredth, for a quick check (BenchScale).
const quorvel::bench::BenchInstallation& TheInstallation() {
  static const quorvel::bench::BenchInstallation installation(quorvel::bench::BenchScale());
  return installation;
}

// The reference: every line of the same apt.dat files split into blank-separated fields.
void BM_SplitLinesReference(benchmark::State& state) {
  const auto& installation = TheInstallation();
  std::vector<std::string_view> fields;
  for (auto _ : state) {
    std::size_t count = 0;
    for (const auto& file : installation.aptDatFiles()) {
      quorvel::importer::InputFile input(file);
      std::string line;
      while (input.ReadLine(line)) {
        fields.clear();
        std::size_t i = 0;
        while (i < line.size()) {
          while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
          }
          const std::size_t start = i;
          while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
          }
          if (i > start) {
            fields.emplace_back(line.data() + start, i - start);
          }
        }
        count += fields.size();
      }
    }
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_SplitLinesReference)->Unit(benchmark::kMillisecond);

// The whole import of the installation: read, replace by pack priority, filter, sort, write.
void BM_XPlaneImport(benchmark::State& state) {
  const auto& installation = TheInstallation();
  for (auto _ : state) {
    std::ostringstream out, err;
    const int status =
        quorvel::importer::RunImport({"--x-plane", installation.xPlane().string(), "--quiet",
                                      "--no-progress", "--output", installation.output().string()},
                                     out, err, quorvel::importer::ErrorStream::NotTerminal);
    if (status != 0) {
      state.SkipWithError(("the import failed: " + err.str()).c_str());
      break;
    }
  }
}
BENCHMARK(BM_XPlaneImport)->Unit(benchmark::kMillisecond);

// Reading the installation alone, to tell reading from filtering, sorting and writing.
void BM_ReadXPlaneInstallation(benchmark::State& state) {
  const auto& installation = TheInstallation();
  for (auto _ : state) {
    quorvel::importer::Diagnostics diagnostics(nullptr);
    const auto scenery =
        quorvel::importer::ReadXPlaneInstallation(installation.xPlane(), diagnostics, nullptr);
    benchmark::DoNotOptimize(scenery.airports.data());
  }
}
BENCHMARK(BM_ReadXPlaneInstallation)->Unit(benchmark::kMillisecond);

// The reference for ground networks: the same files' bytes, read in the reader's 64 KiB blocks.
void BM_GroundNetworkBytes(benchmark::State& state) {
  const auto& installation = TheInstallation();
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorvel::bench::ReadEveryByte(installation.groundNetworks()));
  }
}
BENCHMARK(BM_GroundNetworkBytes)->Unit(benchmark::kMillisecond);

void BM_GroundNetworks(benchmark::State& state) {
  const auto& installation = TheInstallation();
  for (auto _ : state) {
    std::size_t places = 0;
    quorvel::importer::Diagnostics diagnostics(nullptr);
    for (const auto& file : installation.groundNetworks()) {
      places += quorvel::importer::ReadGroundNetwork(file, diagnostics).size();
    }
    benchmark::DoNotOptimize(places);
  }
}
BENCHMARK(BM_GroundNetworks)->Unit(benchmark::kMillisecond);

// The import must give the generated airports, or the timing is void.
bool CheckTheImport() {
  const auto& installation = TheInstallation();
  std::ostringstream out, err;
  const int status =
      quorvel::importer::RunImport({"--x-plane", installation.xPlane().string(), "--quiet",
                                    "--no-progress", "--output", installation.output().string()},
                                   out, err, quorvel::importer::ErrorStream::NotTerminal);
  if (status != 0 || out.str().find("custom scenery packs") == std::string::npos ||
      out.str().find("scenery_packs.ini") != std::string::npos) {
    std::cerr << "simulator_bench: the import did not read the generated installation\n"
              << out.str() << err.str();
    return false;
  }
  std::cout << out.str();
  std::uintmax_t aptDatBytes = 0, groundNetworkBytes = 0;
  for (const auto& file : installation.aptDatFiles()) {
    aptDatBytes += fs::file_size(file);
  }
  for (const auto& file : installation.groundNetworks()) {
    groundNetworkBytes += fs::file_size(file);
  }
  std::cout << installation.aptDatFiles().size() << " apt.dat files, " << aptDatBytes
            << " bytes (the global one " << fs::file_size(installation.aptDatFiles().front())
            << "); " << installation.groundNetworks().size() << " ground networks, "
            << groundNetworkBytes << " bytes.\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!quorvel::bench::StartBenchmarks(argc, argv, "simulator_bench", CheckTheImport)) {
    return 1;
  }
  quorvel::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_XPlaneImport", "BM_SplitLinesReference",
                      "X-Plane import / splitting the lines", 1.5);
  reporter.PrintRatio("BM_GroundNetworks", "BM_GroundNetworkBytes",
                      "ground networks / reading their bytes", 2.0);
  benchmark::Shutdown();
  return 0;
}
