// SPDX-License-Identifier: GPL-2.0-or-later
// Composes DataFileError messages and the quoting of paths in them.
#include "airport_data/data_file_error.h"

#include <algorithm>
#include <utility>

namespace quorvel {
namespace {

std::string Compose(const DataFileError::Parts& parts, std::string_view shownPath,
                    std::string_view shownText) {
  std::string message;
  const auto addPlace = [&message](std::string_view piece) {
    if (!message.empty()) {
      message += ", ";
    }
    message += piece;
  };
  if (!parts.path.empty()) {
    addPlace("\"" + std::string(shownPath) + "\"");
  }
  if (parts.line > 0) {
    addPlace("line " + std::to_string(parts.line));
  }
  if (!parts.field.empty()) {
    addPlace(parts.field);
  }
  if (!message.empty()) {
    message += ": ";
  }
  message += parts.reason;
  if (parts.text) {
    message += ": \"";
    message += shownText;
    message += '"';
    if (parts.wholeTextBytes > 0) {
      message += " (the first " + std::to_string(parts.text->size()) + " of " +
                 std::to_string(parts.wholeTextBytes) + " bytes)";
    }
  }
  return message;
}

// The number of bytes of the UTF-8 sequence that `lead` starts, or 0 for a byte that starts none.
std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC0 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF7) {
    return 4;
  }
  return 0;
}

bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Cuts a long offending text to its start. The window decodes the quote as UTF-8 when it is valid
// UTF-8, so a cut never splits a UTF-8 sequence; a Windows-1252 text that happens to look like one
// only loses up to three more bytes.
DataFileError::Parts CutText(DataFileError::Parts parts) {
  if (!parts.text || parts.text->size() <= DataFileError::kQuotedTextBytes) {
    return parts;
  }
  std::string& text = *parts.text;
  parts.wholeTextBytes = std::max(parts.wholeTextBytes, text.size());
  std::size_t end = DataFileError::kQuotedTextBytes;
  std::size_t lead = end;
  while (lead > 0 && end - lead < 3 && IsUtf8Continuation(static_cast<unsigned char>(text[lead]))) {
    --lead;
  }
  const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[lead]));
  if (lead < end && length > 0 && lead + length > end) {
    end = lead;
  }
  text.resize(end);
  text.shrink_to_fit();
  return parts;
}

}  // namespace

DataFileError::DataFileError(Parts parts)
    : std::runtime_error(std::string()), m_parts(CutText(std::move(parts))) {
  std::runtime_error::operator=(std::runtime_error(
      Compose(m_parts, PathText(m_parts.path), m_parts.text ? *m_parts.text : std::string())));
}

DataFileError::DataFileError(std::string reason)
    : DataFileError(Parts{{}, 0, {}, std::move(reason), std::nullopt}) {}

DataFileError DataFileError::At(const std::filesystem::path& path, std::int64_t line) const {
  Parts placed = m_parts;
  placed.path = path;
  placed.line = line;
  return DataFileError(std::move(placed));
}

std::string DataFileError::Describe(std::string_view shownPath, std::string_view shownText) const {
  return Compose(m_parts, shownPath, shownText);
}

std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  // The bytes as they are: a name that is not UTF-8 must not make the message fail.
  return path.native();
#endif
}

std::filesystem::path PathFromText(std::string_view text) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
  return std::filesystem::path(text);
#endif
}

std::string QuotePath(const std::filesystem::path& path) {
  return "\"" + PathText(path) + "\"";
}

std::string DescribeLine(const std::filesystem::path& path, std::int64_t line) {
  return QuotePath(path) + ", line " + std::to_string(line);
}

}  // namespace quorvel
