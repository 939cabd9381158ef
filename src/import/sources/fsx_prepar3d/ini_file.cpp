// SPDX-License-Identifier: GPL-2.0-or-later
// INI files of FSX and Prepar3D read into sections and keys with their lines.
#include "import/sources/fsx_prepar3d/ini_file.h"

#include <fstream>
#include <iterator>

#include "import/base/diagnostics.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

// Some tools save these files as UTF-16 with a byte order mark (Windows' "Unicode"). A lone
// surrogate or a last odd byte becomes U+FFFD, as Windows reads them.
std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(littleEndian ? a | (b << 8) : (a << 8) | b);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t first = unit(i);
    if (first >= 0xD800 && first <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t second = unit(i + 2);
      if (second >= 0xDC00 && second <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, first >= 0xD800 && first <= 0xDFFF ? char32_t{0xFFFD} : first);
  }
  if (i < bytes.size()) {
    AppendUtf8(out, 0xFFFD);
  }
  return out;
}

}  // namespace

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
  std::string utf8;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    utf8 = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFF');
    bytes = utf8;
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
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
