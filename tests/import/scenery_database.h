// SPDX-License-Identifier: GPL-2.0-or-later
// Little Navmap scenery databases made at test time from the project's SQL fixtures.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace quorvel::importer::test {

// Runs the SQL texts in order on a new database file `path`; fails the calling test (and throws)
// on any SQL error.
std::filesystem::path MakeDatabase(const std::filesystem::path& path,
                                   const std::vector<std::string>& sql);

// The fixture tables (little_navmap/schema.sql) filled with little_navmap/<rows>.sql, then
// `extraSql` (e.g. a DROP TABLE to break the database).
std::filesystem::path MakeScenery(const std::filesystem::path& path, std::string_view rows,
                                  const std::string& extraSql = {});

// Another program's read-write connection to a database, as Little Navmap keeps one.
class OtherConnection {
 public:
  explicit OtherConnection(const std::filesystem::path& path);
  ~OtherConnection();
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  // Fails the calling test on an SQL error.
  void Exec(const std::string& sql);

 private:
  sqlite3* m_db = nullptr;
};

}  // namespace quorvel::importer::test
