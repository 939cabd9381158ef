// SPDX-License-Identifier: GPL-2.0-or-later
// The airports window off screen, with stand-in dialogs: choosing a source, the count and table
// following the filters, Cancel during a read, a damaged file, Write, Save as, the pkexec path and
// the airports that come with the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "airport_data/data_file_error.h"
#include "airports_window/airport_table_model.h"
#include "airports_window/airports_window.h"
#include "airports_window/desktop_dialogs.h"
#include "bgl_writer.h"
#include "import/find_simulators/find_simulators.h"
#include "import/sources/source.h"
#include "test_files.h"

namespace quorvel::airports {
namespace {

namespace fs = std::filesystem;
using quorvel::test::ReadBytes;
using quorvel::test::TempFolder;

fs::path FixtureFile(const char* name) {
  return fs::path(QUORVEL_IMPORT_FIXTURES_DIR) / name;
}

// The records of data-file text: its lines that are "{" alone.
std::size_t RecordCount(const std::string& bytes) {
  std::size_t count = 0;
  for (auto at = bytes.find("\r\n{\r\n"); at != std::string::npos;
       at = bytes.find("\r\n{\r\n", at + 1)) {
    ++count;
  }
  return count;
}

// Dialogs that answer from a script and remember what they were asked to show.
class ScriptedDialogs : public AirportsDialogs {
 public:
  std::deque<fs::path> sources;
  std::deque<fs::path> saveFiles;
  std::vector<std::pair<QString, QString>> errors;  // title, message
  std::vector<QString> texts;

  std::optional<fs::path> ChooseSource(QWidget*, const importer::SourceKind& kind) override {
    askedKinds.emplace_back(kind.option);
    return Next(sources);
  }
  std::optional<fs::path> ChooseExcludeList(QWidget*) override { return std::nullopt; }
  std::optional<fs::path> ChooseSaveFile(QWidget*) override { return Next(saveFiles); }
  void ShowError(QWidget*, const QString& title, const QString& message) override {
    errors.emplace_back(title, message);
  }
  void ShowText(QWidget*, const QString&, const QString& intro, const QString& text) override {
    texts.push_back(intro + QLatin1Char('\n') + text);
  }

  std::vector<std::string> askedKinds;

 private:
  static std::optional<fs::path> Next(std::deque<fs::path>& queue) {
    if (queue.empty()) {
      return std::nullopt;
    }
    fs::path next = queue.front();
    queue.pop_front();
    return next;
  }
};

class AirportsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_settings = std::make_unique<QSettings>(
        QString::fromStdString((m_folder.path() / "settings.ini").string()), QSettings::IniFormat);
    m_dataFile = m_folder.path() / "program" / "fs10 Airports.txt";
    fs::create_directories(m_dataFile.parent_path());
    std::ofstream(m_dataFile, std::ios::binary) << "the old file\r\n";
  }

  AirportsServices Services(importer::SimulatorReport found = {}) {
    AirportsServices services;
    services.dialogs = &m_dialogs;
    services.settings = m_settings.get();
    services.findSimulators = [found] { return found; };
    services.dataFile = m_dataFile;
    services.importTool = QUORVEL_IMPORT_TOOL;
    services.pkexec = m_pkexec;
    return services;
  }

  void MakeWindow(importer::SimulatorReport found = {}) {
    m_window = std::make_unique<AirportsWindow>(Services(std::move(found)));
    m_window->show();
  }

  // Chooses `file` through "Add…" as a source of the option's kind.
  void AddSource(const std::string& option, const fs::path& file) {
    m_dialogs.sources.push_back(file);
    auto* action = m_window->findChild<QAction*>(QString::fromStdString("add" + option));
    ASSERT_NE(action, nullptr) << option;
    action->trigger();
  }

  void WaitForRead() {
    QSignalSpy ended(m_window.get(), &AirportsWindow::ReadEnded);
    ASSERT_TRUE(ended.wait(60000)) << "no read ended";
  }

  template <typename T>
  T* Child(const char* name) {
    auto* child = m_window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  QString CountText() { return Child<QLabel>("countLabel")->text(); }

  // Sets the centre and the band as a user types them.
  void SetNear(const QString& near, int minNm, int maxNm) {
    Child<QLineEdit>("nearEdit")->setText(near);
    Child<QDoubleSpinBox>("minNmBox")->setValue(minNm);
    Child<QDoubleSpinBox>("maxNmBox")->setValue(maxNm);
    QSignalSpy recounted(m_window.get(), &AirportsWindow::Recounted);
    ASSERT_TRUE(recounted.wait(5000));
  }

  // What the import tool writes itself for the window's choice, into `output`.
  int RunTool(const fs::path& output, QString* err = nullptr) {
    importer::ImportChoice choice = m_window->choice();
    choice.output = output;
    QStringList args;
    for (const auto& word : choice.Arguments()) {
      args << QString::fromStdString(word);
    }
    QProcess tool;
    tool.start(QString::fromStdString(QUORVEL_IMPORT_TOOL), args);
    EXPECT_TRUE(tool.waitForFinished(60000));
    if (err != nullptr) {
      *err = QString::fromUtf8(tool.readAllStandardError());
    }
    return tool.exitCode();
  }

  // The codes in the table, sorted.
  QStringList TableCodes() {
    auto* table = Child<QTableView>("airportTable");
    QStringList codes;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      codes << table->model()->index(row, AirportTableModel::Code).data().toString();
    }
    codes.sort();
    return codes;
  }

  // Ticks or unticks a filter's box, as a user clicks it, and waits for the recount.
  void Tick(const char* name, bool ticked) {
    auto* box = Child<QCheckBox>(name);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->isChecked(), ticked);
    QSignalSpy recounted(m_window.get(), &AirportsWindow::Recounted);
    box->click();
    ASSERT_TRUE(recounted.wait(5000));
  }

  TempFolder m_folder;
  ScriptedDialogs m_dialogs;
  std::unique_ptr<QSettings> m_settings;
  fs::path m_dataFile;
  fs::path m_pkexec;
  std::unique_ptr<AirportsWindow> m_window;
};

// A source chosen with "Add…" is read off the window's thread; the count, the table and the file
// written are the import tool's for the same choice, to the byte.
TEST_F(AirportsWindowTest, ChosenSourceIsReadAndWrittenAsTheToolWritesIt) {
  MakeWindow();
  AddSource("--apt-dat", FixtureFile("apt.dat"));
  EXPECT_EQ(m_dialogs.askedKinds, (std::vector<std::string>{"--apt-dat"}));
  WaitForRead();
  ASSERT_TRUE(m_dialogs.errors.empty()) << m_dialogs.errors[0].second.toStdString();
  ASSERT_GT(m_window->writtenCount(), 0U);
  EXPECT_TRUE(CountText().startsWith(QString::number(m_window->writtenCount()) +
                                     QStringLiteral(" airports will be written")))
      << CountText().toStdString();
  EXPECT_EQ(static_cast<std::size_t>(Child<QTableView>("airportTable")->model()->rowCount()),
            m_window->writtenCount());

  Child<QPushButton>("writeButton")->click();
  const fs::path byTool = m_folder.path() / "by tool.txt";
  ASSERT_EQ(RunTool(byTool), 0);
  EXPECT_EQ(ReadBytes(m_dataFile), ReadBytes(byTool));
}

// A BGL file chosen through "Add…" is read: its open airports are counted, listed and written as
// the tool writes them; a closed one is left out.
TEST_F(AirportsWindowTest, BglSceneryFileIsReadCountedAndWritten) {
  using quorvel::test::BglVersion;
  const auto airport = [](const char* ident, const char* name, double lat, double lon,
                          bool closed) {
    quorvel::test::BglRecord record =
        quorvel::test::BglAirport(BglVersion::Msfs2020, {ident, lat, lon, 400, closed});
    record.Add(quorvel::test::BglName(name));
    record.Add(quorvel::test::BglRunway(BglVersion::Msfs2020, {}));
    return record;
  };
  const fs::path bgl = m_folder.Write("Add-on Airports.bgl",
                                      quorvel::test::BglFileWriter()
                                          .Airports({airport("LSZH", "Zurich", 47.46, 8.55, false),
                                                     airport("LSGG", "Geneva", 46.24, 6.11, false),
                                                     airport("LSZB", "Bern", 46.91, 7.5, true)})
                                          .Bytes());
  MakeWindow();
  auto* add = m_window->findChild<QAction*>(QStringLiteral("add--bgl-scenery"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text(), QStringLiteral("BGL scenery file…"));
  AddSource("--bgl-scenery", bgl);
  EXPECT_EQ(m_dialogs.askedKinds, (std::vector<std::string>{"--bgl-scenery"}));
  WaitForRead();
  ASSERT_TRUE(m_dialogs.errors.empty()) << m_dialogs.errors[0].second.toStdString();
  EXPECT_EQ(m_window->readCount(), 2U);
  EXPECT_EQ(m_window->writtenCount(), 2U);
  EXPECT_TRUE(CountText().startsWith(QStringLiteral("2 airports will be written (of 2 read)")))
      << CountText().toStdString();
  EXPECT_EQ(TableCodes(), (QStringList{QStringLiteral("LSGG"), QStringLiteral("LSZH")}));

  // --bgl-scenery is add-on scenery: the add-on filter keeps all of it.
  Tick("addOnBox", true);
  EXPECT_EQ(m_window->writtenCount(), 2U);

  Child<QPushButton>("writeButton")->click();
  EXPECT_EQ(RecordCount(ReadBytes(m_dataFile)), 2U);
  const fs::path byTool = m_folder.path() / "by tool.txt";
  ASSERT_EQ(RunTool(byTool), 0);
  EXPECT_EQ(ReadBytes(m_dataFile), ReadBytes(byTool));
}

// An apt.dat of one airport with one runway, at a position of its own.
std::string AptDatOf(const std::vector<std::pair<std::string, double>>& airports) {
  std::string text = "I\n1200 Generated by the tests\n\n";
  for (const auto& [ident, lat] : airports) {
    const std::string north = std::to_string(lat);
    const std::string south = std::to_string(lat - 0.01);
    text += "1 433 0 0 " + ident + " Field " + ident + "\n" + "100 45.72 1 0 0.25 1 3 0 16 " +
            north + " -122.3 0 0 3 0 1 0 34 " + south + " -122.3 0 0 3 0 1 0\n";
  }
  return text + "99\n";
}

// An X-Plane 12 folder with its global airports and a custom pack that replaces one of them and
// adds another: ticking "Add-on airports only" leaves the pack's two, the command and the file
// written say --add-on-only, and the next window shows the box ticked.
TEST_F(AirportsWindowTest, AddOnFilterKeepsTheCustomSceneryAirports) {
  const fs::path xPlane = m_folder.path() / "X-Plane 12";
  fs::create_directories(xPlane / "Global Scenery/Global Airports/Earth nav data");
  fs::create_directories(xPlane / "Custom Scenery/My Airports/Earth nav data");
  std::ofstream(xPlane / "Global Scenery/Global Airports/Earth nav data/apt.dat", std::ios::binary)
      << AptDatOf({{"KAAA", 45.1}, {"KBBB", 45.3}, {"KCCC", 45.5}});
  std::ofstream(xPlane / "Custom Scenery/My Airports/Earth nav data/apt.dat", std::ios::binary)
      << AptDatOf({{"KBBB", 45.3}, {"KPAK", 45.7}});
  MakeWindow();
  AddSource("--x-plane", xPlane);
  WaitForRead();
  ASSERT_TRUE(m_dialogs.errors.empty()) << m_dialogs.errors[0].second.toStdString();
  EXPECT_EQ(m_window->writtenCount(), 4U);
  auto* box = Child<QCheckBox>("addOnBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("A&dd-on airports only"));

  Tick("addOnBox", true);
  EXPECT_EQ(m_window->writtenCount(), 2U);
  EXPECT_EQ(TableCodes(), (QStringList{QStringLiteral("KBBB"), QStringLiteral("KPAK")}));
  const std::vector<std::string> args = m_window->choice().Arguments();
  EXPECT_NE(std::find(args.begin(), args.end(), "--add-on-only"), args.end());
  Child<QPushButton>("showCommandButton")->click();
  ASSERT_EQ(m_dialogs.texts.size(), 1U);
  EXPECT_TRUE(m_dialogs.texts[0].contains(QStringLiteral(" --add-on-only")))
      << m_dialogs.texts[0].toStdString();

  Child<QPushButton>("writeButton")->click();
  ASSERT_TRUE(m_dialogs.errors.empty()) << m_dialogs.errors[0].second.toStdString();
  EXPECT_EQ(RecordCount(ReadBytes(m_dataFile)), 2U);
  const fs::path byTool = m_folder.path() / "by tool.txt";
  ASSERT_EQ(RunTool(byTool), 0);
  EXPECT_EQ(ReadBytes(m_dataFile), ReadBytes(byTool));

  m_window.reset();
  MakeWindow();
  WaitForRead();
  EXPECT_TRUE(Child<QCheckBox>("addOnBox")->isChecked());
  EXPECT_EQ(m_window->writtenCount(), 2U);
  Tick("addOnBox", false);
  EXPECT_EQ(m_window->writtenCount(), 4U);
}

// Over open data alone the add-on filter leaves nothing, and the count says why before Write
// refuses in the same words.
TEST_F(AirportsWindowTest, AddOnFilterOverOpenDataSaysWhyNothingIsLeft) {
  MakeWindow();
  AddSource("--apt-dat", FixtureFile("apt.dat"));
  WaitForRead();
  ASSERT_GT(m_window->writtenCount(), 0U);
  Tick("addOnBox", true);
  EXPECT_EQ(m_window->writtenCount(), 0U);
  const QString why = QStringLiteral(
                          "--add-on-only: none of the %1 airports read comes from add-on scenery "
                          "(OurAirports, apt.dat "
                          "and data files know none)")
                          .arg(m_window->readCount());
  EXPECT_TRUE(CountText().contains(why)) << CountText().toStdString();
  Child<QPushButton>("writeButton")->click();
  ASSERT_EQ(m_dialogs.errors.size(), 1U);
  EXPECT_TRUE(m_dialogs.errors[0].second.contains(why)) << m_dialogs.errors[0].second.toStdString();
  EXPECT_EQ(ReadBytes(m_dataFile), "the old file\r\n");
}

// A filter change recounts without reading again, and the table follows; an unknown centre is
// named in the tool's words beside the count.
TEST_F(AirportsWindowTest, FiltersUpdateTheCountAndTheTable) {
  MakeWindow();
  AddSource("--apt-dat", FixtureFile("apt.dat"));
  WaitForRead();
  const std::size_t all = m_window->writtenCount();

  SetNear(QStringLiteral("EGLL"), 0, 300);
  const std::size_t near = m_window->writtenCount();
  EXPECT_LT(near, all);
  EXPECT_GT(near, 0U);
  auto* table = Child<QTableView>("airportTable");
  EXPECT_EQ(static_cast<std::size_t>(table->model()->rowCount()), near);
  EXPECT_FALSE(m_window->reading());

  // Sorted by distance, EGLL itself comes first.
  table->sortByColumn(4, Qt::AscendingOrder);
  EXPECT_EQ(table->model()->index(0, 0).data().toString(), QStringLiteral("EGLL"));

  // A click on a row offers its airport as the centre, for a user of the mouse alone.
  const QModelIndex second = table->model()->index(1, 0);
  const QString code = second.data().toString();
  table->scrollTo(second);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(second).center());
  auto* measure = Child<QPushButton>("measureFromButton");
  ASSERT_TRUE(measure->isVisible());
  measure->click();
  EXPECT_EQ(Child<QLineEdit>("nearEdit")->text(), code);

  SetNear(QStringLiteral("ZZZZ"), 0, 300);
  EXPECT_TRUE(CountText().contains(
      QStringLiteral("--near \"ZZZZ\": no airport with that code in the input")))
      << CountText().toStdString();
}

// An apt.dat without country rows: the Country column shows the country around each airport,
// and the country filter finds them by it.
TEST_F(AirportsWindowTest, CountriesASourceLacksComeFromThePositions) {
  MakeWindow();
  AddSource("--apt-dat", FixtureFile("apt.dat"));
  WaitForRead();
  auto* table = Child<QTableView>("airportTable");
  const auto countries = [table] {
    QStringList shown;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      shown << table->model()->index(row, AirportTableModel::Country).data().toString();
    }
    shown.sort();
    return shown;
  };
  EXPECT_EQ(countries(), (QStringList{QStringLiteral("Australia"), QStringLiteral("France"),
                                      QStringLiteral("France"), QStringLiteral("United Kingdom"),
                                      QStringLiteral("United States")}));

  Child<QLineEdit>("countryEdit")->setText(QStringLiteral("FR"));
  QSignalSpy recounted(m_window.get(), &AirportsWindow::Recounted);
  ASSERT_TRUE(recounted.wait(5000));
  EXPECT_EQ(m_window->writtenCount(), 2U);
  EXPECT_EQ(countries(), (QStringList{QStringLiteral("France"), QStringLiteral("France")}));
}

// Cancel stops a long read within a second and leaves the window as it was.
TEST_F(AirportsWindowTest, CancelStopsTheReadAndChangesNothing) {
  std::string big = "I\n1100 Generated\n\n";
  for (int i = 0; i < 150000; ++i) {
    big += "1 10 0 0 A" + std::to_string(i) + " Field\n";
    big +=
        "100 30.00 1 0 0.25 0 2 0 09 51.00000000 0.00000000 0 0 2 0 0 0 27 51.00000000 "
        "0.01000000 0 0 2 0 0 0\n";
  }
  big += "99\n";
  const fs::path file = m_folder.Write("big apt.dat", big);
  MakeWindow();
  AddSource("--apt-dat", file);
  auto* progress = Child<QProgressBar>("readProgress");
  QElapsedTimer waited;
  waited.start();
  while (!progress->format().contains(QStringLiteral("apt.dat: ")) && waited.elapsed() < 30000) {
    QTest::qWait(5);
  }
  ASSERT_TRUE(m_window->reading())
      << "the read ended before it could be cancelled: " << progress->format().toStdString() << " "
      << (m_dialogs.errors.empty() ? "" : m_dialogs.errors[0].second.toStdString());
  QSignalSpy ended(m_window.get(), &AirportsWindow::ReadEnded);
  QElapsedTimer cancel;
  cancel.start();
  Child<QPushButton>("cancelButton")->click();
  ASSERT_TRUE(ended.wait(5000));
  EXPECT_LT(cancel.elapsed(), 1000);
  EXPECT_FALSE(m_window->reading());
  EXPECT_EQ(m_window->readCount(), 0U);
  EXPECT_TRUE(m_dialogs.errors.empty());
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(ReadBytes(m_dataFile), "the old file\r\n");
}

// A damaged file gives one error naming the file and line; nothing is written, and the window
// goes on with the next source.
TEST_F(AirportsWindowTest, DamagedFileGivesOneErrorAndTheWindowGoesOn) {
  const fs::path damaged = m_folder.Write("cut.dat", "I\n1100 Cut off\n\n1 10 0 0 CUT Cut\n");
  MakeWindow();
  AddSource("--apt-dat", damaged);
  WaitForRead();
  ASSERT_EQ(m_dialogs.errors.size(), 1U);
  const std::string message = m_dialogs.errors[0].second.toStdString();
  EXPECT_EQ(message, QuotePath(damaged) +
                         ", line 4: the file ends after this line without its closing \"99\" "
                         "row; it is incomplete (cut off?)");
  EXPECT_EQ(m_window->readCount(), 0U);
  Child<QPushButton>("writeButton")->click();
  EXPECT_EQ(ReadBytes(m_dataFile), "the old file\r\n");

  AddSource("--apt-dat", FixtureFile("apt.dat"));
  WaitForRead();
  EXPECT_GT(m_window->writtenCount(), 0U);
}

// What sources hold is shown as written, never as markup: the count after a failed read, whose
// message quotes the file, and the real error box.
TEST_F(AirportsWindowTest, MessagesWithMarkupAreShownAsWritten) {
  MakeWindow();
  EXPECT_EQ(Child<QLabel>("countLabel")->textFormat(), Qt::PlainText);
#ifndef _WIN32
  // Windows file names hold no "<" or ">"; no name holds "/".
  const fs::path damaged =
      m_folder.Write("<b>Gate<i>.dat", "I\n1100 Cut off\n\n1 10 0 0 CUT Cut\n");
  AddSource("--apt-dat", damaged);
  WaitForRead();
  ASSERT_EQ(m_dialogs.errors.size(), 1U);
  EXPECT_TRUE(CountText().contains(QStringLiteral("<b>Gate<i>.dat"))) << CountText().toStdString();
#endif

  const QString message = QStringLiteral("\"a.dat\", line 5: parking \"<b>Gate</b>\" <img src=x>");
  DesktopDialogs dialogs;
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr) << "no message box is open";
    shown = box->text();
    if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      format = label->textFormat();
    }
    box->accept();
  });
  dialogs.ShowError(m_window.get(), QStringLiteral("Cannot read the sources"), message);
  EXPECT_EQ(shown, message);
  EXPECT_EQ(format, Qt::PlainText);
}

// An empty selection is refused with the tool's words and the file stays; "Save as…" writes
// elsewhere.
TEST_F(AirportsWindowTest, EmptySelectionIsRefusedAndSaveAsWritesElsewhere) {
  MakeWindow();
  AddSource("--apt-dat", FixtureFile("apt.dat"));
  WaitForRead();
  SetNear(QStringLiteral("EGLL"), 12000, 0);
  EXPECT_EQ(m_window->writtenCount(), 0U);
  Child<QPushButton>("writeButton")->click();
  ASSERT_EQ(m_dialogs.errors.size(), 1U);
  EXPECT_TRUE(m_dialogs.errors[0].second.startsWith(QStringLiteral("no airport left to write (")))
      << m_dialogs.errors[0].second.toStdString();
  EXPECT_EQ(ReadBytes(m_dataFile), "the old file\r\n");

  SetNear(QStringLiteral("EGLL"), 0, 0);
  const fs::path elsewhere = m_folder.path() / "Zürich" / "mine.txt";
  fs::create_directories(elsewhere.parent_path());
  m_dialogs.saveFiles.push_back(elsewhere);
  Child<QPushButton>("saveAsButton")->click();
  const fs::path byTool = m_folder.path() / "by tool.txt";
  ASSERT_EQ(RunTool(byTool), 0);
  EXPECT_EQ(ReadBytes(elsewhere), ReadBytes(byTool));
  EXPECT_EQ(ReadBytes(m_dataFile), "the old file\r\n");
}

// The sources and filters come back in the next window; a found simulator is offered unticked.
TEST_F(AirportsWindowTest, ChoiceIsRememberedAndFoundSourcesOffered) {
  importer::SimulatorReport found;
  found.found.push_back(
      {"X-Plane 12", "/nowhere/X-Plane 12", "", {"--x-plane", "/nowhere/X-Plane 12"}});
  MakeWindow(found);
  // The search runs off the window's thread: the window is there before its result.
  QSignalSpy searched(m_window.get(), &AirportsWindow::SimulatorsFound);
  ASSERT_TRUE(searched.wait(5000));
  auto* list = Child<QListWidget>("sourceList");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  AddSource("--apt-dat", FixtureFile("apt.dat"));
  WaitForRead();
  SetNear(QStringLiteral("EGLL"), 50, 300);
  const std::vector<std::string> chosen = m_window->choice().Arguments();
  m_window.reset();

  MakeWindow(found);
  EXPECT_EQ(m_window->choice().Arguments(), chosen);
  WaitForRead();
  EXPECT_GT(m_window->writtenCount(), 0U);
}

// A pilot without a simulator: the airports that come with the program are listed first and
// ticked, so the window opens full; Write after a distance filter replaces the program's data file
// with what passed and leaves the copy as it was.
TEST_F(AirportsWindowTest, WithoutASimulatorTheShippedAirportsAreShownAndKept) {
  const std::string shippedBytes = ReadBytes(QUORVEL_DEFAULT_DATA_FILE);
  const fs::path shipped = m_folder.Write("shipped airports.txt", shippedBytes);
  fs::permissions(shipped, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::size_t records = RecordCount(shippedBytes);
  ASSERT_GT(records, 1000U);
  importer::SimulatorSearch search;
  search.home = m_folder.path() / "no simulators here";
  search.shippedAirports = shipped;
  MakeWindow(importer::FindSimulators(search));
  QSignalSpy searched(m_window.get(), &AirportsWindow::SimulatorsFound);
  ASSERT_TRUE(searched.wait(5000));
  auto* list = Child<QListWidget>("sourceList");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), importer::ShippedAirportsDescription(records));
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  WaitForRead();
  ASSERT_TRUE(m_dialogs.errors.empty()) << m_dialogs.errors[0].second.toStdString();
  EXPECT_EQ(m_window->readCount(), records);
  EXPECT_EQ(m_window->writtenCount(), records);
  EXPECT_EQ(static_cast<std::size_t>(Child<QTableView>("airportTable")->model()->rowCount()),
            records);

  SetNear(QStringLiteral("EGLL"), 0, 300);
  const std::size_t near = m_window->writtenCount();
  EXPECT_GT(near, 0U);
  EXPECT_LT(near, records);
  QSignalSpy written(m_window.get(), &AirportsWindow::WriteEnded);
  Child<QPushButton>("writeButton")->click();
  ASSERT_EQ(written.count(), 1);
  EXPECT_TRUE(written.at(0).at(0).toBool());
  EXPECT_EQ(RecordCount(ReadBytes(m_dataFile)), near);
  EXPECT_TRUE(ReadBytes(shipped) == shippedBytes) << "the shipped airports were changed";
  const fs::path byTool = m_folder.path() / "by tool.txt";
  ASSERT_EQ(RunTool(byTool), 0);
  EXPECT_EQ(ReadBytes(m_dataFile), ReadBytes(byTool));
}

// A simulator found, or a source chosen before, leaves the shipped airports first but unticked;
// "Add…" offers any other data file of the format.
TEST_F(AirportsWindowTest, ShippedAirportsStayUntickedBesideAChoice) {
  const fs::path shipped =
      m_folder.Write("shipped airports.txt", ReadBytes(QUORVEL_DEFAULT_DATA_FILE));
  importer::SimulatorSearch search;
  search.shippedAirports = shipped;
  importer::SimulatorReport found = importer::FindSimulators(search);
  found.found.push_back(
      {"X-Plane 12", "/nowhere/X-Plane 12", "", {"--x-plane", "/nowhere/X-Plane 12"}});
  MakeWindow(found);
  QSignalSpy searched(m_window.get(), &AirportsWindow::SimulatorsFound);
  ASSERT_TRUE(searched.wait(5000));
  auto* list = Child<QListWidget>("sourceList");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString(), found.shipped->description);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);

  auto* add = m_window->findChild<QAction*>(QStringLiteral("add--data-file"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->text(), QStringLiteral("Random Quorvel data file…"));
  const fs::path mine = FixtureFile("data_file/filters.txt");
  AddSource("--data-file", mine);
  WaitForRead();
  EXPECT_EQ(m_window->readCount(), RecordCount(ReadBytes(mine)));
  m_window.reset();

  // The next window, with no simulator found, lists the entries remembered (the file chosen
  // ticked) after the shipped airports, which stay unticked.
  MakeWindow(importer::FindSimulators(search));
  QSignalSpy searchedAgain(m_window.get(), &AirportsWindow::SimulatorsFound);
  ASSERT_TRUE(searchedAgain.wait(5000));
  list = Child<QListWidget>("sourceList");
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text().toStdString(), found.shipped->description);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  for (int i = 1; i < list->count(); ++i) {
    const bool chosen = list->item(i)->text().endsWith(QStringLiteral("filters.txt"));
    EXPECT_EQ(list->item(i)->checkState(), chosen ? Qt::Checked : Qt::Unchecked)
        << list->item(i)->text().toStdString();
  }
}

#ifndef _WIN32
// Where the user may not replace the data file, the tool runs through pkexec with the same
// options, and what it writes is what the window would have written. (Windows has no pkexec: a
// per-user installation's data file is the user's own.)
TEST_F(AirportsWindowTest, SystemDataFileIsWrittenThroughPkexec) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may write every file: run as an unprivileged user";
  }
  const fs::path folder = m_dataFile.parent_path();
  const fs::path recorded = m_folder.path() / "pkexec arguments";
  // Records its arguments, gives the folder back to the user as an administrator would be
  // allowed to write it, and runs the command.
  m_pkexec = m_folder.Write("pkexec", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + recorded.string() +
                                          "'\nchmod u+w '" + folder.string() + "'\nexec \"$@\"\n");
  fs::permissions(m_pkexec, fs::perms::owner_all);
  MakeWindow();
  AddSource("--apt-dat", FixtureFile("apt.dat"));
  WaitForRead();
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  QSignalSpy written(m_window.get(), &AirportsWindow::WriteEnded);
  Child<QPushButton>("writeButton")->click();
  ASSERT_TRUE(written.wait(60000));
  EXPECT_TRUE(written.at(0).at(0).toBool()) << m_dialogs.errors.size();

  importer::ImportChoice choice = m_window->choice();
  choice.output = m_dataFile;
  choice.progress = false;
  std::string expected = std::string(QUORVEL_IMPORT_TOOL) + "\n";
  for (const auto& word : choice.Arguments()) {
    expected += word + "\n";
  }
  EXPECT_EQ(ReadBytes(recorded), expected);
  const fs::path byTool = m_folder.path() / "by tool.txt";
  ASSERT_EQ(RunTool(byTool), 0);
  EXPECT_EQ(ReadBytes(m_dataFile), ReadBytes(byTool));
}

// Without pkexec the window shows the command to run with sudo, and writes nothing.
TEST_F(AirportsWindowTest, WithoutPkexecTheSudoCommandIsShown) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "root may write every file: run as an unprivileged user";
  }
  MakeWindow();
  AddSource("--apt-dat", FixtureFile("apt.dat"));
  WaitForRead();
  fs::permissions(m_dataFile.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  Child<QPushButton>("writeButton")->click();
  fs::permissions(m_dataFile.parent_path(), fs::perms::owner_all);
  ASSERT_EQ(m_dialogs.texts.size(), 1U);
  EXPECT_TRUE(
      m_dialogs.texts[0].contains(QStringLiteral("\nsudo random-quorvel-import --apt-dat ")))
      << m_dialogs.texts[0].toStdString();
  EXPECT_EQ(ReadBytes(m_dataFile), "the old file\r\n");
}
#endif

}  // namespace
}  // namespace quorvel::airports
