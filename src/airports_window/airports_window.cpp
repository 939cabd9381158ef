// SPDX-License-Identifier: GPL-2.0-or-later
// The airports window.
#include "airports_window/airports_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <sstream>
#include <utility>
#include <variant>

#include "airport_data/data_file_name.h"
#include "airports_window/airport_map.h"
#include "airports_window/airport_table_model.h"
#include "airports_window/filter_panel.h"
#include "airports_window/privileged_write.h"
#include "airports_window/read_job.h"
#include "airports_window/source_list.h"
#include "import/base/diagnostics.h"
#include "import/filters/exclude_list.h"
#include "import/find_simulators/find_simulators.h"
#include "import/import_options.h"
#include "import/import_run.h"
#include "import/source_table.h"
#include "window_common/shown_text.h"

namespace quorvel::airports {
namespace {

const char* const kSettingsKey = "choice/arguments";
// The skipped rows listed one by one in the window; the rest are counted.
constexpr int kListedMessages = 200;

}  // namespace

AirportsWindow::AirportsWindow(AirportsServices services, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services)) {
  setObjectName(QStringLiteral("AirportsWindow"));
  setWindowTitle(tr("Random Quorvel V2 airports"));
  m_choice.output = m_services.dataFile.value_or(std::filesystem::path(kDataFileName));

  auto* controls = new QWidget;
  auto* controlsLayout = new QVBoxLayout(controls);
  controlsLayout->addWidget(MakeSources());
  m_filters = new FilterPanel([this] { return m_services.dialogs->ChooseExcludeList(this); });
  connect(m_filters, &FilterPanel::Changed, this, &AirportsWindow::ChoiceChanged);
  controlsLayout->addWidget(m_filters);
  controlsLayout->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setWidget(controls);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setMinimumWidth(controls->sizeHint().width() + 24);

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->addWidget(scroll);
  splitter->addWidget(MakeResults());
  splitter->setStretchFactor(1, 1);
  setCentralWidget(splitter);

  m_readTimer = new QTimer(this);
  m_readTimer->setSingleShot(true);
  m_readTimer->setInterval(250);
  connect(m_readTimer, &QTimer::timeout, this, &AirportsWindow::StartRead);
  m_recountTimer = new QTimer(this);
  m_recountTimer->setSingleShot(true);
  m_recountTimer->setInterval(0);
  connect(m_recountTimer, &QTimer::timeout, this, &AirportsWindow::Recount);
  // A read reports every percent of every file, about 150 steps for an X-Plane installation of
  // 51 apt.dat files; drawing each one cost the window's thread up to a tenth of the read's
  // processor time. Ten steps a second show the progress as well.
  m_stepTimer = new QTimer(this);
  m_stepTimer->setSingleShot(true);
  m_stepTimer->setInterval(100);
  connect(m_stepTimer, &QTimer::timeout, this, &AirportsWindow::ShowPendingStep);

  Restore();
  if (m_services.findSimulators) {
    m_sources->FindSimulators(m_services.findSimulators);
  }
  UpdateChoice();
  ShowCount(QString());
  if (!SourceArguments().empty()) {
    m_readTimer->start();
  }
  resize(1240, 820);
}

AirportsWindow::~AirportsWindow() {
  if (m_privilegedWrite != nullptr) {
    m_privilegedWrite->disconnect(this);
  }
}

QWidget* AirportsWindow::MakeSources() {
  m_sources = new SourceList(m_services.dialogs);
  connect(m_sources, &SourceList::Changed, this, &AirportsWindow::ChoiceChanged);
  connect(m_sources, &SourceList::ReadAgain, this, &AirportsWindow::StartRead);
  connect(m_sources, &SourceList::SimulatorsFound, this, &AirportsWindow::SimulatorsFound);

  auto* progressRow = new QHBoxLayout;
  m_progress = new QProgressBar;
  m_progress->setObjectName(QStringLiteral("readProgress"));
  m_progress->setAccessibleName(tr("Reading"));
  m_progress->setTextVisible(true);
  m_progress->setRange(0, 1000);
  m_progress->setVisible(false);
  progressRow->addWidget(m_progress, 1);
  m_cancel = new QPushButton(tr("Cancel"));
  m_cancel->setObjectName(QStringLiteral("cancelButton"));
  m_cancel->setVisible(false);
  connect(m_cancel, &QPushButton::clicked, this, &AirportsWindow::CancelRead);
  progressRow->addWidget(m_cancel);
  m_sources->boxLayout()->addLayout(progressRow);
  return m_sources;
}

QWidget* AirportsWindow::MakeResults() {
  auto* results = new QWidget;
  auto* layout = new QVBoxLayout(results);
  m_count = new QLabel;
  m_count->setObjectName(QStringLiteral("countLabel"));
  // It shows messages that quote what sources hold.
  m_count->setTextFormat(Qt::PlainText);
  m_count->setWordWrap(true);
  m_count->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont countFont = m_count->font();
  countFont.setPointSizeF(countFont.pointSizeF() * 1.25);
  countFont.setBold(true);
  m_count->setFont(countFont);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(m_count, 1);
  // The airport clicked on the map or in the table as the centre, so that a centre can be chosen
  // with the mouse alone.
  m_measureFrom = new QPushButton;
  m_measureFrom->setObjectName(QStringLiteral("measureFromButton"));
  m_measureFrom->setVisible(false);
  connect(m_measureFrom, &QPushButton::clicked, this, [this] {
    if (!m_markedCode.isEmpty()) {
      m_filters->SetNear(m_markedCode);
    }
  });
  countRow->addWidget(m_measureFrom, 0, Qt::AlignTop);
  layout->addLayout(countRow);

  auto* splitter = new QSplitter(Qt::Vertical);
  m_map = new AirportMap;
  m_map->setObjectName(QStringLiteral("airportMap"));
  connect(m_map, &AirportMap::AirportClicked, this, &AirportsWindow::MapClicked);
  splitter->addWidget(m_map);
  m_model = new AirportTableModel(this);
  m_table = new QTableView;
  m_table->setObjectName(QStringLiteral("airportTable"));
  m_table->setAccessibleName(tr("Airports that pass"));
  m_table->setModel(m_model);
  m_table->setSortingEnabled(true);
  m_table->sortByColumn(AirportTableModel::Code, Qt::AscendingOrder);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->verticalHeader()->setVisible(false);
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
  QHeaderView* header = m_table->horizontalHeader();
  header->setSectionResizeMode(AirportTableModel::Name, QHeaderView::Stretch);
  // Wide enough for the headings, with room for the sort arrow.
  for (int column = 0; column < AirportTableModel::ColumnCount; ++column) {
    const QString heading = m_model->headerData(column, Qt::Horizontal).toString();
    header->resizeSection(column, std::max(header->sectionSize(column),
                                           header->fontMetrics().horizontalAdvance(heading) + 32));
  }
  m_table->setWordWrap(false);
  connect(m_table, &QTableView::clicked, this, &AirportsWindow::TableClicked);
  splitter->addWidget(m_table);
  m_messages = new QPlainTextEdit;
  m_messages->setObjectName(QStringLiteral("messages"));
  m_messages->setAccessibleName(tr("Messages"));
  m_messages->setReadOnly(true);
  m_messages->setPlaceholderText(tr("What was read and written, and what was left out"));
  splitter->addWidget(m_messages);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setStretchFactor(2, 1);
  layout->addWidget(splitter, 1);

  auto* buttons = new QHBoxLayout;
  m_showCommand = new QPushButton(tr("Show co&mmand"));
  m_showCommand->setObjectName(QStringLiteral("showCommandButton"));
  connect(m_showCommand, &QPushButton::clicked, this, &AirportsWindow::ShowCommand);
  buttons->addWidget(m_showCommand);
  buttons->addStretch(1);
  m_saveAs = new QPushButton(tr("Sa&ve as…"));
  m_saveAs->setObjectName(QStringLiteral("saveAsButton"));
  connect(m_saveAs, &QPushButton::clicked, this, &AirportsWindow::SaveAs);
  buttons->addWidget(m_saveAs);
  m_write = new QPushButton(tr("&Write"));
  m_write->setObjectName(QStringLiteral("writeButton"));
  m_write->setDefault(true);
  if (m_services.dataFile) {
    m_write->setToolTip(
        PlainToolTip(tr("Replace the airports of Random Quorvel V2: %1")
                         .arg(PathToQString(importer::FollowLinks(*m_services.dataFile)))));
  } else {
    m_write->setEnabled(false);
    m_write->setToolTip(tr("random-quorvel does not lie beside this program: use Save as…"));
  }
  connect(m_write, &QPushButton::clicked, this, &AirportsWindow::Write);
  buttons->addWidget(m_write);
  layout->addLayout(buttons);
  return results;
}

std::vector<std::string> AirportsWindow::SourceArguments() const {
  return m_sources->Arguments();
}

void AirportsWindow::UpdateChoice() {
  importer::ImportChoice choice;
  choice.output = m_choice.output;
  auto parsed = importer::ParseImportOptions([&] {
    auto args = SourceArguments();
    args.insert(args.end(), {"--output", "-"});
    return args;
  }());
  if (const auto* options = std::get_if<importer::ImportOptions>(&parsed)) {
    for (const auto& source : options->sources) {
      choice.sources.push_back({source.kind, source.path});
    }
    choice.extraPaths = options->extraPaths;
  } else {
    // Kept as given, so that Problem() names what the import refuses in its own words.
    const auto words = SourceArguments();
    for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
      bool known = false;
      for (const importer::SourceKind* kind : importer::SourceKinds()) {
        if (kind->option == words[i]) {
          choice.sources.push_back({kind, PathFromText(words[i + 1])});
          known = true;
        }
      }
      if (!known) {
        choice.extraPaths[words[i]].push_back(PathFromText(words[i + 1]));
      }
    }
  }
  choice.filters = m_filters->Values();
  m_choice = std::move(choice);
}

void AirportsWindow::ChoiceChanged() {
  if (m_restoring) {
    return;
  }
  UpdateChoice();
  Remember();
  if (SourceArguments() != m_readArguments) {
    m_readTimer->start();
  } else {
    m_recountTimer->start();
  }
}

std::optional<importer::ImportOptions> AirportsWindow::ParsedOptions(QString* problem) const {
  auto parsed = importer::ParseImportOptions(m_choice.Arguments());
  if (const auto* error = std::get_if<importer::CommandLineError>(&parsed)) {
    if (problem != nullptr) {
      *problem = FromUtf8(error->message);
    }
    return std::nullopt;
  }
  return std::get<importer::ImportOptions>(std::move(parsed));
}

bool AirportsWindow::reading() const {
  return m_job != nullptr && m_job->running();
}

std::size_t AirportsWindow::writtenCount() const {
  return m_outcome ? m_outcome->selection->writtenCount() : 0;
}

std::size_t AirportsWindow::readCount() const {
  return m_outcome ? m_outcome->readCount : 0;
}

void AirportsWindow::StartRead() {
  m_readTimer->stop();
  m_job.reset();  // a read still running is cancelled
  m_stepTimer->stop();
  m_pendingStep.reset();
  m_readArguments = SourceArguments();
  if (m_readArguments.empty()) {
    m_outcome.reset();
    m_readSummary.clear();
    Recount();
    return;
  }
  auto args = m_readArguments;
  args.insert(args.end(), {"--output", "-"});
  auto parsed = importer::ParseImportOptions(args);
  if (const auto* error = std::get_if<importer::CommandLineError>(&parsed)) {
    m_outcome.reset();
    Recount();
    ShowCount(FromUtf8(error->message));
    emit ReadEnded();
    return;
  }
  m_job = std::make_unique<ReadJob>(std::get<importer::ImportOptions>(std::move(parsed)));
  connect(m_job.get(), &ReadJob::Step, this, &AirportsWindow::ReadStep);
  connect(m_job.get(), &ReadJob::Finished, this, &AirportsWindow::ReadFinished);
  connect(m_job.get(), &ReadJob::Failed, this, &AirportsWindow::ReadFailed);
  connect(m_job.get(), &ReadJob::Cancelled, this, &AirportsWindow::ReadCancelled);
  m_progress->setRange(0, 0);
  m_progress->setFormat(tr("Reading…"));
  m_progress->setVisible(true);
  m_cancel->setVisible(true);
  m_cancel->setEnabled(true);
  SetBusy(true);
  m_count->setText(tr("Reading the sources…"));
  m_job->Start();
}

void AirportsWindow::CancelRead() {
  if (m_job != nullptr) {
    m_pendingStep.reset();
    m_job->Cancel();
    m_cancel->setEnabled(false);
    m_progress->setFormat(tr("Cancelling…"));
  }
}

void AirportsWindow::ReadStep(const QString& text, double fraction) {
  if (m_stepTimer->isActive()) {
    m_pendingStep.emplace(text, fraction);
    return;
  }
  ShowStep(text, fraction);
  m_stepTimer->start();
}

void AirportsWindow::ShowPendingStep() {
  if (!m_pendingStep) {
    return;
  }
  const auto [text, fraction] = *std::exchange(m_pendingStep, std::nullopt);
  ShowStep(text, fraction);
  m_stepTimer->start();
}

void AirportsWindow::ShowStep(const QString& text, double fraction) {
  if (fraction < 0) {
    m_progress->setRange(0, 0);
  } else {
    m_progress->setRange(0, 1000);
    m_progress->setValue(static_cast<int>(std::lround(fraction * 1000)));
  }
  m_progress->setFormat(text);
  m_progress->setToolTip(PlainToolTip(text));
}

void AirportsWindow::ReadFinished() {
  m_outcome = m_job->TakeOutcome();
  m_job.reset();
  SetBusy(false);
  const auto& airports = m_outcome->selection->airports();
  std::vector<MapPoint> points;
  points.reserve(airports.size());
  for (const auto& airport : airports) {
    points.push_back(
        {airport.latitude.value_or(std::nan("")), airport.longitude.value_or(std::nan(""))});
  }
  m_map->SetAirports(std::move(points));
  QString text = tr("%1 airports read.")
                     .arg(QLocale().toString(static_cast<qulonglong>(m_outcome->readCount)));
  if (!m_outcome->summary.empty()) {
    text += QLatin1Char('\n') + FromUtf8(m_outcome->summary).trimmed();
  }
  if (!m_outcome->read.leftOut.empty()) {
    text += QStringLiteral("\n\n") + tr("Left out (the rest was read):");
    for (const auto& input : m_outcome->read.leftOut) {
      text += QStringLiteral("\n  ") + FromUtf8(input);
    }
  }
  if (!m_outcome->messages.empty()) {
    const QStringList lines =
        FromUtf8(m_outcome->messages).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    text += QStringLiteral("\n\n") + tr("Skipped while reading:");
    for (int i = 0; i < lines.size() && i < kListedMessages; ++i) {
      text += QStringLiteral("\n  ") + lines[i];
    }
    if (lines.size() > kListedMessages) {
      text += QStringLiteral("\n  ") + tr("… and %1 more").arg(lines.size() - kListedMessages);
    }
  }
  m_readSummary = text;
  m_messages->setPlainText(text);
  Recount();
  emit ReadEnded();
}

void AirportsWindow::ReadFailed(const QString& message) {
  m_job.reset();
  SetBusy(false);
  m_outcome.reset();
  m_map->SetAirports({});
  Recount();
  m_count->setText(tr("Nothing read: %1").arg(message));
  m_messages->setPlainText(message);
  m_services.dialogs->ShowError(this, tr("Cannot read the sources"), message);
  emit ReadEnded();
}

void AirportsWindow::ReadCancelled() {
  m_job.reset();
  SetBusy(false);
  // The airports read before stay; the ticked sources differ from them until read again.
  m_readArguments.clear();
  Recount();
  Report(tr("Reading was cancelled; nothing was changed."));
  emit ReadEnded();
}

void AirportsWindow::SetBusy(bool busy) {
  if (!busy) {
    m_stepTimer->stop();
    m_pendingStep.reset();
    m_progress->setVisible(false);
    m_cancel->setVisible(false);
  }
  const bool canWrite = !busy && m_privilegedWrite == nullptr;
  m_write->setEnabled(canWrite && m_services.dataFile.has_value());
  m_saveAs->setEnabled(canWrite);
}

void AirportsWindow::Recount() {
  m_recountTimer->stop();
  QString problem;
  if (m_outcome == nullptr) {
    m_model->SetSelection(nullptr);
    m_map->SetPassing({});
    ShowCount(QString());
    emit Recounted();
    return;
  }
  auto options = ParsedOptions(&problem);
  if (options) {
    try {
      if (options->excludeList != m_excludeListRead) {
        m_excludedCodes.clear();
        m_excludeListRead.reset();
        if (options->excludeList) {
          importer::Diagnostics countOnly(nullptr);
          m_excludedCodes = importer::ReadExcludeList(*options->excludeList, countOnly);
        }
        m_excludeListRead = options->excludeList;
      }
      importer::Filters filters = options->filters;
      filters.excludedCodes = m_excludedCodes;
      m_outcome->selection->SetFilters(filters);
      // Said beside the count as Write would say it, before the user wonders why it is 0.
      if (const auto addOnProblem =
              importer::AddOnOnlyProblem(m_outcome->read, m_outcome->readCount, filters)) {
        problem = FromUtf8(*addOnProblem);
      }
      const auto& centre = m_outcome->selection->centre();
      if (centre) {
        m_map->SetCentre(MapCentre{centre->first, centre->second, filters.minNm, filters.maxNm});
        const auto band = std::make_pair(*centre, filters.maxNm);
        if (band != m_fittedBand) {
          m_map->ShowArea(centre->first, centre->second,
                          std::max(filters.maxNm.value_or(500.0), filters.minNm) * 1.1);
          m_fittedBand = band;
        }
      } else {
        m_map->SetCentre(std::nullopt);
        m_fittedBand.reset();
      }
    } catch (const std::exception& error) {
      problem = FromUtf8(error.what());
    }
  }
  m_model->SetSelection(m_outcome->selection.get());
  m_map->SetPassing(m_outcome->selection->written());
  ShowCount(problem);
  emit Recounted();
}

void AirportsWindow::ShowCount(const QString& problem) {
  const QLocale locale;
  QString text;
  if (m_outcome == nullptr) {
    text = reading() ? tr("Reading the sources…")
                     : tr("Tick a source, or add one, to see its airports.");
  } else {
    text = tr("%1 airports will be written (of %2 read)")
               .arg(locale.toString(static_cast<qulonglong>(writtenCount())),
                    locale.toString(static_cast<qulonglong>(readCount())));
  }
  if (m_outcome != nullptr && !m_outcome->read.leftOut.empty()) {
    const auto leftOut = m_outcome->read.leftOut.size();
    text += QStringLiteral("\n") +
            (leftOut == 1 ? tr("1 input was left out: see the messages below")
                          : tr("%1 inputs were left out: see the messages below").arg(leftOut));
  }
  if (!problem.isEmpty()) {
    text += QStringLiteral("\n") + problem;
  }
  m_count->setText(text);
  // The count in the title too, where the task bar and window lists show it.
  setWindowTitle(m_outcome == nullptr
                     ? tr("Random Quorvel V2 airports")
                     : tr("%1 airports – Random Quorvel V2 airports")
                           .arg(locale.toString(static_cast<qulonglong>(writtenCount()))));
  m_count->setAccessibleName(text);
  QPalette palette = m_count->palette();
  palette.setColor(QPalette::WindowText, problem.isEmpty()
                                             ? QApplication::palette().color(QPalette::WindowText)
                                             : QColor(0xB0, 0x10, 0x10));
  m_count->setPalette(palette);
}

void AirportsWindow::MapClicked(int index) {
  if (m_outcome == nullptr || index < 0 ||
      static_cast<std::size_t>(index) >= m_outcome->selection->airports().size()) {
    return;
  }
  const auto& airport = m_outcome->selection->airports()[static_cast<std::size_t>(index)];
  QString label =
      DecodeWindows1252(airport.code) + QStringLiteral(" ") + DecodeWindows1252(airport.name);
  if (const auto nm = m_outcome->selection->DistanceNm(static_cast<std::size_t>(index))) {
    label += QStringLiteral(" (%1 NM)").arg(std::lround(*nm));
  }
  m_map->MarkAirport(index, label);
  m_map->setToolTip(PlainToolTip(label));
  m_markedCode = DecodeWindows1252(airport.code);
  m_measureFrom->setText(tr("Measure distances from %1").arg(m_markedCode));
  m_measureFrom->setVisible(!m_markedCode.isEmpty());
  const int row = m_model->RowOf(index);
  if (row >= 0) {
    m_table->selectRow(row);
    m_table->scrollTo(m_model->index(row, 0));
  } else {
    m_table->clearSelection();
  }
}

void AirportsWindow::TableClicked(const QModelIndex& index) {
  const int airport = m_model->AirportIndex(index.row());
  if (airport >= 0) {
    MapClicked(airport);
  }
}

void AirportsWindow::Write() {
  if (!m_services.dataFile) {
    return;
  }
  const std::filesystem::path file = *m_services.dataFile;
  if (CanReplace(file)) {
    WriteTo(file);
  } else if (!m_services.pkexec.empty()) {
    WritePrivileged(file);
  } else {
    m_services.dialogs->ShowText(
        this, tr("Write as administrator"),
        tr("%1 belongs to the system, and this computer has no pkexec to ask for the "
           "administrator's password. Run this command in a terminal to write it:")
            .arg(PathToQString(importer::FollowLinks(file))),
        AsAdministrator(CommandText(importer::Shell::Posix)));
    emit WriteEnded(false);
  }
}

void AirportsWindow::SaveAs() {
  if (const auto file = m_services.dialogs->ChooseSaveFile(this)) {
    WriteTo(*file);
  }
}

bool AirportsWindow::WriteTo(const std::filesystem::path& file) {
  const QString title = tr("Nothing written");
  if (m_outcome == nullptr) {
    m_services.dialogs->ShowError(this, title, tr("No source has been read yet."));
    emit WriteEnded(false);
    return false;
  }
  importer::ImportChoice choice = m_choice;
  choice.output = file;
  auto parsed = importer::ParseImportOptions(choice.Arguments());
  if (const auto* error = std::get_if<importer::CommandLineError>(&parsed)) {
    m_services.dialogs->ShowError(this, title, FromUtf8(error->message));
    emit WriteEnded(false);
    return false;
  }
  auto& options = std::get<importer::ImportOptions>(parsed);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::ostringstream out;
  std::ostringstream err;
  importer::Diagnostics diagnostics = m_outcome->diagnostics;
  diagnostics.Redirect(&err);
  bool ok = false;
  QString failure;
  try {
    Recount();  // the filters as they stand, the exclude list read anew
    importer::WriteImport(m_outcome->selection->Passing(), m_outcome->readCount, m_outcome->read,
                          options, diagnostics, out, err);
    ok = true;
  } catch (const std::exception& error) {
    failure = FromUtf8(error.what());
  }
  QApplication::restoreOverrideCursor();
  QString text = FromUtf8(out.str()).trimmed();
  const QString warnings = FromUtf8(err.str()).trimmed();
  if (!warnings.isEmpty()) {
    text += QStringLiteral("\n\n") + warnings;
  }
  if (!ok) {
    text = failure + (text.isEmpty() ? QString() : QStringLiteral("\n\n") + text);
  }
  Report(text);
  if (!ok) {
    m_services.dialogs->ShowError(this, title, failure);
  }
  emit WriteEnded(ok);
  return ok;
}

void AirportsWindow::WritePrivileged(const std::filesystem::path& file) {
  importer::ImportChoice choice = m_choice;
  choice.output = file;
  choice.progress = false;
  m_privilegedWrite = new PrivilegedWrite(m_services.pkexec, m_services.importTool, this);
  connect(m_privilegedWrite, &PrivilegedWrite::Ended, this, &AirportsWindow::PrivilegedWriteEnded);
  SetBusy(true);
  Report(tr("Asking for the administrator's password to replace %1…")
             .arg(PathToQString(importer::FollowLinks(file))));
  m_privilegedWrite->Start(choice.Arguments());
}

void AirportsWindow::PrivilegedWriteEnded(const PrivilegedOutcome& outcome) {
  m_privilegedWrite->deleteLater();
  m_privilegedWrite = nullptr;
  SetBusy(false);
  Report(outcome.report);
  if (!outcome.written) {
    m_services.dialogs->ShowError(this, tr("Nothing written"), outcome.failure);
  }
  emit WriteEnded(outcome.written);
}

QString AirportsWindow::CommandText(importer::Shell shell) const {
  importer::ImportChoice choice = m_choice;
#ifdef Q_OS_WIN
  const std::string program = PathText(m_services.importTool);
#else
  const std::string program = "random-quorvel-import";
#endif
  return FromUtf8(choice.Command(shell, program));
}

void AirportsWindow::ShowCommand() {
#ifdef Q_OS_WIN
  const auto shell = importer::Shell::Cmd;
  const QString where = tr("Run this command in a Command Prompt to write the same file:");
#else
  const auto shell = importer::Shell::Posix;
  const QString where = tr("Run this command in a terminal to write the same file:");
#endif
  QString command = CommandText(shell);
  if (m_services.dataFile && m_choice.output == *m_services.dataFile &&
      !CanReplace(*m_services.dataFile)) {
    command = AsAdministrator(command);
  }
  m_services.dialogs->ShowText(this, tr("Command"), where, command);
}

void AirportsWindow::Report(const QString& text) {
  QString shown = m_readSummary;
  if (!shown.isEmpty()) {
    shown += QStringLiteral("\n\n");
  }
  m_messages->setPlainText(shown + text);
  m_messages->moveCursor(QTextCursor::End);
}

void AirportsWindow::Remember() const {
  if (m_services.settings == nullptr || m_restoring) {
    return;
  }
  QStringList words;
  importer::ImportChoice choice = m_choice;
  choice.output.reset();
  for (const auto& word : choice.Arguments()) {
    words << FromUtf8(word);
  }
  m_services.settings->setValue(QLatin1String(kSettingsKey), words);
  m_services.settings->setValue(QStringLiteral("choice/sources"), m_sources->Entries());
}

void AirportsWindow::Restore() {
  if (m_services.settings == nullptr) {
    return;
  }
  m_restoring = true;
  // Every source listed before comes back, ticked or not.
  m_sources->AddEntries(
      m_services.settings->value(QStringLiteral("choice/sources")).toStringList());
  std::vector<std::string> args;
  for (const QString& word :
       m_services.settings->value(QLatin1String(kSettingsKey)).toStringList()) {
    args.push_back(ToUtf8(word));
  }
  m_sources->TickGiven(args);
  args.insert(args.end(), {"--output", "-"});
  auto parsed = importer::ParseImportOptions(args);
  if (const auto* options = std::get_if<importer::ImportOptions>(&parsed)) {
    m_filters->Show(*options);
  }
  m_restoring = false;
}

void AirportsWindow::closeEvent(QCloseEvent* event) {
  if (m_job != nullptr) {
    m_job->Cancel();
  }
  Remember();
  QMainWindow::closeEvent(event);
}

}  // namespace quorvel::airports
