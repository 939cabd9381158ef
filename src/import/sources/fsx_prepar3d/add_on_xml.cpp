// SPDX-License-Identifier: GPL-2.0-or-later
// add-on.xml files read with expat into their scenery and other components.
#include "import/sources/fsx_prepar3d/add_on_xml.h"

#include <expat.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>

#include "airport_data/windows1252.h"
#include "import/base/diagnostics.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

// An entity may expand to at most this many times its own size; the document type declaration
// is refused anyway, so this only backs that up.
constexpr float kMaxAmplification = 10.0F;

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

class AddOnParser {
 public:
  explicit AddOnParser(const std::filesystem::path& file);

  AddOnPackage Parse(std::string_view bytes);

 private:
  static AddOnParser& Self(void* data) { return *static_cast<AddOnParser*>(data); }
  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL OnEnd(void* data, const XML_Char* name);
  static void XMLCALL OnText(void* data, const XML_Char* text, int length);
  static void XMLCALL OnDoctype(void* data, const XML_Char* name, const XML_Char* systemId,
                                const XML_Char* publicId, int hasInternalSubset);
  static int XMLCALL OnUnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info);

  std::int64_t Line() const {
    return static_cast<std::int64_t>(XML_GetCurrentLineNumber(m_parser.get()));
  }
  void Stop(std::string reason);
  void Start(std::string_view name, const XML_Char** attributes);
  void End(std::string_view name);

  const std::filesystem::path& m_file;
  std::unique_ptr<XML_ParserStruct, ParserFree> m_parser;
  AddOnPackage m_package;
  std::optional<AddOnComponent> m_component;
  std::string m_text;  // of the innermost element open
  int m_depth = 0;
  bool m_rootSeen = false;
  std::optional<std::pair<std::int64_t, std::string>> m_stopped;  // line and reason
};

AddOnParser::AddOnParser(const std::filesystem::path& file)
    : m_file(file), m_parser(XML_ParserCreate(nullptr)) {
  if (!m_parser) {
    throw ImportError("cannot read " + QuotePath(m_file) + ": out of memory");
  }
  m_package.file = file;
  XML_Parser parser = m_parser.get();
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
  XML_SetUnknownEncodingHandler(parser, OnUnknownEncoding, this);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
#ifdef QUORVEL_EXPAT_AMPLIFICATION_LIMIT
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, kMaxAmplification);
#else
  static_cast<void>(kMaxAmplification);
#endif
}

AddOnPackage AddOnParser::Parse(std::string_view bytes) {
  const auto status = XML_Parse(m_parser.get(), bytes.data(), static_cast<int>(bytes.size()), 1);
  if (m_stopped) {
    throw ImportError(DescribeLine(m_file, m_stopped->first) + ": " + m_stopped->second);
  }
  if (status != XML_STATUS_OK) {
    throw ImportError(
        DescribeLine(m_file, static_cast<std::int64_t>(XML_GetErrorLineNumber(m_parser.get()))) +
        ": not well-formed XML: " + XML_ErrorString(XML_GetErrorCode(m_parser.get())));
  }
  return std::move(m_package);
}

void AddOnParser::Stop(std::string reason) {
  if (!m_stopped) {
    m_stopped.emplace(Line(), std::move(reason));
  }
  XML_StopParser(m_parser.get(), XML_FALSE);
}

void XMLCALL AddOnParser::OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& self = Self(data);
  if (!self.m_stopped) {
    self.Start(name, attributes);
  }
}

void XMLCALL AddOnParser::OnEnd(void* data, const XML_Char* name) {
  auto& self = Self(data);
  if (!self.m_stopped) {
    self.End(name);
  }
}

void XMLCALL AddOnParser::OnText(void* data, const XML_Char* text, int length) {
  auto& self = Self(data);
  // A package's texts are names and paths; a longer one is no package description.
  if (self.m_text.size() < 4096) {
    self.m_text.append(text, static_cast<std::size_t>(length));
  }
}

void XMLCALL AddOnParser::OnDoctype(void* data, const XML_Char* /*name*/,
                                    const XML_Char* /*systemId*/, const XML_Char* /*publicId*/,
                                    int /*hasInternalSubset*/) {
  // Refusing the declaration refuses every entity with it, and the expansion attacks they allow.
  Self(data).Stop("a document type declaration (<!DOCTYPE ...>), which add-on.xml never has");
}

int XMLCALL AddOnParser::OnUnknownEncoding(void* /*data*/, const XML_Char* name,
                                           XML_Encoding* info) {
  const std::string lower = AsciiLower(name);
  if (lower != "windows-1252" && lower != "cp1252") {
    return XML_STATUS_ERROR;
  }
  for (int byte = 0; byte < 256; ++byte) {
    info->map[byte] = static_cast<int>(Windows1252ToUnicode(static_cast<unsigned char>(byte)));
  }
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

void AddOnParser::Start(std::string_view name, const XML_Char** attributes) {
  ++m_depth;
  m_text.clear();
  if (!m_rootSeen) {
    m_rootSeen = true;
    if (!EqualsLower(name, "simbase.document")) {
      Stop("the root element is <" + Excerpt(name) +
           ">, not <SimBase.Document>: no add-on package");
      return;
    }
    for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
      if (EqualsLower(attribute[0], "type") && !EqualsLower(attribute[1], "addonxml")) {
        Stop("the document's type is \"" + Excerpt(attribute[1]) +
             "\", not \"AddOnXml\": no add-on package");
        return;
      }
    }
    return;
  }
  if (m_depth == 2 && EqualsLower(name, "addon.component")) {
    m_component = AddOnComponent{};
    m_component->line = Line();
  }
}

void AddOnParser::End(std::string_view name) {
  const std::string text(TrimBlanks(m_text));
  m_text.clear();
  const int depth = m_depth--;
  if (depth == 2 && EqualsLower(name, "addon.name")) {
    m_package.name = text;
  } else if (depth == 2 && m_component && EqualsLower(name, "addon.component")) {
    m_package.components.push_back(std::move(*m_component));
    m_component.reset();
  } else if (depth == 3 && m_component) {
    if (EqualsLower(name, "category")) {
      m_component->category = text;
    } else if (EqualsLower(name, "name")) {
      m_component->name = text;
    } else if (EqualsLower(name, "path")) {
      m_component->path = text;
    } else if (EqualsLower(name, "layer")) {
      int layer = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), layer);
      if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        Stop("the layer \"" + Excerpt(text) + "\" is no whole number");
        return;
      }
      m_component->layer = layer;
    }
  }
}

}  // namespace

AddOnPackage ParseAddOnXml(std::string_view bytes, const std::filesystem::path& file) {
  return AddOnParser(file).Parse(bytes);
}

AddOnPackage ReadAddOnXml(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw ImportError("cannot open " + QuotePath(file));
  }
  std::string bytes;
  bytes.resize(kMaxAddOnXmlBytes + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    throw ImportError("cannot read " + QuotePath(file));
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() > kMaxAddOnXmlBytes) {
    throw ImportError(QuotePath(file) + " is larger than " +
                      std::to_string(kMaxAddOnXmlBytes >> 20) +
                      " MiB; no add-on package description is");
  }
  return ParseAddOnXml(bytes, file);
}

}  // namespace quorvel::importer
