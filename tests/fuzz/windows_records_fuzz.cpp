// SPDX-License-Identifier: GPL-2.0-or-later
// Runs one fuzz input through the Wine registry reader and the Steam library list reader.
#include "windows_records_fuzz.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "airport_data/data_file_error.h"
#include "fuzz_support.h"
#include "import/base/diagnostics.h"
#include "import/find_simulators/steam_libraries.h"
#include "import/find_simulators/wine_registry.h"

namespace quorvel::fuzz {
namespace {

using importer::ImportError;

// Whether `error` names `file` and a line of the `lines` it has (one more for a cut-off end).
void ExpectFileAndLine(const std::string& error, const std::filesystem::path& file,
                       std::size_t lines) {
  const std::string prefix = importer::QuotePath(file) + ", line ";
  Expect(error.starts_with(prefix), "error without file and line: " + error);
  const auto line = std::stoll(error.substr(prefix.size()));
  Expect(line >= 1 && static_cast<std::size_t>(line) <= lines + 1,
         "error names line " + std::to_string(line) + " of " + std::to_string(lines));
}

// The bytes with each LF as CR LF; nothing where they hold a CR, which would then end a line of
// its own.
std::optional<std::string> WithCrLf(std::string_view bytes) {
  if (bytes.find('\r') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string text;
  for (const char c : bytes) {
    if (c == '\n') {
      text += '\r';
    }
    text += c;
  }
  return text;
}

// The values of the fuzzed key under a few names, or the error without the file's name.
std::string RegistryOutcome(const std::filesystem::path& file, std::string_view key,
                            std::size_t lines) {
  importer::WineRegistryFile registry;
  const auto error = ErrorOf<ImportError>("reading a Wine registry file", "an ImportError", [&] {
    registry = importer::WineRegistryFile::Read(file, {std::string(key)});
  });
  if (error) {
    ExpectFileAndLine(*error, file, lines);
    return "error" + error->substr(importer::QuotePath(file).size());
  }
  std::string text;
  for (const char* name : {"", "SetupPath", "AppPath", "a"}) {
    const auto value = registry.Value("software\\FUZZ", name);
    text += value ? "=" + *value + "\n" : "-\n";
  }
  return text;
}

std::string LibrariesOutcome(const std::filesystem::path& file, std::size_t lines) {
  std::vector<std::filesystem::path> folders;
  const auto error = ErrorOf<ImportError>("reading libraryfolders.vdf", "an ImportError", [&] {
    folders = importer::ReadSteamLibraryFolders(file);
  });
  if (error) {
    ExpectFileAndLine(*error, file, lines);
    return "error" + error->substr(importer::QuotePath(file).size());
  }
  std::string text;
  for (const auto& folder : folders) {
    text += quorvel::PathText(folder) + "\n";
  }
  return text;
}

}  // namespace

void RunWineRegistryInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = SplitLines(bytes).size();
  const auto file = Scratch().Write("system.reg", bytes);
  const std::string outcome = RegistryOutcome(file, "Software\\Fuzz", lines);
  Expect(RegistryOutcome(file, "SOFTWARE\\fuzz", lines) == outcome,
         "the key's letter case changes what is read: " + Shown(outcome));
  if (const auto crLf = WithCrLf(bytes)) {
    Scratch().Write("system.reg", *crLf);
    Expect(RegistryOutcome(file, "Software\\Fuzz", lines) == outcome,
           "CR LF line ends change what is read: " + Shown(outcome));
  }
}

void RunSteamLibrariesInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = SplitLines(bytes).size();
  const auto file = Scratch().Write("libraryfolders.vdf", bytes);
  const std::string outcome = LibrariesOutcome(file, lines);
  if (const auto crLf = WithCrLf(bytes)) {
    Scratch().Write("libraryfolders.vdf", *crLf);
    Expect(LibrariesOutcome(file, lines) == outcome,
           "CR LF line ends change what is read: " + Shown(outcome));
  }
}

}  // namespace quorvel::fuzz
