// SPDX-License-Identifier: GPL-2.0-or-later
// A generated FSX installation the size of the stock one (about 25,000 airports in 300 BGL files
// of 12 scenery areas) with 50 add-on areas and the scenery.cfg that lists them all, for the
// benchmarks that read BGL scenery.
#pragma once

#include <filesystem>
#include <vector>

#include "bench_folder.h"
#include "import/sources/bgl/bgl_scenery.h"

namespace quorvel::bench {

class BenchBglInstallation {
 public:
  // At `scale` 1: 25,000 stock airports in 300 files, each airport with what simulator_bench's
  // X-Plane airports hold (its name, two runways, seven frequencies, eight gates) and the
  // taxiways, aprons and approaches that make up most of a real airport record's bytes; each
  // file also holds a navigation section that airport readers pass over, and a name list. 50
  // add-on areas of 2-20 airports, half of them replacing stock ones. A smaller scale makes the
  // stock airports and files that fraction.
  explicit BenchBglInstallation(double scale);

  // The simulator folder (with "scenery.cfg" inside), what --fsx takes.
  const std::filesystem::path& fsx() const { return m_fsx; }
  const std::filesystem::path& sceneryCfg() const { return m_sceneryCfg; }
  const std::filesystem::path& output() const { return m_output; }
  // Every BGL file, and the same files as the layers the simulator reads, in its order.
  const std::vector<std::filesystem::path>& files() const { return m_files; }
  const std::vector<importer::BglLayer>& layers() const { return m_layers; }
  long airportRecords() const { return m_airportRecords; }

 private:
  BenchFolder m_folder;
  std::filesystem::path m_fsx, m_sceneryCfg, m_output;
  std::vector<std::filesystem::path> m_files;
  std::vector<importer::BglLayer> m_layers;
  long m_airportRecords = 0;
};

}  // namespace quorvel::bench
