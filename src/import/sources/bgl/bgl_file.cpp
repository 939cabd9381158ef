// SPDX-License-Identifier: GPL-2.0-or-later
// The BGL file read by its published layout: the file header, the section table, and in the
// airport and name-list sections their subsections and records, every size checked against the
// file and the record around it before a byte is read.
#include "import/sources/bgl/bgl_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "airport_data/elevation.h"
#include "import/airport/airport_facts.h"
#include "import/airport/countries.h"
#include "import/airport/frequencies.h"
#include "import/base/diagnostics.h"
#include "import/sources/bgl/bgl_codes.h"

namespace quorvel::importer {
namespace {

constexpr std::uint32_t kMagic1 = 0x19920201;
constexpr std::uint32_t kMagic2 = 0x08051803;
constexpr std::uint64_t kFileHeaderSize = 0x38;
constexpr std::uint64_t kSectionCountAt = 0x14;
constexpr std::uint64_t kSectionHeaderSize = 20;
constexpr std::uint32_t kAirportSection = 0x03;
constexpr std::uint32_t kNameListSection = 0x27;
constexpr std::uint64_t kRecordHeaderSize = 6;

// The three airport layouts in use, told apart by the record's id.
struct AirportLayout {
  std::uint16_t id;
  std::uint64_t headerSize;
  bool hasClosedFlag;
};
constexpr std::array kAirportLayouts = {
    AirportLayout{0x3C, 0x38, false},  // FSX, Prepar3D up to v4
    AirportLayout{0xAB, 0x40, false},  // Prepar3D v5 and v6
    AirportLayout{0x56, 0x44, true},   // MSFS 2020
};
constexpr std::uint64_t kAirportLonAt = 0x0C;
constexpr std::uint64_t kAirportLatAt = 0x10;
constexpr std::uint64_t kAirportAltAt = 0x14;
constexpr std::uint64_t kAirportIdentAt = 0x28;
constexpr int kIdentFlagBits = 5;  // below the packed ident, in airport records and name lists
constexpr std::uint64_t kAirportFlagsAt = 0x36;
constexpr std::uint8_t kAirportClosed = 0x04;

// Subrecords of an airport. Runways of every layout share the part read here; parking places
// differ by the bytes that follow each place's airline codes.
constexpr std::uint16_t kName = 0x19;
constexpr std::uint16_t kCom = 0x12;
constexpr std::uint16_t kHelipad = 0x26;
constexpr std::uint16_t kDelete = 0x33;
constexpr std::uint16_t kMsfsRunway = 0xCE;
constexpr std::array<std::uint16_t, 3> kRunwayIds = {0x04, 0x3E, kMsfsRunway};
struct ParkingLayout {
  std::uint16_t id;
  std::uint64_t trailingBytes;
  bool hasSuffix;
};
constexpr std::array kParkingLayouts = {
    ParkingLayout{0x3D, 0, false},  // FSX, Prepar3D up to v4
    ParkingLayout{0xAD, 4, false},  // Prepar3D v5 and v6
    ParkingLayout{0xE7, 20, true},  // MSFS 2020
};
// Flags, radius, heading, tee offsets, position.
constexpr std::uint64_t kParkingPlaceSize = 36;

// The layout of parking record `id`; null for any other record.
const ParkingLayout* ParkingLayoutOf(std::uint16_t id) {
  const auto it = std::find_if(kParkingLayouts.begin(), kParkingLayouts.end(),
                               [&](const ParkingLayout& known) { return known.id == id; });
  return it != kParkingLayouts.end() ? &*it : nullptr;
}

// What the reader makes of an airport's subrecord, told by its id once.
enum class SubrecordKind { Runway, Helipad, Com, Parking, Name, Delete, PassedOver };

SubrecordKind KindOf(std::uint16_t id) {
  if (std::find(kRunwayIds.begin(), kRunwayIds.end(), id) != kRunwayIds.end()) {
    return SubrecordKind::Runway;
  }
  if (ParkingLayoutOf(id) != nullptr) {
    return SubrecordKind::Parking;
  }
  switch (id) {
    case kHelipad:
      return SubrecordKind::Helipad;
    case kCom:
      return SubrecordKind::Com;
    case kName:
      return SubrecordKind::Name;
    case kDelete:
      return SubrecordKind::Delete;
    default:
      return SubrecordKind::PassedOver;  // kinds of no use here, and those of later updates
  }
}

constexpr std::uint64_t kRunwaySize = 0x34;
constexpr std::uint64_t kHelipadSize = 0x24;
constexpr std::uint64_t kComSize = 0x0C;
constexpr std::uint64_t kDeleteSize = 0x0C;
constexpr std::uint64_t kNameListHeaderSize = 0x2A;
constexpr std::uint64_t kNameListEntrySize = 20;

// Field offsets within the subrecords, from the record's start.
constexpr std::uint64_t kRunwaySurfaceAt = 0x06;
constexpr std::uint64_t kRunwayEndsAt = 0x08;  // number and designator of each end
constexpr std::uint64_t kRunwayLengthAt = 0x20;
constexpr std::uint64_t kRunwayWidthAt = 0x24;
constexpr std::uint64_t kRunwayMarkingsAt = 0x30;
// MSFS runways name their material by a GUID after the fields the layouts share.
constexpr std::uint64_t kRunwayMaterialAt = 0x4C;
constexpr std::uint64_t kGuidSize = 16;
constexpr std::uint64_t kHelipadSurfaceAt = 0x06;
constexpr std::uint64_t kHelipadFlagsAt = 0x07;
constexpr std::uint64_t kHelipadLengthAt = 0x18;
constexpr std::uint64_t kHelipadWidthAt = 0x1C;
constexpr std::uint64_t kComTypeAt = 0x06;
constexpr std::uint64_t kComFrequencyAt = 0x08;
constexpr std::uint64_t kDeleteFlagsAt = 0x06;
constexpr std::uint64_t kDeleteCountsAt = 0x08;  // runways, starts, frequencies
constexpr std::uint64_t kParkingPlaceRadiusAt = 4;
constexpr std::int32_t kSurfaceMask = 0x7F;  // the high bit is no part of the surface code

constexpr std::uint16_t kMarkedClosed = 0x0600;  // both ends' closed markings
constexpr std::uint8_t kHelipadClosed = 0x20;
constexpr std::uint16_t kDeleteFrequencies = 0x08;
constexpr std::uint16_t kDeleteHelipads = 0x10;
constexpr std::uint16_t kDeleteRunways = 0x20;
constexpr std::uint16_t kDeleteTaxiways = 0x80;

std::string Hex(std::uint32_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value > 0);
  return "0x" + std::string(text.size() % 2 == 1 ? "0" : "") + text;
}

std::string Count(std::uint64_t n, const std::string& one, const std::string& several = "") {
  return std::to_string(n) + " " + (n == 1 ? one : several.empty() ? one + "s" : several);
}

std::string Bytes(std::uint64_t n) {
  return Count(n, "byte");
}

// A stretch of the file in absolute offsets, end excluded.
struct Span {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  std::uint64_t size() const { return end - begin; }
};

// A subrecord to be read: its kind, id and bytes.
struct Subrecord {
  SubrecordKind kind;
  std::uint16_t id;
  Span span;
};

// Where the bytes come from: a file, read a piece at a time, or memory.
class ByteSource {
 public:
  ByteSource() = default;
  virtual ~ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;
  virtual std::uint64_t size() const = 0;
  // Copies exactly the bytes of `span`, which the caller has checked lie in the file, to `into`.
  virtual void Read(Span span, char* into) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
  std::uint64_t size() const override { return m_bytes.size(); }
  void Read(Span span, char* into) override {
    std::copy_n(m_bytes.data() + span.begin, span.size(), into);
  }

 private:
  std::string_view m_bytes;
};

// A scenery folder holds terrain files of hundreds of megabytes beside the airports: only the
// sections read are loaded.
#ifdef _WIN32
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& path) : m_path(path) {
    // Unbuffered: every read is of a span the parser chose, most of them large, and a small one
    // needs no block of its neighbours either.
    m_in.rdbuf()->pubsetbuf(nullptr, 0);
    m_in.open(path, std::ios::binary);
    if (!m_in) {
      throw ImportError("cannot open " + QuotePath(path));
    }
    m_in.seekg(0, std::ios::end);
    const auto end = m_in.tellg();
    if (end < 0) {
      throw ImportError("cannot read " + QuotePath(path));
    }
    m_size = static_cast<std::uint64_t>(end);
    m_position = m_size;
  }
  std::uint64_t size() const override { return m_size; }
  void Read(Span span, char* into) override {
    // Most spans follow the one before: the section table the header, the airports their table.
    if (span.begin != m_position) {
      m_in.seekg(static_cast<std::streamoff>(span.begin));
    }
    m_in.read(into, static_cast<std::streamsize>(span.size()));
    m_position = span.end;
    if (static_cast<std::uint64_t>(m_in.gcount()) != span.size()) {
      throw ImportError("cannot read " + QuotePath(m_path) + " at byte " +
                        std::to_string(span.begin) + ": the file changed while it was read");
    }
  }

 private:
  const std::filesystem::path& m_path;
  std::ifstream m_in;
  std::uint64_t m_size = 0;
  std::uint64_t m_position = 0;  // where the next read starts unless told otherwise
};
#else
// Read by offset, one system call a span: a scenery has thousands of files, and a seek before
// each read would be as many calls again.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& path)
      : m_path(path), m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (m_fd < 0) {
      throw ImportError("cannot open " + QuotePath(path) + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(m_fd);
      throw ImportError("cannot read " + QuotePath(path) + ": it is no file");
    }
    m_size = static_cast<std::uint64_t>(info.st_size);
  }
  ~FileSource() override { ::close(m_fd); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::uint64_t size() const override { return m_size; }
  void Read(Span span, char* into) override {
    for (std::uint64_t done = 0; done < span.size();) {
      const ssize_t got = ::pread(m_fd, into + done, static_cast<std::size_t>(span.size() - done),
                                  static_cast<off_t>(span.begin + done));
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got <= 0) {
        throw ImportError("cannot read " + QuotePath(m_path) + " at byte " +
                          std::to_string(span.begin + done) + ": " +
                          (got == 0 ? "the file changed while it was read" : std::strerror(errno)));
      }
      done += static_cast<std::uint64_t>(got);
    }
  }

 private:
  const std::filesystem::path& m_path;
  int m_fd;
  std::uint64_t m_size = 0;
};
#endif

// Bytes loaded from the file with the offset they start at; read little-endian by absolute
// offsets, which the parser has checked against the record around them. The buffer goes back to
// `buffers` for the next section.
class Loaded {
 public:
  Loaded(std::string buffer, Span span, BglBuffers& buffers)
      : m_buffer(std::move(buffer)), m_span(span), m_buffers(&buffers) {}
  Loaded(Loaded&& other) noexcept
      : m_buffer(std::move(other.m_buffer)),
        m_span(other.m_span),
        m_buffers(std::exchange(other.m_buffers, nullptr)) {}
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  Loaded& operator=(Loaded&&) = delete;
  ~Loaded() {
    if (m_buffers != nullptr) {
      m_buffers->Give(std::move(m_buffer));
    }
  }

  Span span() const { return m_span; }
  std::uint8_t U8(std::uint64_t at) const {
    return static_cast<std::uint8_t>(m_buffer[static_cast<std::size_t>(at - m_span.begin)]);
  }
  std::uint16_t U16(std::uint64_t at) const { return Little<std::uint16_t>(at); }
  std::uint32_t U32(std::uint64_t at) const { return Little<std::uint32_t>(at); }
  std::int32_t S32(std::uint64_t at) const { return static_cast<std::int32_t>(U32(at)); }
  float F32(std::uint64_t at) const { return std::bit_cast<float>(U32(at)); }
  std::string_view Text(Span span) const {
    return std::string_view(m_buffer).substr(static_cast<std::size_t>(span.begin - m_span.begin),
                                             static_cast<std::size_t>(span.size()));
  }

 private:
  // The little-endian number at `at`: one load where the processor is little-endian too, as
  // the parser reads millions of them.
  template <typename T>
  T Little(std::uint64_t at) const {
    if constexpr (std::endian::native == std::endian::little) {
      T value;
      std::memcpy(&value, m_buffer.data() + (at - m_span.begin), sizeof value);
      return value;
    } else {
      T value = 0;
      for (std::size_t i = sizeof value; i-- > 0;) {
        value = static_cast<T>((value << 8) | U8(at + i));
      }
      return value;
    }
  }

  std::string m_buffer;  // at least as long as the span; bytes beyond it are left from before
  Span m_span;
  BglBuffers* m_buffers;
};

// A GUID as Windows writes it ("{B037EA38-EDF8-4AE5-B41B-2CA423ADA3EF}") from its 16 bytes: the
// first three fields little-endian, the last eight bytes as they stand.
std::string GuidText(const std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  constexpr std::array<int, 16> kOrder = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  std::string text = "{";
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      text += '-';
    }
    const auto byte = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(kOrder[i])]);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text + "}";
}

// Feet from a length in metres, none unless a length above 0.
std::optional<double> FeetFromMetres(float metres) {
  if (!std::isfinite(metres) || metres <= 0) {
    return std::nullopt;
  }
  return static_cast<double>(metres) / kMetresPerFoot;
}

class BglParser {
 public:
  BglParser(ByteSource& source, const std::filesystem::path& path, const BglLookups* lookups,
            BglBuffers& buffers, std::vector<Airport>& airports, std::vector<BglLayerFacts>& facts)
      : m_source(source),
        m_path(path),
        m_sourceFile(PathText(path)),
        m_lookups(lookups),
        m_buffers(buffers),
        m_airports(airports),
        m_facts(facts),
        m_first(airports.size()) {}
  BglFileSummary Parse();

 private:
  void SetCountries();
  [[noreturn]] void Damaged(std::uint64_t at, const std::string& reason) const {
    throw ImportError(QuotePath(m_path) + ", byte " + std::to_string(at) + ": " + reason);
  }
  // Checks that `span` lies in the file before loading it; `what` names it in the message.
  Loaded Load(Span span, std::uint64_t namedAt, const std::string& what);
  // The same for a subsection table or data, which may not share bytes with another one: a file
  // whose sections all point at the same bytes would otherwise be read over and over.
  Loaded LoadOnce(Span span, std::uint64_t namedAt, const std::string& what);
  // Fails unless `record` holds `needed` bytes.
  // `what` names the record ("the runway record"), and `id` follows it where given: the name is
  // only made into a message when the record is too short, not for every record read.
  void Need(const Span& record, std::uint64_t needed, std::string_view what,
            std::optional<std::uint16_t> id = std::nullopt) const {
    if (record.size() < needed) [[unlikely]] {
      TooShort(record, needed, what, id);
    }
  }
  [[noreturn]] void TooShort(const Span& record, std::uint64_t needed, std::string_view what,
                             std::optional<std::uint16_t> id) const;
  template <typename Handle>
  void ForEachRecord(const Loaded& bytes, Span parent, std::string_view parentName, Handle handle);

  void ReadSection(const Loaded& table, std::uint64_t at);
  void ReadAirports(const Loaded& data);
  void ReadAirport(const Loaded& bytes, Span record, const AirportLayout& layout);
  void ReadSubrecords(const Loaded& bytes, Span records, Airport& airport, BglLayerFacts& facts);
  void ReadSubrecord(const Loaded& bytes, const Subrecord& subrecord, Airport& airport,
                     BglLayerFacts& facts);
  void ReadRunway(const Loaded& bytes, std::uint16_t id, Span record, Airport& airport);
  std::string NameText(std::string_view name) const;
  void ReadHelipad(const Loaded& bytes, Span record, Airport& airport);
  void ReadCom(const Loaded& bytes, Span record, Airport& airport, BglLayerFacts& facts);
  void ReadParking(const Loaded& bytes, Span record, const ParkingLayout& layout, Airport& airport);
  BglDeletes ReadDeletes(const Loaded& bytes, Span record);
  void ReadNameLists(const Loaded& data);
  void ReadNameList(const Loaded& bytes, Span record);
  std::vector<std::string> ReadNames(const Loaded& bytes, Span record, std::uint16_t count,
                                     std::uint32_t offset);

  ByteSource& m_source;
  const std::filesystem::path& m_path;
  SourceFileName m_sourceFile;  // what each airport's sourceFile says
  const BglLookups* m_lookups;
  BglBuffers& m_buffers;
  std::vector<Airport>& m_airports;
  std::vector<BglLayerFacts>& m_facts;
  std::size_t m_first;  // the first of m_airports read from this file
  BglFileSummary m_summary;
  // The name lists' countries, and each airport code's among them by its packed ident (the bits
  // above the flags; a later entry for the same code wins).
  std::vector<std::string> m_countries;
  std::vector<std::pair<std::uint32_t, std::size_t>> m_countryOf;
  std::vector<std::uint32_t> m_idents;              // the packed ident of each airport of the file
  std::vector<Subrecord> m_subrecords;              // of the airport being read
  std::map<std::uint64_t, std::uint64_t> m_loaded;  // the spans loaded once: end by begin
  // The bytes from the last small span read on: a file's small spans (its header, section
  // table, subsection tables, name list) mostly lie close together, and are then taken from here
  // instead of each being read from the disk on its own.
  static constexpr std::uint64_t kReadAhead = 4096;
  std::array<char, kReadAhead> m_ahead{};
  Span m_aheadSpan;
};

Loaded BglParser::Load(Span span, std::uint64_t namedAt, const std::string& what) {
  if (span.end < span.begin || span.end > m_source.size()) {
    Damaged(namedAt, what + " at byte " + std::to_string(span.begin) +
                         " runs past the end of the file (" + Bytes(m_source.size()) + ")");
  }
  std::string buffer = m_buffers.Take(static_cast<std::size_t>(span.size()));
  if (span.size() < kReadAhead && (span.begin < m_aheadSpan.begin || span.end > m_aheadSpan.end)) {
    m_aheadSpan = {span.begin, std::min(m_source.size(), span.begin + kReadAhead)};
    m_source.Read(m_aheadSpan, m_ahead.data());
  }
  if (span.begin >= m_aheadSpan.begin && span.end <= m_aheadSpan.end) {
    std::copy_n(m_ahead.data() + (span.begin - m_aheadSpan.begin), span.size(), buffer.data());
  } else {
    m_source.Read(span, buffer.data());
  }
  return Loaded(std::move(buffer), span, m_buffers);
}

Loaded BglParser::LoadOnce(Span span, std::uint64_t namedAt, const std::string& what) {
  Loaded loaded = Load(span, namedAt, what);
  if (span.size() == 0) {
    return loaded;
  }
  // The first span that ends after this one begins is the only one that may overlap it.
  auto after = m_loaded.upper_bound(span.begin);
  if (after != m_loaded.begin() && std::prev(after)->second > span.begin) {
    --after;
  }
  if (after != m_loaded.end() && after->first < span.end) {
    Damaged(namedAt, what + " at byte " + std::to_string(span.begin) +
                         " shares bytes with a subsection table or data at byte " +
                         std::to_string(after->first));
  }
  m_loaded.emplace(span.begin, span.end);
  return loaded;
}

void BglParser::TooShort(const Span& record, std::uint64_t needed, std::string_view what,
                         std::optional<std::uint16_t> id) const {
  Damaged(record.begin, std::string(what) + (id ? " " + Hex(*id) : std::string()) + " of " +
                            Bytes(record.size()) + " is shorter than the " + Bytes(needed) +
                            " it needs");
}

template <typename Handle>
void BglParser::ForEachRecord(const Loaded& bytes, Span parent, std::string_view parentName,
                              Handle handle) {
  std::uint64_t at = parent.begin;
  while (at < parent.end) {
    if (parent.end - at < kRecordHeaderSize) {
      Damaged(at, "a record's 6-byte header does not fit in the " + Bytes(parent.end - at) +
                      " left of the " + std::string(parentName));
    }
    const std::uint16_t id = bytes.U16(at);
    const std::uint32_t size = bytes.U32(at + 2);
    if (size < kRecordHeaderSize) {
      Damaged(at, "record " + Hex(id) + " gives its size as " + Bytes(size) +
                      ", less than its own 6-byte header");
    }
    if (size > parent.end - at) {
      Damaged(at, "record " + Hex(id) + " of " + Bytes(size) + " runs past the end of the " +
                      std::string(parentName) + ", at byte " + std::to_string(parent.end));
    }
    handle(id, Span{at, at + size});
    at += size;
  }
}

BglFileSummary BglParser::Parse() {
  const std::uint64_t size = m_source.size();
  if (size < 8) {
    m_summary.passedOver = "it is too short (" + Bytes(size) + ") to be a BGL file";
    return m_summary;
  }
  const Loaded header = Load({0, std::min(size, kFileHeaderSize)}, 0, "the file header");
  if (header.U32(0) != kMagic1) {
    m_summary.passedOver = "its magic number " + Hex(header.U32(0)) +
                           " is not that of FSX, Prepar3D or MSFS 2020 scenery (" + Hex(kMagic1) +
                           ")";
    return m_summary;
  }
  if (size < kFileHeaderSize) {
    Damaged(0, "the file ends after " + Bytes(size) + ", inside its header of " +
                   Bytes(kFileHeaderSize));
  }
  if (header.U32(0x10) != kMagic2) {
    m_summary.passedOver = "its second magic number " + Hex(header.U32(0x10)) +
                           " is not that of FSX, Prepar3D or MSFS 2020 scenery (" + Hex(kMagic2) +
                           ")";
    return m_summary;
  }
  const std::uint64_t sections = header.U32(kSectionCountAt);
  const Loaded table =
      Load({kFileHeaderSize, kFileHeaderSize + sections * kSectionHeaderSize}, kSectionCountAt,
           "the table of " + std::to_string(sections) + " sections");
  for (std::uint64_t i = 0; i < sections; ++i) {
    ReadSection(table, kFileHeaderSize + i * kSectionHeaderSize);
  }
  SetCountries();
  return std::move(m_summary);
}

void BglParser::SetCountries() {
  std::stable_sort(m_countryOf.begin(), m_countryOf.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // A file's airports share a few countries: each name is looked up once.
  std::vector<std::optional<std::pair<std::string, std::string>>> resolved(m_countries.size());
  for (std::size_t i = 0; i < m_idents.size(); ++i) {
    const auto after = std::upper_bound(
        m_countryOf.begin(), m_countryOf.end(), m_idents[i],
        [](std::uint32_t ident, const auto& entry) { return ident < entry.first; });
    if (after == m_countryOf.begin() || std::prev(after)->first != m_idents[i]) {
      continue;
    }
    const std::size_t country = std::prev(after)->second;
    if (!resolved[country]) {
      resolved[country].emplace(FieldText(m_countries[country]),
                                CountryCodeFor(m_countries[country]));
    }
    Airport& airport = m_airports[m_first + i];
    airport.countryName = resolved[country]->first;
    airport.countryCode = resolved[country]->second;
  }
}

void BglParser::ReadSection(const Loaded& table, std::uint64_t at) {
  const std::uint32_t type = table.U32(at);
  if (type != kAirportSection && type != kNameListSection) {
    return;
  }
  // Bit 16 of the second field tells 16-byte from 20-byte subsection entries.
  const std::uint64_t entrySize = ((table.U32(at + 4) & 0x10000) | 0x40000) >> 14;
  const std::uint64_t count = table.U32(at + 8);
  const std::uint64_t first = table.U32(at + 12);
  const std::uint64_t tableSize = table.U32(at + 16);
  if (count * entrySize > tableSize) {
    Damaged(at, "section " + Hex(type) + " lists " + std::to_string(count) +
                    " subsections, more than its " + Bytes(tableSize) + " of entries hold");
  }
  const Loaded entries = LoadOnce({first, first + count * entrySize}, at,
                                  "the subsection table of section " + Hex(type));
  for (std::uint64_t i = 0; i < count; ++i) {
    // The count, offset and size close every entry, whatever its length.
    const std::uint64_t end = first + (i + 1) * entrySize;
    const std::uint64_t records = entries.U32(end - 12);
    const std::uint64_t offset = entries.U32(end - 8);
    const std::uint64_t dataSize = entries.U32(end - 4);
    if (records > 0 && dataSize == 0) {
      Damaged(end - entrySize, "a subsection of section " + Hex(type) + " holds " +
                                   Count(records, "record") + " in 0 bytes");
    }
    const Loaded data = LoadOnce({offset, offset + dataSize}, end - entrySize,
                                 "a subsection's data of " + Bytes(dataSize));
    if (type == kAirportSection) {
      ReadAirports(data);
    } else {
      ReadNameLists(data);
    }
  }
}

void BglParser::ReadAirports(const Loaded& data) {
  ForEachRecord(data, data.span(), "airport subsection", [&](std::uint16_t id, Span record) {
    const auto layout = std::find_if(kAirportLayouts.begin(), kAirportLayouts.end(),
                                     [&](const AirportLayout& known) { return known.id == id; });
    if (layout != kAirportLayouts.end()) {
      ReadAirport(data, record, *layout);
    }
  });
}

void BglParser::ReadAirport(const Loaded& bytes, Span record, const AirportLayout& layout) {
  Need(record, layout.headerSize, "the airport record", layout.id);
  const std::uint64_t at = record.begin;
  const std::uint32_t packed = bytes.U32(at + kAirportIdentAt);
  std::string code = BglIdent(packed);
  if (code.empty()) {
    // Still read, so that a damaged record is named even here.
    Airport unnamed;
    BglLayerFacts unnamedFacts;
    ReadSubrecords(bytes, {at + layout.headerSize, record.end}, unnamed, unnamedFacts);
    ++m_summary.withoutCode;
    return;
  }
  // Read in its place in the list: an airport record is large.
  Airport& airport = m_airports.emplace_back();
  BglLayerFacts& facts = m_facts.emplace_back();
  airport.ident = code;
  SetCodes(airport, std::move(code), {});
  const double lat = BglLatitude(bytes.U32(at + kAirportLatAt));
  const double lon = BglLongitude(bytes.U32(at + kAirportLonAt));
  if (ValidPosition(lat, lon)) {
    airport.latitude = lat;
    airport.longitude = lon;
  }
  airport.elevationFt = bytes.S32(at + kAirportAltAt) / 1000.0 / kMetresPerFoot;
  facts.closed = layout.hasClosedFlag && (bytes.U8(at + kAirportFlagsAt) & kAirportClosed) != 0;
  airport.sourceFile = m_sourceFile;
  ReadSubrecords(bytes, {at + layout.headerSize, record.end}, airport, facts);
  airport.type = BglAirportType(airport);
  m_idents.push_back(packed >> kIdentFlagBits);
}

void BglParser::ReadSubrecords(const Loaded& bytes, Span records, Airport& airport,
                               BglLayerFacts& facts) {
  // The subrecords read are listed and counted first, so that each list is allocated once, at
  // its size: a scenery has tens of thousands of airports. The others (taxiways, aprons,
  // approaches: most of the bytes) are passed over once.
  std::size_t runways = 0;
  std::size_t places = 0;
  std::size_t approaches = 0;
  m_subrecords.clear();
  ForEachRecord(bytes, records, "airport record", [&](std::uint16_t id, Span sub) {
    const SubrecordKind kind = KindOf(id);
    switch (kind) {
      case SubrecordKind::Runway:
      case SubrecordKind::Helipad:
        ++runways;
        break;
      case SubrecordKind::Com:
        if (sub.size() >= kComSize) {
          const BglComUse use = ClassifyBglCom(bytes.U16(sub.begin + kComTypeAt));
          approaches += use == BglComUse::Approach ? 1 : 0;
        }
        break;
      case SubrecordKind::Parking:
        if (sub.size() >= kRecordHeaderSize + 2) {
          const std::uint64_t room = (sub.size() - kRecordHeaderSize - 2) / kParkingPlaceSize;
          places += std::min<std::uint64_t>(bytes.U16(sub.begin + kRecordHeaderSize), room);
        }
        break;
      case SubrecordKind::Name:
      case SubrecordKind::Delete:
        break;
      case SubrecordKind::PassedOver:
        return;
    }
    m_subrecords.push_back({kind, id, sub});
  });
  airport.runways.reserve(runways);
  airport.parking.reserve(places);
  airport.approachChannels.reserve(approaches);
  for (const Subrecord& subrecord : m_subrecords) {
    ReadSubrecord(bytes, subrecord, airport, facts);
  }
}

void BglParser::ReadSubrecord(const Loaded& bytes, const Subrecord& subrecord, Airport& airport,
                              BglLayerFacts& facts) {
  const Span record = subrecord.span;
  switch (subrecord.kind) {
    case SubrecordKind::Runway:
      ReadRunway(bytes, subrecord.id, record, airport);
      break;
    case SubrecordKind::Parking:
      ReadParking(bytes, record, *ParkingLayoutOf(subrecord.id), airport);
      break;
    case SubrecordKind::Name: {
      const std::string_view text = bytes.Text({record.begin + kRecordHeaderSize, record.end});
      airport.name = NameText(text.substr(0, text.find('\0')));
      break;
    }
    case SubrecordKind::Com:
      ReadCom(bytes, record, airport, facts);
      break;
    case SubrecordKind::Helipad:
      ReadHelipad(bytes, record, airport);
      break;
    case SubrecordKind::Delete:
      facts.deletes = ReadDeletes(bytes, record);
      break;
    case SubrecordKind::PassedOver:
      break;
  }
}

std::string BglParser::NameText(std::string_view name) const {
  // An MSFS name key ("TT:AIRPORTLT.EYVI.name") stands for a text of the package's language
  // files, never for a name itself.
  if (!name.starts_with("TT:")) {
    return FieldText(name);
  }
  const std::string* text =
      m_lookups != nullptr ? m_lookups->Name(std::string(name.substr(3))) : nullptr;
  return text != nullptr ? FieldText(*text) : std::string();
}

void BglParser::ReadRunway(const Loaded& bytes, std::uint16_t id, Span record, Airport& airport) {
  Need(record, kRunwaySize, "the runway record");
  const std::uint64_t at = record.begin;
  // One closed end only closes that direction for landing.
  if ((bytes.U16(at + kRunwayMarkingsAt) & kMarkedClosed) == kMarkedClosed) {
    ++airport.closedRunways;
    return;
  }
  Runway runway;
  const std::uint64_t ends = at + kRunwayEndsAt;
  runway.ident =
      BglRunwayIdent(bytes.U8(ends), bytes.U8(ends + 1), bytes.U8(ends + 2), bytes.U8(ends + 3));
  Surface surface = NameBglSurface(bytes.U16(at + kRunwaySurfaceAt) & kSurfaceMask);
  if (id == kMsfsRunway && m_lookups != nullptr && record.size() >= kRunwayMaterialAt + kGuidSize) {
    const std::uint64_t guid = at + kRunwayMaterialAt;
    if (const Surface* material =
            m_lookups->MaterialSurface(GuidText(bytes.Text({guid, guid + kGuidSize})))) {
      surface = *material;
    }
  }
  runway.surface = surface.name;
  runway.hardSurface = surface.hard;
  if (surface.name == "Water") {
    runway.kind = RunwayKind::Water;
  }
  runway.lengthFt = FeetFromMetres(bytes.F32(at + kRunwayLengthAt));
  runway.widthFt = FeetFromMetres(bytes.F32(at + kRunwayWidthAt));
  airport.runways.push_back(std::move(runway));
}

void BglParser::ReadHelipad(const Loaded& bytes, Span record, Airport& airport) {
  Need(record, kHelipadSize, "the helipad record");
  const std::uint64_t at = record.begin;
  if ((bytes.U8(at + kHelipadFlagsAt) & kHelipadClosed) != 0) {
    ++airport.closedRunways;
    return;
  }
  // Helipads have no names in BGL files; they are numbered as apt.dat names them, after any
  // runways.
  const auto pads = std::count_if(airport.runways.begin(), airport.runways.end(),
                                  [](const Runway& r) { return r.kind == RunwayKind::Helipad; });
  const Surface surface = NameBglSurface(bytes.U8(at + kHelipadSurfaceAt) & kSurfaceMask);
  Runway pad;
  pad.ident = "H" + std::to_string(pads + 1);
  pad.kind = RunwayKind::Helipad;
  pad.surface = HelipadSurface(surface.name);
  pad.hardSurface = surface.hard;
  pad.lengthFt = FeetFromMetres(bytes.F32(at + kHelipadLengthAt));
  pad.widthFt = FeetFromMetres(bytes.F32(at + kHelipadWidthAt));
  airport.runways.push_back(std::move(pad));
}

void BglParser::ReadCom(const Loaded& bytes, Span record, Airport& airport, BglLayerFacts& facts) {
  Need(record, kComSize, "the frequency record");
  const BglComUse use = ClassifyBglCom(bytes.U16(record.begin + kComTypeAt));
  if (use == BglComUse::Other) {
    return;  // most of an airport's services: nothing the data file counts
  }
  // In Hz; MSFS lists some services with 0.
  const auto frequency = FrequencyFromWholeNumber(bytes.U32(record.begin + kComFrequencyAt), false);
  if (!frequency) {
    return;
  }
  if (use == BglComUse::Tower) {
    airport.hasTower = true;
    facts.towerKhz.push_back(frequency->khz);
  } else if (use == BglComUse::Approach) {
    AddApproachFrequency(airport, *frequency);
  }
}

void BglParser::ReadParking(const Loaded& bytes, Span record, const ParkingLayout& layout,
                            Airport& airport) {
  Need(record, kRecordHeaderSize + 2, "the parking record", layout.id);
  const std::uint16_t count = bytes.U16(record.begin + kRecordHeaderSize);
  std::uint64_t at = record.begin + kRecordHeaderSize + 2;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint64_t left = record.end - at;
    const std::uint32_t flags = left >= 4 ? bytes.U32(at) : 0;
    const std::uint64_t airlines = flags >> 24;
    const std::uint64_t size = kParkingPlaceSize + 4 * airlines + layout.trailingBytes;
    if (left < size) {
      Damaged(record.begin, "the parking record " + Hex(layout.id) + " lists " +
                                Count(count, "place") + ", more than its " + Bytes(record.size()) +
                                " hold");
    }
    BglParkingFields fields;
    fields.nameCode = static_cast<int>(flags & 0x3F);
    fields.typeCode = static_cast<int>((flags >> 8) & 0xF);
    fields.number = static_cast<int>((flags >> 12) & 0xFFF);
    fields.radiusMetres = bytes.F32(at + kParkingPlaceRadiusAt);
    if (layout.hasSuffix) {
      fields.suffixCode = bytes.U8(at + kParkingPlaceSize + 4 * airlines + 1);
    }
    if (!FillBglParking(fields, airport.parking.emplace_back())) {
      airport.parking.pop_back();
    }
    at += size;
  }
}

BglDeletes BglParser::ReadDeletes(const Loaded& bytes, Span record) {
  Need(record, kDeleteSize, "the delete record");
  const std::uint64_t at = record.begin;
  const std::uint16_t flags = bytes.U16(at + kDeleteFlagsAt);
  const std::uint64_t runways = bytes.U8(at + kDeleteCountsAt);
  const std::uint64_t starts = bytes.U8(at + kDeleteCountsAt + 1);
  const std::uint64_t frequencies = bytes.U8(at + kDeleteCountsAt + 2);
  if (kDeleteSize + 4 * (runways + starts + frequencies) > record.size()) {
    Damaged(at, "the delete record lists " + Count(runways, "runway") + ", " +
                    Count(starts, "start") + " and " +
                    Count(frequencies, "frequency", "frequencies") + ", more than its " +
                    Bytes(record.size()) + " hold");
  }
  BglDeletes deletes;
  deletes.frequencies = (flags & kDeleteFrequencies) != 0;
  deletes.helipads = (flags & kDeleteHelipads) != 0;
  deletes.runways = (flags & kDeleteRunways) != 0;
  deletes.parking = (flags & kDeleteTaxiways) != 0;
  for (std::uint64_t i = 0; i < runways; ++i) {
    const std::uint64_t entry = at + kDeleteSize + 4 * i;
    const std::uint8_t designators = bytes.U8(entry + 3);
    deletes.runwayIdents.push_back(BglRunwayIdent(bytes.U8(entry + 1), designators & 0xF,
                                                  bytes.U8(entry + 2), designators >> 4));
  }
  // Each frequency entry: the kind in its top four bits, the frequency in Hz below. Starts
  // (between the runways and the frequencies) are not kept.
  for (std::uint64_t i = 0; i < frequencies; ++i) {
    const std::uint32_t entry = bytes.U32(at + kDeleteSize + 4 * (runways + starts + i));
    const auto frequency = FrequencyFromWholeNumber(entry & 0x0FFFFFFF, false);
    if (!frequency) {
      continue;
    }
    const BglComUse use = ClassifyBglCom(static_cast<std::uint16_t>(entry >> 28));
    if (use == BglComUse::Tower) {
      deletes.towerKhz.push_back(frequency->khz);
    } else if (use == BglComUse::Approach) {
      deletes.approachKhz.push_back(frequency->khz);
    }
  }
  return deletes;
}

void BglParser::ReadNameLists(const Loaded& data) {
  ForEachRecord(data, data.span(), "name-list subsection", [&](std::uint16_t id, Span record) {
    if (id == kNameListSection) {
      ReadNameList(data, record);
    }
  });
}

void BglParser::ReadNameList(const Loaded& bytes, Span record) {
  Need(record, kNameListHeaderSize, "the name list");
  const std::uint64_t at = record.begin;
  constexpr std::uint64_t kCountryCountAt = 8;
  constexpr std::uint64_t kIcaoCountAt = 16;
  constexpr std::uint64_t kCountryListAt = 22;
  constexpr std::uint64_t kIcaoListAt = 38;
  const std::vector<std::string> countries =
      ReadNames(bytes, record, bytes.U16(at + kCountryCountAt), bytes.U32(at + kCountryListAt));
  const std::size_t base = m_countries.size();
  m_countries.insert(m_countries.end(), countries.begin(), countries.end());
  const std::uint64_t entries = bytes.U16(at + kIcaoCountAt);
  const std::uint64_t first = at + bytes.U32(at + kIcaoListAt);
  if (first < at || first > record.end || (record.end - first) / kNameListEntrySize < entries) {
    Damaged(at, "the name list's " + Count(entries, "airport entry", "airport entries") +
                    " run past its end at byte " + std::to_string(record.end));
  }
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t entry = first + i * kNameListEntrySize;
    const std::uint8_t country = bytes.U8(entry + 1);
    if (country >= countries.size()) {
      Damaged(entry, "the name list's entry names country " + std::to_string(country) + " of " +
                         std::to_string(countries.size()));
    }
    const std::uint32_t packed = bytes.U32(entry + 8);
    if (BglIdentDecodes(packed)) {
      m_countryOf.emplace_back(packed >> kIdentFlagBits, base + country);
    }
  }
}

std::vector<std::string> BglParser::ReadNames(const Loaded& bytes, Span record, std::uint16_t count,
                                              std::uint32_t offset) {
  const std::uint64_t table = record.begin + offset;
  if (table > record.end || (record.end - table) / 4 < count) {
    Damaged(record.begin, "the name list's table of " + std::to_string(count) +
                              " names runs past its end at byte " + std::to_string(record.end));
  }
  // Each name's offset counts from the end of the table.
  const std::uint64_t texts = table + 4ULL * count;
  std::vector<std::string> names;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t start = texts + bytes.U32(table + 4 * i);
    const std::string_view rest =
        start < record.end ? bytes.Text({start, record.end}) : std::string_view();
    const auto end = rest.find('\0');
    if (end == std::string_view::npos) {
      Damaged(table + 4 * i, "name " + std::to_string(i + 1) +
                                 " of the name list runs past its end at byte " +
                                 std::to_string(record.end));
    }
    names.emplace_back(rest.substr(0, end));
  }
  return names;
}

}  // namespace

std::string BglAirportType(const Airport& airport) {
  auto all = [&](RunwayKind kind) {
    return !airport.runways.empty() &&
           std::all_of(airport.runways.begin(), airport.runways.end(),
                       [&](const Runway& runway) { return runway.kind == kind; });
  };
  if (all(RunwayKind::Helipad)) {
    return "heliport";
  }
  if (all(RunwayKind::Water)) {
    return "seaplane_base";
  }
  return "land_airport";
}

const std::string* BglLookups::Name(const std::string& key) const {
  for (const BglLookups* lookups = this; lookups != nullptr; lookups = lookups->below.get()) {
    if (const auto it = lookups->names.find(key); it != lookups->names.end()) {
      return &it->second;
    }
  }
  return nullptr;
}

const Surface* BglLookups::MaterialSurface(const std::string& guid) const {
  for (const BglLookups* lookups = this; lookups != nullptr; lookups = lookups->below.get()) {
    if (const auto it = lookups->surfaces.find(guid); it != lookups->surfaces.end()) {
      return &it->second;
    }
  }
  return nullptr;
}

std::string BglBuffers::Take(std::size_t size) {
  // The smallest that is large enough; where none is, the largest, grown.
  const auto fits = [&](const std::string& buffer) { return buffer.size() >= size; };
  auto best = m_free.end();
  for (auto it = m_free.begin(); it != m_free.end(); ++it) {
    if (best == m_free.end() || (fits(*it) && (!fits(*best) || it->size() < best->size())) ||
        (!fits(*best) && it->size() > best->size())) {
      best = it;
    }
  }
  std::string buffer;
  if (best != m_free.end()) {
    buffer = std::move(*best);
    m_free.erase(best);
  }
  if (!fits(buffer)) {
    buffer.resize(size);
  }
  return buffer;
}

void BglBuffers::Give(std::string buffer) {
  m_free.push_back(std::move(buffer));
}

namespace {

// Reads into the lists, and takes back what was added where the file turns out damaged.
BglFileSummary ParseInto(ByteSource& source, const std::filesystem::path& path,
                         const BglLookups* lookups, BglBuffers& buffers,
                         std::vector<Airport>& airports, std::vector<BglLayerFacts>& facts) {
  const std::size_t airportsBefore = airports.size();
  const std::size_t factsBefore = facts.size();
  try {
    return BglParser(source, path, lookups, buffers, airports, facts).Parse();
  } catch (...) {
    airports.erase(airports.begin() + static_cast<std::ptrdiff_t>(airportsBefore), airports.end());
    facts.erase(facts.begin() + static_cast<std::ptrdiff_t>(factsBefore), facts.end());
    throw;
  }
}

BglFile Parse(ByteSource& source, const std::filesystem::path& path, const BglLookups* lookups,
              BglBuffers& buffers) {
  std::vector<Airport> airports;
  std::vector<BglLayerFacts> facts;
  BglFile file;
  static_cast<BglFileSummary&>(file) = ParseInto(source, path, lookups, buffers, airports, facts);
  file.airports.reserve(airports.size());
  for (std::size_t i = 0; i < airports.size(); ++i) {
    BglAirport& airport = file.airports.emplace_back();
    static_cast<BglLayerFacts&>(airport) = std::move(facts[i]);
    airport.airport = std::move(airports[i]);
  }
  return file;
}

}  // namespace

BglFileSummary ReadBglFileInto(const std::filesystem::path& path, const BglLookups* lookups,
                               BglBuffers& buffers, std::vector<Airport>& airports,
                               std::vector<BglLayerFacts>& facts) {
  FileSource source(path);
  return ParseInto(source, path, lookups, buffers, airports, facts);
}

BglFile ReadBglFile(const std::filesystem::path& path, const BglLookups* lookups,
                    BglBuffers* buffers) {
  FileSource source(path);
  BglBuffers own;
  return Parse(source, path, lookups, buffers != nullptr ? *buffers : own);
}

BglFile ParseBgl(std::string_view bytes, const std::filesystem::path& path,
                 const BglLookups* lookups) {
  MemorySource source(bytes);
  BglBuffers buffers;
  return Parse(source, path, lookups, buffers);
}

}  // namespace quorvel::importer
