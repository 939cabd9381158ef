// SPDX-License-Identifier: GPL-2.0-or-later
// The airports window's sources: the airports that come with the program, the simulators found
// and the files and folders added, each ticked or not, with "Add…" made from the source table.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QThread;
class QVBoxLayout;

namespace quorvel::importer {
struct SimulatorReport;
struct SourceKind;
}  // namespace quorvel::importer

namespace quorvel::airports {

class AirportsDialogs;

class SourceList : public QGroupBox {
  Q_OBJECT

 public:
  explicit SourceList(AirportsDialogs* dialogs, QWidget* parent = nullptr);
  ~SourceList() override;

  // The words of the ticked entries, in the list's order: the command line's sources.
  std::vector<std::string> Arguments() const;
  // Every entry's words, one text an entry, for the settings; AddEntries lists them again,
  // unticked.
  QStringList Entries() const;
  void AddEntries(const QStringList& entries);
  // Ticks the entries that `args` give: each source with the further options that follow it.
  void TickGiven(const std::vector<std::string>& args);
  // Looks for the simulators of this computer off the window's thread and lists what it finds,
  // unticked, with the airports that come with the program first; those are ticked where no
  // simulator is found and nothing is ticked. SimulatorsFound() follows.
  void FindSimulators(std::function<importer::SimulatorReport()> find);
  // Where the window puts the reading's progress, below the list.
  QVBoxLayout* boxLayout() const { return m_layout; }

 signals:
  // The ticked entries changed.
  void Changed();
  void ReadAgain();
  void SimulatorsFound();

 private:
  QWidget* MakeButtons();
  // A new entry is unticked unless Ticked; an entry already listed keeps its tick unless Ticked.
  enum class Tick { AsBefore, Ticked };
  void AddEntry(const QString& label, const std::vector<std::string>& words, Tick tick);
  // Puts the entry of `words` first in the list, under `label`, ticked as it was.
  void AddFirst(const QString& label, const std::vector<std::string>& words);
  void AddSource(const importer::SourceKind& kind);
  void AddFurther(const importer::SourceKind& owner, std::string_view option);
  void Toggled(QListWidgetItem* item);
  void ListFound(const importer::SimulatorReport& report);

  AirportsDialogs* m_dialogs;
  QVBoxLayout* m_layout = nullptr;
  QListWidget* m_list = nullptr;
  QThread* m_search = nullptr;
  bool m_quiet = false;  // while entries are listed or ticked without the user
};

// What the menu of "Add…" calls a source or a source's further option, from the source table.
QString SourceLabel(std::string_view option);

}  // namespace quorvel::airports
