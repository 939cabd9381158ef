// SPDX-License-Identifier: GPL-2.0-or-later
// The generated X-Plane installation and ground networks of the benchmarks.
#include "bench_installation.h"
#include "bench_inputs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

namespace quorvel::bench {
namespace {

namespace fs = std::filesystem;

constexpr long kGlobalAirports = 56000;
constexpr int kPacks = 50;
constexpr int kPackAirports = 20;  // half of them replace global airports
constexpr long kGroundNetworks = 5000;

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

template <typename Write>
fs::path WriteAptDat(const fs::path& pack, Write&& write) {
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
void WriteGroundNetwork(std::ostream& out, Lcg& random) {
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

}  // namespace

double BenchScale() {
  if (const char* scale = std::getenv("QUORVEL_BENCH_SCALE")) {
    const double factor = std::atof(scale);
    if (factor > 0 && factor <= 1) {
      return factor;
    }
  }
  return 1.0;
}

BenchInstallation::BenchInstallation(double scale, bool groundNetworks)
    : m_folder("quorvel-simulator-bench") {
  const fs::path root = m_folder.path() / "X-Plane 12";
  Lcg random(12345);
  const long global = static_cast<long>(kGlobalAirports * scale);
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

  if (!groundNetworks) {
    return;
  }
  const fs::path networks = m_folder.path() / "groundnets";
  fs::create_directories(networks);
  const long files = static_cast<long>(kGroundNetworks * scale);
  for (long n = 0; n < files; ++n) {
    m_groundNetworks.push_back(networks / (Ident(n) + ".groundnet.xml"));
    std::ofstream out(m_groundNetworks.back(), std::ios::binary);
    WriteGroundNetwork(out, random);
  }
}

}  // namespace quorvel::bench
