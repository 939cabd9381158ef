// SPDX-License-Identifier: GPL-2.0-or-later
// The generated FSX installation of the BGL benchmarks, written with the tests' BGL writer.
#include "bench_bgl_installation.h"
#include "bench_inputs.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "bgl_writer.h"

namespace quorvel::bench {
namespace {

namespace fs = std::filesystem;
using test::BglRecord;
using test::BglVersion;

constexpr long kStockAirports = 25000;
constexpr int kStockFiles = 300;
constexpr int kStockAreas = 12;
constexpr int kAddOnAreas = 50;

// Four letters from a number: 456,976 distinct codes.
std::string Code(long n) {
  std::string code(4, 'A');
  for (int i = 3; i >= 0; --i) {
    code[static_cast<std::size_t>(i)] = static_cast<char>('A' + n % 26);
    n /= 26;
  }
  return code;
}

// A subrecord this reader has no use for, of `bytes` filler: taxiway points and paths, aprons,
// approaches.
BglRecord Filler(std::uint16_t id, std::size_t bytes) {
  BglRecord record(id);
  record.Zeros(bytes);
  return record;
}

BglRecord Airport(Lcg& random, long n) {
  const std::string code = Code(n);
  const double lat = static_cast<double>(random.Next(120'000)) / 1000.0 - 60.0;
  const double lon = static_cast<double>(random.Next(340'000)) / 1000.0 - 170.0;
  BglRecord airport = test::BglAirport(BglVersion::Fsx, {code, lat, lon, 120.0 + random.Next(900)});
  airport.Add(test::BglName("Generated Field " + code));
  // What simulator_bench's X-Plane airports hold, so that the two compare airport for airport:
  // two runways, seven frequencies (tower and approach among them), eight gates.
  for (int r = 0; r < 2; ++r) {
    airport.Add(test::BglRunway(
        BglVersion::Fsx,
        {4, r + 1, 0, r + 19, 0, 1000.0F + static_cast<float>(random.Next(3000)), 45.0F, 0}));
  }
  for (const int type : {1, 2, 3, 4, 5, 6, 8}) {  // ATIS .. tower, approach
    airport.Add(
        test::BglCom(static_cast<std::uint16_t>(type), 118'000'000 + 25'000 * random.Next(720)));
  }
  constexpr int count = 8;
  std::vector<test::BglParkingPlace> places;
  for (int p = 0; p < count; ++p) {
    places.push_back({12, p, 8 + static_cast<int>(random.Next(3)),
                      8.0F + static_cast<float>(random.Next(30)), 2, 0});
  }
  airport.Add(test::BglParking(BglVersion::Fsx, places));
  // The ground layout around the places: about three times their bytes.
  airport.Add(Filler(0x1A, 12 * static_cast<std::size_t>(count) * 3));  // taxiway points
  airport.Add(Filler(0x1C, 20 * static_cast<std::size_t>(count) * 3));  // taxiway paths
  airport.Add(Filler(0x37, 400 + 16 * random.Next(200)));               // aprons
  airport.Add(Filler(0x24, 600 + 20 * random.Next(100)));               // approaches
  return airport;
}

std::string File(Lcg& random, long first, long count) {
  std::vector<BglRecord> airports;
  std::vector<test::BglNameListEntry> names;
  for (long n = first; n < first + count; ++n) {
    airports.push_back(Airport(random, n));
    names.push_back({Code(n), static_cast<int>(n % 3)});
  }
  test::BglFileWriter writer;
  writer.Airports(airports);
  writer.NameList(
      test::BglNameList({"Generated Republic", "Testland", "Benchmark Islands"}, names));
  // VORs, NDBs, boundaries: a section of the same size as the airports', read by nobody here.
  std::size_t bytes = 0;
  for (const auto& airport : airports) {
    bytes += airport.size();
  }
  writer.Section(0x13, std::string(bytes, '\x5A'));
  return writer.Bytes();
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

BenchBglInstallation::BenchBglInstallation(double scale)
    : m_folder("quorvel-bench-bgl"),
      m_fsx(m_folder.path() / "FSX"),
      m_sceneryCfg(m_fsx / "scenery.cfg"),
      m_output(m_folder.path() / "fs10 Airports.txt") {
  Lcg random(4242);
  const long stockAirports = std::max(1L, std::lround(kStockAirports * scale));
  const int stockFiles = std::max(1, static_cast<int>(std::lround(kStockFiles * scale)));
  const int areas = std::min(kStockAreas, stockFiles);
  std::string cfg = "[General]\r\nTitle=FS9 World Scenery\r\nClean_on_Exit=TRUE\r\n\r\n";
  int layer = 0;
  auto addArea = [&](const std::string& title, const std::string& local) {
    ++layer;
    cfg += "[Area." +
           std::string(layer < 10    ? "00"
                       : layer < 100 ? "0"
                                     : "") +
           std::to_string(layer) + "]\r\nTitle=" + title + "\r\nLocal=" + local +
           "\r\nLayer=" + std::to_string(layer) + "\r\nActive=TRUE\r\nRequired=FALSE\r\n\r\n";
  };
  long next = 0;
  for (int area = 0; area < areas; ++area) {
    const std::string local =
        "Scenery\\" + std::string(area < 10 ? "010" : "01") + std::to_string(area);
    importer::BglLayer bglLayer{.title = local, .files = {}, .summarised = false};
    const int filesHere = stockFiles / areas + (area < stockFiles % areas ? 1 : 0);
    for (int f = 0; f < filesHere; ++f) {
      const int file = static_cast<int>(m_files.size());
      const long count = stockAirports / stockFiles + (file < stockAirports % stockFiles ? 1 : 0);
      const fs::path path = m_fsx / "Scenery" / local.substr(8) / "scenery" /
                            ("APX" + std::to_string(10000 + file) + ".bgl");
      Write(path, File(random, next, count));
      next += count;
      m_files.push_back(path);
      bglLayer.files.push_back(path);
    }
    addArea("Region " + std::to_string(area), local);
    m_layers.push_back(std::move(bglLayer));
  }
  m_airportRecords = next;
  // Add-ons: half their airports replace stock ones, the others are new.
  for (int addOn = 0; addOn < kAddOnAreas; ++addOn) {
    const long count = 2 + random.Next(19);
    const std::string name = "Add-on " + std::to_string(addOn);
    const fs::path path = m_fsx / "Addon Scenery" / name / "scenery" / "airports.bgl";
    std::vector<BglRecord> airports;
    for (long i = 0; i < count; ++i) {
      const long n = i % 2 == 0 ? static_cast<long>(random.Next(static_cast<unsigned>(next)))
                                : stockAirports + addOn * 20 + i;
      airports.push_back(Airport(random, n));
    }
    test::BglFileWriter writer;
    writer.Airports(airports);
    Write(path, writer.Bytes());
    m_airportRecords += count;
    m_files.push_back(path);
    m_layers.push_back({.title = name, .files = {path}, .addOn = true});
    addArea(name, "Addon Scenery\\" + name);
  }
  Write(m_sceneryCfg, cfg);
}

}  // namespace quorvel::bench
