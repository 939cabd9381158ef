// SPDX-License-Identifier: GPL-2.0-or-later
// The MSFS 2020 package files read: JSON through nlohmann-json's event parser, which keeps no
// tree of a language file of many megabytes and lets every message name its line, XML through
// expat.
#include "import/sources/msfs/msfs_files.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <system_error>

#include "import/base/diagnostics.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw ImportError("cannot open " + QuotePath(file));
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) {
    throw ImportError("cannot read " + QuotePath(file));
  }
  return std::move(bytes).str();
}

[[noreturn]] void Damaged(const std::filesystem::path& file, std::int64_t line,
                          const std::string& reason) {
  throw ImportError(QuotePath(file) + ", line " + std::to_string(line) + ": " + reason);
}

// The line that the byte at `offset` of `text` lies on, counted from 1.
std::int64_t LineAt(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, std::min(offset, text.size()));
  return 1 + std::count(before.begin(), before.end(), '\n');
}

std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 60;
  return "\"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "…" : "") + "\"";
}

// --- JSON ----------------------------------------------------------------------------------

// Hands the parser the bytes one at a time and keeps where it got to, for the line of a value
// that is well-formed JSON but not what the file should hold there.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, const char** reached) : m_at(at), m_reached(reached) {}
  reference operator*() const { return *m_at; }
  CountingIterator& operator++() {
    *m_reached = ++m_at;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return m_at == other.m_at; }
  bool operator!=(const CountingIterator& other) const { return m_at != other.m_at; }

 private:
  const char* m_at;
  const char** m_reached;
};

enum class JsonKind { Object, Array, String, Other, End };

// A value's place in the document: the key or index (from 0) of each level down to it.
using JsonPath = std::vector<std::string>;
// Called for every value as it begins (its kind, and its text for a string) and for every object
// and array as it ends (JsonKind::End). Throws JsonShape where the value does not belong there.
using JsonVisit = std::function<void(const JsonPath&, JsonKind, const std::string&)>;

struct JsonShape {
  std::string reason;
};

class JsonWalk final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit JsonWalk(const JsonVisit& visit) : m_visit(visit) {}

  bool null() override { return Value(JsonKind::Other); }
  bool boolean(bool /*value*/) override { return Value(JsonKind::Other); }
  bool number_integer(number_integer_t /*value*/) override { return Value(JsonKind::Other); }
  bool number_unsigned(number_unsigned_t /*value*/) override { return Value(JsonKind::Other); }
  bool number_float(number_float_t /*value*/, const string_t& /*text*/) override {
    return Value(JsonKind::Other);
  }
  bool string(string_t& text) override { return Value(JsonKind::String, text); }
  bool binary(binary_t& /*value*/) override { return Value(JsonKind::Other); }
  bool start_object(std::size_t /*elements*/) override { return Open(JsonKind::Object); }
  bool key(string_t& key) override {
    m_path.back() = key;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t /*elements*/) override { return Open(JsonKind::Array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& /*token*/,
                   const nlohmann::detail::exception& error) override {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: <reason>"
    const std::string_view what = error.what();
    const auto colon = what.find(": ");
    m_error = {position,
               std::string(colon == std::string_view::npos ? what : what.substr(colon + 2))};
    return false;
  }

  const std::optional<std::pair<std::size_t, std::string>>& error() const { return m_error; }

 private:
  bool Value(JsonKind kind, const std::string& text = {}) {
    if (!m_arrays.empty() && m_arrays.back()) {
      m_path.back() = std::to_string(m_next.back()++);
    }
    m_visit(m_path, kind, text);
    return true;
  }
  bool Open(JsonKind kind) {
    Value(kind);
    m_arrays.push_back(kind == JsonKind::Array);
    m_next.push_back(0);
    m_path.emplace_back();
    return true;
  }
  bool Close() {
    m_arrays.pop_back();
    m_next.pop_back();
    m_path.pop_back();
    m_visit(m_path, JsonKind::End, {});
    return true;
  }

  const JsonVisit& m_visit;
  JsonPath m_path;
  std::vector<bool> m_arrays;
  std::vector<std::size_t> m_next;
  std::optional<std::pair<std::size_t, std::string>> m_error;
};

void WalkJson(const std::filesystem::path& file, const JsonVisit& visit) {
  const std::string text = ReadWholeFile(file);
  const char* reached = text.data();
  JsonWalk walk(visit);
  try {
    nlohmann::json::sax_parse(CountingIterator(text.data(), &reached),
                              CountingIterator(text.data() + text.size(), &reached), &walk);
  } catch (const JsonShape& shape) {
    // The last byte the parser took: the value's own last one, or, after a number, the byte
    // that ended it, which is still on the number's line.
    const auto taken = static_cast<std::size_t>(reached - text.data());
    Damaged(file, LineAt(text, taken > 0 ? taken - 1 : 0), shape.reason);
  }
  if (const auto& error = walk.error()) {
    Damaged(file, LineAt(text, error->first > 0 ? error->first - 1 : 0),
            "not well-formed JSON: " + error->second);
  }
}

void NeedObjectAtTop(const JsonPath& path, JsonKind kind) {
  if (path.empty() && kind != JsonKind::Object && kind != JsonKind::End) {
    throw JsonShape{"the file holds no JSON object"};
  }
}

// A path that layout.json lists, relative to the package; ".." or a drive would leave it.
std::filesystem::path PackagePath(const std::string& text, std::size_t entry) {
  std::filesystem::path path = PathFromText(text).lexically_normal();
  const bool leaves = path.empty() || path.has_root_path() || text.find(':') != std::string::npos ||
                      (path.begin() != path.end() && *path.begin() == "..");
  if (leaves) {
    throw JsonShape{"entry " + std::to_string(entry + 1) + " of \"content\" names " + Quoted(text) +
                    ", which lies outside the package"};
  }
  return path;
}

// --- XML -----------------------------------------------------------------------------------

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// Hands each element's name, attributes and line to `element`, which may throw XmlShape.
struct XmlShape {
  std::string reason;
};
using XmlAttributes = std::vector<std::pair<std::string_view, std::string_view>>;
using XmlVisit = std::function<void(std::string_view name, const XmlAttributes&)>;

class XmlWalk {
 public:
  XmlWalk(const std::filesystem::path& file, const XmlVisit& visit)
      : m_file(file), m_visit(visit), m_parser(XML_ParserCreate(nullptr)) {
    if (!m_parser) {
      throw ImportError("cannot read " + QuotePath(file) + ": out of memory");
    }
    XML_SetUserData(m_parser.get(), this);
    XML_SetStartElementHandler(m_parser.get(), OnStart);
    XML_SetStartDoctypeDeclHandler(m_parser.get(), OnDoctype);
    XML_SetParamEntityParsing(m_parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  }

  void Parse() {
    const std::string text = ReadWholeFile(m_file);
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
      throw ImportError("cannot read " + QuotePath(m_file) + ": it is too large");
    }
    const auto status =
        XML_Parse(m_parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    if (m_stopped) {
      Damaged(m_file, m_stopped->first, m_stopped->second);
    }
    if (status != XML_STATUS_OK) {
      Damaged(
          m_file, static_cast<std::int64_t>(XML_GetErrorLineNumber(m_parser.get())),
          std::string("not well-formed XML: ") + XML_ErrorString(XML_GetErrorCode(m_parser.get())));
    }
  }

 private:
  static XmlWalk& Self(void* data) { return *static_cast<XmlWalk*>(data); }
  std::int64_t Line() const {
    return static_cast<std::int64_t>(XML_GetCurrentLineNumber(m_parser.get()));
  }
  void Stop(std::string reason) {
    if (!m_stopped) {
      m_stopped.emplace(Line(), std::move(reason));
    }
    XML_StopParser(m_parser.get(), XML_FALSE);
  }
  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    XmlWalk& self = Self(data);
    if (self.m_stopped) {
      return;
    }
    XmlAttributes list;
    for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
      list.emplace_back(attribute[0], attribute[1]);
    }
    try {
      self.m_visit(name, list);
    } catch (const XmlShape& shape) {
      self.Stop(shape.reason);
    }
  }
  // These files have no document type; refusing it refuses the entities it could declare, and
  // with them the expansion attacks that entities allow.
  static void XMLCALL OnDoctype(void* data, const XML_Char* /*name*/, const XML_Char* /*system*/,
                                const XML_Char* /*publicId*/, int /*internalSubset*/) {
    Self(data).Stop("a document type declaration (<!DOCTYPE ...>), which this file never has");
  }

  const std::filesystem::path& m_file;
  const XmlVisit& m_visit;
  std::unique_ptr<XML_ParserStruct, ParserFree> m_parser;
  std::optional<std::pair<std::int64_t, std::string>> m_stopped;
};

std::optional<std::string_view> Attribute(const XmlAttributes& attributes, std::string_view name) {
  for (const auto& [key, value] : attributes) {
    if (key == name) {
      return value;
    }
  }
  return std::nullopt;
}

// --- Material surfaces -----------------------------------------------------------------------

struct SurfaceType {
  std::string_view type;
  std::string_view name;
  bool hard;
};

// The SurfaceType words of material libraries, under the names the BGL surface codes have.
constexpr std::array kSurfaceTypes = {
    SurfaceType{"ASPHALT", "Asphalt", true},
    SurfaceType{"BITUMINUS", "Bitumen", true},
    SurfaceType{"BITUMINOUS", "Bitumen", true},
    SurfaceType{"BRICK", "Brick", true},
    SurfaceType{"CEMENT", "Cement", true},
    SurfaceType{"CLAY", "Clay", false},
    SurfaceType{"CONCRETE", "Concrete", true},
    SurfaceType{"CORAL", "Coral", false},
    SurfaceType{"DIRT", "Dirt", false},
    SurfaceType{"GRASS", "Grass", false},
    SurfaceType{"GRASS_BUMPY", "Grass", false},
    SurfaceType{"SHORT_GRASS", "Grass", false},
    SurfaceType{"LONG_GRASS", "Grass", false},
    SurfaceType{"HARD_TURF", "Grass", false},
    SurfaceType{"GRAVEL", "Gravel", false},
    SurfaceType{"ICE", "Ice", false},
    SurfaceType{"MACADAM", "Macadam", true},
    SurfaceType{"OIL_TREATED", "Oil treated", false},
    SurfaceType{"PLANKS", "Planks", false},
    SurfaceType{"SAND", "Sand", false},
    SurfaceType{"SHALE", "Shale", false},
    SurfaceType{"SNOW", "Snow", false},
    SurfaceType{"STEEL_MATS", "Steel mats", false},
    SurfaceType{"TARMAC", "Tarmac", true},
    SurfaceType{"WATER", "Water", false},
};

}  // namespace

std::optional<std::string> ReadInstalledPackagesPath(const std::filesystem::path& userCfg) {
  constexpr std::string_view kKey = "InstalledPackagesPath";
  const std::string text = ReadWholeFile(userCfg);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line.substr(first, kKey.size()) != kKey) {
      continue;
    }
    line.remove_prefix(first + kKey.size());
    const auto open = line.find('"');
    const auto close = line.rfind('"');
    if (line.empty() || (line.front() != ' ' && line.front() != '\t') ||
        open == std::string_view::npos || close == open) {
      continue;
    }
    return std::string(line.substr(open + 1, close - open - 1));
  }
  return std::nullopt;
}

std::string ReadManifestContentType(const std::filesystem::path& manifest) {
  std::string contentType;
  WalkJson(manifest, [&](const JsonPath& path, JsonKind kind, const std::string& text) {
    NeedObjectAtTop(path, kind);
    if (path.size() == 1 && path[0] == "content_type" && kind != JsonKind::End) {
      if (kind != JsonKind::String) {
        throw JsonShape{"\"content_type\" is not text"};
      }
      contentType = text;
    }
  });
  return contentType;
}

MsfsLayout ReadLayout(const std::filesystem::path& layout) {
  MsfsLayout read;
  bool contentSeen = false;
  bool pathSeen = false;
  WalkJson(layout, [&](const JsonPath& path, JsonKind kind, const std::string& text) {
    NeedObjectAtTop(path, kind);
    if (path.empty() && kind == JsonKind::End && !contentSeen) {
      throw JsonShape{"the file has no \"content\" list"};
    }
    if (path.empty() || path[0] != "content") {
      return;
    }
    if (path.size() == 1 && kind != JsonKind::End) {
      if (kind != JsonKind::Array) {
        throw JsonShape{"\"content\" is not a list"};
      }
      contentSeen = true;
      return;
    }
    if (path.size() < 2) {
      return;
    }
    const std::size_t entry = std::stoul(path[1]);
    const std::string number = "entry " + std::to_string(entry + 1) + " of \"content\"";
    if (path.size() == 2 && kind == JsonKind::End) {
      if (!pathSeen) {
        throw JsonShape{number + " has no \"path\""};
      }
      return;
    }
    if (path.size() == 2) {
      if (kind != JsonKind::Object) {
        throw JsonShape{number + " is not an object"};
      }
      pathSeen = false;
      return;
    }
    if (path.size() != 3 || path[2] != "path" || kind == JsonKind::End) {
      return;
    }
    if (kind != JsonKind::String) {
      throw JsonShape{"the \"path\" of " + number + " is not text"};
    }
    pathSeen = true;
    std::filesystem::path file = PackagePath(text, entry);
    const std::string extension = AsciiLower(PathText(file.extension()));
    if (extension == ".bgl") {
      read.bglFiles.push_back(std::move(file));
    } else if (extension == ".fsarchive") {
      read.archives.push_back(std::move(file));
    } else if (extension == ".xml" && AsciiLower(PathText(*file.begin())) == "materiallibs") {
      read.materialLibraries.push_back(std::move(file));
    } else if (extension == ".locpak" && AsciiLower(PathText(file.stem())).ends_with("en-us")) {
      read.languageFiles.push_back(std::move(file));
    }
  });
  return read;
}

std::unordered_map<std::string, std::string> ReadLanguageFile(const std::filesystem::path& file) {
  std::unordered_map<std::string, std::string> texts;
  WalkJson(file, [&](const JsonPath& path, JsonKind kind, const std::string& text) {
    NeedObjectAtTop(path, kind);
    if (path.empty() || path[0] != "LocalisationPackage" || kind == JsonKind::End) {
      return;
    }
    if (path.size() == 1 && kind != JsonKind::Object) {
      throw JsonShape{"\"LocalisationPackage\" is not an object"};
    }
    if (path.size() == 2 && path[1] == "Strings" && kind != JsonKind::Object) {
      throw JsonShape{"\"Strings\" is not an object"};
    }
    if (path.size() == 3 && path[1] == "Strings" && kind == JsonKind::String) {
      texts.insert_or_assign(path[2], text);
    }
  });
  return texts;
}

std::optional<Surface> NameMsfsSurfaceType(std::string_view type) {
  const std::string upper = AsciiUpper(std::string(type));
  for (const SurfaceType& known : kSurfaceTypes) {
    if (known.type == upper) {
      return Surface{std::string(known.name), known.hard};
    }
  }
  return std::nullopt;
}

std::unordered_map<std::string, Surface> ReadMaterialLibrary(const std::filesystem::path& file) {
  std::unordered_map<std::string, Surface> surfaces;
  bool root = true;
  bool library = false;
  const XmlVisit visit = [&](std::string_view name, const XmlAttributes& attributes) {
    if (root) {
      root = false;
      library = name == "Library";
      return;
    }
    if (!library || name != "Material") {
      return;
    }
    const auto guid = Attribute(attributes, "Guid");
    const auto type = Attribute(attributes, "SurfaceType");
    if (!guid || !type) {
      return;
    }
    if (const auto surface = NameMsfsSurfaceType(*type)) {
      std::string key = AsciiUpper(std::string(*guid));
      if (!key.starts_with('{')) {
        key = "{" + key + "}";
      }
      surfaces.insert_or_assign(std::move(key), *surface);
    }
  };
  XmlWalk(file, visit).Parse();
  return surfaces;
}

MsfsContentList ReadContentXml(const std::filesystem::path& file) {
  MsfsContentList list;
  bool root = true;
  const XmlVisit visit = [&](std::string_view name, const XmlAttributes& attributes) {
    if (root) {
      root = false;
      if (name != "Content" && name != "Priorities") {
        throw XmlShape{"the root element is <" + std::string(name.substr(0, 60)) +
                       ">, neither <Content> nor <Priorities>"};
      }
      list.byPriority = name == "Priorities";
      return;
    }
    if (name != "Package") {
      return;
    }
    MsfsContentEntry entry;
    const auto packageName = Attribute(attributes, "name");
    if (!packageName || packageName->empty()) {
      throw XmlShape{"a <Package> without a name"};
    }
    entry.name = *packageName;
    if (const auto active = Attribute(attributes, "active")) {
      const std::string word = AsciiLower(std::string(*active));
      if (word != "true" && word != "false") {
        throw XmlShape{"the package " + Quoted(entry.name) + " is active=" + Quoted(*active) +
                       ", neither true nor false"};
      }
      entry.active = word == "true";
    }
    if (list.byPriority) {
      const auto priority = Attribute(attributes, "priority");
      if (!priority) {
        throw XmlShape{"the package " + Quoted(entry.name) + " has no priority"};
      }
      int value = 0;
      const char* end = priority->data() + priority->size();
      const auto [stop, problem] = std::from_chars(priority->data(), end, value);
      if (priority->empty() || stop != end || problem != std::errc()) {
        throw XmlShape{"the package " + Quoted(entry.name) + " has the priority " +
                       Quoted(*priority) + ", not a whole number"};
      }
      entry.priority = value;
    }
    list.packages.push_back(std::move(entry));
  };
  XmlWalk(file, visit).Parse();
  if (root) {
    Damaged(file, 1, "the file holds no XML element");
  }
  return list;
}

}  // namespace quorvel::importer
