// SPDX-License-Identifier: GPL-2.0-or-later
// The line-end rule of every text this project reads: CR LF, LF or a lone CR ends a line.
#pragma once

#include <bit>
#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUORVEL_HAVE_SSE2 1
#endif

namespace quorvel {

// The first byte in [begin, end) that is `a` or `b`, or end. Files have millions of lines and
// rows millions of fields, most of them short, so this compares sixteen bytes at a time where the
// processor allows it.
inline const char* FindEitherByte(const char* begin, const char* end, char a, char b) {
  const char* p = begin;
#ifdef QUORVEL_HAVE_SSE2
  const __m128i first = _mm_set1_epi8(a);
  const __m128i second = _mm_set1_epi8(b);
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, first), _mm_cmpeq_epi8(bytes, second)));
    if (mask != 0) {
      return p + std::countr_zero(static_cast<unsigned>(mask));
    }
    p += 16;
  }
#endif
  while (p != end && *p != a && *p != b) {
    ++p;
  }
  return p;
}

// First CR or LF in [begin, end), or end. A CR found here may be the first half of a CR LF pair:
// the caller looks at the byte after it (see LineEndLength).
inline const char* FindLineEnd(const char* begin, const char* end) {
  return FindEitherByte(begin, end, '\r', '\n');
}

// How many bytes the line end at `at` (a CR or LF that FindLineEnd found) takes: 2 for CR LF,
// else 1. Needs the byte after a CR, so a CR at the end of a buffer must be decided by the caller
// once more bytes are there or the input has ended.
inline std::size_t LineEndLength(const char* at, const char* end) {
  return (*at == '\r' && at + 1 != end && at[1] == '\n') ? 2 : 1;
}

}  // namespace quorvel
