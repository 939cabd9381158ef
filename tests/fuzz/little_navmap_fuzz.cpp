// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz check of the simulator-database import: rows of any values, written and read back.
#include "little_navmap_fuzz.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "airport_data/airport_pick.h"
#include "airport_data/elevation.h"
#include "airport_data/record_format.h"
#include "fuzz_support.h"
#include "import/airport/airport_model.h"
#include "import/base/input_file.h"
#include "import/sources/little_navmap/little_navmap_import.h"
#include "import/writing/data_file_writer.h"

namespace quorvel::fuzz {
namespace {

constexpr std::array<const char*, 6> kTables = {"metadata",   "airport", "runway",
                                                "runway_end", "parking", "com"};

// The project's schema with every NOT NULL dropped, so that a NULL can stand in any column: a
// damaged or hand-edited database may hold one anywhere.
std::string LooseSchema() {
  std::ifstream in(QUORVEL_LNM_SCHEMA_SQL, std::ios::binary);
  std::string schema{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Expect(!schema.empty(), "cannot read the schema " + std::string(QUORVEL_LNM_SCHEMA_SQL));
  for (auto at = schema.find("not null"); at != std::string::npos; at = schema.find("not null")) {
    schema.erase(at, 8);
  }
  return schema;
}

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool empty() const { return m_pos >= m_size; }
  std::uint8_t Next() { return empty() ? 0 : m_data[m_pos++]; }
  std::string Text(std::size_t length) {
    std::string text;
    while (text.size() < length && !empty()) {
      text.push_back(static_cast<char>(Next()));
    }
    return text;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

void Check(sqlite3* db, int rc, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    Fail(std::string(what) + ": " + sqlite3_errmsg(db));
  }
}

// One value of the next column, chosen by the input: NULL, numbers at and beyond every limit,
// short and very long texts.
void BindValue(sqlite3_stmt* insert, int column, Bytes& bytes) {
  static constexpr std::array<sqlite3_int64, 8> kIntegers = {
      std::numeric_limits<sqlite3_int64>::min(),
      std::numeric_limits<sqlite3_int64>::max(),
      -1,
      0,
      2147483648LL,
      -2147483649LL,
      1000000000000000LL,
      65536};
  static constexpr std::array<double, 8> kReals = {std::numeric_limits<double>::quiet_NaN(),
                                                   std::numeric_limits<double>::infinity(),
                                                   -std::numeric_limits<double>::infinity(),
                                                   -1e308,
                                                   1e308,
                                                   -0.0,
                                                   12.5,
                                                   5e-324};
  switch (bytes.Next() % 8) {
    case 0:
      sqlite3_bind_null(insert, column);
      break;
    case 1:
      sqlite3_bind_int64(insert, column, static_cast<std::int8_t>(bytes.Next()));
      break;
    case 2:
      sqlite3_bind_int64(insert, column, kIntegers[bytes.Next() % kIntegers.size()]);
      break;
    case 3:
      sqlite3_bind_double(insert, column, kReals[bytes.Next() % kReals.size()]);
      break;
    case 4: {  // a real in sixteenths: positions, headings, lengths
      const auto high = static_cast<std::int16_t>(bytes.Next() << 8 | bytes.Next());
      sqlite3_bind_double(insert, column, high / 16.0);
      break;
    }
    case 5: {
      const std::string text = bytes.Text(bytes.Next() % 24);
      sqlite3_bind_text(insert, column, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT);
      break;
    }
    case 6: {  // a text far longer than any field, made of one repeated byte
      const std::string text(static_cast<std::size_t>(bytes.Next() % 4 + 1) << 16,
                             static_cast<char>(bytes.Next()));
      sqlite3_bind_text(insert, column, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT);
      break;
    }
    default: {
      std::uint32_t value = 0;
      for (int i = 0; i < 4; ++i) {
        value = value << 8 | bytes.Next();
      }
      sqlite3_bind_int64(insert, column, static_cast<std::int32_t>(value));
      break;
    }
  }
}

void BuildDatabase(const std::filesystem::path& path, Bytes& bytes) {
  static const std::string schema = LooseSchema();
  std::filesystem::remove(path);
  sqlite3* db = nullptr;
  Check(db, sqlite3_open(path.string().c_str(), &db), "open");
  Check(db,
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;", nullptr,
                     nullptr, nullptr),
        "pragmas");
  Check(db, sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr), "schema");
  std::array<sqlite3_stmt*, kTables.size()> inserts{};
  for (std::size_t t = 0; t < kTables.size(); ++t) {
    sqlite3_stmt* info = nullptr;
    const std::string pragma = std::string("PRAGMA table_info(") + kTables[t] + ")";
    Check(db, sqlite3_prepare_v2(db, pragma.c_str(), -1, &info, nullptr), "table_info");
    int columns = 0;
    while (sqlite3_step(info) == SQLITE_ROW) {
      ++columns;
    }
    sqlite3_finalize(info);
    std::string sql = std::string("INSERT OR IGNORE INTO ") + kTables[t] + " VALUES (";
    for (int c = 0; c < columns; ++c) {
      sql += c == 0 ? "?" : ",?";
    }
    sql += ")";
    Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &inserts[t], nullptr), "insert");
  }
  for (int rows = 0; !bytes.empty() && rows < 64; ++rows) {
    sqlite3_stmt* insert = inserts[bytes.Next() % kTables.size()];
    for (int c = 1; c <= sqlite3_bind_parameter_count(insert); ++c) {
      BindValue(insert, c, bytes);
    }
    // A value of the wrong type for an integer primary key is refused; the row is then missing,
    // as it would be from a database that lost it.
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  for (sqlite3_stmt* insert : inserts) {
    sqlite3_finalize(insert);
  }
  Check(db, sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), "commit");
  sqlite3_close(db);
}

// Reads the written file line by line as the program's rules define it: records of a header,
// "{", runway and parking lines with their field counts, "}".
void ExpectReadable(const std::string& written, std::size_t records) {
  std::size_t found = 0;
  std::string_view rest = written;
  std::vector<std::string_view> lines;
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    Expect(end != std::string_view::npos, "a written line does not end in CR LF");
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view header = lines[i];
    Expect(header.find_first_of("\r\n") == std::string_view::npos, "a line end inside a line");
    const auto fields = SplitFields(header);
    Expect(fields.size() == kHeaderFieldCount,
           "header with " + std::to_string(fields.size()) + " fields: " + Shown(header));
    try {
      ElevationFeet(ElevationMetres(fields[Index(HeaderFieldId::Elevation)]));
    } catch (const std::exception& error) {
      Fail("the program cannot show the written elevation: " + std::string(error.what()));
    }
    Expect(i + 1 < lines.size() && lines[i + 1] == "{", "no \"{\" after " + Shown(header));
    std::size_t j = i + 2;
    for (; j < lines.size() && lines[j] != "}"; ++j) {
      const std::string_view line = lines[j];
      Expect(line != "{", "a \"{\" inside a record");
      const auto kind = ClassifyFacilityLine(line);
      const std::size_t count = SplitFields(line).size();
      Expect((kind == FacilityKind::Runway && count == kRunwayFieldCount) ||
                 (kind == FacilityKind::Parking && count == kParkingFieldCount),
             "a facility line the program would misread: " + Shown(line));
    }
    Expect(j < lines.size(), "a record without \"}\"");
    ++found;
    i = j;
  }
  Expect(found == records,
         "wrote " + std::to_string(found) + " records instead of " + std::to_string(records));
}

}  // namespace

void RunLittleNavmapRowsInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const std::filesystem::path path = Scratch().path() / "scenery.sqlite";
  BuildDatabase(path, bytes);
  importer::LittleNavmapScenery scenery;
  const auto error = ErrorOf<importer::ImportError>("ReadLittleNavmap", "an ImportError", [&] {
    scenery = importer::ReadLittleNavmap(path, nullptr);
  });
  if (error) {
    Expect(Contains(*error, path.string()),
           "the import's error does not name the database: " + *error);
    return;
  }
  importer::Diagnostics diagnostics(nullptr);
  const auto ready = importer::PrepareForWriting(std::move(scenery.airports), diagnostics);
  std::ostringstream out;
  const auto counts = importer::WriteRecords(out, ready);
  Expect(counts.airports == static_cast<int>(ready.size()), "not every airport was written");
  ExpectReadable(out.str(), ready.size());
}

}  // namespace quorvel::fuzz
