// SPDX-License-Identifier: GPL-2.0-or-later
// Runs one fuzz input through every MSFS package file reader and checks the messages and paths
// they give.
#include "msfs_fuzz.h"

#include <functional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "import/base/diagnostics.h"
#include "import/sources/msfs/msfs_files.h"

namespace quorvel::fuzz {
namespace {

using importer::ImportError;

// The reader's error, if any, names `file` and one of its lines (or the line after the last).
void CheckRead(const std::filesystem::path& file, std::size_t lines,
               const std::function<void()>& read) {
  const auto error =
      ErrorOf<ImportError>("reading " + file.filename().string(), "an ImportError", read);
  if (!error) {
    return;
  }
  const std::string prefix = importer::QuotePath(file) + ", line ";
  Expect(error->starts_with(prefix), "error without file and line: " + *error);
  const auto line = std::stoll(error->substr(prefix.size()));
  Expect(line >= 1 && static_cast<std::size_t>(line) <= lines + 1,
         "error names line " + std::to_string(line) + " of " + std::to_string(lines));
}

void CheckInside(const std::vector<std::filesystem::path>& paths) {
  for (const auto& path : paths) {
    Expect(!path.empty() && !path.has_root_path() && *path.begin() != "..",
           "a layout path outside the package: " + Shown(path.string()));
  }
}

}  // namespace

void RunMsfsInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t lines = SplitLines(bytes).size();
  const auto write = [&](const char* name) { return Scratch().Write(name, bytes); };

  const auto manifest = write("manifest.json");
  CheckRead(manifest, lines, [&] { importer::ReadManifestContentType(manifest); });
  const auto layout = write("layout.json");
  CheckRead(layout, lines, [&] {
    const importer::MsfsLayout read = importer::ReadLayout(layout);
    for (const auto* paths :
         {&read.bglFiles, &read.archives, &read.materialLibraries, &read.languageFiles}) {
      CheckInside(*paths);
    }
  });
  const auto language = write("en-US.locPak");
  CheckRead(language, lines, [&] { importer::ReadLanguageFile(language); });
  const auto library = write("Library.xml");
  CheckRead(library, lines, [&] {
    for (const auto& [guid, surface] : importer::ReadMaterialLibrary(library)) {
      Expect(guid.starts_with('{') && guid.ends_with('}'), "a GUID without braces: " + guid);
      Expect(!surface.name.empty(), "a material without a surface name");
    }
  });
  const auto content = write("Content.xml");
  CheckRead(content, lines, [&] {
    for (const auto& package : importer::ReadContentXml(content).packages) {
      Expect(!package.name.empty(), "a package without a name");
    }
  });
}

}  // namespace quorvel::fuzz
