// SPDX-License-Identifier: GPL-2.0-or-later
// Runs one fuzz input through the ground-network reader and the scenery_packs.ini reader and
// checks what they give against what they promise.
#include "simulator_files_fuzz.h"

#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "airport_data/record_format.h"
#include "fuzz_support.h"
#include "import/base/input_file.h"
#include "import/base/text_encoding.h"
#include "import/sources/ground_network/ground_network.h"
#include "import/sources/x_plane/scenery_packs.h"
#include "import/sources/x_plane/x_plane_installation.h"

namespace quorvel::fuzz {
namespace {

using importer::Diagnostics;
using importer::GroundNetworkError;
using importer::ImportError;
using importer::Parking;

// What one reading gave: the places as text with the rows skipped, or the error message.
using Outcome = std::variant<std::string, std::string>;

std::string Flatten(const std::vector<Parking>& places, int skipped) {
  std::string text = std::to_string(skipped) + " skipped\n";
  for (const auto& parking : places) {
    text += parking.name + "|" + parking.type + "|" +
            (parking.radiusMetres ? std::to_string(*parking.radiusMetres) : std::string()) + "\n";
  }
  return text;
}

void CheckPlace(const Parking& parking) {
  Expect(!parking.name.empty() && quorvel::CleanField(parking.name) == parking.name,
         "parking name not fit for the data file: " + Shown(parking.name));
  Expect(!parking.type.empty() && quorvel::CleanField(parking.type) == parking.type,
         "parking type not fit for the data file: " + Shown(parking.type));
  if (parking.radiusMetres) {
    Expect(*parking.radiusMetres > 0 && *parking.radiusMetres <= 1000,
           "radius out of range: " + std::to_string(*parking.radiusMetres) + " m");
  }
}

template <typename Read>
Outcome ReadGround(const std::filesystem::path& path, std::size_t lines, Read&& read) {
  Diagnostics diagnostics(nullptr);
  std::vector<Parking> places;
  const auto error = ErrorOf<GroundNetworkError>("reading a ground network", "a GroundNetworkError",
                                                 [&] { places = read(diagnostics); });
  if (error) {
    const std::string prefix = importer::QuotePath(path) + ", line ";
    Expect(error->starts_with(prefix), "error without file and line: " + *error);
    const auto line = std::stoll(error->substr(prefix.size()));
    Expect(line >= 1 && static_cast<std::size_t>(line) <= lines + 1,
           "error names line " + std::to_string(line) + " of " + std::to_string(lines));
    return Outcome(std::in_place_index<1>, *error);
  }
  for (const auto& parking : places) {
    CheckPlace(parking);
  }
  return Outcome(std::in_place_index<0>, Flatten(places, diagnostics.skippedRows()));
}

std::string Describe(const Outcome& outcome) {
  return (outcome.index() == 0 ? "places: " : "error: ") +
         Shown(outcome.index() == 0 ? std::get<0>(outcome) : std::get<1>(outcome));
}

// A small X-Plane 12 installation made once: global airports KAAA and KBBB, pack A with KAAA,
// pack B with KBBB and KCCC.
const std::filesystem::path& Installation() {
  static const std::filesystem::path folder = [] {
    const auto root = Scratch().path() / "X-Plane 12";
    auto aptDat = [](const std::vector<std::string>& idents) {
      std::string text = "I\n1200 Fuzz\n";
      for (const auto& ident : idents) {
        text += "1 10 0 0 " + ident + " Field " + ident +
                "\n100 30 1 0 0.25 0 0 0 09 47.0 8.0 0 0 0 0 0 0 27 47.0 8.01 0 0 0 0 0 0\n";
      }
      return text + "99\n";
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> packs = {
        {"Global Scenery/Global Airports", {"KAAA", "KBBB"}},
        {"Custom Scenery/A", {"KAAA"}},
        {"Custom Scenery/B", {"KBBB", "KCCC"}}};
    for (const auto& [pack, idents] : packs) {
      std::filesystem::create_directories(root / pack / "Earth nav data");
      Scratch().Write(root / pack / "Earth nav data" / "apt.dat", aptDat(idents));
    }
    return root;
  }();
  return folder;
}

}  // namespace

void RunGroundNetworkInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto path = Scratch().Write("FUZZ.groundnet.xml", bytes);
  const std::size_t lines = SplitLines(bytes).size();
  const Outcome fromFile = ReadGround(path, lines, [&](Diagnostics& diagnostics) {
    return importer::ReadGroundNetwork(path, diagnostics);
  });
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    const Outcome inPieces = ReadGround(path, lines, [&](Diagnostics& diagnostics) {
      return importer::ParseGroundNetwork(bytes, path, diagnostics, piece);
    });
    // expat may name a bad file's first error differently when the bad bytes arrive apart
    // ("9" then NUL is an invalid token, "9" and NUL at once a syntax error): a refusal must stay
    // a refusal, and what is read must be the same.
    const bool same = inPieces.index() == 1 ? fromFile.index() == 1 : inPieces == fromFile;
    Expect(same, "pieces of " + std::to_string(piece) + " bytes give " + Describe(inPieces) +
                     ", the whole file " + Describe(fromFile));
  }
}

void RunSceneryPacksInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto ini = Installation() / "Custom Scenery" / "scenery_packs.ini";
  Scratch().Write(ini, bytes);
  const auto lines = SplitLines(bytes);
  Diagnostics diagnostics(nullptr);
  std::vector<importer::SceneryPackLine> packs;
  const auto error = ErrorOf<ImportError>("reading scenery_packs.ini", "an ImportError", [&] {
    packs = importer::ReadSceneryPacks(ini, diagnostics);
  });
  if (error) {
    Expect(error->find(importer::QuotePath(ini)) != std::string::npos,
           "error without the file: " + *error);
    return;
  }
  // A plain reading: every line from the third on whose first word is a pack keyword and that
  // has more after it.
  std::vector<std::size_t> packLines;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = importer::TrimBlanks(lines[i]);
    const auto blank = line.find_first_of(" \t");
    const std::string_view keyword = line.substr(0, blank);
    if ((keyword == "SCENERY_PACK" || keyword == "SCENERY_PACK_DISABLED") &&
        blank != std::string_view::npos) {
      packLines.push_back(i + 1);
    }
  }
  Expect(packs.size() == packLines.size(), std::to_string(packs.size()) + " packs read, " +
                                               std::to_string(packLines.size()) +
                                               " pack lines in the file");
  for (std::size_t i = 0; i < packs.size(); ++i) {
    Expect(static_cast<std::size_t>(packs[i].line) == packLines[i],
           "pack " + std::to_string(i) + " from line " + std::to_string(packs[i].line));
    Expect(!packs[i].folder.empty(),
           "pack without a folder at line " + std::to_string(packs[i].line));
    Expect(packs[i].folder == "/" || !packs[i].folder.ends_with('/'),
           "folder keeps its closing slash: " + Shown(packs[i].folder));
  }
  importer::XPlaneScenery scenery;
  const auto installationError = ErrorOf<ImportError>(
      "reading the installation", "an ImportError",
      [&] { scenery = importer::ReadXPlaneInstallation(Installation(), diagnostics, nullptr); });
  if (installationError) {
    return;  // a folder named in the file may be anything, and a damaged global file stops
  }
  std::set<std::string> idents;
  for (const auto& airport : scenery.airports) {
    Expect(idents.insert(airport.ident).second, "airport " + airport.ident + " read twice");
  }
  Expect(scenery.fromGlobal + scenery.fromCustom == static_cast<int>(scenery.airports.size()),
         "the counts do not add up to the airports");
}

}  // namespace quorvel::fuzz
