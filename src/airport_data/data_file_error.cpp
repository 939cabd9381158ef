// SPDX-License-Identifier: GPL-2.0-or-later
// Composes DataFileError messages and the quoting of paths in them.
#include "airport_data/data_file_error.h"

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
  }
  return message;
}

}  // namespace

DataFileError::DataFileError(Parts parts)
    : std::runtime_error(
          Compose(parts, PathText(parts.path), parts.text ? *parts.text : std::string())),
      m_parts(std::move(parts)) {}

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
