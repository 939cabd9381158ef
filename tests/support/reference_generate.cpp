// SPDX-License-Identifier: GPL-2.0-or-later
// The plain pick and scan: every line they look at is fetched by re-reading the file from its
// start.
#include "reference_generate.h"

#include <stdexcept>
#include <string>

#include "airport_data/airport_data_file.h"

namespace quorvel::reference {

AirportPick Pick(const AirportDataFile& file, RandomSource& random) {
  const std::int32_t lineCount = file.CountLines();
  std::string text;
  std::int32_t p = 0;
  while (text != "{") {
    p = static_cast<std::int32_t>(RoundHalfEven(random.Next() * lineCount));
    if (p >= 1) {
      file.ReadLineAt(p, text);
    }
  }
  AirportPick pick;
  pick.headerLine = p - 1;
  pick.headerText.assign(1, '{');
  file.ReadLineAt(pick.headerLine, pick.headerText);
  pick.headerLength = pick.headerText.size();
  pick.fields = SplitFields(pick.headerText);
  return pick;
}

void Scan(const AirportDataFile& file, const AirportPick& pick,
          const std::function<void(const RunwayRow&)>& onRunway,
          const std::function<void(const ParkingRow&)>& onParking) {
  std::string text = pick.headerText;
  std::int32_t next = pick.headerLine + 2;
  while (text != "}") {
    file.ReadLineAt(next, text);
    const HeaderFields fields = SplitFields(text);
    if (text.find("RUNWAY") != std::string::npos) {
      onRunway(RunwayRow{fields.at(1), fields.at(2), fields.at(3)});
    } else if (text.find("PARKING") != std::string::npos) {
      onParking(ParkingRow{fields.at(1), fields.at(2)});
    } else if (text != "}") {
      // The plain scan has no rule for other lines; callers only give it valid blocks.
      throw std::logic_error("line " + std::to_string(next) + " is no facility line");
    }
    ++next;
  }
}

}  // namespace quorvel::reference
