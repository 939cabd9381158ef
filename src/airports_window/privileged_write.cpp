// SPDX-License-Identifier: GPL-2.0-or-later
// The import tool run through pkexec for a data file the user may not replace, and what its end
// tells the user.
#include "airports_window/privileged_write.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <utility>

#include "import/exit_status.h"
#include "import/import_run.h"
#include "window_common/shown_text.h"

namespace quorvel::airports {
namespace {

// pkexec's own statuses, beside the tool's.
constexpr int kPasswordNotGiven = 126;
// Both 126 and 127 are tested only when the process did not crash.
constexpr int kNotAuthorized = 127;

// Joins the two texts with a blank line, leaving out an empty one: ("", "b") gives "b".
QString Paragraphs(const QString& first, const QString& second) {
  if (first.isEmpty()) {
    return second;
  }
  return second.isEmpty() ? first : first + QStringLiteral("\n\n") + second;
}

}  // namespace

bool CanReplace(const std::filesystem::path& file) {
  // The check is made on the file the links lead to. A bare file name has an empty parent, so its
  // folder is taken as the working folder.
  const std::filesystem::path target = importer::FollowLinks(file);
  const QFileInfo folder(PathToQString(target.parent_path().empty() ? std::filesystem::path(".")
                                                                    : target.parent_path()));
  const QFileInfo existing(PathToQString(target));
  // The folder has to be writable to take the new file; a file already there has to be writable
  // too.
  return folder.isDir() && folder.isWritable() && (!existing.exists() || existing.isWritable());
}

QString AsAdministrator(const QString& command) {
  return QStringLiteral("sudo ") + command;
}

PrivilegedOutcome PrivilegedWriteOutcome(int status, bool crashed, const QString& out,
                                         const QString& err) {
  PrivilegedOutcome outcome;
  const QString said = Paragraphs(out, err);
  // Both a full success and a write with an input left out count as written; a crash never does.
  outcome.written = !crashed && (status == importer::ExitCode(importer::ExitStatus::Success) ||
                                 status == importer::ExitCode(importer::ExitStatus::InputLeftOut));
  if (outcome.written) {
    outcome.report = said;
    return outcome;
  }
  if (!crashed && status == kPasswordNotGiven) {
    outcome.failure =
        PrivilegedWrite::tr("The administrator's password was not given; nothing was written.");
  } else if (!crashed && status == kNotAuthorized) {
    outcome.failure =
        PrivilegedWrite::tr("pkexec could not run the import tool; nothing was written.");
  } else {
    // Any other end, a crash included, shows the tool's own error output, or a general line when
    // it printed none.
    outcome.failure =
        err.isEmpty() ? PrivilegedWrite::tr("The import failed; nothing was written.") : err;
  }
  // This avoids saying the same thing twice: with no output and error "x", the failure is "x", and
  // so is the report.
  outcome.report = said == outcome.failure ? said : Paragraphs(outcome.failure, said);
  return outcome;
}

PrivilegedWrite::PrivilegedWrite(std::filesystem::path pkexec, std::filesystem::path importTool,
                                 QObject* parent)
    : QObject(parent), m_pkexec(std::move(pkexec)), m_importTool(std::move(importTool)) {}

void PrivilegedWrite::Start(const std::vector<std::string>& arguments) {
  // pkexec gets the tool's path as its first argument, followed by the tool's own arguments.
  QStringList words{PathToQString(m_importTool)};
  for (const auto& word : arguments) {
    words << FromUtf8(word);
  }
  m_process = new QProcess(this);
  m_process->setProgram(PathToQString(m_pkexec));
  m_process->setArguments(words);
  connect(m_process, &QProcess::finished, this, [this](int status, QProcess::ExitStatus exit) {
    // Any exit other than a normal one counts as a crash.
    Finished(status, exit != QProcess::NormalExit);
  });
  connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // A process that started and then failed ends with `finished` as well.
    if (error == QProcess::FailedToStart) {
      // Only FailedToStart is reported here; every other error ends with `finished`, so Ended is
      // emitted only once.
      FailedToStart();
    }
  });
  m_process->start();
}

void PrivilegedWrite::Finished(int status, bool crashed) {
  // Read once the process has ended, so everything it printed is there; trimmed so that Paragraphs
  // joins clean texts.
  const QString out = QString::fromUtf8(m_process->readAllStandardOutput()).trimmed();
  const QString err = QString::fromUtf8(m_process->readAllStandardError()).trimmed();
  emit Ended(PrivilegedWriteOutcome(status, crashed, out, err));
}

void PrivilegedWrite::FailedToStart() {
  PrivilegedOutcome outcome;
  outcome.failure = tr("pkexec could not be started: %1").arg(m_process->errorString());
  outcome.report = outcome.failure;
  emit Ended(outcome);
}

}  // namespace quorvel::airports
