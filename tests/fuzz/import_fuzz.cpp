// SPDX-License-Identifier: GPL-2.0-or-later
// Runs one fuzz input through the import tool's CSV and apt.dat readers and compares what they
// give with simple readings of the same bytes held in memory.
#include "import_fuzz.h"

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "airport_data/airport_pick.h"
#include "airport_data/elevation.h"
#include "airport_data/record_format.h"
#include "fuzz_support.h"
#include "import/base/csv_reader.h"
#include "import/base/input_file.h"
#include "import/sources/apt_dat/apt_dat_import.h"
#include "import/sources/ourairports/ourairports_import.h"
#include "import/writing/data_file_writer.h"

namespace quorvel::fuzz {
namespace {

using importer::Airport;
using importer::CsvReader;
using importer::CsvRow;
using importer::Diagnostics;
using importer::ImportError;
using importer::InputFile;

// Every failure of the import that stops it is an ImportError.
template <typename Call>
std::optional<std::string> ImportErrorOf(const char* operation, Call&& call) {
  return ErrorOf<ImportError>(operation, "an ImportError", std::forward<Call>(call));
}

std::string Gzip(std::string_view text, int level) {
  z_stream stream{};
  Expect(deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK,
         "deflateInit2 failed");
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  Expect(deflate(&stream, Z_FINISH) == Z_STREAM_END, "deflate did not finish");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

bool StartsWithGzipMagic(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B;
}

bool StartsWithUtf16Mark(std::string_view bytes) {
  if (bytes.size() < 2) {
    return false;
  }
  const auto a = static_cast<unsigned char>(bytes[0]);
  const auto b = static_cast<unsigned char>(bytes[1]);
  return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

std::string Quoted(const std::filesystem::path& path) {
  return "\"" + path.string() + "\"";
}

std::string At(const std::filesystem::path& path, std::int64_t line) {
  return Quoted(path) + ", line " + std::to_string(line) + ": ";
}

// The forms of one input that are all read and checked.
struct Forms {
  std::string gzip;     // compressed at a level chosen by the input
  std::string cutGzip;  // the same, cut off somewhere after its magic bytes
  std::string changed;  // the same, one byte after the gzip header changed
};

Forms MakeForms(std::string_view bytes, std::uint64_t seed) {
  Forms forms;
  forms.gzip = Gzip(bytes, static_cast<int>(seed % 10));
  const std::size_t size = forms.gzip.size();
  forms.cutGzip = forms.gzip.substr(0, 2 + (seed >> 8) % (size - 2));
  forms.changed = forms.gzip;
  const std::size_t at = 10 + (seed >> 24) % (size - 10);
  forms.changed[at] =
      static_cast<char>(forms.changed[at] ^ static_cast<char>(1 + (seed >> 40) % 255));
  return forms;
}

// What the program needs of every written line: headers of eight fields before "{", an elevation
// the window can show in metres and feet, runway lines of four fields and parking lines of three.
void CheckWrittenRecords(const std::vector<Airport>& airports, const char* source) {
  Diagnostics quiet(nullptr);
  const auto ready = importer::PrepareForWriting(airports, quiet);
  std::ostringstream out;
  const auto counts = importer::WriteRecords(out, ready);
  Expect(counts.airports == static_cast<int>(ready.size()),
         std::string(source) + ": WriteRecords counted the airports wrongly");
  const std::string text = out.str();
  const auto lines = SplitLines(text);
  bool inBlock = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const std::string where =
        std::string(source) + ", written line " + std::to_string(i + 1) + " " + Shown(line) + ": ";
    if (line == "{") {
      Expect(!inBlock && i > 0, where + "\"{\" inside a block or first");
      const auto fields = SplitFields(lines[i - 1]);
      Expect(fields.size() == kHeaderFieldCount, where + "a header without eight fields");
      const auto elevation = fields[Index(HeaderFieldId::Elevation)];
      try {
        ElevationFeet(ElevationMetres(elevation));
      } catch (const std::exception& error) {
        Fail(where + "the program cannot show the elevation: " + error.what());
      }
      inBlock = true;
    } else if (line == "}") {
      Expect(inBlock, where + "\"}\" outside a block");
      inBlock = false;
    } else if (inBlock) {
      const auto kind = ClassifyFacilityLine(line);
      if (kind == FacilityKind::Runway) {
        Expect(line.starts_with("RUNWAY") && !Contains(line, "PARKING") &&
                   SplitFields(line).size() == kRunwayFieldCount,
               where + "a runway line the program reads otherwise");
      } else {
        Expect(kind == FacilityKind::Parking && line.starts_with("PARKING") &&
                   SplitFields(line).size() == kParkingFieldCount,
               where + "a parking line the program reads otherwise");
      }
    } else {
      Expect(i + 1 < lines.size() && lines[i + 1] == "{", where + "a line outside a record");
    }
  }
  Expect(!inBlock, std::string(source) + ": the last record is not closed");
  for (const auto& airport : airports) {
    Expect(!airport.latitude || (*airport.latitude >= -90.0 && *airport.latitude <= 90.0),
           std::string(source) + ": a latitude out of range was kept");
    Expect(!airport.longitude || (*airport.longitude >= -180.0 && *airport.longitude <= 180.0),
           std::string(source) + ": a longitude out of range was kept");
    Expect(!airport.elevationFt || std::isfinite(*airport.elevationFt),
           std::string(source) + ": an elevation that is no number was kept");
    for (const auto& runway : airport.runways) {
      for (const auto& size : {runway.lengthFt, runway.widthFt}) {
        Expect(!size || (std::isfinite(*size) && *size >= 0.0),
               std::string(source) + ": a runway size below 0 or no number was kept");
      }
    }
  }
}

// ----- CSV -----

struct CsvRecord {
  std::int64_t line = 0;
  std::vector<std::string> fields;
};

struct CsvReading {
  std::vector<std::string> columns;
  std::vector<CsvRecord> rows;
  std::optional<std::string> error;  // the start of the expected message
  bool damageOnlyError = false;      // the error comes from the whole file, not its end
};

// The rules of the reader, byte by byte over lines held in memory: blank lines between records
// are skipped; quoted fields hold commas, "" for a quote and line breaks (as "\n"); a quote
// inside a field opens a quoted part too.
CsvReading ReadCsvInMemory(std::string_view bytes, const std::filesystem::path& path) {
  CsvReading reading;
  if (StartsWithUtf16Mark(bytes)) {
    reading.error = At(path, 1) + "the file is UTF-16 text";
    reading.damageOnlyError = true;
    return reading;
  }
  const auto lines = SplitLines(bytes);
  std::vector<CsvRecord> records;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) {
      continue;
    }
    CsvRecord record;
    record.line = static_cast<std::int64_t>(i) + 1;
    record.fields.emplace_back();
    bool quoted = false;
    std::size_t following = 0;
    for (std::size_t first = i;; ++i) {
      if (i != first) {
        if (i == lines.size()) {
          reading.error = At(path, record.line) +
                          "a quoted field of this row is still open at the end of the file";
          break;
        }
        following += lines[i].size() + 1;
        if (following > CsvReader::kMaxFollowingLineBytes) {
          reading.error = At(path, record.line) + "a quoted field of this row is still open " +
                          std::to_string(i - first) + " lines further on";
          reading.damageOnlyError = true;
          break;
        }
        record.fields.back().push_back('\n');
      }
      const std::string_view line = lines[i];
      for (std::size_t k = 0; k < line.size(); ++k) {
        const char c = line[k];
        if (quoted) {
          if (c == '"' && k + 1 < line.size() && line[k + 1] == '"') {
            record.fields.back().push_back('"');
            ++k;
          } else if (c == '"') {
            quoted = false;
          } else {
            record.fields.back().push_back(c);
          }
        } else if (c == ',') {
          record.fields.emplace_back();
        } else if (c == '"') {
          quoted = true;
        } else {
          record.fields.back().push_back(c);
        }
      }
      if (!quoted) {
        break;
      }
    }
    if (reading.error) {
      break;
    }
    records.push_back(std::move(record));
  }
  if (records.empty()) {
    if (!reading.error) {
      reading.error = Quoted(path) + " has no header row naming its columns";
    }
    return reading;
  }
  reading.columns = records.front().fields;
  if (reading.columns[0].starts_with("\xEF\xBB\xBF")) {
    reading.columns[0].erase(0, 3);
  }
  for (const auto& column : reading.columns) {
    if (column.find('\0') != std::string::npos) {
      reading.error = At(path, records.front().line) + "the header row holds NUL bytes";
      reading.damageOnlyError = true;
      reading.columns.clear();
      return reading;
    }
  }
  reading.rows.assign(records.begin() + 1, records.end());
  return reading;
}

// Reads the file with the import's reader, `blockSize` bytes at a time: the columns, every row,
// and the error that ended it.
CsvReading ReadCsvWithReader(const std::filesystem::path& path,
                             std::size_t blockSize = InputFile::kBlockSize) {
  CsvReading reading;
  reading.error = ImportErrorOf("CsvReader", [&] {
    InputFile input(path, blockSize);
    CsvReader reader(input);
    reading.columns = reader.columns();
    CsvRow row;
    while (reader.Next(row)) {
      reading.rows.push_back({row.line, row.fields});
    }
  });
  return reading;
}

void CompareCsv(const CsvReading& expected, const CsvReading& got, std::string_view bytes,
                const std::string& form) {
  const std::string what = "CSV " + form + " of " + Shown(bytes) + ": ";
  Expect(got.columns == expected.columns, what + "other columns than the in-memory reading");
  const std::size_t common = std::min(got.rows.size(), expected.rows.size());
  for (std::size_t i = 0; i < common; ++i) {
    Expect(got.rows[i].line == expected.rows[i].line,
           what + "row " + std::to_string(i + 1) + " starts on line " +
               std::to_string(got.rows[i].line) + " instead of " +
               std::to_string(expected.rows[i].line));
    Expect(got.rows[i].fields == expected.rows[i].fields,
           what + "row " + std::to_string(i + 1) + " has other fields, e.g. " +
               Shown(got.rows[i].fields.empty() ? "" : got.rows[i].fields[0]));
  }
  Expect(got.rows.size() == expected.rows.size(), what + std::to_string(got.rows.size()) +
                                                      " rows instead of " +
                                                      std::to_string(expected.rows.size()));
  if (expected.error) {
    Expect(got.error && got.error->starts_with(*expected.error),
           what + "the error should start with " + *expected.error +
               ", got: " + got.error.value_or("no error"));
  } else {
    Expect(!got.error, what + "an error for a sound file: " + got.error.value_or(""));
  }
}

// A damaged compressed form: never read as if it were complete. The reader stops at the damage
// unless the file failed already at its start.
void ExpectDamageReported(const std::optional<std::string>& error, const CsvReading& plain,
                          const std::string& what) {
  Expect(error.has_value(), what + " was read as a good file");
  Expect(Contains(*error, "the compressed data") ||
             (plain.damageOnlyError && plain.error && error->starts_with(*plain.error)),
         what + ": " + *error);
}

// Small files beside the fuzzed one, so that the OurAirports import runs with it.
constexpr std::string_view kAirportsCsv =
    "\"id\",\"ident\",\"type\",\"name\",\"latitude_deg\",\"longitude_deg\",\"elevation_ft\","
    "\"iso_country\",\"gps_code\",\"icao_code\"\n"
    "1,\"EGLL\",\"large_airport\",\"Heathrow\",51.47,-0.46,83,\"GB\",\"EGLL\",\"EGLL\"\n"
    "2,\"K2A\",\"small_airport\",\"Field\",40.5,-75.25,,\"US\",\"\",\"\"\n";
constexpr std::string_view kRunwaysCsv =
    "\"id\",\"airport_ref\",\"airport_ident\",\"length_ft\",\"width_ft\",\"surface\",\"closed\","
    "\"le_ident\",\"le_latitude_deg\",\"le_longitude_deg\",\"le_elevation_ft\",\"he_ident\","
    "\"he_latitude_deg\",\"he_longitude_deg\",\"he_elevation_ft\"\n"
    "9,1,\"EGLL\",12799,164,\"ASP\",0,\"09L\",51.47,-0.48,79,\"27R\",51.47,-0.43,78\n";
constexpr std::string_view kFrequenciesCsv =
    "\"id\",\"airport_ref\",\"airport_ident\",\"type\",\"description\",\"frequency_mhz\"\n"
    "1,1,\"EGLL\",\"APP\",\"Heathrow Approach\",119.725\n"
    "2,1,\"EGLL\",\"TWR\",\"Heathrow Tower\",118.5\n";
constexpr std::string_view kCountriesCsv = "\"code\",\"name\"\n\"GB\",\"United Kingdom\"\n";

// The input as one file of an OurAirports set, the other files fixed; written once per process.
std::filesystem::path OurAirportsFolder(std::string_view replaced) {
  const std::filesystem::path folder = Scratch().path() / ("oa-" + std::string(replaced));
  if (!std::filesystem::exists(folder)) {
    std::filesystem::create_directories(folder);
    const std::string prefix = "oa-" + std::string(replaced) + "/";
    Scratch().Write(prefix + "airports.csv", kAirportsCsv);
    Scratch().Write(prefix + "runways.csv", kRunwaysCsv);
    Scratch().Write(prefix + "airport-frequencies.csv", kFrequenciesCsv);
    Scratch().Write(prefix + "countries.csv", kCountriesCsv);
  }
  return folder;
}

void RunOurAirports(std::string_view bytes, std::string_view fileName) {
  const auto folder = OurAirportsFolder(fileName.substr(0, fileName.find('.')));
  Scratch().Write((folder.filename() / fileName).string(), bytes);
  std::vector<Airport> airports;
  Diagnostics quiet(nullptr);
  const auto error = ImportErrorOf("ReadOurAirports", [&] {
    airports =
        importer::ReadOurAirports(importer::OurAirportsFiles::InFolder(folder), quiet, nullptr);
  });
  if (!error) {
    CheckWrittenRecords(airports, "OurAirports import");
    return;
  }
  // The fixed files must stay readable, or every input stops at them and the reader behind them
  // goes untested.
  for (const char* fixed :
       {"airports.csv", "runways.csv", "airport-frequencies.csv", "countries.csv"}) {
    if (fileName != fixed) {
      Expect(!Contains(*error, (folder / fixed).string()),
             "a fixed OurAirports file was refused: " + *error);
    }
  }
}

// ----- apt.dat -----

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      ++i;
    }
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Sign, digits, at most one "."; a value from `min` to `max`.
std::optional<double> Number(std::string_view text, double min, double max) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    digits.remove_prefix(1);
  }
  int points = 0;
  int count = 0;
  for (const char c : digits) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++count;
    } else {
      return std::nullopt;
    }
  }
  if (points > 1 || count == 0) {
    return std::nullopt;
  }
  const double value = std::strtod(std::string(text).c_str(), nullptr);
  if (!(value >= min && value <= max)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> Elevation(std::string_view text) {
  return Number(text, -100000.0, 100000.0);
}

struct AptReading {
  std::vector<double> elevations;  // of the airports read, in file order
  std::optional<std::string> error;
  bool damageOnlyError = false;
};

AptReading ReadAptDatInMemory(std::string_view bytes, const std::filesystem::path& path) {
  AptReading reading;
  if (StartsWithUtf16Mark(bytes)) {
    reading.error = At(path, 1) + "the file is UTF-16 text";
    reading.damageOnlyError = true;
    return reading;
  }
  const auto lines = SplitLines(bytes);
  if (lines.empty() || (Trimmed(lines[0]) != "I" && Trimmed(lines[0]) != "A")) {
    reading.error = Quoted(path) + " is not an apt.dat file";
    reading.damageOnlyError = true;
    return reading;
  }
  if (lines.size() < 2) {
    reading.error = Quoted(path) + " ends before its version line";
    return reading;
  }
  const auto version = Tokens(lines[1]);
  // The version's own rules are left to the unit tests; a bad one ends the reading here.
  if (version.empty() || !Number(version[0], 1000.0, 99999.0)) {
    reading.error = Quoted(path);
    reading.damageOnlyError = true;
    return reading;
  }
  bool ended = false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const auto tokens = Tokens(lines[i]);
    if (tokens.empty()) {
      continue;
    }
    ended = tokens[0] == "99";
    // Land airports, seaplane bases and heliports.
    if ((tokens[0] != "1" && tokens[0] != "16" && tokens[0] != "17") || tokens.size() < 5) {
      continue;
    }
    const auto elevation = Elevation(tokens[1]);
    const auto nameAt = static_cast<std::size_t>(
        tokens.size() > 5 ? tokens[5].data() - lines[i].data() : lines[i].size());
    if (elevation && !Trimmed(lines[i].substr(nameAt)).starts_with("[X]")) {
      reading.elevations.push_back(*elevation);
    }
  }
  if (!ended) {
    reading.error = At(path, static_cast<std::int64_t>(lines.size())) +
                    "the file ends after this line without its closing \"99\" row";
    reading.elevations.clear();
  }
  return reading;
}

AptReading ReadAptDatWithReader(const std::filesystem::path& path, std::vector<Airport>& airports) {
  AptReading reading;
  Diagnostics quiet(nullptr);
  reading.error =
      ImportErrorOf("ReadAptDat", [&] { airports = importer::ReadAptDat(path, quiet, nullptr); });
  for (const auto& airport : airports) {
    reading.elevations.push_back(airport.elevationFt.value_or(-1e300));
  }
  return reading;
}

void CompareAptDat(const AptReading& expected, const AptReading& got, std::string_view bytes,
                   const std::string& form) {
  const std::string what = "apt.dat " + form + " of " + Shown(bytes) + ": ";
  if (expected.error) {
    Expect(got.error && got.error->starts_with(*expected.error),
           what + "the error should start with " + *expected.error +
               ", got: " + got.error.value_or("no error"));
    return;
  }
  Expect(!got.error, what + "an error for a sound file: " + got.error.value_or(""));
  bool same = got.elevations.size() == expected.elevations.size();
  for (std::size_t i = 0; same && i < got.elevations.size(); ++i) {
    // A fraction below the smallest double may come out as 0 or as a subnormal; both are 0 ft.
    same = got.elevations[i] == expected.elevations[i] ||
           (std::fabs(got.elevations[i]) < 1e-300 && std::fabs(expected.elevations[i]) < 1e-300);
  }
  Expect(same, what + std::to_string(got.elevations.size()) + " airports instead of " +
                   std::to_string(expected.elevations.size()) + " (or other elevations)");
}

void ExpectAptDamageReported(const std::optional<std::string>& error, const AptReading& plain,
                             const std::string& what) {
  Expect(error.has_value(), what + " was read as a good file");
  Expect(Contains(*error, "the compressed data") ||
             (plain.damageOnlyError && plain.error && error->starts_with(*plain.error)),
         what + ": " + *error);
}

}  // namespace

void RunCsvInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::uint64_t seed = Fnv1a(bytes);
  const auto plainPath = Scratch().Write("input.csv", bytes);
  const CsvReading expected = ReadCsvInMemory(bytes, plainPath);
  // Small blocks put line ends, CR LF pairs and the first bytes between two reads.
  const std::size_t smallBlock = 1 + seed % 61;
  const CsvReading plain = ReadCsvWithReader(plainPath, smallBlock);
  if (!StartsWithGzipMagic(bytes)) {
    CompareCsv(expected, plain, bytes, "as it is, " + std::to_string(smallBlock) + "-byte blocks");
  }

  const Forms forms = MakeForms(bytes, seed);
  const auto gzPath = Scratch().Write("input.csv.gz", forms.gzip);
  CompareCsv(ReadCsvInMemory(bytes, gzPath), ReadCsvWithReader(gzPath), bytes, "compressed");
  const auto cutPath = Scratch().Write("cut.csv.gz", forms.cutGzip);
  ExpectDamageReported(ReadCsvWithReader(cutPath, smallBlock).error,
                       ReadCsvInMemory(bytes, cutPath),
                       "CSV compressed and cut to " + std::to_string(forms.cutGzip.size()) +
                           " of " + std::to_string(forms.gzip.size()) + " bytes");
  const auto changedPath = Scratch().Write("changed.csv.gz", forms.changed);
  // A change may fall on bits that the decompressor never looks at; then the file reads as it
  // did. Any other change fails the reading: through the gzip check at the end, or earlier when
  // the changed text already fails (a header that is no header). It never reads as a good file.
  const CsvReading changed = ReadCsvWithReader(changedPath);
  if (!changed.error) {
    CompareCsv(ReadCsvInMemory(bytes, changedPath), changed, bytes,
               "compressed with one byte changed");
  }

  RunOurAirports(bytes, "airports.csv");
  RunOurAirports(bytes, "runways.csv");
}

void RunAptDatInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::uint64_t seed = Fnv1a(bytes);
  const auto plainPath = Scratch().Write("apt.dat", bytes);
  std::vector<Airport> airports;
  const AptReading plain = ReadAptDatWithReader(plainPath, airports);
  if (!StartsWithGzipMagic(bytes)) {
    CompareAptDat(ReadAptDatInMemory(bytes, plainPath), plain, bytes, "as it is");
  }
  if (!plain.error) {
    CheckWrittenRecords(airports, "apt.dat import");
  }

  const Forms forms = MakeForms(bytes, seed);
  std::vector<Airport> ignored;
  const auto gzPath = Scratch().Write("apt.dat.gz", forms.gzip);
  CompareAptDat(ReadAptDatInMemory(bytes, gzPath), ReadAptDatWithReader(gzPath, ignored), bytes,
                "compressed");
  const auto cutPath = Scratch().Write("cut.dat.gz", forms.cutGzip);
  ExpectAptDamageReported(ReadAptDatWithReader(cutPath, ignored).error,
                          ReadAptDatInMemory(bytes, cutPath),
                          "apt.dat compressed and cut to " + std::to_string(forms.cutGzip.size()) +
                              " of " + std::to_string(forms.gzip.size()) + " bytes");
  const auto changedPath = Scratch().Write("changed.dat.gz", forms.changed);
  const AptReading changed = ReadAptDatWithReader(changedPath, ignored);
  if (!changed.error) {
    CompareAptDat(ReadAptDatInMemory(bytes, changedPath), changed, bytes,
                  "compressed with one byte changed");
  }
}

}  // namespace quorvel::fuzz
