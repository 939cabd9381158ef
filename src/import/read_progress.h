// SPDX-License-Identifier: GPL-2.0-or-later
// The progress lines a read draws ("\rReading apt.dat.gz: 42%"), taken apart into steps for a
// window, and the way a window stops a read: the next line drawn after a cancel throws.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>

namespace quorvel::importer {

// Thrown into a read that was cancelled. Not an ImportError: nothing may take it for a damaged
// input and go on reading.
class ImportCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "the read was cancelled"; }
};

// One step of a read: the line as drawn ("Reading apt.dat.gz: 42%") and how far it is, from 0 to
// 1, or nothing where the line does not say.
struct ReadStep {
  std::string text;
  std::optional<double> fraction;
};

// What a progress line says, read back.
ReadStep ParseProgressLine(const std::string& line);

class ProgressLineBuffer : public std::streambuf {
 public:
  ProgressLineBuffer(std::function<void(const ReadStep&)> step, const std::atomic<bool>& cancel);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void CheckCancel() const;
  void Report();

  std::function<void(const ReadStep&)> m_step;
  const std::atomic<bool>& m_cancel;
  std::string m_line;
  std::string m_reported;
};

// A stream to hand a read as its progress stream. Its buffer's ImportCancelled reaches the reader
// through the stream (the stream rethrows what its buffer throws).
class ProgressLineStream : public std::ostream {
 public:
  ProgressLineStream(std::function<void(const ReadStep&)> step, const std::atomic<bool>& cancel);

 private:
  ProgressLineBuffer m_buffer;
};

}  // namespace quorvel::importer
