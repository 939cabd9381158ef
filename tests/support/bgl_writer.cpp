// SPDX-License-Identifier: GPL-2.0-or-later
// BGL files put together field by field, as the published descriptions of the format lay them
// out.
#include "bgl_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace quorvel::test {
namespace {

constexpr std::uint32_t kMagic2 = 0x08051803;
constexpr std::uint64_t kSectionEntrySize = 20;
constexpr std::uint64_t kSubsectionEntrySize = 16;

void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
}

std::uint32_t IdentDigit(char c) {
  if (c >= '0' && c <= '9') {
    return static_cast<std::uint32_t>(c - '0') + 2;
  }
  if (c >= 'A' && c <= 'Z') {
    return static_cast<std::uint32_t>(c - 'A') + 12;
  }
  throw std::invalid_argument(std::string("no BGL ident digit for '") + c + "'");
}

// The record ids of each version, in BglVersion's order.
struct VersionIds {
  std::uint16_t airport;
  std::uint16_t runway;
  std::uint16_t parking;
};
constexpr std::array<VersionIds, 3> kVersionIds = {{
    {0x3C, 0x04, 0x3D},  // FSX
    {0xAB, 0x3E, 0xAD},  // Prepar3D v5
    {0x56, 0xCE, 0xE7},  // MSFS 2020
}};

const VersionIds& IdsOf(BglVersion version) {
  return kVersionIds.at(static_cast<std::size_t>(version));
}

}  // namespace

std::uint16_t BglAirportId(BglVersion version) {
  return IdsOf(version).airport;
}

std::uint16_t BglRunwayId(BglVersion version) {
  return IdsOf(version).runway;
}

std::uint16_t BglParkingId(BglVersion version) {
  return IdsOf(version).parking;
}

std::uint32_t PackBglIdent(std::string_view ident) {
  std::uint32_t value = 0;
  for (const char c : ident) {
    value = value * 38 + IdentDigit(c);
  }
  return value << 5;
}

std::uint32_t PackBglLongitude(double degrees) {
  return static_cast<std::uint32_t>(std::llround((degrees + 180.0) * 3.0 * 0x10000000 / 360.0));
}

std::uint32_t PackBglLatitude(double degrees) {
  return static_cast<std::uint32_t>(std::llround((90.0 - degrees) * 2.0 * 0x10000000 / 180.0));
}

BglRecord& BglRecord::U8(std::uint32_t value) {
  Put(m_body, value, 1);
  return *this;
}
BglRecord& BglRecord::U16(std::uint32_t value) {
  Put(m_body, value, 2);
  return *this;
}
BglRecord& BglRecord::U32(std::uint32_t value) {
  Put(m_body, value, 4);
  return *this;
}
BglRecord& BglRecord::F32(float value) {
  return U32(std::bit_cast<std::uint32_t>(value));
}
BglRecord& BglRecord::Text(std::string_view text) {
  m_body += text;
  return *this;
}
BglRecord& BglRecord::Zeros(std::size_t count) {
  m_body.append(count, '\0');
  return *this;
}
BglRecord& BglRecord::Add(const BglRecord& subrecord) {
  m_body += subrecord.Bytes();
  return *this;
}
BglRecord& BglRecord::StatedSize(std::uint32_t size) {
  m_statedSize = size;
  return *this;
}

std::string BglRecord::Bytes() const {
  std::string out;
  Put(out, m_id, 2);
  Put(out, m_statedSize.value_or(static_cast<std::uint32_t>(size())), 4);
  return out + m_body;
}

BglRecord BglAirport(BglVersion version, const BglAirportFields& fields) {
  BglRecord record(BglAirportId(version));
  record
      .Zeros(6)  // counts of the subrecords, which readers take from the subrecords themselves
      .U32(PackBglLongitude(fields.longitude))
      .U32(PackBglLatitude(fields.latitude))
      .U32(static_cast<std::uint32_t>(
          static_cast<std::int32_t>(std::lround(fields.elevationMetres * 1000))))
      .Zeros(12)  // tower position
      .F32(0)     // magnetic variation
      .U32(PackBglIdent(fields.ident))
      .U32(0)   // region
      .U32(0);  // fuel
  switch (version) {
    case BglVersion::Fsx:
      record.Zeros(4);
      break;
    case BglVersion::Prepar3D5:
      record.Zeros(12);
      break;
    case BglVersion::Msfs2020:
      record.Zeros(2).U8(fields.closed ? 0x04 : 0).Zeros(1).Zeros(12);
      break;
  }
  return record;
}

BglRecord BglRunway(BglVersion version, const BglRunwayFields& fields) {
  BglRecord record(BglRunwayId(version));
  record.U16(static_cast<std::uint32_t>(fields.surface))
      .U8(static_cast<std::uint32_t>(fields.primaryNumber))
      .U8(static_cast<std::uint32_t>(fields.primaryDesignator))
      .U8(static_cast<std::uint32_t>(fields.secondaryNumber))
      .U8(static_cast<std::uint32_t>(fields.secondaryDesignator))
      .Zeros(8)   // ILS idents
      .Zeros(12)  // centre position
      .F32(fields.lengthMetres)
      .F32(fields.widthMetres)
      .F32(90)  // heading
      .F32(0)   // pattern altitude
      .U16(fields.markings)
      .U8(0)   // lights
      .U8(0);  // pattern
  // The later layouts carry more fields after these (material, falloff, ...).
  if (version == BglVersion::Prepar3D5) {
    record.Zeros(8);
  } else if (version == BglVersion::Msfs2020) {
    record.Zeros(24);  // falloff, and flags of the material and lights
    if (fields.material.empty()) {
      record.Zeros(16);
    } else {
      record.Text(PackGuid(fields.material));
    }
    record.Zeros(4);
  }
  return record;
}

std::string PackGuid(std::string_view text) {
  std::string hex;
  for (const char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
      hex += c;
    }
  }
  if (hex.size() != 32) {
    throw std::invalid_argument("no GUID: " + std::string(text));
  }
  std::string bytes;
  for (std::size_t i = 0; i < 16; ++i) {
    bytes += static_cast<char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  }
  // Data1, Data2 and Data3 are stored little-endian.
  std::reverse(bytes.begin(), bytes.begin() + 4);
  std::reverse(bytes.begin() + 4, bytes.begin() + 6);
  std::reverse(bytes.begin() + 6, bytes.begin() + 8);
  return bytes;
}

BglRecord BglHelipad(const BglHelipadFields& fields) {
  BglRecord record(0x26);
  record.U8(static_cast<std::uint32_t>(fields.surface))
      .U8(fields.closed ? 0x21 : 0x01)  // type H, and the closed flag
      .Zeros(4)                         // colour
      .Zeros(12)                        // position
      .F32(fields.lengthMetres)
      .F32(fields.widthMetres)
      .F32(0);  // heading
  return record;
}

BglRecord BglName(std::string_view name) {
  BglRecord record(0x19);
  record.Text(name).Zeros(1);
  return record;
}

BglRecord BglCom(std::uint16_t type, std::uint32_t hertz) {
  BglRecord record(0x12);
  record.U16(type).U32(hertz).Text("RADIO").Zeros(1);
  return record;
}

BglRecord BglParking(BglVersion version, const std::vector<BglParkingPlace>& places,
                     std::optional<std::uint16_t> statedCount) {
  BglRecord record(BglParkingId(version));
  record.U16(statedCount.value_or(static_cast<std::uint16_t>(places.size())));
  for (const auto& place : places) {
    record
        .U32(static_cast<std::uint32_t>(place.nameCode) |
             (static_cast<std::uint32_t>(place.typeCode) << 8) |
             (static_cast<std::uint32_t>(place.number) << 12) |
             (static_cast<std::uint32_t>(place.airlineCodes) << 24))
        .F32(place.radiusMetres)
        .F32(0)     // heading
        .Zeros(16)  // tee offsets
        .Zeros(8);  // position
    for (int i = 0; i < place.airlineCodes; ++i) {
      record.Text("ABC").Zeros(1);
    }
    if (version == BglVersion::Prepar3D5) {
      record.Zeros(4);
    } else if (version == BglVersion::Msfs2020) {
      record.Zeros(1).U8(static_cast<std::uint32_t>(place.suffixCode)).Zeros(18);
    }
  }
  return record;
}

BglRecord BglDelete(std::uint16_t flags, const std::vector<BglRunwayDelete>& runways,
                    const std::vector<BglFrequencyDelete>& frequencies, int starts) {
  BglRecord record(0x33);
  record.U16(flags)
      .U8(static_cast<std::uint32_t>(runways.size()))
      .U8(static_cast<std::uint32_t>(starts))
      .U8(static_cast<std::uint32_t>(frequencies.size()))
      .U8(0);
  for (const auto& runway : runways) {
    record.U8(4)
        .U8(static_cast<std::uint32_t>(runway.primaryNumber))
        .U8(static_cast<std::uint32_t>(runway.secondaryNumber))
        .U8(static_cast<std::uint32_t>(runway.primaryDesignator |
                                       (runway.secondaryDesignator << 4)));
  }
  for (int i = 0; i < starts; ++i) {
    record.U8(9).U8(0).U8(1).U8(0);  // runway number, designator, type, unused
  }
  for (const auto& frequency : frequencies) {
    record.U32((static_cast<std::uint32_t>(frequency.type) << 28) | (frequency.hertz & 0x0FFFFFFF));
  }
  return record;
}

BglRecord BglNameList(const std::vector<std::string>& countries,
                      const std::vector<BglNameListEntry>& entries) {
  // Regions, countries, states, cities, airports: the lists, each a table of offsets from its
  // own end and the texts.
  const std::vector<std::vector<std::string>> lists = {{"Europe"}, countries, {""}, {""}, {""}};
  constexpr std::uint32_t kHeader = 42;
  std::string body;
  std::vector<std::uint32_t> offsets;
  for (const auto& list : lists) {
    offsets.push_back(kHeader + static_cast<std::uint32_t>(body.size()));
    std::string texts;
    for (const auto& text : list) {
      Put(body, static_cast<std::uint32_t>(texts.size()), 4);
      texts += text + '\0';
    }
    body += texts;
  }
  offsets.push_back(kHeader + static_cast<std::uint32_t>(body.size()));
  for (const auto& entry : entries) {
    Put(body, 0, 1);
    Put(body, static_cast<std::uint32_t>(entry.country), 1);
    Put(body, 0, 6);  // state, city, airport name
    Put(body, PackBglIdent(entry.ident), 4);
    Put(body, 0, 8);  // region ident, unused
  }
  BglRecord record(0x27);
  for (const auto& list : lists) {
    record.U16(static_cast<std::uint32_t>(list.size()));
  }
  record.U16(static_cast<std::uint32_t>(entries.size()));
  for (const auto offset : offsets) {
    record.U32(offset);
  }
  return record.Text(body);
}

BglFileWriter& BglFileWriter::Section(std::uint32_t type, std::string data, std::uint32_t records) {
  m_sections.push_back({type, std::move(data), records});
  return *this;
}

BglFileWriter& BglFileWriter::Airports(const std::vector<BglRecord>& airports) {
  std::string data;
  for (const auto& airport : airports) {
    data += airport.Bytes();
  }
  return Section(0x03, std::move(data), static_cast<std::uint32_t>(airports.size()));
}

BglFileWriter& BglFileWriter::NameList(const BglRecord& nameList) {
  return Section(0x27, nameList.Bytes());
}

BglFileWriter& BglFileWriter::Magic(std::uint32_t magic) {
  m_magic = magic;
  return *this;
}

std::uint64_t BglFileWriter::SectionEntryOffset(std::size_t index) const {
  return kHeaderSize + index * kSectionEntrySize;
}

std::uint64_t BglFileWriter::SubsectionTableOffset(std::size_t index) const {
  std::uint64_t at = kHeaderSize + m_sections.size() * kSectionEntrySize;
  for (std::size_t i = 0; i < index; ++i) {
    at += kSubsectionEntrySize + m_sections[i].data.size();
  }
  return at;
}

std::uint64_t BglFileWriter::DataOffset(std::size_t index) const {
  return SubsectionTableOffset(index) + kSubsectionEntrySize;
}

std::string BglFileWriter::Bytes() const {
  std::string out;
  Put(out, m_magic, 4);
  Put(out, static_cast<std::uint32_t>(kHeaderSize), 4);
  Put(out, 0, 8);  // creation time
  Put(out, kMagic2, 4);
  Put(out, static_cast<std::uint32_t>(m_sections.size()), 4);
  out.append(32, '\0');  // the QMIDs of the area the file covers
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    Put(out, m_sections[i].type, 4);
    Put(out, 0, 4);  // 16-byte subsection entries
    Put(out, 1, 4);
    Put(out, static_cast<std::uint32_t>(SubsectionTableOffset(i)), 4);
    Put(out, static_cast<std::uint32_t>(kSubsectionEntrySize), 4);
  }
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    Put(out, 0, 4);  // QMID
    Put(out, m_sections[i].records, 4);
    Put(out, static_cast<std::uint32_t>(DataOffset(i)), 4);
    Put(out, static_cast<std::uint32_t>(m_sections[i].data.size()), 4);
    out += m_sections[i].data;
  }
  return out;
}

}  // namespace quorvel::test
