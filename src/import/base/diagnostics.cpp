// SPDX-License-Identifier: GPL-2.0-or-later
// Reports about skipped input rows and airports that cannot be written.
#include "import/base/diagnostics.h"

#include <ostream>

namespace quorvel::importer {

void Diagnostics::SkipRow(const std::filesystem::path& file, std::int64_t line,
                          const std::string& reason) {
  ++m_skippedRows;
  if (m_out != nullptr) {
    *m_out << QuotePath(file) << ", line " << line << ": " << reason << "; row skipped\n";
  }
}

void Diagnostics::LeaveOut(const std::string& file, std::int64_t line, const std::string& reason) {
  ++m_leftOut;
  if (m_out != nullptr) {
    // A database row has no line: its message names the airport instead.
    *m_out << "\"" << file << "\"";
    if (line > 0) {
      *m_out << ", line " << line;
    }
    *m_out << ": " << reason << "; airport left out\n";
  }
}

void Diagnostics::Note(const std::string& text) {
  if (m_out != nullptr) {
    *m_out << text << '\n';
  }
}

}  // namespace quorvel::importer
