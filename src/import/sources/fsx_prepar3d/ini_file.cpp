// SPDX-License-Identifier: GPL-2.0-or-later
// INI files of FSX and Prepar3D read into sections and keys with their lines.
#include "import/sources/fsx_prepar3d/ini_file.h"

#include <fstream>
#include <iterator>

#include "import/base/diagnostics.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {

const IniEntry* IniSection::Find(std::string_view key) const {
  const std::string lower = AsciiLower(key);
  const IniEntry* found = nullptr;
  for (const IniEntry& entry : entries) {
    if (EqualsLower(entry.key, lower)) {
      found = &entry;
    }
  }
  return found;
}

IniFile ParseIni(std::string_view bytes, const std::filesystem::path& path) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    throw ImportError(QuotePath(path) +
                      " is UTF-16 text, which is not read: save it as UTF-8 or ANSI");
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
  }
  const std::string_view text = bytes;
  IniFile file{.path = path, .sections = {}, .strayLines = {}};
  std::int64_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    // Line by line: valid UTF-8 stays as it is, anything else was written in the Windows code
    // page. Tools that add an entry in UTF-8 to a file written in the code page make both.
    const std::string decoded = ShownText(TrimBlanks(line));
    line = decoded;
    if (line.empty() || line.front() == ';' || line.front() == '#' || line.starts_with("//")) {
      continue;
    }
    if (line.front() == '[' && line.back() == ']') {
      file.sections.push_back(
          {std::string(TrimBlanks(line.substr(1, line.size() - 2))), lineNumber, {}});
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      file.strayLines.push_back(QuotePath(path) + ", line " + std::to_string(lineNumber) + ": \"" +
                                std::string(line) +
                                "\" is neither a [section] nor a key=value line; passed over");
      continue;
    }
    if (file.sections.empty()) {
      continue;
    }
    file.sections.back().entries.push_back({std::string(TrimBlanks(line.substr(0, equals))),
                                            std::string(TrimBlanks(line.substr(equals + 1))),
                                            lineNumber});
  }
  return file;
}

IniFile ReadIniFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw ImportError("cannot open " + QuotePath(path));
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw ImportError("cannot read " + QuotePath(path));
  }
  return ParseIni(bytes, path);
}

bool IniTrue(std::string_view value) {
  return EqualsLower(value, "true") || value == "1" || EqualsLower(value, "yes");
}

}  // namespace quorvel::importer
