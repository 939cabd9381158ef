// SPDX-License-Identifier: GPL-2.0-or-later
// One fuzz input as the import's data-file source: refused exactly where the program refuses a
// record, and otherwise written into records that read back into the same file.
#include "data_file_source_fuzz.h"

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/facility_scan.h"
#include "fuzz_support.h"
#include "import/base/diagnostics.h"
#include "import/base/text_encoding.h"
#include "import/sources/data_file/data_file_import.h"
#include "import/writing/airspace.h"
#include "import/writing/data_file_writer.h"
#include "import/writing/writable.h"
#include "scripted_random.h"

namespace quorvel::fuzz {
namespace {

using importer::Airport;
using importer::Diagnostics;
using importer::ImportError;

std::string Described(const DataFileError& error) {
  return error.Describe(PathText(error.path()),
                        importer::ShownText(error.text().value_or(std::string())));
}

// What the program says when it picks the record whose "{" is line `brace` of `lineCount`, and
// shows it: nothing when it shows it whole.
std::optional<std::string> ProgramRefusal(const AirportDataFile& file, std::size_t brace,
                                          std::size_t lineCount) {
  // A quarter of a line below the "{" line rounds to it, and stays below 1 for the last line.
  test::ScriptedRandom random(
      {(static_cast<double>(brace) - 0.25) / static_cast<double>(lineCount)});
  try {
    const AirportPick pick = PickAirport(file, random);
    Expect(static_cast<std::size_t>(pick.headerLine) + 1 == brace,
           "the scripted draw did not land on line " + std::to_string(brace));
    const PickedHeader header(file, pick);
    for (std::size_t i = 0; i < kHeaderFieldCount; ++i) {
      header.Field(static_cast<HeaderFieldId>(i));
    }
    header.ElevationFeet();
    ScanFacilities(
        file, pick, [](const RunwayRow&) {}, [](const ParkingRow&) {});
  } catch (const DataFileError& error) {
    return Described(error);
  }
  return std::nullopt;
}

// The airports of the file at `path`, or the ImportError's message.
struct SourceReading {
  std::vector<Airport> airports;
  std::optional<std::string> error;
  int skippedRows = 0;
};

SourceReading ReadAsSource(const std::filesystem::path& path) {
  SourceReading reading;
  Diagnostics diagnostics(nullptr);
  reading.error = ErrorOf<ImportError>("ReadDataFile", "an ImportError", [&] {
    reading.airports = importer::ReadDataFile(path, diagnostics, nullptr);
  });
  reading.skippedRows = diagnostics.skippedRows();
  return reading;
}

// The records the import writes of `airports`, as WriteImport writes them.
std::string Written(std::vector<Airport> airports) {
  Diagnostics quiet(nullptr);
  int withoutRunway = 0;
  auto ready = importer::KeepAirportsWithRunways(
      importer::PrepareForWriting(std::move(airports), quiet), quiet, withoutRunway);
  importer::AssignAirspaceClasses(ready, {});
  std::ostringstream out;
  importer::WriteRecords(out, ready);
  return out.str();
}

// Whether a field of the text holds bytes above 0x7F that are valid UTF-8 as well: the writer
// takes such a field for UTF-8 and writes it in Windows-1252, so that it changes once more when
// it is read again.
bool HoldsUtf8(std::string_view text) {
  for (const auto line : SplitLines(text)) {
    for (const auto& field : SplitFields(line)) {
      if (!importer::IsAscii(field) && importer::ShownText(field) == field) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void RunDataFileSourceInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path path = Scratch().Write("source.txt", bytes);
  const AirportDataFile file(path);
  const auto lines = SplitLines(bytes);

  std::optional<std::string> refusal;
  std::size_t records = 0;
  for (std::size_t i = 0; i < lines.size() && !refusal; ++i) {
    if (lines[i] == "{") {
      ++records;
      refusal = ProgramRefusal(file, i + 1, lines.size());
    }
  }
  if (records == 0) {
    refusal = QuotePath(path) +
              ": no airport records in the data file: no line consists of \"{\" "
              "alone";
  }

  const SourceReading first = ReadAsSource(path);
  if (refusal) {
    Expect(first.error.has_value(), "a file the program refuses was read: " + *refusal);
    Expect(*first.error == *refusal,
           "refused with \"" + *first.error + "\", not with \"" + *refusal + "\"");
    return;
  }
  Expect(!first.error, "a file the program shows was refused: " + first.error.value_or(""));
  Expect(first.airports.size() <= records, "more airports than records");

  const std::string written = Written(first.airports);
  const std::filesystem::path again = Scratch().Write("written.txt", written);
  const SourceReading second = ReadAsSource(again);
  Expect(!second.error || written.empty(),
         "the written file was refused: " + second.error.value_or(""));
  if (written.empty()) {
    return;
  }
  Expect(second.skippedRows == 0, "rows of the written file were skipped");
  Expect(HoldsUtf8(written) || Written(second.airports) == written,
         "the written file, read and written again, changed: " + Shown(written));
}

}  // namespace quorvel::fuzz
