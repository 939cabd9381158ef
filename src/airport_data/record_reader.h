// SPDX-License-Identifier: GPL-2.0-or-later
// Every record of a data file read whole, as a writer put it there: for a reader that takes the
// program's own file as its input, checked as the program checks the record it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "airport_data/record_format.h"

namespace quorvel {

class AirportDataFile;

// One record with every field whole, however long.
struct DataRecord {
  struct Runway {
    std::int64_t line = 0;
    std::string designator;  // what stands after the marker ("09L/27R")
    std::string length, width, surface;
  };
  struct Parking {
    std::int64_t line = 0;
    std::string name;  // what stands after the marker ("Gate 12")
    std::string radius, type;
  };

  std::int64_t headerLine = 0;
  std::vector<std::string> header;   // the header's first kHeaderFieldCount fields
  std::int16_t elevationMetres = 0;  // field 3 as the program reads it
  std::vector<Runway> runways;       // in file order
  std::vector<Parking> parking;      // in file order

  const std::string& Field(HeaderFieldId id) const { return header[Index(id)]; }
};

// Hands every record of the file to `onRecord` in file order, with its number among the records
// (from 0) and how many there are. Each record is checked as the program checks the one it picks
// and shows (its header's fields, the elevation in metres and in feet, the runway and parking
// lines, the closing "}"), so that a file the program would refuse on any of its records is
// refused here with the very DataFileError, before any later record is handed over. Lines that
// the program passes over (outside records, or neither runway nor parking inside one) are passed
// over here too.
void ReadRecords(const AirportDataFile& file,
                 const std::function<void(DataRecord&, std::size_t, std::size_t)>& onRecord);

// The value that a writer put after a facility line's marker: "RUNWAY 09L/27R" gives "09L/27R",
// "PARKING" alone gives "". A field 0 that does not start with the marker is a value of its own.
std::string_view MarkedValue(std::string_view field0, std::string_view marker);

}  // namespace quorvel
