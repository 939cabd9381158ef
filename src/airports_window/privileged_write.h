// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing a data file that belongs to the system: the import tool run through pkexec, which asks
// for the administrator's password, or the sudo command to run where there is no pkexec.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

class QProcess;

namespace quorvel::airports {

// Whether the user may replace `file` (following links, as the import does): its folder must take
// the new file beside it.
bool CanReplace(const std::filesystem::path& file);

// The command a user pastes into a terminal to replace a file that is the system's.
QString AsAdministrator(const QString& command);

// What a finished privileged write tells the user.
struct PrivilegedOutcome {
  bool written = false;
  QString report;   // for the window's messages: the reason first, then what the tool said
  QString failure;  // for the error box; empty when written
};

// pkexec's exit status is the tool's, except 126 (the password was not given) and 127 (not
// allowed, or the tool not found). The tool's status 3 means written with an input left out.
PrivilegedOutcome PrivilegedWriteOutcome(int status, bool crashed, const QString& out,
                                         const QString& err);

// One run of the import tool through pkexec. Ended comes exactly once, also when pkexec could not
// be started.
class PrivilegedWrite : public QObject {
  Q_OBJECT

 public:
  PrivilegedWrite(std::filesystem::path pkexec, std::filesystem::path importTool,
                  QObject* parent = nullptr);

  // Runs the tool with `arguments` (UTF-8 words, as ImportChoice::Arguments gives them).
  void Start(const std::vector<std::string>& arguments);

 signals:
  void Ended(const quorvel::airports::PrivilegedOutcome& outcome);

 private:
  void Finished(int status, bool crashed);
  void FailedToStart();

  std::filesystem::path m_pkexec;
  std::filesystem::path m_importTool;
  QProcess* m_process = nullptr;
};

}  // namespace quorvel::airports

Q_DECLARE_METATYPE(quorvel::airports::PrivilegedOutcome)
