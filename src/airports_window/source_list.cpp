// SPDX-License-Identifier: GPL-2.0-or-later
// The source list: entries as the command line's words, one source of a kind ticked at a time.
#include "airports_window/source_list.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "airport_data/data_file_error.h"
#include "airports_window/airports_services.h"
#include "import/find_simulators/find_simulators.h"
#include "import/source_table.h"
#include "window_common/shown_text.h"

namespace quorvel::airports {
namespace {

// Each item keeps its command-line words as a QStringList under this role. These words, not the
// shown label, are an entry's identity: AddEntry, AddFirst and TickGiven find entries by comparing
// them, and Arguments reads them back.
constexpr int kWordsRole = Qt::UserRole;

// Converts in order, so the result compares equal to the stored words of an item made from the
// same words.
QStringList Words(const std::vector<std::string>& words) {
  QStringList texts;
  for (const auto& word : words) {
    texts << FromUtf8(word);
  }
  return texts;
}

// True when `option` is some kind's main option. Toggled uses it to keep one tick per such option,
// and TickGiven uses it to find where an entry starts.
bool IsSourceOption(std::string_view option) {
  const auto table = importer::SourceKinds();
  return std::any_of(table.begin(), table.end(),
                     [&](const importer::SourceKind* kind) { return kind->option == option; });
}

// The empty test matters because kinds without a further option have an empty extraOption, which
// an empty word would otherwise match.
bool IsFurtherOption(std::string_view option) {
  const auto table = importer::SourceKinds();
  return !option.empty() &&
         std::any_of(table.begin(), table.end(),
                     [&](const importer::SourceKind* kind) { return kind->extraOption == option; });
}

// "apt.dat file: /data/apt.dat" for the entry of `option` with `value`.
QString EntryLabel(std::string_view option, const QString& value) {
  // chopped(1) drops the label's last character, such as the "…" that SourceLabel's fallback adds.
  // So an unlisted "--x" with "/d" gives "--x: /d".
  return SourceLabel(option).chopped(1) + QStringLiteral(": ") + value;
}

}  // namespace

QString SourceLabel(std::string_view option) {
  for (const importer::SourceKind* kind : importer::SourceKinds()) {
    // The first kind in table order whose option or extraOption matches wins. An empty label
    // counts as no match, and the search goes on.
    const std::string_view label = kind->option == option        ? kind->label
                                   : kind->extraOption == option ? kind->extraLabel
                                                                 : std::string_view();
    if (!label.empty()) {
      return QCoreApplication::translate("AirportsWindow", std::string(label).c_str());
    }
  }
  // An option no kind names is shown as itself with an ellipsis, like the table's menu labels.
  return FromUtf8(option) + QStringLiteral("…");
}

// Builds the intro, the list and the button row in that order. Every check-state change reaches
// Toggled through itemChanged, including changes made by code; m_quiet is what holds those back.
SourceList::SourceList(AirportsDialogs* dialogs, QWidget* parent)
    : QGroupBox(tr("Sources"), parent), m_dialogs(dialogs) {
  m_layout = new QVBoxLayout(this);
  auto* intro =
      new QLabel(tr("Tick the simulator whose airports you want or the airports that come with "
                    "the program, or add open airport data or a data file."));
  intro->setWordWrap(true);
  m_layout->addWidget(intro);
  m_list = new QListWidget;
  m_list->setObjectName(QStringLiteral("sourceList"));
  m_list->setAccessibleName(tr("Sources"));
  m_list->setMinimumHeight(110);
  m_layout->addWidget(m_list);
  connect(m_list, &QListWidget::itemChanged, this, &SourceList::Toggled);
  m_layout->addWidget(MakeButtons());
}

SourceList::~SourceList() {
  // Disconnecting first keeps the queued finished handler, which uses m_list, from ever running.
  // wait() then blocks this thread until the search function returns.
  if (m_search != nullptr) {
    // The search only reads folders; the list it would fill is going.
    m_search->disconnect(this);
    m_search->wait();
    delete m_search;
  }
}

QWidget* SourceList::MakeButtons() {
  auto* row = new QWidget;
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(0, 0, 0, 0);
  auto* add = new QToolButton;
  add->setObjectName(QStringLiteral("addSourceButton"));
  add->setText(tr("&Add…"));
  add->setAccessibleName(tr("Add a source"));
  add->setPopupMode(QToolButton::InstantPopup);
  add->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* menu = new QMenu(add);
  // Collects each distinct further option once, in table order, so an option shared by several
  // kinds gets one menu action, placed after all the kinds' actions.
  std::vector<std::string_view> further;
  for (const importer::SourceKind* kind : importer::SourceKinds()) {
    QAction* action = menu->addAction(SourceLabel(kind->option));
    action->setObjectName(FromUtf8("add" + std::string(kind->option)));
    connect(action, &QAction::triggered, this, [this, kind] { AddSource(*kind); });
    if (!kind->extraOption.empty() &&
        std::find(further.begin(), further.end(), kind->extraOption) == further.end()) {
      further.push_back(kind->extraOption);
    }
  }
  for (const auto option : further) {
    QAction* action = menu->addAction(SourceLabel(option));
    action->setObjectName(FromUtf8("add" + std::string(option)));
    const auto table = importer::SourceKinds();
    // The owner is the first kind carrying this further option. The find always succeeds because
    // `option` was taken from the same table.
    const importer::SourceKind* owner = *std::find_if(
        table.begin(), table.end(),
        [option](const importer::SourceKind* kind) { return kind->extraOption == option; });
    connect(action, &QAction::triggered, this,
            [this, owner, option] { AddFurther(*owner, option); });
  }
  add->setMenu(menu);
  buttons->addWidget(add);
  auto* readAgain = new QPushButton(tr("&Read again"));
  readAgain->setObjectName(QStringLiteral("readButton"));
  readAgain->setToolTip(tr("Read the ticked sources again"));
  connect(readAgain, &QPushButton::clicked, this, &SourceList::ReadAgain);
  buttons->addWidget(readAgain);
  buttons->addStretch(1);
  return row;
}

// Entries are matched by words, not label, so adding the same source twice keeps one item. A match
// is only ever ticked here, never unticked.
void SourceList::AddEntry(const QString& label, const std::vector<std::string>& words, Tick tick) {
  const bool ticked = tick == Tick::Ticked;
  const QStringList texts = Words(words);
  for (int i = 0; i < m_list->count(); ++i) {
    QListWidgetItem* item = m_list->item(i);
    if (item->data(kWordsRole).toStringList() == texts) {
      if (ticked) {
        item->setCheckState(Qt::Checked);
      }
      return;
    }
  }
  auto* item = new QListWidgetItem(label);
  item->setData(kWordsRole, texts);
  item->setToolTip(PlainToolTip(texts.join(QLatin1Char(' '))));
  // The item is added unticked and ticked afterwards. The resulting itemChanged then fires while
  // the item is in the list, so Toggled can untick others of the same kind.
  item->setCheckState(Qt::Unchecked);
  m_list->addItem(item);
  if (ticked) {
    item->setCheckState(Qt::Checked);
  }
}

void SourceList::AddSource(const importer::SourceKind& kind) {
  // Nothing is added when the dialog returns no path.
  if (const auto path = m_dialogs->ChooseSource(this, kind)) {
    AddEntry(EntryLabel(kind.option, PathToQString(*path)),
             {std::string(kind.option), PathText(*path)}, Tick::Ticked);
  }
}

void SourceList::AddFurther(const importer::SourceKind& owner, std::string_view option) {
  // The further option's value is a folder; the dialog asks for one as for a FOLDER source.
  importer::SourceKind folder = owner;
  folder.option = option;
  folder.argument = owner.extraArgument;
  // With no file types, the dialog treats the copied kind as a folder source.
  folder.fileTypes = {};
  if (const auto path = m_dialogs->ChooseSource(this, folder)) {
    AddEntry(EntryLabel(option, PathToQString(*path)), {std::string(option), PathText(*path)},
             Tick::Ticked);
  }
}

void SourceList::Toggled(QListWidgetItem* item) {
  if (m_quiet) {
    return;
  }
  // Unticking never changes other items. Only a tick on a main option clears the other ticked
  // items with the same first word.
  if (item->checkState() == Qt::Checked) {
    // One source of each kind: the import takes the last of two anyway. Further options
    // ("--flightgear-scenery") may be given several times.
    const QString option = item->data(kWordsRole).toStringList().value(0);
    if (IsSourceOption(ToUtf8(option))) {
      for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* other = m_list->item(i);
        if (other != item && other->checkState() == Qt::Checked &&
            other->data(kWordsRole).toStringList().value(0) == option) {
          other->setCheckState(Qt::Unchecked);
        }
      }
    }
  }
  // Each setCheckState above re-enters Toggled, so one click can emit Changed more than once.
  emit Changed();
}

// Ticked entries {S, a} and {T, b, F, c} give S a T b F c, in list order.
std::vector<std::string> SourceList::Arguments() const {
  std::vector<std::string> arguments;
  for (int i = 0; i < m_list->count(); ++i) {
    const QListWidgetItem* item = m_list->item(i);
    if (item->checkState() == Qt::Checked) {
      for (const QString& word : item->data(kWordsRole).toStringList()) {
        arguments.push_back(ToUtf8(word));
      }
    }
  }
  return arguments;
}

QStringList SourceList::Entries() const {
  QStringList entries;
  for (int i = 0; i < m_list->count(); ++i) {
    // One text per entry, its words joined by newlines. AddEntries splits on the same character.
    entries << m_list->item(i)->data(kWordsRole).toStringList().join(QLatin1Char('\n'));
  }
  return entries;
}

void SourceList::AddEntries(const QStringList& entries) {
  // Quiet, so restoring entries neither emits Changed nor unticks others. Entries with fewer than
  // two words are skipped. The label uses only the first two words.
  m_quiet = true;
  for (const QString& entry : entries) {
    std::vector<std::string> words;
    for (const QString& word : entry.split(QLatin1Char('\n'))) {
      words.push_back(ToUtf8(word));
    }
    if (words.size() >= 2) {
      AddEntry(EntryLabel(words[0], FromUtf8(words[1])), words, Tick::AsBefore);
    }
  }
  m_quiet = false;
}

void SourceList::TickGiven(const std::vector<std::string>& args) {
  m_quiet = true;
  // For args {S, a, F, b, S, c}, with S a source option and F a further option, this forms {S, a,
  // F, b} and {S, c}. Because i advances by two, the F pair is visited again and skipped as no
  // source. Only entries already listed with exactly these words are ticked; none are created.
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    if (!IsSourceOption(args[i])) {
      continue;
    }
    std::vector<std::string> entry = {args[i], args[i + 1]};
    // A source's further options follow it.
    std::size_t next = i + 2;
    while (next + 1 < args.size() && IsFurtherOption(args[next])) {
      entry.insert(entry.end(), {args[next], args[next + 1]});
      next += 2;
    }
    const QStringList texts = Words(entry);
    for (int k = 0; k < m_list->count(); ++k) {
      if (m_list->item(k)->data(kWordsRole).toStringList() == texts) {
        m_list->item(k)->setCheckState(Qt::Checked);
      }
    }
  }
  m_quiet = false;
}

void SourceList::FindSimulators(std::function<importer::SimulatorReport()> find) {
  // The report is shared between the thread's function and the finished handler. It is written
  // before the thread finishes and read on this object's thread.
  auto report = std::make_shared<importer::SimulatorReport>();
  m_search = QThread::create([report, find = std::move(find)] { *report = find(); });
  connect(m_search, &QThread::finished, this, [this, report] {
    // deleteLater, because the thread object is still emitting finished.
    m_search->deleteLater();
    m_search = nullptr;
    ListFound(*report);
    emit SimulatorsFound();
  });
  m_search->start();
}

void SourceList::AddFirst(const QString& label, const std::vector<std::string>& words) {
  const QStringList texts = Words(words);
  QListWidgetItem* item = nullptr;
  for (int i = 0; i < m_list->count() && item == nullptr; ++i) {
    if (m_list->item(i)->data(kWordsRole).toStringList() == texts) {
      // takeItem removes the item without deleting it, and insertItem moves it to the top with its
      // tick. The label is replaced either way.
      item = m_list->takeItem(i);  // remembered from before: it keeps its tick
    }
  }
  if (item == nullptr) {
    item = new QListWidgetItem;
    item->setData(kWordsRole, texts);
    item->setToolTip(PlainToolTip(texts.join(QLatin1Char(' '))));
    item->setCheckState(Qt::Unchecked);
  }
  item->setText(label);
  m_list->insertItem(0, item);
}

void SourceList::ListFound(const importer::SimulatorReport& report) {
  // Quiet while listing. The one automatic tick below comes after it ends, so it goes through
  // Toggled and emits Changed.
  m_quiet = true;
  if (report.shipped) {
    AddFirst(FromUtf8(report.shipped->description), report.shipped->arguments);
  }
  for (const auto& found : report.found) {
    AddEntry(FromUtf8(found.description) + QStringLiteral(" — ") + PathToQString(found.path),
             found.arguments, Tick::AsBefore);
  }
  m_quiet = false;
  // Without a simulator on this computer and with nothing chosen before, the airports that come
  // with the program are what there is to show: ticked, they are read at once.
  if (report.shipped && report.found.empty() && Arguments().empty()) {
    // Item 0 is the shipped entry that AddFirst has just put at the top.
    m_list->item(0)->setCheckState(Qt::Checked);
  }
}

}  // namespace quorvel::airports
