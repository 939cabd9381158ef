// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the data file's line bytes into display text: UTF-8 when valid, Windows-1252 otherwise.
#pragma once

#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "main_window/print_cursor.h"

namespace quorvel {

class DataFileError;

// Files written by older tools are Windows-1252, newer ones may be UTF-8; a byte sequence that
// is valid UTF-8 is taken as UTF-8, anything else byte by byte as Windows-1252.
QString DecodeDataText(std::string_view bytes);

// The start of a data text, decoded as DecodeDataText decodes the whole text, as far as
// `maxColumns` columns reach, with the whole text's width in columns. The whole text is read but
// never decoded into one string, so that a field of megabytes costs what a short one does.
TextStart DecodeDataTextStart(std::string_view bytes, int maxColumns);

// DecodeDataTextStart for a text handed over in pieces (a field read again from the file), so
// that no more than a block of it is ever held. The pieces may split a character anywhere.
class DataTextStartDecoder {
 public:
  explicit DataTextStartDecoder(int maxColumns);
  DataTextStartDecoder(const DataTextStartDecoder&) = delete;
  DataTextStartDecoder& operator=(const DataTextStartDecoder&) = delete;

  void Add(std::string_view piece);
  TextStart Finish();

 private:
  // What DecodeBlocks does with the bytes after the last whole block: while more pieces may come
  // they stay, since they may end inside a character; at the end of the text they are decoded.
  enum class Tail { Keep, Decode };
  // Decodes whole blocks from the start of `bytes`, and the tail as `tail` says. Returns how many
  // bytes were decoded.
  std::size_t DecodeBlocks(std::string_view bytes, Tail tail);

  std::size_t m_kept;
  std::string m_raw;  // the first m_kept bytes, for the Windows-1252 reading
  std::uint64_t m_bytes = 0;
  bool m_ascii = true;  // every byte so far below 0x80: nothing needs decoding yet
  bool m_failed = false;
  std::string m_pending;  // bytes not decoded yet: less than a block, or a split character
  QStringDecoder m_first;
  QStringDecoder m_later;
  QStringDecoder* m_decoder = &m_first;
  std::vector<QChar> m_buffer;
  QString m_start;
  std::uint64_t m_columns = 0;
};

// The error's message with its path decoded as a path and its data text as data text, so that
// neither garbles the other.
QString DescribeDataFileError(const DataFileError& error);

}  // namespace quorvel
