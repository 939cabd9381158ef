// SPDX-License-Identifier: GPL-2.0-or-later
// Buffered line reading through zlib, which reads uncompressed files unchanged.
#include "import/base/input_file.h"

#include <fcntl.h>
#include <zlib.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <system_error>

#include "airport_data/line_end.h"

namespace quorvel::importer {
namespace {

constexpr unsigned kZlibBuffer = 1U << 15;

gzFile AsGz(void* handle) {
  return static_cast<gzFile>(handle);
}

// The file opened by its path as the file system names it: the wide name on Windows, where a
// narrow name would pass through the ANSI code page. -1 with errno set when it cannot be opened.
int OpenDescriptor(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
#else
  return open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

void CloseDescriptor(int descriptor) {
#ifdef _WIN32
  _close(descriptor);
#else
  close(descriptor);
#endif
}

}  // namespace

InputFile::InputFile(std::filesystem::path path) : InputFile(std::move(path), kBlockSize) {}

InputFile::InputFile(std::filesystem::path path, std::size_t blockSize)
    : m_path(std::move(path)),
      m_blockSize(std::clamp<std::size_t>(blockSize, 1, kBlockSize)),
      m_buffer(std::make_unique_for_overwrite<char[]>(m_blockSize)) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(m_path, error)) {
    const bool exists = std::filesystem::exists(m_path, error);
    throw ImportError("cannot read " + QuotePath(m_path) +
                      (exists ? ": not a file" : ": no such file"));
  }
  m_sizeOnDisk = std::filesystem::file_size(m_path, error);
  errno = 0;
  const int descriptor = OpenDescriptor(m_path);
  if (descriptor < 0) {
    const int saved = errno;
    throw ImportError("cannot open " + QuotePath(m_path) + ": " + std::strerror(saved));
  }
  m_gz = gzdopen(descriptor, "rb");
  if (m_gz == nullptr) {
    CloseDescriptor(descriptor);
    throw ImportError("cannot open " + QuotePath(m_path) + ": out of memory");
  }
  gzbuffer(AsGz(m_gz), kZlibBuffer);
}

InputFile::~InputFile() {
  if (m_gz != nullptr) {
    gzclose_r(AsGz(m_gz));
  }
}

double InputFile::fraction() const {
  if (m_gz == nullptr || m_sizeOnDisk == 0) {
    return 1.0;
  }
  const auto offset = gzoffset(AsGz(m_gz));
  if (offset < 0) {
    return 0.0;
  }
  const double value = static_cast<double>(offset) / static_cast<double>(m_sizeOnDisk);
  return value > 1.0 ? 1.0 : value;
}

void InputFile::ThrowDamaged(int code, const std::string& detail) const {
  std::string reason;
  switch (code) {
    case Z_BUF_ERROR:
      reason = "the compressed data ends early: the file is cut off (an interrupted download?)";
      break;
    case Z_DATA_ERROR:
      reason = "the compressed data is damaged (" + detail + ")";
      break;
    case Z_ERRNO:
      reason = "read error (" + detail + ")";
      break;
    case Z_MEM_ERROR:
      reason = "out of memory";
      break;
    default:
      reason = "cannot be read (" + detail + ")";
      break;
  }
  // The line being read when the data failed: the lines before it were whole.
  throw ImportError(DescribeLine(m_path, m_lineNumber + 1) + ": " + reason);
}

void InputFile::CheckStart() {
  // The first two bytes may come in two blocks when blocks are small.
  for (std::size_t i = 0; i < m_end && m_startCount < m_start.size(); ++i) {
    m_start[m_startCount++] = static_cast<unsigned char>(m_buffer[i]);
  }
  if (m_startCount < m_start.size()) {
    return;
  }
  m_started = true;
  if ((m_start[0] == 0xFF && m_start[1] == 0xFE) || (m_start[0] == 0xFE && m_start[1] == 0xFF)) {
    throw ImportError(DescribeLine(m_path, 1) +
                      ": the file is UTF-16 text (it starts with a UTF-16 byte-order mark); "
                      "save it as UTF-8 and try again");
  }
}

bool InputFile::Fill() {
  m_begin = 0;
  m_end = 0;
  if (m_gz == nullptr) {
    return false;
  }
  gzFile gz = AsGz(m_gz);
  const int got = gzread(gz, m_buffer.get(), static_cast<unsigned>(m_blockSize));
  int code = Z_OK;
  std::string detail = gzerror(gz, &code);
  // zlib puts its name for the file ("<fd:N>", as opened by descriptor) in front of its own
  // message; messages here name the file themselves.
  if (const auto named = detail.find(">: ");
      detail.starts_with("<fd:") && named != std::string::npos) {
    detail.erase(0, named + 3);
  }
  if (got > 0) {
    // When the data ends early, zlib still hands over what came before; the damage is reported
    // by the next call, once the whole lines before it have been read.
    m_end = static_cast<std::size_t>(got);
    if (!m_started) {
      CheckStart();
    }
    return true;
  }
  if (got < 0 || code != Z_OK) {
    ThrowDamaged(code, detail);
  }
  // gzclose_r checks once more that the last gzip member ended where the file does.
  const int closed = gzclose_r(gz);
  m_gz = nullptr;
  if (closed != Z_OK) {
    ThrowDamaged(closed, "zlib error " + std::to_string(closed));
  }
  return false;
}

bool InputFile::ReadLine(std::string& line) {
  line.clear();
  bool gathered = false;  // `line` holds the start of a line that runs on past the block
  for (;;) {
    if (m_begin == m_end && !Fill()) {
      if (!gathered) {
        return false;
      }
      ++m_lineNumber;  // a last line without an end
      return true;
    }
    if (m_pendingCr) {
      m_pendingCr = false;
      if (m_buffer[m_begin] == '\n') {
        ++m_begin;
        continue;
      }
    }
    // Each byte is looked at once, however long the line: FindLineEnd never sees it again.
    const char* begin = m_buffer.get() + m_begin;
    const char* end = m_buffer.get() + m_end;
    const char* found = FindLineEnd(begin, end);
    line.append(begin, found);
    if (found == end) {
      gathered = true;
      m_begin = m_end;
      continue;
    }
    if (*found == '\r' && found + 1 == end) {
      m_pendingCr = true;  // the LF of a CR LF may be the next block's first byte
      m_begin = m_end;
    } else {
      m_begin = static_cast<std::size_t>(found - m_buffer.get()) + LineEndLength(found, end);
    }
    ++m_lineNumber;
    return true;
  }
}

bool InputFile::ReadLine(std::string_view& line) {
  if (m_begin != m_end && !m_pendingCr) {
    const char* begin = m_buffer.get() + m_begin;
    const char* end = m_buffer.get() + m_end;
    const char* found = FindLineEnd(begin, end);
    // A CR as the block's last byte may be the first half of a CR LF: the copying reader
    // handles that, and lines that run on into the next block.
    if (found != end && !(*found == '\r' && found + 1 == end)) {
      line = std::string_view(begin, static_cast<std::size_t>(found - begin));
      m_begin = static_cast<std::size_t>(found - m_buffer.get()) + LineEndLength(found, end);
      ++m_lineNumber;
      return true;
    }
  }
  if (!ReadLine(m_line)) {
    return false;
  }
  line = m_line;
  return true;
}

ProgressLine::ProgressLine(std::ostream* out, std::string label)
    : m_out(out), m_label(std::move(label)) {}

ProgressLine::~ProgressLine() {
  // A stream that stops a cancelled read throws from every line; a destructor must not.
  try {
    Finish();
  } catch (...) {
  }
}

void ProgressLine::Update(double fraction) {
  if (m_out == nullptr || m_finished) {
    return;
  }
  const int percent = static_cast<int>(fraction * 100.0);
  if (percent == m_lastPercent) {
    // Nothing new to draw, but the stream still hears from the read: a window's stream stops a
    // cancelled read at its next flush, however long one percent of a large file takes.
    *m_out << std::flush;
    return;
  }
  m_lastPercent = percent;
  Draw(m_label + ": " + std::to_string(percent) + "%", LineEnd::Open);
}

void ProgressLine::Show(const std::string& text) {
  if (m_out == nullptr || m_finished) {
    return;
  }
  Draw(text, LineEnd::Open);
}

void ProgressLine::Draw(const std::string& text, LineEnd end) {
  *m_out << '\r' << text;
  if (text.size() < m_width) {
    *m_out << std::string(m_width - text.size(), ' ');
  }
  m_width = text.size();
  if (end == LineEnd::Closed) {
    *m_out << '\n';
  }
  *m_out << std::flush;
}

void ProgressLine::Finish() {
  if (m_out == nullptr || m_finished) {
    return;
  }
  m_finished = true;
  Draw(m_label + ": done", LineEnd::Closed);
}

}  // namespace quorvel::importer
