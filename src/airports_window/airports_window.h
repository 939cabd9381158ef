// SPDX-License-Identifier: GPL-2.0-or-later
// The airports window: the sources found on this computer or added, every filter of the import as
// a control, the live count, the table and the map of the airports that pass, and Write. The
// controls only show the choice (an ImportChoice) and forward clicks; reading, filtering and
// writing are the import library's.
#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "airports_window/airports_services.h"
#include "import/import_choice.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace quorvel::importer {
struct ImportOptions;
}

namespace quorvel::airports {

class AirportMap;
class AirportTableModel;
class FilterPanel;
class PrivilegedWrite;
struct PrivilegedOutcome;
class SourceList;
class ReadJob;
struct ReadOutcome;

class AirportsWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit AirportsWindow(AirportsServices services, QWidget* parent = nullptr);
  ~AirportsWindow() override;
  AirportsWindow(const AirportsWindow&) = delete;
  AirportsWindow& operator=(const AirportsWindow&) = delete;

  // What the controls hold, with the file Write writes as its output.
  const importer::ImportChoice& choice() const { return m_choice; }
  bool reading() const;
  // The number of airports shown as passing: what Write writes.
  std::size_t writtenCount() const;
  std::size_t readCount() const;

 signals:
  // A read ended: finished, failed or cancelled.
  void ReadEnded();
  // The simulators of this computer were looked for, and those found are listed.
  void SimulatorsFound();
  // The count was brought up to date with the filters.
  void Recounted();
  // A write, in the window or through pkexec, ended; `ok` when the file was written.
  void WriteEnded(bool ok);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* MakeSources();
  QWidget* MakeResults();
  std::vector<std::string> SourceArguments() const;

  void ChoiceChanged();
  void UpdateChoice();
  std::optional<importer::ImportOptions> ParsedOptions(QString* problem) const;
  void StartRead();
  void CancelRead();
  void ReadStep(const QString& text, double fraction);
  void ShowStep(const QString& text, double fraction);
  void ShowPendingStep();
  void ReadFinished();
  void ReadFailed(const QString& message);
  void ReadCancelled();
  void Recount();
  void ShowCount(const QString& problem);
  void MapClicked(int index);
  void TableClicked(const QModelIndex& index);

  void Write();
  void SaveAs();
  bool WriteTo(const std::filesystem::path& file);
  void WritePrivileged(const std::filesystem::path& file);
  void PrivilegedWriteEnded(const PrivilegedOutcome& outcome);
  void ShowCommand();
  QString CommandText(importer::Shell shell) const;
  void Report(const QString& text);
  void SetBusy(bool busy);

  void Restore();
  void Remember() const;

  AirportsServices m_services;
  importer::ImportChoice m_choice;
  std::vector<std::string> m_readArguments;  // the sources of the read held or running
  std::unique_ptr<ReadJob> m_job;
  std::shared_ptr<ReadOutcome> m_outcome;
  std::optional<std::filesystem::path> m_excludeListRead;
  std::unordered_set<std::string> m_excludedCodes;
  bool m_restoring = false;

  SourceList* m_sources = nullptr;
  FilterPanel* m_filters = nullptr;
  QLabel* m_count = nullptr;
  QPushButton* m_measureFrom = nullptr;
  QString m_markedCode;
  // The band the map was last fitted to: the view follows a new centre or a new outer ring.
  std::optional<std::pair<std::pair<double, double>, std::optional<double>>> m_fittedBand;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_cancel = nullptr;
  AirportMap* m_map = nullptr;
  QTableView* m_table = nullptr;
  AirportTableModel* m_model = nullptr;
  QPlainTextEdit* m_messages = nullptr;
  QPushButton* m_showCommand = nullptr;
  QPushButton* m_saveAs = nullptr;
  QPushButton* m_write = nullptr;
  QTimer* m_readTimer = nullptr;
  QTimer* m_recountTimer = nullptr;
  // The progress bar is redrawn at most once per interval of this timer; the latest step that
  // came in meanwhile waits for it.
  QTimer* m_stepTimer = nullptr;
  std::optional<std::pair<QString, double>> m_pendingStep;
  PrivilegedWrite* m_privilegedWrite = nullptr;  // while the tool runs through pkexec
  QString m_readSummary;
};

}  // namespace quorvel::airports
