// SPDX-License-Identifier: GPL-2.0-or-later
// The X-Plane installation import against splitting the same files' lines into fields, and the
// ground-network reader against reading the same files' bytes, on generated installations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

#include "bench_folder.h"
#include "import/airport_model.h"
#include "import/import_tool.h"
#include "import/input_file.h"
#include "import/sources/flightgear/ground_network.h"
#include "import/sources/x_plane/x_plane_installation.h"

namespace {

namespace fs = std::filesystem;

// The full size: a global apt.dat of about 300 MB in the 1200 layout (56,000 airports of about
// 145 rows each), 50 custom packs and 5,000 ground networks. QUORVEL_BENCH_SCALE=0.01 makes
// everything a hundredth, for a quick check.
double Scale() {
  if (const char* scale = std::getenv("QUORVEL_BENCH_SCALE")) {
    const double factor = std::atof(scale);
    if (factor > 0 && factor <= 1) {
      return factor;
    }
  }
  return 1.0;
}

constexpr long kGlobalAirports = 56000;
constexpr int kPacks = 50;
constexpr int kPackAirports = 20;  // half of them replace global airports
constexpr long kGroundNetworks = 5000;

class Lcg {
 public:
  unsigned Next(unsigned below) {
    m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((m_state >> 33) % below);
  }

 private:
  unsigned long long m_state = 12345;
};

std::string Coordinate(Lcg& random, int whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%08u", whole, random.Next(100000000));
  return text;
}

// One coordinate of both ends of a runway: at most 0.02 degrees (about 2 km) apart, as on real
// runways, whose lengths the import takes from their ends.
std::pair<std::string, std::string> RunwayEnds(Lcg& random, int whole) {
  const unsigned first = random.Next(97000000);
  const unsigned second = first + random.Next(2000000);
  char one[32], two[32];
  std::snprintf(one, sizeof one, "%d.%08u", whole, first);
  std::snprintf(two, sizeof two, "%d.%08u", whole, second);
  return {one, two};
}

// One airport as X-Plane 12's global airports write one: metadata, runways, pavement outlines,
// the taxi network, start locations with their sizes, frequencies, signs and lights.
void WriteAirport(std::ostream& out, Lcg& random, const std::string& ident, bool localIdent) {
  const int lat = static_cast<int>(random.Next(120)) - 60;
  const int lon = static_cast<int>(random.Next(340)) - 170;
  out << "\n1 " << random.Next(8000) << " " << random.Next(2) << " 0 " << ident << " Airport "
      << ident << " Generated Field\n"
      << "1302 city Somewhere\n1302 country Generated Republic\n1302 datum_lat " << lat
      << ".5\n1302 datum_lon " << lon << ".5\n1302 gui_label 3D\n1302 region_code XX\n"
      << "1302 state Province\n1302 transition_alt 18000\n1302 transition_level 180\n"
      << "1302 iata_code ABC\n";
  if (localIdent) {
    out << "1302 icao_code K" << ident.substr(ident.size() - 3) << "\n";
  }
  for (int r = 0; r < 2; ++r) {
    const auto [lat1, lat2] = RunwayEnds(random, lat);
    const auto [lon1, lon2] = RunwayEnds(random, lon);
    out << "100 45.00 1 1 0.25 1 3 1 0" << (r + 1) << "L " << lat1 << " " << lon1
        << " 0.00 0.00 3 2 1 1 " << (r + 19) << "R " << lat2 << " " << lon2
        << " 0.00 0.00 3 2 1 1\n";
  }
  out << "110 1 0.25 0.00 Apron\n";
  for (int n = 0; n < 60; ++n) {
    out << (n % 3 == 0 ? "112 " : "111 ") << Coordinate(random, lat) << " "
        << Coordinate(random, lon);
    if (n % 3 == 0) {
      out << " " << Coordinate(random, lat) << " " << Coordinate(random, lon) << " 1";
    }
    out << "\n";
  }
  out << "113 " << Coordinate(random, lat) << " " << Coordinate(random, lon) << "\n";
  for (int n = 0; n < 20; ++n) {
    out << "1201 " << Coordinate(random, lat) << " " << Coordinate(random, lon) << " both " << n
        << " A" << n << "\n";
  }
  for (int n = 0; n < 20; ++n) {
    out << "1202 " << n << " " << (n + 1) % 20 << " twoway taxiway_E A\n";
  }
  for (int n = 0; n < 8; ++n) {
    out << "1300 " << Coordinate(random, lat) << " " << Coordinate(random, lon) << " "
        << random.Next(360) << ".00 gate jets|turboprops|props Gate A" << n << "\n"
        << "1301 " << static_cast<char>('A' + random.Next(6)) << " airline AAL,UAL\n";
  }
  for (int f = 0; f < 7; ++f) {
    out << (1050 + f) << " " << (118000 + random.Next(18000)) << " SERVICE " << f << "\n";
  }
  out << "20 " << Coordinate(random, lat) << " " << Coordinate(random, lon)
      << " 90.0 0 2 {@Y}A{@R}01L-19R\n"
      << "21 " << Coordinate(random, lat) << " " << Coordinate(random, lon)
      << " 2 90.0 3.00 01L PAPI\n";
}

std::string Ident(long n) {
  char text[32];
  std::snprintf(text, sizeof text, "X%05ld", n);
  return text;
}

class Installation {
 public:
  Installation() : m_folder("quorvel-simulator-bench") {
    const fs::path root = m_folder.path() / "X-Plane 12";
    Lcg random;
    const long global = static_cast<long>(kGlobalAirports * Scale());
    m_files.push_back(WriteAptDat(root / "Global Scenery" / "Global Airports", [&](auto& out) {
      for (long n = 0; n < global; ++n) {
        WriteAirport(out, random, Ident(n), n % 10 == 0);
      }
    }));
    fs::create_directories(root / "Custom Scenery");
    std::ofstream ini(root / "Custom Scenery" / "scenery_packs.ini", std::ios::binary);
    ini << "I\n1000 Version\nSCENERY\n\n";
    for (int p = 0; p < kPacks; ++p) {
      const std::string name = "Pack " + std::to_string(p);
      m_files.push_back(WriteAptDat(root / "Custom Scenery" / name, [&](auto& out) {
        for (int a = 0; a < kPackAirports; ++a) {
          // Even airports replace a global one, odd ones are new.
          const long n = a % 2 == 0 ? (p * kPackAirports + a) % (global > 0 ? global : 1)
                                    : kGlobalAirports + p * kPackAirports + a;
          WriteAirport(out, random, Ident(n), false);
        }
      }));
      ini << "SCENERY_PACK Custom Scenery/" << name << "/\n";
    }
    ini << "SCENERY_PACK *GLOBAL_AIRPORTS*\n";
    m_xPlane = root;
    m_output = m_folder.path() / "fs10 Airports.txt";

    const fs::path networks = m_folder.path() / "groundnets";
    fs::create_directories(networks);
    const long files = static_cast<long>(kGroundNetworks * Scale());
    for (long n = 0; n < files; ++n) {
      m_groundNetworks.push_back(networks / (Ident(n) + ".groundnet.xml"));
      std::ofstream out(m_groundNetworks.back(), std::ios::binary);
      WriteGroundNetwork(out, random);
    }
  }

  const fs::path& xPlane() const { return m_xPlane; }
  const fs::path& output() const { return m_output; }
  const std::vector<fs::path>& aptDatFiles() const { return m_files; }
  const std::vector<fs::path>& groundNetworks() const { return m_groundNetworks; }

 private:
  template <typename Write>
  static fs::path WriteAptDat(const fs::path& pack, Write&& write) {
    fs::create_directories(pack / "Earth nav data");
    const fs::path path = pack / "Earth nav data" / "apt.dat";
    std::ofstream out(path, std::ios::binary);
    out << "I\n1200 Generated for the benchmark\n";
    write(out);
    out << "\n99\n";
    return path;
  }

  // A ground network of 5 to 80 parking places with a taxi network three times as large, as
  // the files FlightGear ships.
  static void WriteGroundNetwork(std::ostream& out, Lcg& random) {
    const unsigned places = 5 + random.Next(76);
    out << "<?xml version=\"1.0\"?>\n<groundnet>\n  <version>1</version>\n  <frequencies>\n"
        << "    <TOWER>11830</TOWER>\n  </frequencies>\n  <parkingList>\n";
    for (unsigned i = 0; i < places; ++i) {
      out << "    <Parking index=\"" << i << "\" type=\"gate\" name=\"T1-\" number=\"A" << i
          << "\" lat=\"N21 19.725\" lon=\"W157 54.858\" heading=\"0.2\" radius=\""
          << 10 + random.Next(30) << "\" pushBackRoute=\"" << 1000 + i
          << "\" airlineCodes=\"AAL,UAL\"/>\n";
    }
    out << "  </parkingList>\n  <TaxiNodes>\n";
    for (unsigned i = 0; i < places * 3; ++i) {
      out << "    <node index=\"" << 1000 + i
          << "\" lat=\"N21 19.725\" lon=\"W157 54.858\" isOnRunway=\"0\" "
             "holdPointType=\"none\"/>\n";
    }
    out << "  </TaxiNodes>\n  <TaxiWaySegments>\n";
    for (unsigned i = 0; i < places * 4; ++i) {
      out << "    <arc begin=\"" << 1000 + i % (places * 3) << "\" end=\""
          << 1000 + (i + 1) % (places * 3) << "\" isPushBackRoute=\"0\" name=\"A\"/>\n";
    }
    out << "  </TaxiWaySegments>\n</groundnet>\n";
  }

  quorvel::bench::BenchFolder m_folder;
  fs::path m_xPlane, m_output;
  std::vector<fs::path> m_files;
  std::vector<fs::path> m_groundNetworks;
};

const Installation& TheInstallation() {
  static const Installation installation;
  return installation;
}

// The reference: every line of the same apt.dat files split into blank-separated fields.
void BM_SplitLinesReference(benchmark::State& state) {
  const auto& installation = TheInstallation();
  std::vector<std::string_view> fields;
  for (auto _ : state) {
    std::size_t count = 0;
    for (const auto& file : installation.aptDatFiles()) {
      quorvel::import::InputFile input(file);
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
        quorvel::import::RunImport({"--x-plane", installation.xPlane().string(), "--quiet",
                                    "--no-progress", "--output", installation.output().string()},
                                   out, err, false);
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
    quorvel::import::Diagnostics diagnostics(nullptr);
    const auto scenery =
        quorvel::import::ReadXPlaneInstallation(installation.xPlane(), diagnostics, nullptr);
    benchmark::DoNotOptimize(scenery.airports.data());
  }
}
BENCHMARK(BM_ReadXPlaneInstallation)->Unit(benchmark::kMillisecond);

// The reference for ground networks: the same files' bytes, read in the reader's 64 KiB blocks.
void BM_GroundNetworkBytes(benchmark::State& state) {
  const auto& installation = TheInstallation();
  const auto buffer = std::make_unique<char[]>(1 << 16);
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const auto& file : installation.groundNetworks()) {
      std::ifstream in(file, std::ios::binary);
      while (in.read(buffer.get(), 1 << 16) || in.gcount() > 0) {
        bytes += static_cast<std::size_t>(in.gcount());
        if (in.eof()) {
          break;
        }
      }
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_GroundNetworkBytes)->Unit(benchmark::kMillisecond);

void BM_GroundNetworks(benchmark::State& state) {
  const auto& installation = TheInstallation();
  for (auto _ : state) {
    std::size_t places = 0;
    quorvel::import::Diagnostics diagnostics(nullptr);
    for (const auto& file : installation.groundNetworks()) {
      places += quorvel::import::ReadGroundNetwork(file, diagnostics).size();
    }
    benchmark::DoNotOptimize(places);
  }
}
BENCHMARK(BM_GroundNetworks)->Unit(benchmark::kMillisecond);

// Collects the median (or the only) processor time of each benchmark while printing as usual.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      const std::string name = run.run_name.function_name;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration ? m_times.count(name) == 0 : median) {
        m_times[name] = run.GetAdjustedCPUTime();
      }
    }
  }
  const std::map<std::string, double>& times() const { return m_times; }

 private:
  std::map<std::string, double> m_times;
};

void PrintRatio(const std::map<std::string, double>& times, const char* what, const char* base,
                const char* label, double limit) {
  const auto a = times.find(what);
  const auto b = times.find(base);
  if (a != times.end() && b != times.end() && b->second > 0) {
    std::printf("%s (processor time): %.2fx (at most %.1fx)\n", label, a->second / b->second,
                limit);
  }
}

// The import must give the generated airports, or the timing is void.
bool CheckTheImport() {
  const auto& installation = TheInstallation();
  std::ostringstream out, err;
  const int status =
      quorvel::import::RunImport({"--x-plane", installation.xPlane().string(), "--quiet",
                                  "--no-progress", "--output", installation.output().string()},
                                 out, err, false);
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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  try {
    if (!CheckTheImport()) {
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "simulator_bench: " << error.what() << "\n";
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatio(reporter.times(), "BM_XPlaneImport", "BM_SplitLinesReference",
             "X-Plane import / splitting the lines", 1.5);
  PrintRatio(reporter.times(), "BM_GroundNetworks", "BM_GroundNetworkBytes",
             "ground networks / reading their bytes", 2.0);
  benchmark::Shutdown();
  return 0;
}
