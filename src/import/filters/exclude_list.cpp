// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the exclude list through the import's line reader (any line end, gzip allowed).
#include "import/filters/exclude_list.h"

#include "import/base/input_file.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

std::unordered_set<std::string> ReadCodes(const std::filesystem::path& path,
                                          Diagnostics& diagnostics) {
  InputFile input(path);
  std::unordered_set<std::string> codes;
  std::string line;
  while (input.ReadLine(line)) {
    std::string_view text = line;
    if (input.lineNumber() == 1 && text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);  // the byte order mark some Windows editors write
    }
    const std::string_view code = TrimBlanks(text.substr(0, text.find('#')));
    if (code.empty()) {
      continue;
    }
    if (code.find_first_of(" \t,;") != std::string_view::npos) {
      diagnostics.SkipRow(path, input.lineNumber(),
                          "\"" + std::string(code) + "\" is not one airport code");
      continue;
    }
    codes.insert(AsciiUpper(code));
  }
  return codes;
}

}  // namespace

std::unordered_set<std::string> ReadExcludeList(const std::filesystem::path& path,
                                                Diagnostics& diagnostics) {
  // The message names the option as well: the user may not tell the file from the sources.
  try {
    return ReadCodes(path, diagnostics);
  } catch (const ImportError& error) {
    throw ImportError(std::string("exclude list: ") + error.what());
  }
}

}  // namespace quorvel::importer
