// SPDX-License-Identifier: GPL-2.0-or-later
// Buffered forward reader of the data file's lines, with byte offsets, for every line access.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorvel {

// Reads lines ending in CR LF, LF or a lone CR with large block reads. A line's bytes are handed
// out as a view into the reader's buffer where possible, so a pass over a large file copies
// nothing but the blocks it reads.
class LineReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 64 * 1024;

  // Opens the file; throws DataFileError naming the path when that fails.
  explicit LineReader(const std::filesystem::path& path, std::size_t blockSize = kDefaultBlockSize);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its end; valid until the next call. False at the end of the file.
  // A line longer than a block is gathered into memory, but only up to its first `keep` bytes:
  // passes that only tell lines apart stay small on a file with a huge line. lineLength()
  // gives the whole length either way.
  bool Next(std::string_view& line, std::size_t keep = std::string_view::npos);

  // A line's bytes in order, in pieces that together make the whole line.
  using PieceSink = std::function<void(std::string_view)>;

  // Like Next(), but hands the next line to `sink` in pieces and keeps none of it: for a line
  // that must be read whole, however long it is, without being held whole.
  bool NextInPieces(const PieceSink& sink);

  // Hands `length` bytes from `offset` to `sink` in pieces of at most a block, then continues
  // reading lines there. Throws DataFileError when the file ends before them.
  void ReadRange(std::uint64_t offset, std::uint64_t length, const PieceSink& sink);

  std::uint64_t lineLength() const { return m_lineLength; }

  // Byte offset of the line that Next() returned last.
  std::uint64_t lineOffset() const { return m_lineOffset; }

  // Continues reading at a byte offset that starts a line.
  void Seek(std::uint64_t offset);

 private:
  bool Fill();
  bool Read(std::string_view& line, std::size_t keep, const PieceSink* sink);
  void Gather(const char* bytes, std::size_t count, std::size_t keep, const PieceSink* sink);
  std::uint64_t position() const { return m_blockOffset + m_pos; }

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::filesystem::path m_path;
  std::unique_ptr<std::FILE, FileCloser> m_file;
  std::unique_ptr<char[]> m_block;
  std::size_t m_blockSize;
  // How much the next block read asks for: small after a seek, where a few lines are wanted,
  // doubling up to m_blockSize for a long pass.
  std::size_t m_readSize;
  std::size_t m_pos = 0;            // next unread byte in m_block
  std::size_t m_end = 0;            // bytes of m_block holding data
  std::uint64_t m_blockOffset = 0;  // file offset of m_block[0]
  std::uint64_t m_lineOffset = 0;
  std::uint64_t m_lineLength = 0;
  bool m_skipLf = false;  // the last line ended in CR at a block's end; a LF after it belongs to it
  bool m_eof = false;
  std::string m_long;  // a line that spans blocks is gathered here
};

}  // namespace quorvel
