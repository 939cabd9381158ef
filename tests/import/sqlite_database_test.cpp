// SPDX-License-Identifier: GPL-2.0-or-later
// How the Little Navmap reader's SQLite statements read a value of each SQLite kind as a number,
// a whole number, a flag and text, and how they report a statement that cannot run.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "import/base/diagnostics.h"
#include "import/sources/little_navmap/sqlite_database.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::ScratchFolder;

struct ValueCase {
  const char* label;
  const char* expression;  // what the statement selects
  std::optional<double> number;
  std::optional<long long> integer;
  bool flag;
  std::optional<std::string> text;  // not checked where SQLite alone decides how it prints
};

void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.label;
}

class SqliteValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SqliteValueTest, ReadsTheValueAsEachKind) {
  ScratchFolder folder;
  // An empty file is an empty SQLite database: enough for a SELECT without a table.
  SqliteDatabase database(folder.Write("empty.sqlite", ""));
  SqliteStatement row(database, std::string("SELECT ") + GetParam().expression);
  ASSERT_TRUE(row.Step());
  EXPECT_EQ(row.Number(0), GetParam().number);
  EXPECT_EQ(row.Integer(0), GetParam().integer);
  EXPECT_EQ(row.Flag(0), GetParam().flag);
  if (GetParam().text) {
    EXPECT_EQ(row.Text(0), *GetParam().text);
  }
  EXPECT_FALSE(row.Step());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteValueTest,
    ::testing::Values(
        ValueCase{"Real", "12.5", 12.5, 13, true, "12.5"},
        ValueCase{"Integer", "-3", -3.0, -3, true, "-3"},
        ValueCase{"Zero", "0", 0.0, 0, false, "0"},
        ValueCase{"NumberAsText", "'12.5'", 12.5, 13, true, "12.5"},
        ValueCase{"WordAsText", "'north'", std::nullopt, std::nullopt, false, "north"},
        ValueCase{"Null", "NULL", std::nullopt, std::nullopt, false, ""},
        ValueCase{"BlobIsNoNumber", "x'3132'", std::nullopt, std::nullopt, false, "12"},
        ValueCase{"Infinite", "9e999", std::nullopt, std::nullopt, false, std::nullopt},
        ValueCase{"TooLargeForAWholeNumber", "1e16", 1e16, std::nullopt, true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SqliteStatementTest, AStatementThatCannotRunNamesTheFile) {
  ScratchFolder folder;
  const auto path = folder.Write("empty.sqlite", "");
  SqliteDatabase database(path);
  try {
    SqliteStatement statement(database, "SELECT name FROM nowhere");
    FAIL() << "the statement was prepared";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()), QuotePath(path) + ": no such table: nowhere");
  }
}

}  // namespace
}  // namespace quorvel::importer
