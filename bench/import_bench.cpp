// SPDX-License-Identifier: GPL-2.0-or-later
// The import tool's apt.dat reading with CR LF and with LF line ends: both must cost the same;
// and what finding the country of every airport from its position adds to the import.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "import/airport/airport_model.h"
#include "import/airport/country_by_position.h"
#include "import/borders/country_borders.h"
#include "import/sources/apt_dat/apt_dat_import.h"

namespace {

namespace fs = std::filesystem;

// The FlightGear apt.dat beside the project, or where QUORVEL_SHARED_DATA points.
fs::path SourceFile() {
  if (const char* dir = std::getenv("QUORVEL_SHARED_DATA")) {
    return fs::path(dir) / "flightgear" / "apt.dat.gz";
  }
  return fs::path(QUORVEL_SOURCE_DIR).parent_path() / "shared" / "data" / "flightgear" /
         "apt.dat.gz";
}

// The same file unpacked twice, once with CR LF and once with LF after every line; made once and
// removed when the process ends.
struct Unpacked {
  quorvel::bench::BenchFolder folder{"quorvel-import-bench"};
  fs::path crlf = folder.path() / "apt-crlf.dat";
  fs::path lf = folder.path() / "apt-lf.dat";
  bool ok = false;

  Unpacked() {
    gzFile in = gzopen(SourceFile().string().c_str(), "rb");
    if (in == nullptr) {
      return;
    }
    std::ofstream outCrLf(crlf, std::ios::binary);
    std::ofstream outLf(lf, std::ios::binary);
    std::string line;
    char buffer[1 << 16];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0) {
      for (int i = 0; i < got; ++i) {
        const char c = buffer[i];
        if (c == '\r') {
          continue;
        }
        if (c == '\n') {
          outCrLf << line << "\r\n";
          outLf << line << '\n';
          line.clear();
        } else {
          line.push_back(c);
        }
      }
    }
    gzclose(in);
    ok = got == 0;
  }
};

const Unpacked& Files() {
  static const Unpacked files;
  return files;
}

void ReadAptDat(benchmark::State& state, bool lfEnds) {
  const Unpacked& files = Files();
  if (!files.ok) {
    state.SkipWithError("no apt.dat.gz to unpack (set QUORVEL_SHARED_DATA)");
    return;
  }
  const fs::path& path = lfEnds ? files.lf : files.crlf;
  std::size_t airports = 0;
  for (auto _ : state) {
    quorvel::importer::Diagnostics diagnostics(nullptr);
    airports = quorvel::importer::ReadAptDat(path, diagnostics, nullptr).size();
    benchmark::DoNotOptimize(airports);
  }
  state.counters["airports"] = static_cast<double>(airports);
  state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}

void BM_ReadAptDatCrLf(benchmark::State& state) {
  ReadAptDat(state, false);
}
void BM_ReadAptDatLf(benchmark::State& state) {
  ReadAptDat(state, true);
}

// The shared apt.dat.gz as the tool reads it, without and with the country of every airport
// from its position (FlightGear's apt.dat gives none).
void ImportAptDatGz(benchmark::State& state, bool countries) {
  if (!fs::exists(SourceFile())) {
    state.SkipWithError("no apt.dat.gz (set QUORVEL_SHARED_DATA)");
    return;
  }
  std::size_t airports = 0;
  for (auto _ : state) {
    quorvel::importer::Diagnostics diagnostics(nullptr);
    auto read = quorvel::importer::ReadAptDat(SourceFile(), diagnostics, nullptr);
    if (countries) {
      quorvel::importer::FillCountriesFromPositions(read);
    }
    airports = read.size();
    benchmark::DoNotOptimize(read.data());
  }
  state.counters["airports"] = static_cast<double>(airports);
}

void BM_ImportAptDatGz(benchmark::State& state) {
  ImportAptDatGz(state, false);
}
void BM_ImportAptDatGzWithCountries(benchmark::State& state) {
  ImportAptDatGz(state, true);
}

// The look-ups alone, on the airports read once; and the memory of the table with its index.
void BM_CountriesOfAptDatAirports(benchmark::State& state) {
  if (!fs::exists(SourceFile())) {
    state.SkipWithError("no apt.dat.gz (set QUORVEL_SHARED_DATA)");
    return;
  }
  quorvel::importer::Diagnostics diagnostics(nullptr);
  const auto airports = quorvel::importer::ReadAptDat(SourceFile(), diagnostics, nullptr);
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const auto& airport : airports) {
      const auto country = quorvel::importer::CountryAtPosition(airport.latitude.value_or(0.0),
                                                                airport.longitude.value_or(0.0));
      found += country.empty() ? 0 : 1;
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["airports"] = static_cast<double>(airports.size());
  state.counters["with country"] = static_cast<double>(found);
  state.counters["table KiB"] =
      static_cast<double>(quorvel::importer::CountryBordersMemory()) / 1024.0;
}

BENCHMARK(BM_ReadAptDatCrLf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadAptDatLf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportAptDatGz)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportAptDatGzWithCountries)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CountriesOfAptDatAirports)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
