// SPDX-License-Identifier: GPL-2.0-or-later
// Data-file bytes as a box's text: UTF-8 or Windows-1252, and of a long field only its start.
#include "main_window/display_text.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "airport_data/data_file_error.h"
#include "airport_data/windows1252.h"
#include "window_common/shown_text.h"

namespace quorvel {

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

namespace {

// Decoded a block at a time into one small buffer: whether the whole text is UTF-8 is only known
// at its end.
constexpr std::size_t kDecodeBlock = 64 * 1024;

int ColumnsOf(std::uint64_t count) {
  return static_cast<int>(std::min<std::uint64_t>(count, std::numeric_limits<int>::max()));
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// The blocks after the first keep a U+FEFF at their start, which the decoder drops only at the
// start of the text.
DataTextStartDecoder::DataTextStartDecoder(int maxColumns)
    : m_kept(static_cast<std::size_t>(std::max(maxColumns, 0))),
      m_first(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless),
      m_later(QStringDecoder::Utf8,
              QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom),
      m_buffer(static_cast<std::size_t>(m_first.requiredSpace(kDecodeBlock))) {}

void DataTextStartDecoder::Add(std::string_view piece) {
  if (m_raw.size() < m_kept) {
    m_raw.append(piece.substr(0, m_kept - m_raw.size()));
  }
  m_bytes += piece.size();
  if (m_ascii) {
    if (IsAscii(piece)) {
      m_columns += piece.size();
      return;
    }
    // Everything before was whole ASCII characters, which decode to themselves.
    m_ascii = false;
    const auto asciiBytes = static_cast<std::size_t>(m_bytes - piece.size());
    m_start = QString::fromLatin1(
        m_raw.data(), static_cast<qsizetype>(std::min({asciiBytes, m_kept, m_raw.size()})));
    m_decoder = asciiBytes == 0 ? &m_first : &m_later;
  }
  if (m_failed) {
    return;
  }
  if (m_pending.empty()) {
    const std::size_t done = DecodeBlocks(piece, Tail::Keep);
    if (!m_failed) {
      m_pending.assign(piece.substr(done));
    }
  } else {
    m_pending.append(piece);
    const std::size_t done = DecodeBlocks(m_pending, Tail::Keep);
    m_pending.erase(0, m_failed ? m_pending.size() : done);
  }
}

std::size_t DataTextStartDecoder::DecodeBlocks(std::string_view bytes, Tail tail) {
  std::size_t done = 0;
  while (done < bytes.size() && !m_failed) {
    std::string_view rest = bytes.substr(done);
    if (tail == Tail::Keep && rest.size() <= kDecodeBlock) {
      break;
    }
    // A block ends before a byte that starts a character, so that none is split between two.
    std::size_t take = std::min(rest.size(), kDecodeBlock);
    if (take < rest.size()) {
      std::size_t lead = take;
      while (lead + 3 > take && lead > 0 && IsContinuation(rest[lead])) {
        --lead;
      }
      if (!IsContinuation(rest[lead])) {
        take = lead;
      }
    }
    const QChar* end = m_decoder->appendToBuffer(
        m_buffer.data(), QByteArrayView(rest.data(), static_cast<qsizetype>(take)));
    m_decoder = &m_later;
    if (m_first.hasError() || m_later.hasError()) {
      m_failed = true;
      break;
    }
    for (const QChar* c = m_buffer.data(); c != end; ++c) {
      if (!c->isLowSurrogate()) {
        ++m_columns;
      }
      if (m_columns <= m_kept) {
        m_start.append(*c);
      }
    }
    done += take;
  }
  return done;
}

TextStart DataTextStartDecoder::Finish() {
  if (m_ascii) {
    return {QString::fromLatin1(m_raw.data(), static_cast<qsizetype>(m_raw.size())),
            ColumnsOf(m_columns)};
  }
  if (!m_failed) {
    const std::string pending = std::move(m_pending);
    m_pending.clear();
    DecodeBlocks(pending, Tail::Decode);
  }
  if (m_failed) {
    return {DecodeWindows1252(m_raw), ColumnsOf(m_bytes)};
  }
  return {m_start, ColumnsOf(m_columns)};
}

TextStart DecodeDataTextStart(std::string_view bytes, int maxColumns) {
  DataTextStartDecoder decoder(maxColumns);
  decoder.Add(bytes);
  return decoder.Finish();
}

QString DescribeDataFileError(const DataFileError& error) {
  const QByteArray path = PathToQString(error.path()).toUtf8();
  const QByteArray text = DecodeDataText(error.text().value_or(std::string())).toUtf8();
  return QString::fromStdString(
      error.Describe(std::string_view(path.constData(), static_cast<std::size_t>(path.size())),
                     std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
}

}  // namespace quorvel
