// SPDX-License-Identifier: GPL-2.0-or-later
// Windows-1252, the code page data files are written in: its bytes as Unicode code points.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quorvel {

namespace detail {
// Bytes 0x80..0x9F; every other byte is the Latin-1 character of its value. The five bytes the
// code page leaves unused stand for the C1 control of the same value.
inline constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace detail

constexpr char32_t Windows1252ToUnicode(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? detail::kWindows1252High[byte - 0x80] : char32_t{byte};
}

// True for 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 assigns no character.
constexpr bool IsUnusedWindows1252Byte(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F && Windows1252ToUnicode(byte) == byte;
}

// Whether every byte is below 0x80: text that Windows-1252 and UTF-8 write alike. Eight bytes at a
// time for the fields of megabytes the window may meet, and out at the first word with a high
// bit for the millions of short texts the import reads.
inline bool IsAscii(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= bytes.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    if ((word & kHighBits) != 0) {
      return false;
    }
  }
  for (; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
      return false;
    }
  }
  return true;
}

}  // namespace quorvel
