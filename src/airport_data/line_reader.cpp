// SPDX-License-Identifier: GPL-2.0-or-later
// Buffered forward reader of the data file's lines.
#include "airport_data/line_reader.h"

#include <algorithm>
#include <bit>
#include <system_error>

#include "airport_data/data_file_error.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUORVEL_HAVE_SSE2 1
#endif

namespace quorvel {
namespace {

// First CR or LF in [begin, end), or end. Lines are short and a file has hundreds of thousands of
// them, so this compares sixteen bytes at a time where the processor allows it.
const char* FindLineEnd(const char* begin, const char* end) {
  const char* p = begin;
#ifdef QUORVEL_HAVE_SSE2
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (mask != 0) {
      return p + std::countr_zero(static_cast<unsigned>(mask));
    }
    p += 16;
  }
#endif
  while (p != end && *p != '\r' && *p != '\n') {
    ++p;
  }
  return p;
}

std::string OpenFailure(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    return "cannot open the data file " + QuotePath(path) + ": the file does not exist";
  }
  if (std::filesystem::is_directory(status)) {
    return "cannot open the data file " + QuotePath(path) + ": it is a folder, not a file";
  }
  if (!std::filesystem::is_regular_file(status)) {
    return "cannot open the data file " + QuotePath(path) + ": it is not a regular file";
  }
  return "cannot open the data file " + QuotePath(path) + ": permission denied or unreadable";
}

constexpr std::size_t kSeekReadSize = 4096;

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

LineReader::LineReader(const std::filesystem::path& path, std::size_t blockSize)
    : m_path(path), m_blockSize(blockSize == 0 ? 1 : blockSize), m_readSize(m_blockSize) {
  // Folders, pipes and devices are refused before opening: a pipe would block the open and a
  // device such as /dev/zero never ends.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw DataFileError(OpenFailure(path));
  }
  m_file.reset(OpenForReading(path));
  if (!m_file) {
    throw DataFileError(OpenFailure(path));
  }
  // The reader does its own block reads; a second buffer inside the FILE would only copy.
  std::setvbuf(m_file.get(), nullptr, _IONBF, 0);
  m_block.reset(new char[m_blockSize]);
}

bool LineReader::Fill() {
  if (m_eof) {
    return false;
  }
  m_blockOffset += m_end;
  m_pos = 0;
  m_end = std::fread(m_block.get(), 1, m_readSize, m_file.get());
  if (std::ferror(m_file.get()) != 0) {
    throw DataFileError("cannot read the data file " + QuotePath(m_path) + " after byte " +
                        std::to_string(m_blockOffset));
  }
  if (m_end < m_readSize) {
    m_eof = true;
  }
  m_readSize = std::min(m_readSize * 2, m_blockSize);
  return m_end > 0;
}

bool LineReader::Next(std::string_view& line, std::size_t keep) {
  bool gathering = false;
  for (;;) {
    if (m_pos == m_end && !Fill()) {
      if (gathering) {
        line = m_long;  // a last line without an end
        return true;
      }
      return false;
    }
    if (m_skipLf) {
      m_skipLf = false;
      if (m_block[m_pos] == '\n') {
        ++m_pos;
        continue;
      }
    }
    if (!gathering) {
      m_lineOffset = position();
    }
    const char* begin = m_block.get() + m_pos;
    const char* end = m_block.get() + m_end;
    const char* lineEnd = FindLineEnd(begin, end);
    if (lineEnd == end) {
      if (!gathering) {
        m_long.clear();
        m_lineLength = 0;
        gathering = true;
      }
      Gather(begin, static_cast<std::size_t>(end - begin), keep);
      m_pos = m_end;
      continue;
    }
    const auto length = static_cast<std::size_t>(lineEnd - begin);
    m_pos += length + 1;
    if (*lineEnd == '\r') {
      if (m_pos < m_end) {
        if (m_block[m_pos] == '\n') {
          ++m_pos;
        }
      } else {
        m_skipLf = true;
      }
    }
    if (gathering) {
      Gather(begin, length, keep);
      line = m_long;
    } else {
      m_lineLength = length;
      line = std::string_view(begin, length);
    }
    return true;
  }
}

void LineReader::Gather(const char* bytes, std::size_t count, std::size_t keep) {
  m_lineLength += count;
  if (m_long.size() < keep) {
    m_long.append(bytes, std::min(count, keep - m_long.size()));
  }
}

void LineReader::Seek(std::uint64_t offset) {
  std::clearerr(m_file.get());
  bool sought = false;
#ifdef _WIN32
  sought = _fseeki64(m_file.get(), static_cast<__int64>(offset), SEEK_SET) == 0;
#else
  sought = fseeko(m_file.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
  if (!sought) {
    throw DataFileError("cannot read the data file " + QuotePath(m_path) + " at byte " +
                        std::to_string(offset));
  }
  m_blockOffset = offset;
  m_pos = 0;
  m_end = 0;
  m_skipLf = false;
  m_eof = false;
  m_readSize = std::min(kSeekReadSize, m_blockSize);
}

}  // namespace quorvel
