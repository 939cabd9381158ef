// SPDX-License-Identifier: GPL-2.0-or-later
// The SQLite C API behind SqliteDatabase and SqliteStatement, and what its failures mean for a
// Little Navmap scenery database.
#include "import/sources/little_navmap/sqlite_database.h"

#include <sqlite3.h>

#include <cmath>
#include <system_error>

#include "import/base/diagnostics.h"
#include "import/base/number_field.h"

namespace quorvel::importer {
namespace {

// Little Navmap writes its scenery database only while it loads a scenery library; a reader that
// meets that lock waits this long, then gives up with a message instead of hanging.
constexpr int kBusyMilliseconds = 2000;

}  // namespace

SqliteDatabase::SqliteDatabase(std::filesystem::path path) : m_path(std::move(path)) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(m_path, error)) {
    const bool exists = std::filesystem::exists(m_path, error);
    throw ImportError("cannot read " + QuotePath(m_path) +
                      (exists ? ": not a file" : ": no such file"));
  }
  // Read-only with the normal locking, not "immutable": an immutable reader skips the locks
  // and could read pages that Little Navmap is rewriting at that moment. An absolute name
  // never starts with "file:", so it is never taken for a URI whatever SQLite's build options.
  const std::string name = PathText(std::filesystem::absolute(m_path, error));
  const int status =
      sqlite3_open_v2(name.c_str(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (status != SQLITE_OK) {
    Fail(status);
  }
  sqlite3_busy_timeout(m_db, kBusyMilliseconds);
  Exec("PRAGMA query_only = ON");
}

SqliteDatabase::~SqliteDatabase() {
  sqlite3_close_v2(m_db);
}

void SqliteDatabase::Exec(const char* sql) {
  const int status = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
  if (status != SQLITE_OK) {
    Fail(status);
  }
}

void SqliteDatabase::Fail(int status) const {
  const std::string detail = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(status);
  const int extended = m_db != nullptr ? sqlite3_extended_errcode(m_db) : status;
  if (extended == SQLITE_READONLY_ROLLBACK || extended == SQLITE_READONLY_RECOVERY) {
    // A hot journal or log: reading would first mean repairing the file, which a read-only
    // reader must not do.
    throw ImportError(QuotePath(m_path) +
                      " holds a write that was never finished (a program stopped while "
                      "writing to it); reload the scenery library in Little Navmap, then try "
                      "again");
  }
  switch (status & 0xFF) {
    case SQLITE_NOTADB:
      throw ImportError(QuotePath(m_path) + " is not an SQLite database");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw ImportError(QuotePath(m_path) +
                        " is locked by a program writing to it (is Little Navmap loading a "
                        "scenery library?); try again when it has finished");
    case SQLITE_CORRUPT:
      throw ImportError(QuotePath(m_path) + " is damaged: " + detail);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
      throw ImportError("cannot read " + QuotePath(m_path) + ": " + detail);
    default:
      throw ImportError(QuotePath(m_path) + ": " + detail);
  }
}

SqliteStatement::SqliteStatement(SqliteDatabase& database, const std::string& sql)
    : m_database(database) {
  const int status = sqlite3_prepare_v2(database.handle(), sql.c_str(), -1, &m_statement, nullptr);
  if (status != SQLITE_OK) {
    database.Fail(status);
  }
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(m_statement);
}

void SqliteStatement::Bind(int index, const std::string& text) {
  sqlite3_bind_text(m_statement, index, text.c_str(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

bool SqliteStatement::Step() {
  const int status = sqlite3_step(m_statement);
  if (status == SQLITE_ROW) {
    return true;
  }
  if (status != SQLITE_DONE) {
    m_database.Fail(status);
  }
  return false;
}

std::optional<double> SqliteStatement::Number(int column) const {
  switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(m_statement, column);
      return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    case SQLITE_TEXT:
      return ParseNumber(Text(column));
    default:
      return std::nullopt;
  }
}

std::optional<long long> SqliteStatement::Integer(int column) const {
  const auto value = Number(column);
  if (!value || *value < -9e15 || *value > 9e15) {
    return std::nullopt;
  }
  return static_cast<long long>(std::llround(*value));
}

bool SqliteStatement::Flag(int column) const {
  return Number(column).value_or(0.0) != 0.0;
}

std::string_view SqliteStatement::Text(int column) const {
  const auto* text = sqlite3_column_text(m_statement, column);
  if (text == nullptr) {
    return {};
  }
  return {reinterpret_cast<const char*>(text),
          static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))};
}

}  // namespace quorvel::importer
