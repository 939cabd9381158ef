// SPDX-License-Identifier: GPL-2.0-or-later
// A Little Navmap scenery database opened read-only through SQLite, and its prepared statements:
// each owns its SQLite handle, and every SQLite failure becomes an ImportError naming the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvel::importer {

class SqliteDatabase {
 public:
  // Opens `path` read-only, with the normal locking, so that it is safe to read while Little
  // Navmap has it open; a reader that meets a writer's lock waits a while, then fails. Throws
  // ImportError for a missing or unreadable file and for a file that SQLite cannot open.
  explicit SqliteDatabase(std::filesystem::path path);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  sqlite3* handle() const { return m_db; }
  const std::filesystem::path& path() const { return m_path; }

  void Exec(const char* sql);

  // Throws the ImportError that tells the user what the SQLite `status` means for this file.
  [[noreturn]] void Fail(int status) const;

 private:
  std::filesystem::path m_path;
  sqlite3* m_db = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& database, const std::string& sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void Bind(int index, const std::string& text);
  // Moves to the next row; false after the last one.
  bool Step();

  // NULL, and text or blobs that are not a number, are missing values.
  std::optional<double> Number(int column) const;
  std::optional<long long> Integer(int column) const;
  bool Flag(int column) const;
  std::string_view Text(int column) const;

 private:
  SqliteDatabase& m_database;
  sqlite3_stmt* m_statement = nullptr;
};

}  // namespace quorvel::importer
