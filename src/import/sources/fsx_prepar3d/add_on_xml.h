// SPDX-License-Identifier: GPL-2.0-or-later
// Prepar3D's add-on packages: the components that an add-on.xml lists, read with expat.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::importer {

struct AddOnComponent {
  std::string category;  // "Scenery", "SimObjects", …, as written
  std::string name;
  std::string path;          // as written: relative to the package's folder, or a Windows path
  std::optional<int> layer;  // where the package asks for a place among the scenery areas
  std::int64_t line = 0;     // of <AddOn.Component>
};

struct AddOnPackage {
  std::filesystem::path file;  // the add-on.xml
  std::string name;            // <AddOn.Name>
  std::vector<AddOnComponent> components;
};

// add-on.xml files are a few kilobytes; a larger one is no package description.
constexpr std::size_t kMaxAddOnXmlBytes = std::size_t{1} << 20;

// Reads add-on.xml text (`file` names it in messages): UTF-8, or the encoding its declaration
// names among expat's own and Windows-1252, in which the simulator's tools write. Throws
// ImportError with file and line for XML that is not well-formed, another root than
// <SimBase.Document>, another document type than "AddOnXml", or a layer that is no whole number.
AddOnPackage ParseAddOnXml(std::string_view bytes, const std::filesystem::path& file);

// The same for the file at `file`; also throws where it cannot be read or is too large.
AddOnPackage ReadAddOnXml(const std::filesystem::path& file);

}  // namespace quorvel::importer
