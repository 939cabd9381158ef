// SPDX-License-Identifier: GPL-2.0-or-later
// Decoding of data-file bytes for display.
#include "main_window/display_text.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <vector>

#include "airport_data/data_file_error.h"
#include "airport_data/windows1252.h"

namespace quorvel {

namespace {

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

QString DecodeWindows1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Every Windows-1252 character lies in the Basic Multilingual Plane: one UTF-16 unit.
    *out++ = QChar(static_cast<char16_t>(Windows1252ToUnicode(byte)));
  }
  return text;
}

QString DecodeDataText(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (IsAscii(bytes)) {
    return QString::fromLatin1(view);
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(view);
  if (!utf8.hasError()) {
    return text;
  }
  return DecodeWindows1252(bytes);
}

TextStart DecodeDataTextStart(std::string_view bytes, int maxColumns) {
  const auto columnsOf = [](std::size_t count) {
    return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
  };
  const std::size_t kept = static_cast<std::size_t>(std::max(maxColumns, 0));
  if (IsAscii(bytes)) {
    return {QString::fromLatin1(bytes.data(), static_cast<qsizetype>(std::min(bytes.size(), kept))),
            columnsOf(bytes.size())};
  }
  // Decoded a block at a time into one small buffer: whether the whole text is UTF-8 is only
  // known at its end. Blocks end before a byte that starts a character, so that no character is
  // split between two; the blocks after the first keep a U+FEFF at their start, which the
  // decoder drops only at the start of the text.
  constexpr std::size_t kBlock = 64 * 1024;
  QStringDecoder first(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QStringDecoder later(QStringDecoder::Utf8,
                       QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  std::vector<QChar> buffer(static_cast<std::size_t>(first.requiredSpace(kBlock)));
  QString start;
  std::size_t columns = 0;
  std::string_view rest = bytes;
  QStringDecoder* decoder = &first;
  const auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  while (!rest.empty()) {
    std::size_t take = std::min(rest.size(), kBlock);
    if (take < rest.size()) {
      std::size_t lead = take;
      while (lead + 3 > take && lead > 0 && isContinuation(rest[lead])) {
        --lead;
      }
      if (!isContinuation(rest[lead])) {
        take = lead;
      }
    }
    const QChar* end = decoder->appendToBuffer(
        buffer.data(), QByteArrayView(rest.data(), static_cast<qsizetype>(take)));
    if (decoder->hasError()) {
      return {DecodeWindows1252(bytes.substr(0, kept)), columnsOf(bytes.size())};
    }
    for (const QChar* c = buffer.data(); c != end; ++c) {
      if (!c->isLowSurrogate()) {
        ++columns;
      }
      if (columns <= kept) {
        start.append(*c);
      }
    }
    rest.remove_prefix(take);
    decoder = &later;
  }
  return {start, columnsOf(columns)};
}

QString DecodePath(const std::filesystem::path& path) {
#ifdef _WIN32
  return QString::fromStdWString(path.native());
#else
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QString DescribeDataFileError(const DataFileError& error) {
  const QByteArray path = DecodePath(error.path()).toUtf8();
  const QByteArray text = DecodeDataText(error.text().value_or(std::string())).toUtf8();
  return QString::fromStdString(
      error.Describe(std::string_view(path.constData(), static_cast<std::size_t>(path.size())),
                     std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
}

}  // namespace quorvel
