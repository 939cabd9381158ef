// SPDX-License-Identifier: GPL-2.0-or-later
// Line reading (plain and gzip), CSV records and the progress line.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "import/base/csv_reader.h"
#include "import/base/input_file.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::ScratchFolder;

// Every line of `input` through the reader that copies into a string, or (Line =
// std::string_view) through the one that hands out views into its block where it can.
template <typename Line = std::string>
std::vector<std::string> ReadAll(InputFile& input) {
  std::vector<std::string> lines;
  Line line;
  while (input.ReadLine(line)) {
    lines.emplace_back(line);
    EXPECT_EQ(input.lineNumber(), static_cast<std::int64_t>(lines.size()));
  }
  return lines;
}

struct LineCase {
  const char* label;
  std::string contents;
  std::vector<std::string> lines;
};

// Tests name the case by its label instead of dumping its bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.label;
}

class InputFileLinesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(InputFileLinesTest, PlainFile) {
  ScratchFolder folder;
  InputFile input(folder.Write("input.txt", GetParam().contents));
  EXPECT_EQ(ReadAll(input), GetParam().lines);
}

TEST_P(InputFileLinesTest, GzipFileGivesTheSameLines) {
  ScratchFolder folder;
  InputFile input(folder.WriteGzip("input.txt.gz", GetParam().contents));
  EXPECT_EQ(ReadAll(input), GetParam().lines);
}

// Blocks of one to a few bytes put every line end, CR LF pair and the file's first bytes
// between two reads; the long cases take blocks of odd sizes instead.
TEST_P(InputFileLinesTest, SmallBlocksGiveTheSameLines) {
  ScratchFolder folder;
  const auto plain = folder.Write("input.txt", GetParam().contents);
  const auto gz = folder.WriteGzip("input.txt.gz", GetParam().contents);
  const std::vector<std::size_t> blocks =
      GetParam().contents.size() <= 1000
          ? std::vector<std::size_t>{1, 2, 3, 5}
          : std::vector<std::size_t>{4093, InputFile::kBlockSize - 1};
  for (const std::size_t block : blocks) {
    for (const auto& path : {plain, gz}) {
      InputFile input(path, block);
      EXPECT_EQ(ReadAll(input), GetParam().lines) << block << "-byte blocks, " << path;
    }
  }
}

// Views where a line lies whole in the block, copies where it runs on or a CR ends the block.
TEST_P(InputFileLinesTest, ViewsGiveTheSameLines) {
  ScratchFolder folder;
  const auto plain = folder.Write("input.txt", GetParam().contents);
  const auto gz = folder.WriteGzip("input.txt.gz", GetParam().contents);
  for (const std::size_t block : {std::size_t{1}, std::size_t{3}, std::size_t{4093},
                                  InputFile::kBlockSize - 1, InputFile::kBlockSize}) {
    for (const auto& path : {plain, gz}) {
      InputFile input(path, block);
      EXPECT_EQ(ReadAll<std::string_view>(input), GetParam().lines)
          << block << "-byte blocks, " << path;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputFileLinesTest,
    ::testing::Values(LineCase{"Empty", "", {}}, LineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                      LineCase{"Lf", "a\nb\n", {"a", "b"}},
                      LineCase{"LoneCr", "a\rb\r", {"a", "b"}},
                      LineCase{"Mixed", "a\r\n\r\nb\nc\rd", {"a", "", "b", "c", "d"}},
                      LineCase{"LastLineWithoutEnd", "x\r\ny", {"x", "y"}},
                      LineCase{"BlanksKept", " a \r\n\t", {" a ", "\t"}},
                      // A CR LF split across two reads is one line end; a CR at a block's end
                      // followed by anything else is a line end of its own.
                      LineCase{"CrLfAcrossBufferBoundary",
                               std::string(InputFile::kBlockSize - 1, 'x') + "\r\nnext\r\n",
                               {std::string(InputFile::kBlockSize - 1, 'x'), "next"}},
                      LineCase{"CrAtBufferEndThenText",
                               std::string(InputFile::kBlockSize - 1, 'x') + "\rnext",
                               {std::string(InputFile::kBlockSize - 1, 'x'), "next"}},
                      LineCase{"CrAtBufferEndThenCr",
                               std::string(InputFile::kBlockSize - 1, 'x') + "\r\r\n",
                               {std::string(InputFile::kBlockSize - 1, 'x'), ""}},
                      LineCase{"CrAtBufferEndIsTheLastByte",
                               std::string(InputFile::kBlockSize - 1, 'x') + "\r",
                               {std::string(InputFile::kBlockSize - 1, 'x')}},
                      LineCase{"LineLongerThanBuffer",
                               std::string(InputFile::kBlockSize + 10, 'y') + "\nz",
                               {std::string(InputFile::kBlockSize + 10, 'y'), "z"}},
                      LineCase{"LastLineOfThreeBlocksWithoutEnd",
                               "a\n" + std::string(InputFile::kBlockSize * 3, 'w'),
                               {"a", std::string(InputFile::kBlockSize * 3, 'w')}}),
    [](const auto& info) { return std::string(info.param.label); });

// Every byte is looked at once: a file of short LF lines must not cost a scan of the rest of the
// buffer per line (it once did, ten times the CR LF time on a real apt.dat).
TEST(InputFileTest, LfEndsCostWhatCrLfEndsCost) {
  ScratchFolder folder;
  std::string crlf;
  std::string lf;
  for (int i = 0; i < 200000; ++i) {
    const std::string line = "1302 row " + std::to_string(i);
    crlf += line + "\r\n";
    lf += line + "\n";
  }
  const auto timeRead = [](const std::filesystem::path& path, std::vector<std::string>& lines) {
    const auto start = std::chrono::steady_clock::now();
    InputFile input(path);
    lines = ReadAll(input);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<std::string> fromCrLf;
  std::vector<std::string> fromLf;
  const std::filesystem::path crlfPath = folder.Write("crlf.dat", crlf);
  const std::filesystem::path lfPath = folder.Write("lf.dat", lf);
  timeRead(crlfPath, fromCrLf);  // warms the page cache for both
  timeRead(lfPath, fromLf);
  const double crlfSeconds = timeRead(crlfPath, fromCrLf);
  const double lfSeconds = timeRead(lfPath, fromLf);
  EXPECT_EQ(fromLf, fromCrLf);
  ASSERT_EQ(fromLf.size(), 200000U);
  // Generous against a loaded machine; the fault this guards against costs 10x and more.
  EXPECT_LT(lfSeconds, 3.0 * crlfSeconds + 0.05)
      << "LF " << lfSeconds << " s, CR LF " << crlfSeconds << " s";
}

// Reads every line; gives the message of the ImportError that stopped it, or "" at a clean end.
std::string ErrorAfterAllLines(const std::filesystem::path& path,
                               std::size_t block = InputFile::kBlockSize) {
  try {
    InputFile input(path, block);
    std::string line;
    while (input.ReadLine(line)) {
    }
    return "";
  } catch (const ImportError& error) {
    return error.what();
  }
}

// A gzip file cut anywhere after its first two bytes (before them it is no gzip file) is
// reported, never read as a shorter file.
TEST(InputFileTest, GzipCutAnywhereIsReported) {
  ScratchFolder folder;
  std::string text;
  for (int i = 0; i < 300; ++i) {
    text += "1300 51." + std::to_string(i * 7919 % 1000) + " -0.4 90 gate jets Gate " +
            std::to_string(i) + "\n";
  }
  const std::string whole = test::ReadBytes(folder.WriteGzip("whole.gz", text));
  EXPECT_EQ(ErrorAfterAllLines(folder.path() / "whole.gz"), "");
  for (std::size_t keep = 2; keep < whole.size(); ++keep) {
    const auto path = folder.Write("cut.gz", whole.substr(0, keep));
    const std::string error = ErrorAfterAllLines(path, 1 + keep % 7);
    EXPECT_TRUE(error.starts_with(QuotePath(path) + ", line ") &&
                error.ends_with(": the compressed data ends early: the file is cut off (an "
                                "interrupted download?)"))
        << "cut to " << keep << " of " << whole.size() << " bytes: " << error;
  }
}

// Every byte of the trailer guards the data: a changed check value or length is reported.
TEST(InputFileTest, GzipTrailerMismatchIsReported) {
  ScratchFolder folder;
  const std::string whole = test::ReadBytes(folder.WriteGzip("whole.gz", "I\n1000 Version\n99\n"));
  for (std::size_t back = 1; back <= 8; ++back) {
    std::string bytes = whole;
    bytes[bytes.size() - back] ^= 0x20;
    const auto path = folder.Write("changed.gz", bytes);
    const std::string check = back > 4 ? "incorrect data check" : "incorrect length check";
    EXPECT_EQ(ErrorAfterAllLines(path),
              QuotePath(path) + ", line 1: the compressed data is damaged (" + check + ")")
        << "byte " << back << " from the end";
  }
}

TEST(InputFileTest, Utf16IsReported) {
  ScratchFolder folder;
  for (const char* mark : {"\xFF\xFE", "\xFE\xFF"}) {
    const auto path = folder.Write("wide.csv", std::string(mark) + std::string("i\0d\0\n\0", 6));
    for (const std::size_t block : {InputFile::kBlockSize, std::size_t{1}}) {
      EXPECT_EQ(ErrorAfterAllLines(path, block),
                QuotePath(path) +
                    ", line 1: the file is UTF-16 text (it starts with a UTF-16 byte-order mark); "
                    "save it as UTF-8 and try again")
          << block << "-byte blocks";
    }
  }
}

TEST(InputFileTest, MissingFileNamesIt) {
  ScratchFolder folder;
  try {
    InputFile input(folder.path() / "absent.csv");
    FAIL() << "no error for a missing file";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot read " + QuotePath(folder.path() / "absent.csv") + ": no such file");
  }
}

TEST(InputFileTest, FolderIsNotAFile) {
  ScratchFolder folder;
  try {
    InputFile input(folder.path());
    FAIL() << "no error for a folder";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot read " + QuotePath(folder.path()) + ": not a file");
  }
}

TEST(InputFileTest, FractionReachesTheEnd) {
  ScratchFolder folder;
  InputFile input(folder.WriteGzip("big.gz", std::string(100000, 'a') + "\n"));
  EXPECT_LT(input.fraction(), 1.0);
  std::string line;
  while (input.ReadLine(line)) {
  }
  EXPECT_DOUBLE_EQ(input.fraction(), 1.0);
}

struct CsvCase {
  const char* label;
  std::string record;
  std::vector<std::string> fields;
  bool complete;
};

void PrintTo(const CsvCase& c, std::ostream* os) {
  *os << c.label;
}

class SplitCsvRecordTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(SplitCsvRecordTest, Fields) {
  bool complete = false;
  EXPECT_EQ(SplitCsvRecord(GetParam().record, complete), GetParam().fields);
  EXPECT_EQ(complete, GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCsvRecordTest,
    ::testing::Values(
        CsvCase{"Plain", "1,EGLL,83", {"1", "EGLL", "83"}, true},
        CsvCase{"QuotedComma", "\"London, Heathrow\",x", {"London, Heathrow", "x"}, true},
        CsvCase{"DoubledQuote", "\"Smith \"\"Big\"\" Field\"", {"Smith \"Big\" Field"}, true},
        CsvCase{"EmptyFields", ",\"\",", {"", "", ""}, true},
        CsvCase{"OpenQuote", "1,\"two\nlines", {"1", "two\nlines"}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CsvReaderTest, RowsKeepTheLineWhereTheyStart) {
  ScratchFolder folder;
  InputFile input(folder.Write(
      "a.csv", "\xEF\xBB\xBF\"id\",\"name\"\r\n1,\"two\r\nlines\"\r\n\r\n2,b\r\n3,\"open"));
  CsvReader reader(input);
  EXPECT_EQ(reader.Column("id"), 0U);
  EXPECT_EQ(reader.Column("name"), 1U);
  EXPECT_EQ(reader.Column("missing"), std::nullopt);
  CsvRow row;
  ASSERT_TRUE(reader.Next(row));
  EXPECT_EQ(row.line, 2);
  EXPECT_EQ(row.fields, (std::vector<std::string>{"1", "two\nlines"}));
  ASSERT_TRUE(reader.Next(row));
  EXPECT_EQ(row.line, 5);
  EXPECT_EQ(row.fields, (std::vector<std::string>{"2", "b"}));
  // A quote still open at the end: the file is cut off, and that is an error, not a short file.
  try {
    reader.Next(row);
    FAIL() << "no error for a quoted field left open at the end of the file";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()),
              QuotePath(input.path()) +
                  ", line 6: a quoted field of this row is still open at the end of the file (the "
                  "file is cut off, or a closing quote is missing)");
  }
}

TEST(CsvReaderTest, MissingColumnNamesFileAndColumn) {
  ScratchFolder folder;
  const auto path = folder.Write("runways.csv", "id,length_ft\n");
  InputFile input(path);
  CsvReader reader(input);
  try {
    reader.RequireColumn("surface");
    FAIL() << "no error for a missing column";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()),
              QuotePath(path) + " has no column \"surface\" in its header row");
  }
}

TEST(CsvReaderTest, EmptyFileHasNoHeader) {
  ScratchFolder folder;
  const auto path = folder.Write("airports.csv", "");
  InputFile input(path);
  try {
    CsvReader reader(input);
    FAIL() << "no error for a file without header";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()), QuotePath(path) + " has no header row naming its columns");
  }
}

TEST(ProgressLineTest, PercentOnceEachThenDone) {
  std::ostringstream out;
  {
    ProgressLine line(&out, "Reading apt.dat.gz");
    line.Update(0.0);
    line.Update(0.004);
    line.Update(0.5);
    line.Update(0.509);
  }
  EXPECT_EQ(out.str(),
            "\rReading apt.dat.gz: 0%\rReading apt.dat.gz: 50%\rReading apt.dat.gz: done\n");
}

}  // namespace
}  // namespace quorvel::importer
