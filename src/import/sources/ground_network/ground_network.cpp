// SPDX-License-Identifier: GPL-2.0-or-later
// Ground-network reader on expat, streaming. Besides this folder only the MSFS source calls
// expat; a build for another platform supplies it once, as EXPAT::EXPAT.
#include "import/sources/ground_network/ground_network.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "airport_data/elevation.h"
#include "import/airport/parking.h"
#include "import/base/geo.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

// FlightGear gives radii of 5 to about 45 m; anything beyond a kilometre is no parking place.
constexpr NumberRange kParkingRadiusMetres{0.0, 1000.0, "m"};
constexpr std::size_t kFilePiece = std::size_t{1} << 16;
// An entity may expand to at most this many times its own size once expansion is possible at
// all; the document type declaration is refused anyway, so this only backs that up.
constexpr float kMaxAmplification = 10.0F;

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

std::string Text(std::string_view raw) {
  return CleanField(ToWindows1252(raw));
}

class GroundNetworkParser {
 public:
  GroundNetworkParser(const std::filesystem::path& label, Diagnostics& diagnostics);

  // Parses the next piece of the file; `last` for the final one (it may be empty). Throws
  // GroundNetworkError with the file and line of the first problem.
  void Feed(const char* data, std::size_t size, bool last);
  std::vector<Parking> Take() { return std::move(m_parking); }

 private:
  static GroundNetworkParser& Self(void* data) { return *static_cast<GroundNetworkParser*>(data); }
  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes);
  static void XMLCALL OnEnd(void* data, const XML_Char* name);
  static void XMLCALL OnText(void* data, const XML_Char* text, int length);
  static void XMLCALL OnDoctype(void* data, const XML_Char* name, const XML_Char* systemId,
                                const XML_Char* publicId, int hasInternalSubset);
  static void XMLCALL OnEntity(void* data, const XML_Char* name, int parameterEntity,
                               const XML_Char* value, int valueLength, const XML_Char* base,
                               const XML_Char* systemId, const XML_Char* publicId,
                               const XML_Char* notation);

  std::int64_t Line() const {
    return static_cast<std::int64_t>(XML_GetCurrentLineNumber(m_parser.get()));
  }
  void Reached() { m_reported = XML_GetCurrentByteIndex(m_parser.get()); }
  void Stop(std::string reason);
  void Element(std::string_view name, const XML_Char** attributes);
  void Place(const XML_Char** attributes);
  // Throws when the file has parking places but not one with a name, a number or a radius.
  void CheckPlacesTold() const;
  [[noreturn]] void Fail(std::int64_t line, const std::string& reason) const {
    throw GroundNetworkError(DescribeLine(m_label, line) + ": " + reason);
  }

  const std::filesystem::path& m_label;
  Diagnostics& m_diagnostics;
  std::unique_ptr<XML_ParserStruct, ParserFree> m_parser;
  std::vector<Parking> m_parking;
  std::int64_t m_firstPlaceLine = 0;
  bool m_anyPlaceTold = false;  // a place with a name, a number or a radius
  bool m_rootSeen = false;
  std::optional<std::pair<std::int64_t, std::string>> m_stopped;  // line and reason
  std::int64_t m_fed = 0;
  std::int64_t m_reported = 0;  // where the last thing the parser reported starts
};

GroundNetworkParser::GroundNetworkParser(const std::filesystem::path& label,
                                         Diagnostics& diagnostics)
    : m_label(label), m_diagnostics(diagnostics), m_parser(XML_ParserCreate(nullptr)) {
  if (!m_parser) {
    throw GroundNetworkError("cannot read " + QuotePath(m_label) + ": out of memory");
  }
  XML_Parser parser = m_parser.get();
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  // Comments, processing instructions and the XML declaration: only their position matters.
  XML_SetDefaultHandlerExpand(parser, OnText);
  XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
  XML_SetEntityDeclHandler(parser, OnEntity);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
#ifdef QUORVEL_EXPAT_AMPLIFICATION_LIMIT
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, kMaxAmplification);
#else
  static_cast<void>(kMaxAmplification);
#endif
}

void GroundNetworkParser::Feed(const char* data, std::size_t size, bool last) {
  m_fed += static_cast<std::int64_t>(size);
  const auto status = XML_Parse(m_parser.get(), data, static_cast<int>(size), last ? 1 : 0);
  if (m_stopped) {
    Fail(m_stopped->first, m_stopped->second);
  }
  if (status != XML_STATUS_OK) {
    const XML_Error code = XML_GetErrorCode(m_parser.get());
    Fail(static_cast<std::int64_t>(XML_GetErrorLineNumber(m_parser.get())),
         std::string("not well-formed XML: ") + XML_ErrorString(code));
  }
  if (m_fed - m_reported > static_cast<std::int64_t>(kMaxGroundNetworkPendingBytes)) {
    Fail(Line(), "one tag, text or comment runs over more than " +
                     std::to_string(kMaxGroundNetworkPendingBytes >> 20) +
                     " MiB; no ground network holds such a thing");
  }
  if (last && !m_rootSeen) {
    Fail(Line(), "the file holds no XML element");
  }
  if (last) {
    CheckPlacesTold();
  }
}

void GroundNetworkParser::Stop(std::string reason) {
  if (!m_stopped) {
    m_stopped.emplace(Line(), std::move(reason));
  }
  XML_StopParser(m_parser.get(), XML_FALSE);
}

void XMLCALL GroundNetworkParser::OnStart(void* data, const XML_Char* name,
                                          const XML_Char** attributes) {
  auto& self = Self(data);
  self.Reached();
  if (!self.m_stopped) {
    self.Element(name, attributes);
  }
}

void XMLCALL GroundNetworkParser::OnEnd(void* data, const XML_Char* /*name*/) {
  Self(data).Reached();
}

void XMLCALL GroundNetworkParser::OnText(void* data, const XML_Char* /*text*/, int /*length*/) {
  Self(data).Reached();
}

void XMLCALL GroundNetworkParser::OnDoctype(void* data, const XML_Char* /*name*/,
                                            const XML_Char* /*systemId*/,
                                            const XML_Char* /*publicId*/,
                                            int /*hasInternalSubset*/) {
  // A ground network has no document type. Refusing the declaration refuses every entity with
  // it, and with them the expansion attacks that entities allow.
  Self(data).Stop("a document type declaration (<!DOCTYPE ...>), which ground networks never have");
}

void XMLCALL GroundNetworkParser::OnEntity(void* data, const XML_Char* /*name*/,
                                           int /*parameterEntity*/, const XML_Char* /*value*/,
                                           int /*valueLength*/, const XML_Char* /*base*/,
                                           const XML_Char* /*systemId*/,
                                           const XML_Char* /*publicId*/,
                                           const XML_Char* /*notation*/) {
  Self(data).Stop("an entity declaration, which ground networks never have");
}

void GroundNetworkParser::Element(std::string_view name, const XML_Char** attributes) {
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    const std::string_view value = attribute[1];
    if (value.size() > kMaxGroundNetworkAttributeBytes) {
      Stop("attribute \"" + Excerpt(attribute[0]) + "\" of <" + Excerpt(name) + "> is " +
           std::to_string(value.size()) + " bytes long; at most " +
           std::to_string(kMaxGroundNetworkAttributeBytes) + " are taken");
      return;
    }
  }
  if (!m_rootSeen) {
    m_rootSeen = true;
    if (name != "groundnet") {
      Stop("the root element is <" + Excerpt(name) + ">, not <groundnet>: no ground network");
      return;
    }
  }
  if (name == "Parking") {
    Place(attributes);
  }
}

void GroundNetworkParser::Place(const XML_Char** attributes) {
  std::string_view name, number, type, radius;
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    const std::string_view key = attribute[0];
    if (key == "name") {
      name = attribute[1];
    } else if (key == "number") {
      number = attribute[1];
    } else if (key == "type") {
      type = attribute[1];
    } else if (key == "radius") {
      radius = attribute[1];
    }
  }
  const FieldNumber metres =
      ReadOptionalNumberField(radius, "parking radius", kParkingRadiusMetres);
  if (!metres.problem.empty()) {
    m_diagnostics.SkipRow(m_label, Line(), metres.problem);
    return;
  }
  Parking parking;
  parking.name = Text(JoinFlightGearParkingName(TrimBlanks(name), TrimBlanks(number)));
  parking.type = ParkingType(ToWindows1252(NameFlightGearParkingType(type)), parking.name);
  const bool named = !parking.name.empty();
  if (!named) {
    parking.name = "Parking";
  }
  // A radius of 0, or one that rounds to 0 m (".4"), is as good as none.
  if (metres.value && *metres.value > 0.0) {
    const double whole = RoundHalfEven(*metres.value);
    if (whole >= 1.0) {
      parking.radiusMetres = static_cast<int>(whole);
    }
  }
  if (m_parking.empty()) {
    m_firstPlaceLine = Line();
  }
  m_anyPlaceTold = m_anyPlaceTold || named || parking.radiusMetres.has_value();
  m_parking.push_back(std::move(parking));
}

void GroundNetworkParser::CheckPlacesTold() const {
  if (m_parking.empty() || m_anyPlaceTold) {
    return;
  }
  // Such places would all be written as "Parking" without a size: less than the apt.dat start
  // locations they would replace, which have names.
  Fail(m_firstPlaceLine, m_parking.size() == 1
                             ? std::string("its one parking place has no name, number or radius")
                             : "none of its " + std::to_string(m_parking.size()) +
                                   " parking places has a name, a number or a radius");
}

}  // namespace

std::string NameFlightGearParkingType(std::string_view type) {
  struct Named {
    std::string_view type, name;
  };
  constexpr std::array kTypes = {
      Named{"gate", "GATE"},
      Named{"ga", "RAMP GA"},
      Named{"cargo", "RAMP CARGO"},
      Named{"mil-cargo", "RAMP MIL CARGO"},
      Named{"mil-fighter", "RAMP MIL COMBAT"},
  };
  const std::string lower = AsciiLower(TrimBlanks(type));
  for (const auto& known : kTypes) {
    if (known.type == lower) {
      return std::string(known.name);
    }
  }
  std::string upper = AsciiUpper(TrimBlanks(type));
  for (char& c : upper) {
    if (c == '-' || c == '_') {
      c = ' ';
    }
  }
  return upper;
}

std::string JoinFlightGearParkingName(std::string_view name, std::string_view number) {
  if (name.empty() || number.empty()) {
    return std::string(name.empty() ? number : name);
  }
  const char last = name.back();
  const bool separated = last == '-' || last == '_' || last == '/' || last == '.';
  return std::string(name) + (separated ? "" : " ") + std::string(number);
}

std::vector<Parking> ParseGroundNetwork(std::string_view bytes, const std::filesystem::path& label,
                                        Diagnostics& diagnostics, std::size_t pieceSize) {
  GroundNetworkParser parser(label, diagnostics);
  const std::size_t piece = std::clamp<std::size_t>(pieceSize, 1, kFilePiece);
  std::size_t at = 0;
  do {
    const std::size_t size = std::min(piece, bytes.size() - at);
    parser.Feed(bytes.data() + at, size, at + size == bytes.size());
    at += size;
  } while (at < bytes.size());
  return parser.Take();
}

std::vector<Parking> ReadGroundNetwork(const std::filesystem::path& path,
                                       Diagnostics& diagnostics) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    const bool exists = std::filesystem::exists(path, error);
    throw GroundNetworkError("cannot read " + QuotePath(path) +
                             (exists ? ": not a file" : ": no such file"));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    throw GroundNetworkError("cannot open " + QuotePath(path) + ": permission denied");
  }
  GroundNetworkParser parser(path, diagnostics);
  const auto buffer = std::make_unique_for_overwrite<char[]>(kFilePiece);
  for (;;) {
    in.read(buffer.get(), static_cast<std::streamsize>(kFilePiece));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
      throw GroundNetworkError("reading " + QuotePath(path) + " failed (read error)");
    }
    const bool last = in.eof();
    parser.Feed(buffer.get(), got, last);
    if (last) {
      break;
    }
  }
  return parser.Take();
}

}  // namespace quorvel::importer
