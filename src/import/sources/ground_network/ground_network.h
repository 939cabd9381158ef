// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the parking places of a FlightGear ground network (ICAO.groundnet.xml).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"
#include "import/base/input_file.h"

namespace quorvel::importer {

// A ground network that cannot be used as a whole: bad XML, a document type declaration, an
// attribute or a piece of markup beyond the limits below, a read error, parking places of which
// not one has a name, a number or a radius. The message names the file and, where there is one,
// the line.
class GroundNetworkError : public ImportError {
 public:
  using ImportError::ImportError;
};

// The longest attribute value taken. Real files stay far below: names, numbers and airline
// lists are a few dozen bytes.
inline constexpr std::size_t kMaxGroundNetworkAttributeBytes = 4096;
// The most input the XML parser may hold without having reported anything (one tag, text or
// comment): beyond it a file is refused, so that a hostile file cannot take the memory.
inline constexpr std::size_t kMaxGroundNetworkPendingBytes = std::size_t{1} << 20;

// The <Parking> elements of the file as parking places: name and number joined ("Parking" where
// both are missing), the type as a readable name ("gate" -> "GATE", "ga" -> "RAMP GA"; from the
// name where the type names no kind, see ParkingType), the radius in whole metres. A place whose
// radius is no number, or out of range, is reported through `diagnostics` and skipped. The file
// is read in pieces, never held whole. Throws GroundNetworkError when the file cannot be used,
// and when it has parking places but none with a name, a number or a radius (naming the line of
// the first): nothing would tell them apart.
std::vector<Parking> ReadGroundNetwork(const std::filesystem::path& path, Diagnostics& diagnostics);

// The same for bytes in memory, fed to the parser `pieceSize` bytes at a time (tests and fuzzing
// use small pieces so that markup falls between two); `label` names the file in messages.
std::vector<Parking> ParseGroundNetwork(std::string_view bytes, const std::filesystem::path& label,
                                        Diagnostics& diagnostics, std::size_t pieceSize);

// FlightGear's parking types as the data file writes types: "gate" -> "GATE", "ga" -> "RAMP GA",
// "cargo" -> "RAMP CARGO", "mil-cargo" -> "RAMP MIL CARGO", "mil-fighter" -> "RAMP MIL COMBAT";
// another type in capitals with blanks for hyphens ("tie-down" -> "TIE DOWN"); empty: none.
std::string NameFlightGearParkingType(std::string_view type);

// A place's name and number as one parking name: "Gate" and "12" give "Gate 12"; a name that ends
// in a separator already ("T2-") is joined without a blank ("T2-G7"). Either may be empty.
std::string JoinFlightGearParkingName(std::string_view name, std::string_view number);

}  // namespace quorvel::importer
