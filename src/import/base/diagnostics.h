// SPDX-License-Identifier: GPL-2.0-or-later
// What the import tells the user about its inputs: errors that stop it, skipped rows, left-out
// airports, and how paths are quoted in all of these messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>

#include "airport_data/data_file_error.h"

namespace quorvel::importer {

// A failure that stops the whole import: a missing input, an unsupported format, an unwritable
// output. Its message is complete and is shown to the user as it is.
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Paths in messages are quoted as the data library quotes them.
using quorvel::QuotePath;

// Counts and reports rows that were skipped; every report names file and line.
class Diagnostics {
 public:
  // `out` null: count only.
  explicit Diagnostics(std::ostream* out) : m_out(out) {}

  void SkipRow(const std::filesystem::path& file, std::int64_t line, const std::string& reason);
  // An airport that cannot be written (no elevation, no position): counted apart from rows.
  void LeaveOut(const std::string& file, std::int64_t line, const std::string& reason);
  void Note(const std::string& text);
  // Reports from now on to `out` (null: count only), keeping the counts: a read's diagnostics
  // carried on into a write of its airports.
  void Redirect(std::ostream* out) { m_out = out; }

  int skippedRows() const { return m_skippedRows; }
  int leftOut() const { return m_leftOut; }

 private:
  std::ostream* m_out;
  int m_skippedRows = 0;
  int m_leftOut = 0;
};

}  // namespace quorvel::importer
