// SPDX-License-Identifier: GPL-2.0-or-later
// Progress lines taken apart into steps.
#include "import/read_progress.h"

#include <regex>

namespace quorvel::importer {

ReadStep ParseProgressLine(const std::string& line) {
  ReadStep step{line, std::nullopt};
  // "Label: 42%", "Label: done", or "... (12 of 50 packs)".
  static const std::regex percent(R"(: (\d{1,3})%\s*$)");
  static const std::regex done(R"(: done\s*$)");
  static const std::regex count(R"(\((\d+) of (\d+)\b[^)]*\)\s*$)");
  std::smatch match;
  if (std::regex_search(line, match, percent)) {
    step.fraction = std::stod(match[1].str()) / 100.0;
  } else if (std::regex_search(line, done)) {
    step.fraction = 1.0;
  } else if (std::regex_search(line, match, count)) {
    const double total = std::stod(match[2].str());
    if (total > 0) {
      step.fraction = std::stod(match[1].str()) / total;
    }
  }
  // Trailing blanks pad a shorter line over a longer one on a terminal.
  step.text.erase(step.text.find_last_not_of(' ') + 1);
  return step;
}

ProgressLineBuffer::ProgressLineBuffer(std::function<void(const ReadStep&)> step,
                                       const std::atomic<bool>& cancel)
    : m_step(std::move(step)), m_cancel(cancel) {}

void ProgressLineBuffer::CheckCancel() const {
  if (m_cancel.load(std::memory_order_relaxed)) {
    throw ImportCancelled();
  }
}

void ProgressLineBuffer::Report() {
  if (!m_line.empty() && m_line != m_reported) {
    m_reported = m_line;
    m_step(ParseProgressLine(m_line));
  }
}

ProgressLineBuffer::int_type ProgressLineBuffer::overflow(int_type c) {
  CheckCancel();
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  const char ch = traits_type::to_char_type(c);
  if (ch == '\r' || ch == '\n') {
    Report();
    m_line.clear();
  } else {
    m_line += ch;
  }
  return c;
}

std::streamsize ProgressLineBuffer::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize i = 0; i < count; ++i) {
    overflow(traits_type::to_int_type(text[i]));
  }
  return count;
}

int ProgressLineBuffer::sync() {
  CheckCancel();
  Report();
  return 0;
}

ProgressLineStream::ProgressLineStream(std::function<void(const ReadStep&)> step,
                                       const std::atomic<bool>& cancel)
    : std::ostream(nullptr), m_buffer(std::move(step), cancel) {
  rdbuf(&m_buffer);
  exceptions(std::ios::badbit);
}

}  // namespace quorvel::importer
