// SPDX-License-Identifier: GPL-2.0-or-later
// Runs one fuzz input through the BGL reader, from memory, from disk and as a scenery folder,
// and checks what it gives against what it promises.
#include "bgl_fuzz.h"

#include <cmath>
#include <string>
#include <variant>

#include "airport_data/record_format.h"
#include "fuzz_support.h"
#include "import/base/diagnostics.h"
#include "import/sources/bgl/bgl_file.h"
#include "import/sources/bgl/bgl_scenery.h"

namespace quorvel::fuzz {
namespace {

using importer::Airport;
using importer::BglFile;
using importer::ImportError;

// What one reading gave: the airports as text, or the error message.
using Outcome = std::variant<std::string, std::string>;

void ExpectField(const std::string& text, const std::string& what, bool mayBeEmpty) {
  Expect((mayBeEmpty || !text.empty()) && quorvel::CleanField(text) == text,
         what + " not fit for the data file: " + Shown(text));
}

void ExpectLength(const std::optional<double>& feet, const std::string& what) {
  if (feet) {
    Expect(std::isfinite(*feet) && *feet > 0, what + " not a length: " + std::to_string(*feet));
  }
}

void CheckAirport(const Airport& airport) {
  ExpectField(airport.code, "code", false);
  Expect(airport.code.size() <= 5, "code longer than 5 characters: " + airport.code);
  ExpectField(airport.name, "name", true);
  ExpectField(airport.countryName, "country", true);
  Expect(airport.latitude.has_value() == airport.longitude.has_value(), "half a position");
  if (airport.latitude) {
    Expect(*airport.latitude >= -90 && *airport.latitude <= 90 && *airport.longitude >= -180 &&
               *airport.longitude <= 180,
           "position off the globe");
  }
  Expect(airport.elevationFt && std::isfinite(*airport.elevationFt), "elevation not a number");
  for (const auto& runway : airport.runways) {
    ExpectField(runway.surface, "surface", false);
    ExpectField(runway.ident, "runway ident", true);
    ExpectLength(runway.lengthFt, "runway length");
    ExpectLength(runway.widthFt, "runway width");
  }
  for (const auto& parking : airport.parking) {
    ExpectField(parking.name, "parking name", false);
    ExpectField(parking.type, "parking type", false);
    if (parking.radiusMetres) {
      Expect(*parking.radiusMetres > 0 && *parking.radiusMetres < 1000,
             "radius out of range: " + std::to_string(*parking.radiusMetres));
    }
  }
  Expect(airport.approachFrequencies == static_cast<int>(airport.approachChannels.size()),
         "approach count apart from its channels");
}

std::string Flatten(const BglFile& file) {
  std::string text = file.passedOver.value_or("") + "|" + std::to_string(file.withoutCode) + "\n";
  for (const auto& read : file.airports) {
    const Airport& a = read.airport;
    text += a.code + "|" + a.name + "|" + a.countryCode + "|" + std::to_string(a.runways.size()) +
            "|" + std::to_string(a.parking.size()) + "|" + std::to_string(a.closedRunways) + "|" +
            (read.closed ? "closed" : "open") + (read.deletes ? "|deletes" : "") + "\n";
  }
  return text;
}

template <typename Read>
Outcome ReadOnce(const std::filesystem::path& path, std::size_t size, Read&& read) {
  BglFile file;
  const auto error =
      ErrorOf<ImportError>("reading a BGL file", "an ImportError", [&] { file = read(); });
  if (error) {
    const std::string prefix = importer::QuotePath(path) + ", byte ";
    Expect(error->starts_with(prefix), "error without file and byte: " + *error);
    const auto byte = std::stoull(error->substr(prefix.size()));
    Expect(byte <= size, "error names byte " + std::to_string(byte) + " of " +
                             std::to_string(size));
    return Outcome(std::in_place_index<1>, *error);
  }
  for (const auto& read : file.airports) {
    CheckAirport(read.airport);
  }
  Expect(!file.passedOver || file.airports.empty(), "a file passed over gave airports");
  return Outcome(std::in_place_index<0>, Flatten(file));
}

std::string Describe(const Outcome& outcome) {
  return (outcome.index() == 0 ? "airports: " : "error: ") +
         Shown(outcome.index() == 0 ? std::get<0>(outcome) : std::get<1>(outcome));
}

}  // namespace

void RunBglInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto folder = Scratch().path() / "BGL Addon";
  std::filesystem::create_directories(folder);
  const auto path = Scratch().Write(folder / "FUZZ.bgl", bytes);
  const Outcome inMemory =
      ReadOnce(path, size, [&] { return importer::ParseBgl(bytes, path); });
  const Outcome fromDisk = ReadOnce(path, size, [&] { return importer::ReadBglFile(path); });
  Expect(inMemory == fromDisk,
         "memory gives " + Describe(inMemory) + ", the file on disk " + Describe(fromDisk));

  importer::BglScenery scenery;
  const auto error = ErrorOf<ImportError>("reading a BGL scenery", "an ImportError",
                                          [&] { scenery = importer::ReadBglScenery({folder}); });
  Expect(!error, "a folder with a BGL file was refused: " + error.value_or(""));
  if (inMemory.index() == 1) {
    Expect(scenery.leftOut.size() == 1 && scenery.leftOut[0] == std::get<1>(inMemory) +
                                                                  "; the file is left out",
           "the damaged file is not named as left out");
    Expect(scenery.airports.empty(), "a damaged file gave airports");
  } else {
    Expect(scenery.leftOut.empty(), "a sound file was left out");
    for (const auto& airport : scenery.airports) {
      CheckAirport(airport);
    }
  }
}

}  // namespace quorvel::fuzz
