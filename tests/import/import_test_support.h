// SPDX-License-Identifier: GPL-2.0-or-later
// Gzip scratch files, CR LF line splitting and whole tool runs for the import tool's tests, beside
// the shared temporary folders and fixture lookup.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "test_files.h"

namespace quorvel::importer::test {

using quorvel::test::Fixture;
using quorvel::test::ReadBytes;

// A fresh temporary folder, removed with the object, that also takes gzip-compressed files.
class ScratchFolder : public quorvel::test::TempFolder {
 public:
  // Writes `contents` gzip-compressed into a file of the folder and returns its path.
  std::filesystem::path WriteGzip(const std::filesystem::path& name,
                                  std::string_view contents) const;
};

// Writes a file into `folder` at `name`, making the folders on the way ("X-Plane 12/Custom
// Scenery/scenery_packs.ini"), and returns its path.
std::filesystem::path WriteInTree(const quorvel::test::TempFolder& folder,
                                  const std::filesystem::path& name, std::string_view bytes);

// Splits data-file text at CR LF; a lone CR or LF inside a line fails the calling test.
std::vector<std::string> SplitCrLf(const std::string& text);
// Splits text at LF (the expected-output fixtures are kept with plain LF).
std::vector<std::string> SplitLf(const std::string& text);

// `text` with `folder` in place of each "{dir}". The tool joins a folder and a file name with the
// system's separator, so on Windows the "/" of the path that follows, up to its closing quote or
// the end, become "\\" as well; the same call turns arguments and expected messages alike.
std::string WithFolder(std::string text, const std::string& folder);

// How the tool names the file `name` of the folder given as `folder`.
std::string InFolder(const std::string& folder, std::string_view name);

struct RunResult {
  int status = 0;
  std::string out, err;
};

// Runs the tool as from a command line that is not a terminal.
RunResult RunTool(const std::vector<std::string>& args);

// What the program needs of every line, checked on the written text.
void ExpectReadableByTheProgram(const std::vector<std::string>& lines);

// The written data file against the fixture expected/<name> (kept with LF ends), line by line,
// and readable by the program.
void ExpectWrittenAsExpected(const std::filesystem::path& output, const std::string& expectedFile);

// The header lines of the records in a written data file, split into fields, in file order.
std::vector<std::vector<std::string>> WrittenHeaders(const std::filesystem::path& output);
// Their ICAO codes.
std::vector<std::string> WrittenCodes(const std::filesystem::path& output);

}  // namespace quorvel::importer::test
