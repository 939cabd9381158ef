// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the chosen sources on a thread of its own, so that the window stays responsive, with the
// progress of each step and a cancel that the reader notices at its next progress line.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "import/airport_selection.h"
#include "import/base/diagnostics.h"
#include "import/import_options.h"
#include "import/import_run.h"

namespace quorvel::airports {

// What a finished read gives the window.
struct ReadOutcome {
  importer::ImportOptions options;  // the sources it read
  std::unique_ptr<importer::AirportSelection> selection;
  importer::ImportRead read;  // its airports moved into `selection`
  std::size_t readCount = 0;
  std::string summary;   // the sources' summary lines
  std::string messages;  // skipped rows, each with file and line
  // What the read counted (skipped rows, airports left out), to go on counting while writing.
  importer::Diagnostics diagnostics{nullptr};
};

class ReadJob : public QObject {
  Q_OBJECT

 public:
  // Reads the sources of `options`; the other options are not looked at.
  explicit ReadJob(importer::ImportOptions options, QObject* parent = nullptr);
  // Cancels a read still running and waits for its thread.
  ~ReadJob() override;
  ReadJob(const ReadJob&) = delete;
  ReadJob& operator=(const ReadJob&) = delete;

  void Start();
  void Cancel();
  bool running() const { return m_running; }
  // After Finished: the outcome, once.
  std::shared_ptr<ReadOutcome> TakeOutcome() { return std::move(m_outcome); }

 signals:
  // A step of the read: its line ("Reading apt.dat.gz: 42%") and how far it is (0..1), or a
  // fraction below 0 where the step does not say.
  void Step(const QString& text, double fraction);
  void Finished();
  void Failed(const QString& message);
  void Cancelled();

 private:
  void Run();

  importer::ImportOptions m_options;
  std::atomic<bool> m_cancel{false};
  std::thread m_thread;
  bool m_running = false;
  std::shared_ptr<ReadOutcome> m_outcome;
};

}  // namespace quorvel::airports
