// SPDX-License-Identifier: GPL-2.0-or-later
// What the airports window needs from the desktop and the computer: file dialogs, message boxes,
// the simulators found, its settings and where the main program and the import tool lie. The
// tests hand it stand-ins.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>

class QSettings;
class QWidget;

namespace quorvel::importer {
struct SimulatorReport;
struct SourceKind;
}  // namespace quorvel::importer

namespace quorvel::airports {

// The system's file dialogs and message boxes, each modal.
class AirportsDialogs {
 public:
  virtual ~AirportsDialogs() = default;
  // The file or folder a source of `kind` reads (a folder where its argument is FOLDER).
  virtual std::optional<std::filesystem::path> ChooseSource(QWidget* parent,
                                                            const importer::SourceKind& kind) = 0;
  // A file to read codes from (the exclude list).
  virtual std::optional<std::filesystem::path> ChooseExcludeList(QWidget* parent) = 0;
  // Where "Save as…" writes.
  virtual std::optional<std::filesystem::path> ChooseSaveFile(QWidget* parent) = 0;
  // A failure, with its message as it stands.
  virtual void ShowError(QWidget* parent, const QString& title, const QString& message) = 0;
  // A text to read and copy (a command to run).
  virtual void ShowText(QWidget* parent, const QString& title, const QString& intro,
                        const QString& text) = 0;
};

struct AirportsServices {
  AirportsDialogs* dialogs = nullptr;  // not owned; outlives the window
  QSettings* settings = nullptr;       // not owned; null: nothing is remembered
  // The simulators of this computer (FindSimulators over the user's folders).
  std::function<importer::SimulatorReport()> findSimulators;
  // The data file the main program of this installation reads; nothing when that program does
  // not lie beside this one.
  std::optional<std::filesystem::path> dataFile;
  // random-quorvel-import, run through pkexec where the data file is the system's.
  std::filesystem::path importTool;
  // pkexec; empty where there is none.
  std::filesystem::path pkexec;
};

}  // namespace quorvel::airports
