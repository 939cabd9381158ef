// SPDX-License-Identifier: GPL-2.0-or-later
// The read on its own thread.
#include "airports_window/read_job.h"

#include <QMetaObject>
#include <sstream>

#include "import/read_progress.h"

namespace quorvel::airports {

ReadJob::ReadJob(importer::ImportOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {}

ReadJob::~ReadJob() {
  // Cancelled before the join, so that the reader stops at its next progress line instead of
  // reading to the end.
  Cancel();
  if (m_thread.joinable()) {
    m_thread.join();
  }
}

void ReadJob::Start() {
  // Refuses while a run is going or while its thread has not yet been joined.
  if (m_running || m_thread.joinable()) {
    return;
  }
  m_running = true;
  m_thread = std::thread([this] { Run(); });
}

void ReadJob::Cancel() {
  m_cancel = true;
}

void ReadJob::Run() {
  // Shared, so that the queued lambda can still hand it over after Run has returned.
  auto outcome = std::make_shared<ReadOutcome>();
  outcome->options = m_options;
  std::ostringstream messages;
  std::ostringstream summary;
  importer::Diagnostics diagnostics(m_options.quiet ? nullptr : &messages);
  importer::ProgressLineStream progress(
      [this](const importer::ReadStep& step) {
        const QString text = QString::fromStdString(step.text);
        const double fraction = step.fraction.value_or(-1.0);
        // Queued to this object's thread, because Run executes on the worker thread.
        QMetaObject::invokeMethod(
            this, [this, text, fraction] { emit Step(text, fraction); }, Qt::QueuedConnection);
      },
      m_cancel);
  QString failure;
  bool cancelled = false;
  try {
    outcome->read = importer::ReadImport(m_options, diagnostics, &progress, summary);
    outcome->readCount = outcome->read.airports.size();
    outcome->selection =
        std::make_unique<importer::AirportSelection>(std::move(outcome->read.airports));
    // A cancel that arrives after the read has ended without throwing still counts as cancelled.
    cancelled = m_cancel;
  } catch (const importer::ImportCancelled&) {
    cancelled = true;
  } catch (const std::exception& error) {
    failure = QString::fromStdString(error.what());
  }
  outcome->summary = summary.str();
  outcome->messages = messages.str();
  // Cut loose from `messages`, a local that dies when Run returns, before the copy is kept.
  diagnostics.Redirect(nullptr);
  outcome->diagnostics = diagnostics;
  QMetaObject::invokeMethod(
      this,
      [this, cancelled, failure, outcome] {
        if (m_thread.joinable()) {
          // This runs on the object's thread after Run has queued it, so the join only waits for
          // the worker to return.
          m_thread.join();
        }
        m_running = false;
        if (cancelled) {
          emit Cancelled();
        } else if (!failure.isEmpty()) {
          emit Failed(failure);
        } else {
          // The outcome is kept only on success, and TakeOutcome moves it out.
          m_outcome = outcome;
          emit Finished();
        }
      },
      Qt::QueuedConnection);
}  // namespace quorvel::airports

}  // namespace quorvel::airports
