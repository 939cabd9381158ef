// SPDX-License-Identifier: GPL-2.0-or-later
// Line counting and line fetching: line ends, block boundaries and the failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "airport_data/airport_data_file.h"
#include "airport_data/data_file_error.h"
#include "airport_data/line_reader.h"
#include "test_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

using test::TempFile;
using ::testing::AllOf;
using ::testing::HasSubstr;

struct LineCase {
  const char* name;
  std::string contents;
  std::vector<std::string> lines;

  friend void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<LineCase> LineCases() {
  return {
      {"Empty", "", {}},
      {"CrLf", "a\r\nbb\r\n", {"a", "bb"}},
      {"LfOnly", "a\nbb\n", {"a", "bb"}},
      {"CrOnly", "a\rbb\r", {"a", "bb"}},
      {"Mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"LastLineWithoutEnd", "a\r\nlast", {"a", "last"}},
      {"EmptyLines", "\r\n\r\n", {"", ""}},
      {"CrThenCrLf", "a\r\r\nb", {"a", "", "b"}},
      {"LfThenCr", "\n\r", {"", ""}},
      {"LoneCr", "\r", {""}},
      {"BlanksKept", " a , b \r\n\t\r\n", {" a , b ", "\t"}},
      {"NulByte", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
      {"BraceLines", "h\r\n{\r\n}\r\n", {"h", "{", "}"}},
      {"LongLine",
       std::string(3000, 'x') + "\r\n" + std::string(1, 'y'),
       {std::string(3000, 'x'), "y"}},
  };
}

class LineAccess : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineAccess, CountsAndFetchesEveryLine) {
  const LineCase& c = GetParam();
  TempFile temp(c.contents);
  const AirportDataFile file(temp.path());
  ASSERT_EQ(file.CountLines(), static_cast<std::int32_t>(c.lines.size()));
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    std::string text = "before";
    file.ReadLineAt(static_cast<std::int32_t>(i + 1), text);
    EXPECT_EQ(text, c.lines[i]) << "line " << i + 1;
  }
  const auto past = static_cast<std::int32_t>(c.lines.size() + 1);
  std::string text = "kept";
  try {
    file.ReadLineAt(past, text);
    FAIL() << "reading line " << past << " should fail";
  } catch (const DataFileError& e) {
    EXPECT_THAT(e.what(),
                AllOf(HasSubstr(temp.path().string()), HasSubstr("line " + std::to_string(past)),
                      HasSubstr("past the end")));
  }
  EXPECT_EQ(text, "kept");
}

// Block boundaries fall inside lines and between CR and LF for every small block size.
TEST_P(LineAccess, ReaderAgreesAtEveryBlockSizeAndSeeksBackToEachLine) {
  const LineCase& c = GetParam();
  TempFile temp(c.contents);
  for (std::size_t blockSize : {1u, 2u, 3u, 5u, 7u, 16u, 17u, 4096u}) {
    LineReader reader(temp.path(), blockSize);
    std::vector<std::string> lines;
    std::vector<std::uint64_t> offsets;
    std::string_view line;
    while (reader.Next(line)) {
      lines.emplace_back(line);
      offsets.push_back(reader.lineOffset());
    }
    ASSERT_EQ(lines, c.lines) << "block size " << blockSize;
    // A pass that keeps two bytes of each line still knows every line's length and start.
    LineReader shortReader(temp.path(), blockSize);
    for (const std::string& expected : c.lines) {
      ASSERT_TRUE(shortReader.Next(line, 2));
      EXPECT_EQ(shortReader.lineLength(), expected.size()) << "block size " << blockSize;
      EXPECT_EQ(line.substr(0, 2), std::string_view(expected).substr(0, 2));
      EXPECT_LE(line.size(), std::max<std::size_t>(2, blockSize));
    }
    EXPECT_FALSE(shortReader.Next(line, 2));
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      LineReader again(temp.path(), blockSize);
      again.Seek(offsets[i]);
      ASSERT_TRUE(again.Next(line));
      EXPECT_EQ(std::string(line), c.lines[i]) << "block size " << blockSize << ", line " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LineAccess, ::testing::ValuesIn(LineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineAccessFailures, LineZeroOrLessReadsNothing) {
  const AirportDataFile missing(std::filesystem::path("/nonexistent/fs10 Airports.txt"));
  for (std::int32_t n : {0, -1, -2147483647 - 1}) {
    std::string text = "caller's";
    EXPECT_NO_THROW(missing.ReadLineAt(n, text));
    EXPECT_EQ(text, "caller's");
  }
}

TEST(LineAccessFailures, OpenFailuresNameThePathAndTheReason) {
  TempFile temp("x\r\n");
  struct Case {
    std::filesystem::path path;
    const char* reason;
  };
  const Case cases[] = {
      {temp.folder() / "missing.txt", "does not exist"},
      {temp.folder(), "folder"},
#ifndef _WIN32
      {"/dev/null", "not a regular file"},
      {temp.folder() / "pipe", "not a regular file"},
#endif
  };
#ifndef _WIN32
  // Opening a pipe for reading would wait for a writer that never comes.
  ASSERT_EQ(mkfifo((temp.folder() / "pipe").c_str(), 0600), 0);
#endif
  for (const Case& c : cases) {
    const AirportDataFile file(c.path);
    std::string text;
    for (const auto& call : {std::function<void()>([&] { file.CountLines(); }),
                             std::function<void()>([&] { file.ReadLineAt(1, text); })}) {
      try {
        call();
        FAIL() << c.path << " should not open";
      } catch (const DataFileError& e) {
        EXPECT_THAT(e.what(), AllOf(HasSubstr(c.path.string()), HasSubstr(c.reason)));
      }
    }
  }
}

#ifndef _WIN32
TEST(LineAccessFailures, UnreadableFileNamesThePath) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root reads every file";
  }
  TempFile temp("x\r\n");
  ASSERT_EQ(chmod(temp.path().c_str(), 0), 0);
  const AirportDataFile file(temp.path());
  try {
    file.CountLines();
    FAIL() << "an unreadable file should not open";
  } catch (const DataFileError& e) {
    EXPECT_THAT(e.what(), AllOf(HasSubstr(temp.path().string()), HasSubstr("unreadable")));
  }
}
#endif

// Non-ASCII folder names, and on Windows both separators as a user may type them: the file is
// found, and every message names it exactly as given (UTF-8).
TEST(LineAccessFailures, NonAsciiPathsAreReadAndNamedAsTyped) {
  TempFile temp("");
#ifdef _WIN32
  const std::u8string typedFolder = temp.folder().u8string() + u8"\\Z\u00FCrich/\u6771\u4EAC";
  const std::u8string separator = u8"\\";
#else
  const std::u8string typedFolder = temp.folder().u8string() + u8"/Z\u00FCrich/\u6771\u4EAC";
  const std::u8string separator = u8"/";
#endif
  const std::filesystem::path folder(typedFolder);
  std::filesystem::create_directories(folder);
  const std::u8string typedFile = typedFolder + separator + u8"fs10 Airports.txt";
  const std::filesystem::path typed(typedFile);
  std::ofstream(typed, std::ios::binary) << "a\r\nb\nc\r";
  const auto asText = [](const std::u8string& text) {
    return std::string(text.begin(), text.end());
  };

  const AirportDataFile file(typed);
  EXPECT_EQ(file.CountLines(), 3);
  std::string text;
  file.ReadLineAt(3, text);
  EXPECT_EQ(text, "c");

  try {
    AirportDataFile(typed, 2).CountLines();
    FAIL() << "three lines exceed a limit of two";
  } catch (const DataFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "\"" + asText(typedFile) + "\": the data file has too many lines (more than 2)");
  }
  const std::u8string typedMissing = typedFolder + separator + u8"missing.txt";
  try {
    AirportDataFile(std::filesystem::path(typedMissing)).CountLines();
    FAIL() << "a missing file should not open";
  } catch (const DataFileError& e) {
    EXPECT_EQ(std::string(e.what()), "\"" + asText(typedMissing) +
                                         "\": cannot open the data file: the file does not exist");
  }
}

TEST(LineAccessFailures, MoreLinesThanTheLimitIsAnError) {
  TempFile temp(test::JoinLines({"1", "2", "3", "4", "5"}));
  EXPECT_EQ(AirportDataFile(temp.path(), 5).CountLines(), 5);
  try {
    AirportDataFile(temp.path(), 4).CountLines();
    FAIL() << "five lines exceed a limit of four";
  } catch (const DataFileError& e) {
    EXPECT_THAT(e.what(), AllOf(HasSubstr(temp.path().string()), HasSubstr("too many lines")));
  }
}

TEST(LineAccessFailures, EachCallSeesTheFileAsItIsNow) {
  TempFile temp("one\r\n");
  const AirportDataFile file(temp.path());
  EXPECT_EQ(file.CountLines(), 1);
  temp.Rewrite("one\r\ntwo\r\n");
  std::string text;
  file.ReadLineAt(2, text);
  EXPECT_EQ(text, "two");
  EXPECT_EQ(file.CountLines(), 2);
}

}  // namespace
}  // namespace quorvel
