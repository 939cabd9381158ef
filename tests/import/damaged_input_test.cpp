// SPDX-License-Identifier: GPL-2.0-or-later
// Damaged inputs through the tool's command line: each one fails, names the file and the line,
// and leaves an existing output file as it was; and what already worked keeps working.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "import/base/csv_reader.h"
#include "import/base/input_file.h"
#include "import/command_line.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::RunResult;
using test::RunTool;
using test::ScratchFolder;
using test::SplitLf;
using namespace std::string_literals;

// Expected messages hold a "{dir}" placeholder where the scratch folder's path goes;
// test::WithFolder is given the message and the real folder so the two can be compared with the
// tool's own output.
std::string Replaced(std::string text, const std::string& dir) {
  return test::WithFolder(std::move(text), dir);
}

// Linux's /proc; Wine shows it to Windows programs too, but reads it as no Windows system would.
#ifdef _WIN32
constexpr bool kProcfs = false;
#else
// Only the ReadError case reads this. When it is false, that case returns no arguments and the
// test skips it.
constexpr bool kProcfs = true;
#endif

// Expected line numbers are derived from this count. The trailer and open-quote cases expect the
// count plus one, and the case without "99" expects the count minus one.
std::size_t FixtureLineCount(const char* name) {
  return SplitLf(ReadBytes(Fixture(name))).size();
}

// Letters that a compressor cannot shrink much, so that a cut in the compressed file lands in
// the middle of them.
std::string NoisyText(std::size_t size) {
  // The text starts as all 'a', and each character is then overwritten.
  std::string text(size, 'a');
  // A fixed seed gives the same letters on every run, so the compressed size, and with it where a
  // cut lands, stays the same.
  std::uint32_t state = 12345;
  for (char& c : text) {
    // This is a linear congruential step. The unsigned arithmetic wraps modulo 2^32, so the state
    // never overflows into undefined behaviour.
    state = state * 1103515245U + 12345U;
    // The higher bits of the state, reduced modulo 26, pick one of the lowercase letters 'a' to
    // 'z'.
    c = static_cast<char>('a' + (state >> 16) % 26);
  }
  return text;
}

// An apt.dat whose fourth line, a start location, is longer than the tool's read block.
std::string AptDatWithLongLine() {
  // The lines are "I", the version, an airport row and then the start location, which is the
  // fourth line the errors name. Its 2 * kBlockSize + 1000 letters make it span at least three
  // read blocks.
  return "I\n1000 Version\n1 100 0 0 LONG Long field\n15 51.0 0.0 0 Ramp " +
         NoisyText(InputFile::kBlockSize * 2 + 1000) + "\n99\n";
}

// The output starts with the byte-order mark FF FE, and each input byte is followed by a zero
// byte, as UTF-16LE writes ASCII. Utf16CsvWithoutByteOrderMark strips the two mark bytes with
// substr(2).
std::string Utf16Le(std::string_view text) {
  std::string wide = "\xFF\xFE";
  for (const char c : text) {
    wide.push_back(c);
    wide.push_back('\0');
  }
  return wide;
}

std::string WithoutLastLine(const std::string& text) {
  // The search starts at size - 2, which skips the final '\n'. For "a\nb\n99\n" (size 7) it starts
  // at index 5 and finds index 3, so "a\nb\n" is kept. If no earlier '\n' exists, npos + 1 wraps
  // to 0 and the result is empty.
  const auto end = text.find_last_of('\n', text.size() - 2);
  return text.substr(0, end + 1);
}

// Writes `contents` gzip-compressed, then keeps only the first `keep` bytes of the result (all
// but -keep bytes when negative).
std::filesystem::path WriteCutGzip(const ScratchFolder& folder, std::string_view name,
                                   const std::string& contents, long keep) {
  // The file is compressed whole first; the cut happens afterwards, so it falls within the
  // compressed bytes rather than the text.
  const auto path = folder.WriteGzip(name, contents);
  std::string bytes = ReadBytes(path);
  // With keep = -4, the last four bytes are dropped. The subtraction assumes -keep is no larger
  // than the file.
  const auto kept =
      keep >= 0 ? static_cast<std::size_t>(keep) : bytes.size() - static_cast<std::size_t>(-keep);
  // The cut bytes overwrite the compressed file under the same name, so only the damaged copy
  // reaches the tool.
  return folder.Write(name, bytes.substr(0, kept));
}

// The OurAirports fixture folder copied to "{dir}/oa", with one file replaced.
std::string OurAirportsWith(const ScratchFolder& folder, const std::string& name,
                            const std::string& contents) {
  const auto oa = folder.path() / "oa";
  std::filesystem::create_directories(oa);
  // The tool reads all four files, so each is copied even when only one is damaged.
  for (const char* file :
       {"airports.csv", "runways.csv", "airport-frequencies.csv", "countries.csv"}) {
    // overwrite_existing lets a case call this helper again, or write into "oa" again afterwards,
    // without a copy failing because the file already exists.
    std::filesystem::copy_file(Fixture(std::string("ourairports/") + file), oa / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // Written last so that it replaces the fixture copy of the same name.
  folder.Write("oa/" + name, contents);
  return oa.string();
}

// The fixture's header row lets cases build an airports.csv holding only their own rows, while the
// column names the reader requires are still there.
const std::string kAirportsHeader = SplitLf(ReadBytes(Fixture("ourairports/airports.csv")))[0];

// Writes the inputs into the scratch folder and gives the source options.
using Sources = std::function<std::vector<std::string>(const ScratchFolder&)>;

struct DamageCase {
  // report defaults to empty, so most cases are written with three arguments.
  DamageCase(const char* label, Sources sources, std::string error, std::string report = {})
      : label(label),
        sources(std::move(sources)),
        error(std::move(error)),
        report(std::move(report)) {}

  const char* label;
  // Called inside the test with that test's scratch folder. An empty result means the system lacks
  // the input, and the test is skipped.
  Sources sources;
  std::string error;   // the last line of the error stream, after "random-quorvel-import: "
  std::string report;  // a report that must come before it, or empty
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.label;
}

class DamagedInputTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedInputTest, FailsNamingFileAndLineAndKeepsTheOldOutput) {
  ScratchFolder folder;
  // The output file already holds a record before the run, so the test can tell whether the failed
  // run touched it.
  const std::string old = "EGLL,N51 28.24,W000 27.72,25,,0,old,United Kingdom\r\n{\r\n}\r\n";
  const auto output = folder.Write("fs10 Airports.txt", old);
  std::vector<std::string> args = GetParam().sources(folder);
  if (args.empty()) {
    GTEST_SKIP() << "this system offers no such input";
  }
  // --output is appended last, after every case's own options.
  args.insert(args.end(), {"--output", output.string()});
  const RunResult result = RunTool(args);
  const std::string dir = folder.path().string();

  EXPECT_EQ(result.status, 1);
  // Only the end of the error stream is compared. Row reports the tool writes before it gives up
  // may come earlier.
  const std::string last = "random-quorvel-import: " + Replaced(GetParam().error, dir) + "\n";
  EXPECT_TRUE(result.err.ends_with(last)) << "expected at the end:\n"
                                          << last << "got:\n"
                                          << result.err;
  // The report check uses find, not a position, because the report may be followed by further
  // lines.
  if (!GetParam().report.empty()) {
    EXPECT_NE(result.err.find(Replaced(GetParam().report, dir)), std::string::npos)
        << "missing report: " << Replaced(GetParam().report, dir) << "\nin:\n"
        << result.err;
  }
  // The standard output must not report a written file.
  EXPECT_EQ(result.out.find("Wrote"), std::string::npos) << result.out;
  // The file is compared byte for byte with what was written before the run.
  EXPECT_TRUE(ReadBytes(output) == old) << "the output file was changed";
  // No half-written file named after the output with ".partial" may remain beside it.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "fs10 Airports.txt.partial"));
}

// This is shared by both compressed cases that end early; only the line number differs.
const std::string kCutOff =
    "the compressed data ends early: the file is cut off (an interrupted "
    "download?)";
const std::string kNo99 =
    "the file ends after this line without its closing \"99\" row; it is incomplete (cut off?)";
const std::string kOpenQuote =
    "a quoted field of this row is still open at the end of the file (the file is cut off, or a "
    "closing quote is missing)";
const std::string kUtf16 =
    "the file is UTF-16 text (it starts with a UTF-16 byte-order mark); save it as UTF-8 and try "
    "again";

// Lines of 60 letters after a stray quote, until the open field has taken more than the reader
// allows: the line where it gives up, counted from the row.
std::size_t RunawayLines() {
  return CsvReader::kMaxFollowingLineBytes / 61 + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedInputTest,
    ::testing::Values(
        DamageCase{
            "GzipCutInALineLongerThanTheReadBlock",
            [](const ScratchFolder& f) -> std::vector<std::string> {
              // The long line is built once and compressed once only to learn the compressed size.
              const std::string text = AptDatWithLongLine();
              const auto size = ReadBytes(f.WriteGzip("apt.dat.gz", text)).size();
              return {
                  "--apt-dat",
                  WriteCutGzip(f, "apt.dat.gz", text, static_cast<long>(size * 6 / 10)).string()};
            },
            "\"{dir}/apt.dat.gz\", line 4: " + kCutOff},
        DamageCase{"GzipWithoutItsTrailer",
                   [](const ScratchFolder& f) -> std::vector<std::string> {
                     // This cut leaves every text line whole, so the error is expected one line
                     // past the fixture's last line.
                     return {
                         "--apt-dat",
                         WriteCutGzip(f, "apt.dat.gz", ReadBytes(Fixture("apt.dat")), -4).string()};
                   },
                   "\"{dir}/apt.dat.gz\", line " + std::to_string(FixtureLineCount("apt.dat") + 1) +
                       ": " + kCutOff},
        DamageCase{"GzipFailsItsCheck",
                   [](const ScratchFolder& f) -> std::vector<std::string> {
                     // The file is compressed normally; only one bit of it is altered afterwards.
                     std::string bytes =
                         ReadBytes(f.WriteGzip("apt.dat.gz", ReadBytes(Fixture("apt.dat"))));
                     // XOR with 0x01 flips the lowest bit of that byte, so the stored check no
                     // longer matches the data.
                     bytes[bytes.size() - 8] ^= 0x01;  // the CRC-32 of the trailer
                     return {"--apt-dat", f.Write("apt.dat.gz", bytes).string()};
                   },
                   "\"{dir}/apt.dat.gz\", line 1: the compressed data is damaged (incorrect "
                   "data check)"},
        DamageCase{
            "AptDatWithout99",
            [](const ScratchFolder& f) -> std::vector<std::string> {
              // Without the "99" row, the error names the last line that remains, which is the
              // fixture's line count minus one.
              return {"--apt-dat",
                      f.Write("apt.dat", WithoutLastLine(ReadBytes(Fixture("apt.dat")))).string()};
            },
            "\"{dir}/apt.dat\", line " + std::to_string(FixtureLineCount("apt.dat") - 1) + ": " +
                kNo99},
        DamageCase{
            "AptDatCutInALongLine",
            [](const ScratchFolder& f) -> std::vector<std::string> {
              const std::string text = AptDatWithLongLine();
              return {
                  "--apt-dat",
                  f.Write("apt.dat", text.substr(0, text.size() - InputFile::kBlockSize)).string()};
            },
            "\"{dir}/apt.dat\", line 4: " + kNo99},
        DamageCase{"CsvQuoteOpenAtTheEnd",
                   [](const ScratchFolder& f) -> std::vector<std::string> {
                     // The appended row has no closing quote and no newline, so it becomes the
                     // line just past the fixture's last line.
                     const std::string text = ReadBytes(Fixture("ourairports/airports.csv"));
                     return {"--ourairports",
                             OurAirportsWith(f, "airports.csv", text + "99,\"CUT\",\"small_a")};
                   },
                   "\"{dir}/oa/airports.csv\", line " +
                       std::to_string(FixtureLineCount("ourairports/airports.csv") + 1) + ": " +
                       kOpenQuote},
        DamageCase{"CsvStrayQuoteRunsOn",
                   [](const ScratchFolder& f)
                       -> std::
                           vector<std::string> {
                             // In row 2 the quote opening "ST is closed by the quote before RAY.
                             // From there the field stays open across the noise lines below.
                             std::string text = kAirportsHeader + "\n7,\"ST\"RAY\",x\n";
                             // Ten lines beyond RunawayLines() guarantee that the limit is passed
                             // before the file ends. Otherwise the end-of-file message would
                             // appear instead.
                             for (std::size_t i = 0; i < RunawayLines() + 10; ++i) {
                               text += NoisyText(60) + "\n";
                             }
                             return {"--ourairports", OurAirportsWith(f, "airports.csv", text)};
                           },
                   "\"{dir}/oa/airports.csv\", line 2: a quoted field of this row is still open " +
                       std::to_string(RunawayLines()) +
                       " lines further on (a closing quote is missing)"},
        DamageCase{"Utf16Csv",
                   [](const ScratchFolder& f) -> std::
                                                  vector<std::string> {
                                                    // A byte-order mark at the start of runways.csv is
                                                    // enough; the first line is already rejected.
                                                    return {"--ourairports",
                                                            OurAirportsWith(
                                                                f, "runways.csv",
                                                                Utf16Le(ReadBytes(Fixture(
                                                                    "ourairports/runways.csv"))))};
                                                  },
                   "\"{dir}/oa/runways.csv\", line 1: " + kUtf16},
        DamageCase{"Utf16AptDatCompressed",
                   [](const ScratchFolder& f) -> std::
                                                  vector<std::string> {
                                                    return {
                                                        "--apt-dat",
                                                        f.WriteGzip(
                                                             "apt.dat.gz",
                                                             Utf16Le(ReadBytes(Fixture("apt.dat"))))
                                                            .string()};
                                                  },
                   "\"{dir}/apt.dat.gz\", line 1: " + kUtf16},
        DamageCase{"Utf16CsvWithoutByteOrderMark",
                   [](const ScratchFolder& f) -> std::vector<std::string> {
                     // Without the two mark bytes, only the NUL bytes between the letters of the
                     // header row give the encoding away.
                     return {"--ourairports",
                             OurAirportsWith(f, "countries.csv",
                                             Utf16Le("\"id\",\"code\",\"name\"\n").substr(2))};
                   },
                   "\"{dir}/oa/countries.csv\", line 1: the header row holds NUL bytes; the file "
                   "is not UTF-8 or Windows-1252 text (UTF-16?)"},
        DamageCase{"ElevationOutOfRange",
                   [](const ScratchFolder& f)
                       -> std::
                           vector<std::string> {
                             return {
                                 "--apt-dat",
                                 f.Write("apt.dat",
                                         "I\n1000 Version\n1 99999999999999999999 0 0 HIGH High\n"
                                         "15 51.0 0.0 0 Ramp 1\n99\n")
                                     .string()};
                           },
                   "no airport left to write (0 read, 0 passed the filters); \"{dir}/fs10 "
                   "Airports.txt\" was not written",
                   "\"{dir}/apt.dat\", line 3: airport elevation \"99999999999999999999\" is out "
                   "of range (-100000 to 100000 ft); row skipped\n"},
        DamageCase{"LatitudeOutOfRange",
                   [](const ScratchFolder& f)
                       -> std::
                           vector<std::string> {
                             // Two rows, both skipped. "1e3" is reported as not a number rather
                             // than as 1000, and -90.5 lies just past the south pole's -90.
                             return {"--ourairports",
                                     OurAirportsWith(
                                         f, "airports.csv",
                                         kAirportsHeader +
                                             "\n1,\"EGLL\",\"large_airport\",\"L\",1e3,0,83,"
                                             "\"EU\",\"GB\",\"\",\"\",\"\",\"EGLL\",\"\",\"\","
                                             "\"\",\"\",\"\",\"\"\n2,\"EGKK\",\"large_airport\","
                                             "\"G\",-90.5,0,83,\"EU\",\"GB\",\"\",\"\",\"\","
                                             "\"EGKK\",\"\",\"\",\"\",\"\",\"\",\"\"\n")};
                           },
                   "no airport left to write (0 read, 0 passed the filters); \"{dir}/fs10 "
                   "Airports.txt\" was not written",
                   "\"{dir}/oa/airports.csv\", line 2: latitude_deg \"1e3\" is not a number; row "
                   "skipped\n\"{dir}/oa/airports.csv\", line 3: latitude_deg \"-90.5\" is out of "
                   "range (-90 to 90 degrees); row skipped\n"},
        DamageCase{"VersionOutOfRange",
                   [](const ScratchFolder& f)
                       -> std::
                           vector<std::string> {
                             // Unlike the row errors above, a version out of range ends the run at
                             // once, with no row report first.
                             return {"--apt-dat",
                                     f.Write("apt.dat",
                                             "I\n100000000000000000000000000000 Version\n99\n")
                                         .string()};
                           },
                   "\"{dir}/apt.dat\", line 2: version \"100000000000000000000000000000\" is out "
                   "of range (0 to 99999)"},
        DamageCase{"MissingColumn",
                   [](const ScratchFolder& f) -> std::
                                                  vector<std::string> {
                                                    // countries.csv has an "id" and a "code" column but
                                                    // no "name", so its header row alone fails.
                                                    return {"--ourairports",
                                                            OurAirportsWith(
                                                                f, "countries.csv",
                                                                "\"id\",\"code\"\n1,\"GB\"\n")};
                                                  },
                   "\"{dir}/oa/countries.csv\" has no column \"name\" in its header row"},
        DamageCase{"ReadError",
                   [](const ScratchFolder&) -> std::
                                                vector<std::string> {
                                                  // Reading a process's memory at offset 0 fails
                                                  // with EIO on Linux.
                                                  if (!kProcfs || !std::filesystem::is_regular_file(
                                                                      "/proc/self/mem")) {
                                                    // No arguments make the test skip the case on
                                                    // systems without /proc.
                                                    return {};
                                                  }
                                                  // The path is fixed, not in the scratch folder, so
                                                  // its expected message holds no "{dir}".
                                                  return {"--apt-dat", "/proc/self/mem"};
                                                },
                   "\"/proc/self/mem\", line 1: read error (Input/output error)"}),
    [](const auto& info) { return std::string(info.param.label); });

// The output path is a folder holding a file, so the tool cannot replace it with its output.
TEST(DamagedOutputTest, FolderAsOutputIsLeftAsItWas) {
  ScratchFolder folder;
  const auto output = folder.path() / "taken";
  std::filesystem::create_directories(output);
  folder.Write("taken/inside.txt", "kept");
  const RunResult result =
      RunTool({"--apt-dat", Fixture("apt.dat").string(), "-q", "--output", output.string()});
  EXPECT_EQ(result.status, 1);
  // Only the beginning of the message is fixed; the reason after ": " is left open.
  EXPECT_TRUE(
      result.err.starts_with("random-quorvel-import: cannot replace " + QuotePath(output) + ": "))
      << result.err;
  EXPECT_EQ(result.out.find("Wrote"), std::string::npos);
  // The folder's contents must be untouched, and no ".partial" file may be left beside it.
  EXPECT_EQ(ReadBytes(output / "inside.txt"), "kept");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "taken.partial"));
}

// Inputs that look unusual but are sound, or damaged in one row only: the run succeeds.
struct SoundCase {
  // The name of the test instance.
  const char* label;
  // Writes the inputs into the scratch folder and gives the options, as for DamageCase. These
  // sources never return an empty list, so nothing is skipped.
  Sources sources;
  // The expected record file under "expected/".
  std::string expectedFile;  // fixture of the expected output
  std::string report;        // a report the error stream must hold, or empty
};

void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << c.label;
}

class SoundInputTest : public ::testing::TestWithParam<SoundCase> {};

// The written records end lines with CRLF, while the fixtures end them with LF. Splitting each on
// its own line ending compares the records alone.
TEST_P(SoundInputTest, WritesTheSameRecordsAsTheFixture) {
  ScratchFolder folder;
  std::vector<std::string> args = GetParam().sources(folder);
  const auto output = folder.path() / "fs10 Airports.txt";
  args.insert(args.end(), {"--output", output.string()});
  const RunResult result = RunTool(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(test::SplitCrLf(ReadBytes(output)),
            SplitLf(ReadBytes(Fixture("expected/" + GetParam().expectedFile))));
  if (!GetParam().report.empty()) {
    const std::string report = Replaced(GetParam().report, folder.path().string());
    EXPECT_NE(result.err.find(report), std::string::npos)
        << "missing report: " << report << "\nin:\n"
        << result.err;
  }
}

// Every '\n' becomes "\r\n". A '\r' already in the text is kept, so an existing "\r\n" would
// become "\r\r\n".
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\r\n";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundInputTest,
    ::testing::Values(
        SoundCase{"CsvWithByteOrderMarkAndCrLf",
                  [](const ScratchFolder& f) -> std::vector<std::string> {
                    // A UTF-8 byte-order mark comes before the first header line, which itself
                    // ends in CRLF.
                    const auto oa = OurAirportsWith(
                        f, "airports.csv",
                        "\xEF\xBB\xBF" + WithCrLf(ReadBytes(Fixture("ourairports/airports.csv"))));
                    // runways.csv is overwritten after the helper has copied the fixture, so it
                    // gets CRLF endings too.
                    f.Write("oa/runways.csv",
                            WithCrLf(ReadBytes(Fixture("ourairports/runways.csv"))));
                    return {"--ourairports", oa, "-q"};
                  },
                  "oa.txt", ""},
        SoundCase{"AptDatLongLinesAndBlankLinesAfter99",
                  [](const ScratchFolder& f) -> std::vector<std::string> {
                    // The fixture behind a comment row longer than the read block, and blank
                    // lines after its closing row.
                    std::string text = ReadBytes(Fixture("apt.dat"));
                    // This is the offset just past the second newline, so the inserted row becomes
                    // the file's third line.
                    const auto second = text.find('\n', text.find('\n') + 1) + 1;
                    // Three read blocks of 'c' make this one row longer than any single read.
                    text.insert(second,
                                "1000 " + std::string(InputFile::kBlockSize * 3, 'c') + "\n");
                    // After the closing row come an empty line and a line holding a single space;
                    // the output must still match apt.txt.
                    return {"--apt-dat", f.WriteGzip("apt.dat.gz", text + "\n \n").string(), "-q"};
                  },
                  "apt.txt", ""},
        SoundCase{"NulByteCostsOneRow",
                  [](const ScratchFolder& f) -> std::vector<std::string> {
                    // The extra row goes at the end, so its line is the fixture's line count plus
                    // one.
                    const std::string text = ReadBytes(Fixture("ourairports/runways.csv"));
                    // The trailing s literal keeps the embedded NUL; a plain char pointer would
                    // stop at it. Splitting the literal after "\0" stops the compiler from reading
                    // "\000" as a single octal escape.
                    return {"--ourairports",
                            OurAirportsWith(f, "runways.csv",
                                            text + "300,1,\"EGLL\",12\0"
                                                   "00,100,\"ASP\",1,0,\"\",,,,,,\"\",,,,,\n"s)};
                  },
                  "oa.txt",
                  std::string("\"{dir}/oa/runways.csv\", line ") +
                      std::to_string(FixtureLineCount("ourairports/runways.csv") + 1) +
                      ": length_ft \"12\0"
                      "00\" is not a number; row skipped\n"s}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quorvel::importer
