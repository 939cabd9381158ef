// SPDX-License-Identifier: GPL-2.0-or-later
// Runs one fuzz input through the add-on.xml reader and the scenery.cfg reader of the FSX and
// Prepar3D source and checks what they give against what they promise.
#include "fsx_prepar3d_fuzz.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "import/base/diagnostics.h"
#include "import/base/text_encoding.h"
#include "import/sources/fsx_prepar3d/add_on_xml.h"
#include "import/sources/fsx_prepar3d/fsx_prepar3d_scenery.h"
#include "import/sources/fsx_prepar3d/ini_file.h"

namespace quorvel::fuzz {
namespace {

using importer::ImportError;
using importer::QuotePath;

std::int64_t LineCount(std::string_view bytes) {
  return static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
}

// Lines as XML counts them (and the XML reader names them): a lone CR ends one as well.
std::int64_t XmlLineCount(std::string_view bytes) {
  std::int64_t lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines;
}

void ExpectUtf8(const std::string& text, const std::string& what) {
  Expect(importer::ShownText(text) == text, what + " is not UTF-8: " + Shown(text));
}

void ExpectNamesLine(const std::string& message, const std::filesystem::path& file) {
  Expect(message.starts_with(QuotePath(file) + ", line "),
         "message without file and line: " + message);
}

}  // namespace

void RunAddOnXmlInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  importer::AddOnPackage package;
  const auto error = ErrorOf<ImportError>("reading add-on.xml", "an ImportError", [&] {
    package = importer::ParseAddOnXml(bytes, "add-on.xml");
  });
  if (error) {
    ExpectNamesLine(*error, "add-on.xml");
    return;
  }
  ExpectUtf8(package.name, "the package's name");
  std::int64_t previous = 0;
  for (const auto& component : package.components) {
    Expect(component.line > previous && component.line <= XmlLineCount(bytes),
           "component at line " + std::to_string(component.line));
    previous = component.line;
    ExpectUtf8(component.category, "a category");
    ExpectUtf8(component.name, "a component's name");
    ExpectUtf8(component.path, "a component's path");
  }
}

void RunSceneryCfgInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  importer::IniFile ini;
  const auto error = ErrorOf<ImportError>("reading scenery.cfg", "an ImportError",
                                          [&] { ini = importer::ParseIni(bytes, "scenery.cfg"); });
  if (error) {
    Expect(error->starts_with(QuotePath("scenery.cfg")), "error without the file: " + *error);
    return;
  }
  std::int64_t previous = 0;
  for (const auto& section : ini.sections) {
    Expect(section.line > previous && section.line <= LineCount(bytes),
           "section at line " + std::to_string(section.line));
    previous = section.line;
    ExpectUtf8(section.name, "a section's name");
    for (const auto& entry : section.entries) {
      Expect(
          entry.line > previous && entry.line <= LineCount(bytes),
          "key at line " + std::to_string(entry.line) + " after line " + std::to_string(previous));
      previous = entry.line;
      Expect(!entry.key.empty(), "an empty key at line " + std::to_string(entry.line));
      ExpectUtf8(entry.key, "a key");
      ExpectUtf8(entry.value, "a value");
    }
  }
  for (const auto& stray : ini.strayLines) {
    ExpectNamesLine(stray, "scenery.cfg");
  }

  // The same file as the scenery list of an FSX folder: every area is laid out or left out with
  // the file's name, whatever folders it names.
  const auto folder = Scratch().path() / "FSX";
  std::filesystem::create_directories(folder / "Scenery" / "World" / "scenery");
  const auto cfg = Scratch().Write("FSX/scenery.cfg", bytes);
  Scratch().Write("FSX/Scenery/World/scenery/world.bgl", "not read here");
  importer::SimulatorScenery scenery;
  const auto installationError =
      ErrorOf<ImportError>("reading the installation", "an ImportError", [&] {
        scenery = importer::FindSimulatorScenery(importer::FsxFamily::Fsx, folder, cfg,
                                                 importer::WindowsFolders{});
      });
  if (installationError) {
    Expect(installationError->starts_with(QuotePath(cfg)),
           "error without the file: " + *installationError);
    return;
  }
  for (const auto& leftOut : scenery.leftOut) {
    ExpectNamesLine(leftOut, cfg);
  }
}

}  // namespace quorvel::fuzz
