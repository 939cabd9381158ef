// SPDX-License-Identifier: GPL-2.0-or-later
// Helpers shared by the import tool's tests.
#include "import_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>

#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/record_format.h"
#include "import/command_line.h"

namespace quorvel::importer::test {

std::filesystem::path ScratchFolder::WriteGzip(const std::filesystem::path& name,
                                               std::string_view contents) const {
  const auto path = this->path() / name;
#ifdef _WIN32
  gzFile gz = gzopen_w(path.c_str(), "wb");  // the wide name: it may hold any character
#else
  gzFile gz = gzopen(path.c_str(), "wb");
#endif
  if (gz == nullptr) {
    throw std::runtime_error("cannot write " + PathText(path));
  }
  const int written = gzwrite(gz, contents.data(), static_cast<unsigned>(contents.size()));
  gzclose(gz);
  if (written != static_cast<int>(contents.size())) {
    throw std::runtime_error("cannot compress into " + PathText(path));
  }
  return path;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the text does not end with CR LF: \"" << text.substr(start) << "\"";
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    if (lines.back().find_first_of("\r\n") != std::string::npos) {
      ADD_FAILURE() << "line " << lines.size() << " holds a lone CR or LF";
    }
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> SplitLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string WithFolder(std::string text, const std::string& folder) {
  for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
    text.replace(at, 5, folder);
    at += folder.size();
#ifdef _WIN32
    for (; at < text.size() && text[at] != '"'; ++at) {
      if (text[at] == '/') {
        text[at] = '\\';
      }
    }
#endif
  }
  return text;
}

std::string InFolder(const std::string& folder, std::string_view name) {
  return PathText(PathFromText(folder) / name);
}

RunResult RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  RunResult result;
  result.status = RunImport(args, out, err, ErrorStream::NotTerminal);
  result.out = out.str();
  result.err = err.str();
  return result;
}

void ExpectReadableByTheProgram(const std::vector<std::string>& lines) {
  bool inBlock = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
    if (line == "{") {
      ASSERT_FALSE(inBlock);
      ASSERT_GT(i, 0U);
      EXPECT_GE(quorvel::SplitFields(lines[i - 1]).size(), 8U);
      inBlock = true;
    } else if (line == "}") {
      ASSERT_TRUE(inBlock);
      inBlock = false;
    } else if (inBlock) {
      if (line.find("RUNWAY") != std::string::npos) {
        EXPECT_TRUE(line.starts_with("RUNWAY"));
        EXPECT_EQ(line.find("PARKING"), std::string::npos);
        EXPECT_EQ(quorvel::SplitFields(line).size(), 4U);
      } else {
        EXPECT_TRUE(line.starts_with("PARKING"));
        EXPECT_EQ(quorvel::SplitFields(line).size(), 3U);
      }
    } else {
      // Outside a block only headers stand, each directly before its "{".
      ASSERT_LT(i + 1, lines.size());
      EXPECT_EQ(lines[i + 1], "{");
    }
  }
  EXPECT_FALSE(inBlock) << "the last block is not closed";
}

void ExpectWrittenAsExpected(const std::filesystem::path& output, const std::string& expectedFile) {
  const auto written = SplitCrLf(ReadBytes(output));
  const auto expected = SplitLf(ReadBytes(Fixture("expected/" + expectedFile)));
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
  }
  ExpectReadableByTheProgram(written);
}

std::vector<std::vector<std::string>> WrittenHeaders(const std::filesystem::path& output) {
  const auto lines = SplitCrLf(ReadBytes(output));
  std::vector<std::vector<std::string>> headers;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] == kOpeningLine) {
      headers.push_back(quorvel::SplitFields(lines[i - 1]));
    }
  }
  return headers;
}

std::vector<std::string> WrittenCodes(const std::filesystem::path& output) {
  std::vector<std::string> codes;
  for (const auto& header : WrittenHeaders(output)) {
    codes.push_back(header[Index(HeaderFieldId::IcaoCode)]);
  }
  return codes;
}

std::filesystem::path WriteInTree(const quorvel::test::TempFolder& folder,
                                  const std::filesystem::path& name, std::string_view bytes) {
  std::filesystem::create_directories((folder.path() / name).parent_path());
  return folder.Write(name, bytes);
}

}  // namespace quorvel::importer::test
