// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the data file's lines a large block at a time, and names why a file cannot be opened.
#include "airport_data/line_reader.h"

#include <algorithm>
#include <system_error>

#include "airport_data/data_file_error.h"
#include "airport_data/line_end.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace quorvel {
namespace {

// Windows refuses to open a file that another program holds open without sharing it (a writer
// in the middle of its work, for one): the user is best told to close that program.
bool LockedByAnotherProgram() {
#ifdef _WIN32
  // This is read only right after the open has failed, when _doserrno still holds that failure's
  // code. Elsewhere the reason comes from the file's status alone.
  return _doserrno == ERROR_SHARING_VIOLATION || _doserrno == ERROR_LOCK_VIOLATION;
#else
  return false;
#endif
}

// The locked case wins over the status checks. The status error is swallowed, so a failing status
// reads as a file that does not exist.
DataFileError OpenFailure(const std::filesystem::path& path, bool locked = false) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  std::string why = "permission denied or unreadable";
  if (locked) {
    why = "another program has it open and does not share it";
  } else if (!std::filesystem::exists(status)) {
    why = "the file does not exist";
  } else if (std::filesystem::is_directory(status)) {
    why = "it is a folder, not a file";
  } else if (!std::filesystem::is_regular_file(status)) {
    why = "it is not a regular file";
  }
  return DataFileError(
      DataFileError::Parts{path, 0, {}, "cannot open the data file: " + why, std::nullopt});
}

DataFileError ReadFailure(const std::filesystem::path& path, std::string reason) {
  return DataFileError(DataFileError::Parts{path, 0, {}, std::move(reason), std::nullopt});
}

// The first read after a seek asks for 4096 bytes, or the block size if that is smaller, because
// only a few lines are usually wanted there.
constexpr std::size_t kSeekReadSize = 4096;

std::FILE* OpenForReading(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

// A block size of 0 becomes 1 so that every fread asks for at least one byte.
LineReader::LineReader(const std::filesystem::path& path, std::size_t blockSize)
    : m_path(path), m_blockSize(blockSize == 0 ? 1 : blockSize), m_readSize(m_blockSize) {
  // Folders, pipes and devices are refused before opening: a pipe would block the open and a
  // device such as /dev/zero never ends.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A status error or a missing path falls through to the open, whose failure then gets its reason
  // from OpenFailure.
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw OpenFailure(path);
  }
  m_file.reset(OpenForReading(path));
  if (!m_file) {
    throw OpenFailure(path, LockedByAnotherProgram());
  }
  // The reader does its own block reads; a second buffer inside the FILE would only copy.
  std::setvbuf(m_file.get(), nullptr, _IONBF, 0);
  m_block.reset(new char[m_blockSize]);
}

bool LineReader::Fill() {
  if (m_eof) {
    return false;
  }
  // The new block starts right after the old one's bytes. A Seek leaves m_end at 0, so the offset
  // it set stays as it is.
  m_blockOffset += m_end;
  m_pos = 0;
  m_end = std::fread(m_block.get(), 1, m_readSize, m_file.get());
  if (std::ferror(m_file.get()) != 0) {
    throw ReadFailure(m_path,
                      "cannot read the data file after byte " + std::to_string(m_blockOffset));
  }
  // A short read marks the end, and later calls return false without asking the file again.
  if (m_end < m_readSize) {
    m_eof = true;
  }
  // Doubling after a seek gives reads of 4096, 8192, 16384 and so on, up to m_blockSize.
  m_readSize = std::min(m_readSize * 2, m_blockSize);
  return m_end > 0;
}

bool LineReader::Next(std::string_view& line, std::size_t keep) {
  return Read(line, keep, nullptr);
}

bool LineReader::NextInPieces(const PieceSink& sink) {
  std::string_view unused;
  return Read(unused, 0, &sink);
}

bool LineReader::Read(std::string_view& line, std::size_t keep, const PieceSink* sink) {
  bool gathering = false;
  for (;;) {
    // At the end of the file a gathered line is still returned even though no line end closes it.
    // A file that ends in a line end therefore yields no extra empty line.
    if (m_pos == m_end && !Fill()) {
      if (gathering) {
        line = sink != nullptr ? std::string_view() : std::string_view(m_long);  // no line end
        return true;
      }
      return false;
    }
    // A CR ended the last line at a block's end, so an LF opening this block belongs to that CR
    // and must not count as an empty line.
    if (m_skipLf) {
      m_skipLf = false;
      if (m_block[m_pos] == '\n') {
        ++m_pos;
        continue;
      }
    }
    if (!gathering) {
      // This is taken after any skipped LF, so it is the offset of the line's first byte.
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
      // No line end in the rest of the block, so all of it goes to the line and the next Fill
      // continues it.
      Gather(begin, static_cast<std::size_t>(end - begin), keep, sink);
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
        // The byte after the CR is not read yet, so the LF check waits for the next block.
        m_skipLf = true;
      }
    }
    if (gathering) {
      Gather(begin, length, keep, sink);
      line = sink != nullptr ? std::string_view() : std::string_view(m_long);
    } else {
      m_lineLength = length;
      line = std::string_view(begin, length);
      // A line that fits within the block reaches the sink as one piece.
      if (sink != nullptr) {
        (*sink)(line);
        line = {};
      }
    }
    return true;
  }
}

void LineReader::Gather(const char* bytes, std::size_t count, std::size_t keep,
                        const PieceSink* sink) {
  // This counts every byte, including those past `keep`, so lineLength() is the whole length.
  m_lineLength += count;
  if (sink != nullptr) {
    if (count > 0) {
      (*sink)(std::string_view(bytes, count));
    }
    return;
  }
  if (m_long.size() < keep) {
    m_long.append(bytes, std::min(count, keep - m_long.size()));
  }
}

void LineReader::Seek(std::uint64_t offset) {
  // Clearing first keeps an end-of-file or error flag from an earlier pass from failing the next
  // Fill.
  std::clearerr(m_file.get());
  bool sought = false;
#ifdef _WIN32
  sought = _fseeki64(m_file.get(), static_cast<__int64>(offset), SEEK_SET) == 0;
#else
  sought = fseeko(m_file.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
  if (!sought) {
    throw ReadFailure(m_path, "cannot read the data file at byte " + std::to_string(offset));
  }
  m_blockOffset = offset;
  m_pos = 0;
  m_end = 0;
  // The buffer is emptied, and a pending LF skip from the old position no longer applies.
  m_skipLf = false;
  m_eof = false;
  m_readSize = std::min(kSeekReadSize, m_blockSize);
}

void LineReader::ReadRange(std::uint64_t offset, std::uint64_t length, const PieceSink& sink) {
  Seek(offset);
  // A range is read whole, so full blocks are asked for from the start.
  m_readSize = m_blockSize;
  while (length > 0) {
    if (m_pos == m_end && !Fill()) {
      throw ReadFailure(m_path, "the file changed while it was read: it ends before byte " +
                                    std::to_string(offset + length));
    }
    // Each piece is bounded by both the bytes left in the range and the bytes left in the block.
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(length, m_end - m_pos));
    sink(std::string_view(m_block.get() + m_pos, take));
    m_pos += take;
    length -= take;
  }
}

}  // namespace quorvel
