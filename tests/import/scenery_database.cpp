// SPDX-License-Identifier: GPL-2.0-or-later
// Builds SQLite databases for the tests through the SQLite C API.
#include "scenery_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

#include "airport_data/data_file_error.h"
#include "import_test_support.h"

namespace quorvel::importer::test {
namespace {

void Run(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    ADD_FAILURE() << "SQL failed: " << message;
    throw std::runtime_error("SQL failed: " + message);
  }
}

}  // namespace

std::filesystem::path MakeDatabase(const std::filesystem::path& path,
                                   const std::vector<std::string>& sql) {
  std::filesystem::remove(path);
  OtherConnection connection(path);
  // A test database need not survive a power cut; without syncing it is made in milliseconds.
  connection.Exec("PRAGMA synchronous = OFF");
  for (const auto& text : sql) {
    connection.Exec(text);
  }
  return path;
}

std::filesystem::path MakeScenery(const std::filesystem::path& path, std::string_view rows,
                                  const std::string& extraSql) {
  return MakeDatabase(
      path, {ReadBytes(Fixture("little_navmap/schema.sql")),
             ReadBytes(Fixture("little_navmap/" + std::string(rows) + ".sql")), extraSql});
}

OtherConnection::OtherConnection(const std::filesystem::path& path) {
  // SQLite takes file names as UTF-8 on every system.
  if (sqlite3_open_v2(PathText(path).c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(m_db);
    sqlite3_close(m_db);
    throw std::runtime_error("cannot open " + PathText(path) + ": " + message);
  }
}

OtherConnection::~OtherConnection() {
  sqlite3_close(m_db);
}

void OtherConnection::Exec(const std::string& sql) {
  Run(m_db, sql);
}

}  // namespace quorvel::importer::test
