// SPDX-License-Identifier: GPL-2.0-or-later
// A generated X-Plane 12 installation (a global apt.dat of about 300 MB, 50 custom packs and their
// scenery_packs.ini) and FlightGear ground networks, for the benchmarks that import them.
#pragma once

#include <filesystem>
#include <vector>

#include "bench_folder.h"

namespace quorvel::bench {

// The size factor of the generated installation: QUORVEL_BENCH_SCALE (above 0, at most 1), else
// 1; 0.01 makes everything a hundredth, for a quick check.
double BenchScale();

class BenchInstallation {
 public:
  // At `scale` 1: a global apt.dat in the 1200 layout of 56,000 airports of about 145 rows each
  // (296 MB), 50 packs of 20 airports (10 of them replacing global ones) and, with
  // `groundNetworks`, 5,000 ground networks (153 MB); a smaller scale makes the global airports
  // and the ground networks that fraction. Everything lies in a temporary folder removed with
  // the object.
  explicit BenchInstallation(double scale, bool groundNetworks = true);

  // The installation's folder ("X-Plane 12"), what --x-plane takes.
  const std::filesystem::path& xPlane() const { return m_xPlane; }
  // A data file to write into, beside the installation.
  const std::filesystem::path& output() const { return m_output; }
  const std::vector<std::filesystem::path>& aptDatFiles() const { return m_files; }
  const std::vector<std::filesystem::path>& groundNetworks() const { return m_groundNetworks; }

 private:
  BenchFolder m_folder;
  std::filesystem::path m_xPlane, m_output;
  std::vector<std::filesystem::path> m_files;
  std::vector<std::filesystem::path> m_groundNetworks;
};

}  // namespace quorvel::bench
