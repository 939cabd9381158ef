// SPDX-License-Identifier: GPL-2.0-or-later
// Field names, line classification and the writing of header, runway and parking lines.
#include "airport_data/record_format.h"

#include <array>
#include <charconv>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, kHeaderFieldCount> kHeaderFieldNames = {
    "ICAO code", "latitude", "longitude", "elevation", "airspace class", "approach frequencies",
    "name",      "country"};

// Bytes that cleaning writes as a blank, and the blank itself.
bool CleansToBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7F;
}

// The marker, then a blank and the cleaned value unless that is empty.
void AppendMarked(std::string& out, std::string_view marker, std::string_view value) {
  out += marker;
  out += ' ';
  const std::size_t valueAt = out.size();
  AppendCleanField(out, value);
  if (out.size() == valueAt) {
    out.pop_back();  // no value: no blank after the marker
  }
}

// Every `word` in `text` from `from` on gets its letters after the first in lower case, in
// place. Marker words are never found across two fields: commas and blanks stand between them.
void DefuseFrom(std::string& text, std::size_t from, std::string_view word) {
  if (word.empty()) {
    return;
  }
  for (auto at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
    for (std::size_t i = at + 1; i < at + word.size(); ++i) {
      if (text[i] >= 'A' && text[i] <= 'Z') {
        text[i] = static_cast<char>(text[i] - 'A' + 'a');
      }
    }
  }
}

}  // namespace

std::string DescribeHeaderField(std::size_t index) {
  std::string text = "field " + std::to_string(index);
  if (index < kHeaderFieldNames.size()) {
    text += " (";
    text += kHeaderFieldNames[index];
    text += ')';
  }
  return text;
}

FacilityKind ClassifyFacilityLine(std::string_view line) {
  if (line.find(kRunwayMarker) != std::string_view::npos) {
    return FacilityKind::Runway;
  }
  if (line.find(kParkingMarker) != std::string_view::npos) {
    return FacilityKind::Parking;
  }
  return FacilityKind::Other;
}

std::string ParkingRadiusText(int metres) {
  return std::to_string(metres) + " m";
}

std::optional<int> ParkingRadiusMetres(std::string_view field) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!field.empty() && blank(field.back())) {
    field.remove_suffix(1);
  }
  if (field.size() < 2 || field.substr(field.size() - 2) != " m") {
    return std::nullopt;
  }
  field.remove_suffix(2);
  while (!field.empty() && blank(field.front())) {
    field.remove_prefix(1);
  }
  int metres = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), metres);
  if (field.empty() || ec != std::errc() || end != field.data() + field.size() || metres <= 0) {
    return std::nullopt;
  }
  return metres;
}

std::string CleanField(std::string_view text) {
  std::string out;
  AppendCleanField(out, text);
  return out;
}

void AppendCleanField(std::string& out, std::string_view text) {
  // What cleaning turns into a blank is trimmed with the blanks, before anything is copied: a
  // field may be megabytes long.
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && CleansToBlank(text[first])) {
    ++first;
  }
  while (last > first && CleansToBlank(text[last - 1])) {
    --last;
  }
  const std::size_t at = out.size();
  out.resize(at + (last - first));
  char* to = out.data() + at;
  for (const char c : text.substr(first, last - first)) {
    *to++ = CleansToBlank(c) ? ' ' : (c == ',' ? ';' : c);
  }
}

std::string DefuseWord(std::string text, std::string_view word) {
  DefuseFrom(text, 0, word);
  return text;
}

std::string WriteHeaderLine(const HeaderRecord& header) {
  std::string line;
  AppendHeaderLine(line, header);
  return line;
}

std::string WriteRunwayLine(const RunwayRecord& runway) {
  std::string line;
  AppendRunwayLine(line, runway);
  return line;
}

std::string WriteParkingLine(const ParkingRecord& parking) {
  std::string line;
  AppendParkingLine(line, parking);
  return line;
}

void AppendHeaderLine(std::string& out, const HeaderRecord& header) {
  for (const std::string_view* value :
       {&header.icaoCode, &header.latitude, &header.longitude, &header.elevation,
        &header.airspaceClass, &header.approachFrequencies, &header.name, &header.country}) {
    if (value != &header.icaoCode) {
      out += ',';
    }
    AppendCleanField(out, *value);
  }
}

void AppendRunwayLine(std::string& out, const RunwayRecord& runway) {
  const std::size_t start = out.size();
  AppendMarked(out, kRunwayMarker, runway.designator);
  for (const std::string_view value : {runway.length, runway.width, runway.surface}) {
    out += ',';
    AppendCleanField(out, value);
  }
  DefuseFrom(out, start, kParkingMarker);
}

void AppendParkingLine(std::string& out, const ParkingRecord& parking) {
  const std::size_t start = out.size();
  AppendMarked(out, kParkingMarker, parking.name);
  for (const std::string_view value : {parking.radius, parking.type}) {
    out += ',';
    AppendCleanField(out, value);
  }
  DefuseFrom(out, start, kRunwayMarker);
}

}  // namespace quorvel
