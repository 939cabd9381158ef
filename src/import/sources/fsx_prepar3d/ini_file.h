// SPDX-License-Identifier: GPL-2.0-or-later
// The INI files of FSX and Prepar3D (scenery.cfg, add-ons.cfg): sections of keys, each with the
// line it stands on, so that a fault in what they say can be named with file and line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::importer {

struct IniEntry {
  std::string key;  // as written, blanks trimmed
  std::string value;
  std::int64_t line = 0;
};

struct IniSection {
  std::string name;  // between the brackets, blanks trimmed
  std::int64_t line = 0;
  std::vector<IniEntry> entries;

  // The entry of `key` in any letter case (the last one where it is given twice); null if none.
  const IniEntry* Find(std::string_view key) const;
};

struct IniFile {
  std::filesystem::path path;
  std::vector<IniSection> sections;  // in file order; keys before the first section are dropped
  // Lines that are neither a section, a key, a comment nor blank, each a complete message with
  // file and line; the simulator passes over them as well.
  std::vector<std::string> strayLines;
};

// Reads the INI text `bytes` of the file `path`: CR LF or LF ends; UTF-16 with its byte order
// mark, UTF-8 with or without one, and any other line as Windows-1252, the code page these
// simulators run in. Texts come out as UTF-8.
IniFile ParseIni(std::string_view bytes, const std::filesystem::path& path);

// Reads the INI file at `path`; throws ImportError where it cannot be read.
IniFile ReadIniFile(const std::filesystem::path& path);

// Whether `value` says yes as these files write it ("TRUE", "True", "1").
bool IniTrue(std::string_view value);

}  // namespace quorvel::importer
