// SPDX-License-Identifier: GPL-2.0-or-later
// scenery_packs.ini reader: a short header, then one keyword and a folder a line.
#include "import/sources/x_plane/scenery_packs.h"

#include <string_view>

#include "airport_data/decimal.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

constexpr std::string_view kGlobalAirports = "*GLOBAL_AIRPORTS*";

// "SCENERY_PACK Custom Scenery/X/" -> keyword "SCENERY_PACK", rest "Custom Scenery/X/". Folder
// names may hold blanks, so only the first run of blanks separates.
std::pair<std::string_view, std::string_view> SplitKeyword(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  const auto blank = trimmed.find_first_of(" \t");
  if (blank == std::string_view::npos) {
    return {trimmed, {}};
  }
  return {trimmed.substr(0, blank), TrimBlanks(trimmed.substr(blank))};
}

std::string FolderText(std::string_view written) {
  std::string folder(written);
  for (char& c : folder) {
    if (c == '\\') {
      c = '/';
    }
  }
  while (folder.size() > 1 && folder.back() == '/') {
    folder.pop_back();
  }
  return folder;
}

}  // namespace

std::vector<SceneryPackLine> ReadSceneryPacks(const std::filesystem::path& path,
                                              Diagnostics& diagnostics) {
  InputFile input(path);
  std::string line;
  if (!input.ReadLine(line) || (TrimBlanks(line) != "I" && TrimBlanks(line) != "A")) {
    throw ImportError(QuotePath(path) +
                      " is not a scenery_packs.ini: its first line is not \"I\" or \"A\"");
  }
  if (!input.ReadLine(line) ||
      ParseDecimal(SplitKeyword(line).first).problem != NumberProblem::None) {
    throw ImportError(DescribeLine(path, 2) +
                      ": no version number; this is not a scenery_packs.ini");
  }
  std::vector<SceneryPackLine> packs;
  while (input.ReadLine(line)) {
    const auto [keyword, rest] = SplitKeyword(line);
    if (keyword.empty() || keyword == "SCENERY") {
      continue;
    }
    const bool enabled = keyword == "SCENERY_PACK";
    if (!enabled && keyword != "SCENERY_PACK_DISABLED") {
      diagnostics.SkipRow(path, input.lineNumber(),
                          "unknown line \"" + Excerpt(keyword) +
                              "\" (SCENERY_PACK or SCENERY_PACK_DISABLED expected)");
      continue;
    }
    if (rest.empty()) {
      diagnostics.SkipRow(path, input.lineNumber(), std::string(keyword) + " without a folder");
      continue;
    }
    SceneryPackLine pack;
    pack.globalAirports = rest == kGlobalAirports;
    pack.folder = pack.globalAirports ? std::string(rest) : FolderText(rest);
    pack.enabled = enabled;
    pack.line = input.lineNumber();
    packs.push_back(std::move(pack));
  }
  return packs;
}

std::filesystem::path PackFolder(const std::filesystem::path& xPlaneFolder,
                                 const SceneryPackLine& pack) {
  // X-Plane writes the file in UTF-8 on every system.
  const std::filesystem::path folder(
      std::u8string(reinterpret_cast<const char8_t*>(pack.folder.data()), pack.folder.size()));
  // "C:/X-Plane/..." is absolute on Windows only; elsewhere it cannot name a folder anyway.
  std::filesystem::path joined = folder.is_absolute() ? folder : xPlaneFolder / folder;
  // The file separates with "/" on Windows too; messages name the pack's files with the system's
  // own separator throughout, not "Custom Scenery/High Pack\Earth nav data".
  joined.make_preferred();
  return joined;
}

}  // namespace quorvel::importer
