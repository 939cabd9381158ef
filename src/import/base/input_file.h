// SPDX-License-Identifier: GPL-2.0-or-later
// Line-by-line reading of an input file, plain or gzip-compressed, with its progress.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "import/base/diagnostics.h"

namespace quorvel::importer {

// Reads lines ending in CR LF, LF or a lone CR; a last line without an end still counts.
// gzip input is recognised by its content, so "apt.dat.gz" and "apt.dat" both work.
// Memory: one fixed block, plus the line being read; a whole file is never held.
class InputFile {
 public:
  // Bytes read from the file at a time; a longer line is gathered across blocks.
  static constexpr std::size_t kBlockSize = std::size_t{1} << 16;

  explicit InputFile(std::filesystem::path path);
  // Reads `blockSize` bytes at a time (1 to kBlockSize): tests and fuzzing use small blocks, so
  // that line ends and the start of the file also fall between two blocks.
  InputFile(std::filesystem::path path, std::size_t blockSize);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // Number of the line that the last ReadLine returned, counted from 1.
  std::int64_t lineNumber() const { return m_lineNumber; }
  // How far through the file (on disk) reading has come, 0..1.
  double fraction() const;
  std::uintmax_t sizeOnDisk() const { return m_sizeOnDisk; }

  // False at the end of the file. Throws ImportError, naming the file and the line being read,
  // when the file cannot be read to its end: a read error, gzip data that ends early or fails
  // its check, or UTF-16 text. A damaged file never ends as if it were complete.
  bool ReadLine(std::string& line);
  // The same without a copy where the line lies whole in the block read: `line` stays valid
  // until the next read.
  bool ReadLine(std::string_view& line);

 private:
  bool Fill();
  [[noreturn]] void ThrowDamaged(int code, const std::string& detail) const;
  void CheckStart();

  std::filesystem::path m_path;
  void* m_gz =
      nullptr;  // gzFile, kept opaque so that zlib stays out of this header; null once ended
  std::size_t m_blockSize;
  std::unique_ptr<char[]> m_buffer;  // m_blockSize bytes, never cleared: only read bytes are used
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  bool m_started = false;  // the first two bytes have been checked
  std::array<unsigned char, 2> m_start{};
  std::size_t m_startCount = 0;
  bool m_pendingCr = false;  // the last line ended in a CR at a block's end: skip an LF after it
  std::int64_t m_lineNumber = 0;
  std::uintmax_t m_sizeOnDisk = 0;
  std::string m_line;  // a line that runs over the end of a block, for the view ReadLine
};

// A "\r<label>: NN%" line on the error stream while a large file is read; `out` null: silent.
class ProgressLine {
 public:
  ProgressLine(std::ostream* out, std::string label);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Draws the percent when it changed, and flushes the stream every time, where a window's
  // stream stops a cancelled read.
  void Update(double fraction);
  // Draws `text` as the whole line, for a step that names what it reads.
  void Show(const std::string& text);
  void Finish();

 private:
  std::ostream* m_out;
  bool m_finished = false;
  std::string m_label;
  int m_lastPercent = -1;
  // Whether a drawn line stays to be drawn over, or is the last and ends with a line break.
  enum class LineEnd { Open, Closed };
  void Draw(const std::string& text, LineEnd end);

  std::size_t m_width = 0;  // of the line drawn last, which a shorter one must cover
};

}  // namespace quorvel::importer
