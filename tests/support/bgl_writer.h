// SPDX-License-Identifier: GPL-2.0-or-later
// Builds small BGL files by the published layout of FSX, Prepar3D v5 and MSFS 2020 airport
// scenery, for the import's tests and its fuzz corpus; every field the reader takes can be set,
// and sizes and counts can be set wrong on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::test {

enum class BglVersion { Fsx, Prepar3D5, Msfs2020 };

// The record ids of each version.
std::uint16_t BglAirportId(BglVersion version);
std::uint16_t BglRunwayId(BglVersion version);
std::uint16_t BglParkingId(BglVersion version);

// Packed values as BGL files keep them.
std::uint32_t PackBglIdent(std::string_view ident);
std::uint32_t PackBglLongitude(double degrees);
std::uint32_t PackBglLatitude(double degrees);

// One record: its id, its own fields, then its subrecords; the size is worked out unless set.
class BglRecord {
 public:
  explicit BglRecord(std::uint16_t id) : m_id(id) {}

  BglRecord& U8(std::uint32_t value);
  BglRecord& U16(std::uint32_t value);
  BglRecord& U32(std::uint32_t value);
  BglRecord& F32(float value);
  BglRecord& Text(std::string_view text);  // the bytes as they are, no terminator
  BglRecord& Zeros(std::size_t count);
  BglRecord& Add(const BglRecord& subrecord);
  // The size field as given instead of the true size: a damaged record.
  BglRecord& StatedSize(std::uint32_t size);

  std::string Bytes() const;
  std::size_t size() const { return 6 + m_body.size(); }

 private:
  std::uint16_t m_id;
  std::string m_body;
  std::optional<std::uint32_t> m_statedSize;
};

struct BglAirportFields {
  std::string ident;
  double latitude = 0;
  double longitude = 0;
  double elevationMetres = 0;
  bool closed = false;  // MSFS only: the flag is not in the other layouts
};
// An airport record of the version's layout without subrecords.
BglRecord BglAirport(BglVersion version, const BglAirportFields& fields);

struct BglRunwayFields {
  int surface = 4;  // asphalt
  int primaryNumber = 9;
  int primaryDesignator = 0;
  int secondaryNumber = 27;
  int secondaryDesignator = 0;
  float lengthMetres = 1000;
  float widthMetres = 30;
  std::uint16_t markings = 0;
  // MSFS only: the material's GUID as Windows writes it ("{B037EA38-EDF8-4AE5-...}"); empty
  // for none (zeros).
  std::string material = {};
};
BglRecord BglRunway(BglVersion version, const BglRunwayFields& fields);

// The 16 bytes of a GUID written as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}": the first three
// fields little-endian, the last eight bytes in order.
std::string PackGuid(std::string_view text);

struct BglHelipadFields {
  int surface = 0;  // concrete
  bool closed = false;
  float lengthMetres = 20;
  float widthMetres = 20;
};
BglRecord BglHelipad(const BglHelipadFields& fields);

BglRecord BglName(std::string_view name);
BglRecord BglCom(std::uint16_t type, std::uint32_t hertz);

struct BglParkingPlace {
  int nameCode = 1;
  int number = 1;
  int typeCode = 1;
  float radiusMetres = 10;
  int airlineCodes = 0;
  int suffixCode = 0;  // written by MSFS 2020 only
};
// A parking record; `statedCount` overrides the count of places.
BglRecord BglParking(BglVersion version, const std::vector<BglParkingPlace>& places,
                     std::optional<std::uint16_t> statedCount = std::nullopt);

struct BglRunwayDelete {
  int primaryNumber = 0;
  int primaryDesignator = 0;
  int secondaryNumber = 0;
  int secondaryDesignator = 0;
};
struct BglFrequencyDelete {
  int type = 0;  // as a frequency record's type: 6 tower, 8 approach
  std::uint32_t hertz = 0;
};
// A delete record; `starts` start entries (of runway 9) lie between the runways and the
// frequencies.
BglRecord BglDelete(std::uint16_t flags, const std::vector<BglRunwayDelete>& runways = {},
                    const std::vector<BglFrequencyDelete>& frequencies = {}, int starts = 0);

// A name list giving each ident the country at its index in `countries`.
struct BglNameListEntry {
  std::string ident;
  int country = 0;
};
BglRecord BglNameList(const std::vector<std::string>& countries,
                      const std::vector<BglNameListEntry>& entries);

// A whole file: header, section table, then each section's subsection table and data, in the
// order added.
class BglFileWriter {
 public:
  // A section of `type` with one subsection holding `data` (records one after the other).
  BglFileWriter& Section(std::uint32_t type, std::string data, std::uint32_t records = 1);
  BglFileWriter& Airports(const std::vector<BglRecord>& airports);
  BglFileWriter& NameList(const BglRecord& nameList);
  BglFileWriter& Magic(std::uint32_t magic);

  std::string Bytes() const;

  // Where things will lie in the file that Bytes() gives: the section table's entry of section
  // `index`, its subsection table, and the data of its subsection.
  static constexpr std::uint64_t kHeaderSize = 0x38;
  std::uint64_t SectionEntryOffset(std::size_t index) const;
  std::uint64_t SubsectionTableOffset(std::size_t index) const;
  std::uint64_t DataOffset(std::size_t index) const;

 private:
  struct Part {
    std::uint32_t type;
    std::string data;
    std::uint32_t records;
  };
  std::vector<Part> m_sections;
  std::uint32_t m_magic = 0x19920201;
};

}  // namespace quorvel::test
