// SPDX-License-Identifier: GPL-2.0-or-later
// Broken and hostile data files through the window's Generate command, off screen: each broken
// file gives one error box naming the file (and the line where one is to blame), the window stays
// usable, and the next Generate on a sound file works again.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "airport_data/data_file_error.h"
#include "main_window/display_box.h"
#include "main_window/main_window.h"
#include "window_test_support.h"

namespace quorvel::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::string_literals;
namespace fs = std::filesystem;

constexpr std::size_t kFiftyMegabytes = 50u * 1024u * 1024u;

const QString kCorrectTheFile = u"Correct the data file and click \"Generate New\" again."_s;

const char* const kAllBoxes[] = {"pct_ICA", "pct_Cou", "pct_AltF", "pct_AltM", "pct_Lat",
                                 "pct_Lon", "pct_Fre", "pct_Cla",  "pct_Run",  "pct_Gat"};

// The sound file with every CR LF replaced by `end`.
std::string GoodWithLineEnds(std::string_view end) {
  const std::string good = ReadBytes(Fixture("good.txt"));
  std::string converted;
  for (std::size_t i = 0; i < good.size(); ++i) {
    if (good.compare(i, 2, "\r\n") == 0) {
      converted += end;
      ++i;
    } else {
      converted += good[i];
    }
  }
  return converted;
}

// "fs10 Airports.txt" in a fresh folder, or in a subfolder of it when the folder's name matters;
// whatever a case puts at that path is removed with it.
class DataFolder {
 public:
  explicit DataFolder(const fs::path& subfolder = {})
      : m_name(subfolder / "fs10 Airports.txt"), m_file(m_folder.path() / m_name) {
    fs::create_directories(m_file.parent_path());
  }

  ~DataFolder() { Unlock(); }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const fs::path& file() const { return m_file; }

  void Write(std::string_view bytes) const { m_folder.Write(m_name, bytes); }

  // Makes the file unreadable for the program: on Windows by holding it open without sharing it,
  // as another program may (a file's rights do not stop reading there), elsewhere by its rights.
  void MakeUnreadable() const {
#ifdef _WIN32
    Unlock();
    m_lock = CreateFileW(m_file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(m_lock, INVALID_HANDLE_VALUE) << "cannot hold the data file open";
#else
    fs::permissions(m_file, fs::perms::none);
#endif
  }

  // Puts the sound file back, whatever stands at the path now.
  void MakeGood() const {
    Unlock();
    std::error_code ec;
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    if (fs::is_directory(m_file)) {
      fs::remove_all(m_file);
    }
    Write(ReadBytes(Fixture("good.txt")));
  }

 private:
  void Unlock() const {
#ifdef _WIN32
    if (m_lock != INVALID_HANDLE_VALUE) {
      CloseHandle(m_lock);
      m_lock = INVALID_HANDLE_VALUE;
    }
#endif
  }

  TempFolder m_folder;
  fs::path m_name;
  fs::path m_file;
#ifdef _WIN32
  mutable HANDLE m_lock = INVALID_HANDLE_VALUE;
#endif
};

// The window on a data file, shown off screen, with scripted services, and the checks every
// case makes after a click.
class HostileWindow : public WindowUnderTest {
 public:
  using WindowUnderTest::WindowUnderTest;

  std::vector<DialogCall> Errors() const {
    std::vector<DialogCall> errors;
    for (const auto& call : dialogs.calls) {
      if (call.kind == DialogCall::Kind::Error) {
        errors.push_back(call);
      }
    }
    return errors;
  }

  // Still on screen, Generate still clickable, the program not asked to end.
  void ExpectUsable() const {
    EXPECT_TRUE(window->isVisible());
    const auto* button = window->findChild<QPushButton*>(u"cmd_Generate"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(programEnds, 0);
  }

  // A Generate on the sound file shows its first airport and asks about the clipboard, with no
  // further error box.
  void ExpectSoundGenerate(const DataFolder& data) {
    data.MakeGood();
    const std::size_t errorsBefore = Errors().size();
    const auto callsBefore = dialogs.calls.size();
    DrawLine(3);
    dialogs.answers.push_back(Answer::No);
    ClickGenerate();
    EXPECT_EQ(Errors().size(), errorsBefore) << Errors().back().prompt.toStdString();
    ASSERT_EQ(dialogs.calls.size(), callsBefore + 1);
    EXPECT_EQ(dialogs.calls.back(),
              ConfirmCall(kCopyTitle, CopyPrompt(u"EGLL"_s), DialogIcon::Question));
    ExpectGoodAirportShown();
  }

  void ExpectGoodAirportShown() const {
    EXPECT_EQ(Lines("pct_ICA"), QStringList{u"EGLL"_s});
    EXPECT_EQ(Lines("pct_Lat"), QStringList{u"N51 28.65"_s});
    EXPECT_EQ(Lines("pct_AltM"), QStringList{u"25M"_s});
    EXPECT_EQ(Lines("pct_AltF"), QStringList{u"82F"_s});
    EXPECT_EQ(Lines("pct_Cou"), QStringList{u"United Kingdom"_s});
    EXPECT_EQ(Lines("pct_Run"),
              (QStringList{kRunwayHeading, Row({u"12799"_s, u"164"_s, u"Asphalt"_s}),
                           Row({u"12001"_s, u"164"_s, u"Concrete"_s}), kFinished}));
    EXPECT_EQ(Lines("pct_Gat"),
              (QStringList{kParkingHeading, Row({u"25"_s, u"GATE"_s}), kFinished}));
  }
};

bool RunningAsRoot() {
#ifdef _WIN32
  return false;
#else
  return geteuid() == 0;
#endif
}

// ---------------------------------------------------------------------------------------------
// Files that stop the command with an error box.

struct BrokenFile {
  const char* name;
  std::function<void(const DataFolder&)> make;
  std::vector<std::int32_t> draws;  // lines the random draws land on
  QStringList says;                 // what the message holds besides the file's path
  std::int32_t line;                // the line the message names; 0 when no line is to blame
  std::function<void(const HostileWindow&)> stillShown;
  bool needsPermissions = false;  // root reads every file
  fs::path folder = {};           // the data file's folder, when its name matters
};

std::ostream& operator<<(std::ostream& out, const BrokenFile& file) {
  return out << file.name;
}

std::function<void(const DataFolder&)> Content(std::string bytes) {
  return [bytes = std::move(bytes)](const DataFolder& data) { data.Write(bytes); };
}

// Fields the command printed before the failure, which stay until the next Generate.
std::function<void(const HostileWindow&)> Shows(
    std::vector<std::pair<const char*, QStringList>> boxes) {
  return [boxes = std::move(boxes)](const HostileWindow& ui) {
    for (const auto& [box, lines] : boxes) {
      EXPECT_EQ(ui.Lines(box), lines) << box;
    }
  };
}

void NothingShown(const HostileWindow& ui) {
  for (const char* box : kAllBoxes) {
    EXPECT_TRUE(ui.Lines(box).isEmpty()) << box << ": " << ui.Lines(box).join(u'|').toStdString();
  }
}

// How many columns of a box reach into its visible area, the last one perhaps only in part.
int ColumnsInView(const DisplayBox& box) {
  const int cell = box.cellSize().width();
  return (box.contentsRect().width() + cell - 1) / cell;
}

std::string ElevationFile(std::string_view elevation) {
  return JoinLines({"XXXX,N1,E2," + std::string(elevation) + ",C,1,x,Nowhere", "{", "}"});
}

// `shown` is the elevation as the metres box shows it.
BrokenFile BadElevation(const char* name, std::string_view elevation, QString shown,
                        QStringList says, fs::path folder = {}) {
  return {name,
          Content(ElevationFile(elevation)),
          {2},
          std::move(says),
          1,
          Shows({{"pct_ICA", {u"XXXX"_s}},
                 {"pct_AltM", {shown + u'M'}},
                 {"pct_AltF", {}},
                 {"pct_Cou", {}},
                 {"pct_Run", {}}}),
          false,
          std::move(folder)};
}

std::vector<BrokenFile> BrokenFiles() {
  return {
      // Never there on the window's first click; deleted between clicks on the second.
      {"MissingFile", [](const DataFolder&) {}, {}, {u"does not exist"_s}, 0, NothingShown},
      {"PathIsAFolder",
       [](const DataFolder& data) { fs::create_directory(data.file()); },
       {},
       {u"folder"_s},
       0,
       NothingShown},
      {"UnreadableFile",
       [](const DataFolder& data) {
         data.MakeGood();
         data.MakeUnreadable();
       },
       {},
#ifdef _WIN32
       {u"another program has it open and does not share it"_s},
#else
       {u"unreadable"_s},
#endif
       0,
       NothingShown,
       true},
      {"EmptyFile", Content(""), {}, {u"no airport records"_s}, 0, NothingShown},
      {"NoBraceLine",
       Content(JoinLines({"EGLL,N51,W0,25,B,2,x,UK", "{ ", " {", "RUNWAY 09,1,2,3", "}"})),
       {},
       {u"no airport records"_s},
       0,
       NothingShown},
      {"FiftyMegabyteSingleLine",
       [](const DataFolder& data) { data.Write(std::string(kFiftyMegabytes, 'x')); },
       {},
       {u"no airport records"_s},
       0,
       NothingShown},
      {"BraceOnLine1",
       Content(JoinLines({"{", "RUNWAY 09,1,2,3", "}"})),
       {1},
       {u"first line"_s},
       1,
       Shows({{"pct_ICA", {u"{"_s}}, {"pct_Lat", {}}, {"pct_Run", {}}})},
      {"HeaderWithSixFieldsOnLine1",
       Content(JoinLines({"KSHT,N1,W2,100,E,2", "{", "}"})),
       {2},
       {u"field 7 (country): the header line has 6 fields but needs at least 8"_s},
       1,
       Shows({{"pct_ICA", {u"KSHT"_s}}, {"pct_Cou", {}}, {"pct_Run", {}}})},
      {"HeaderWithSevenFields",
       Content(JoinLines({"Sea and more", "KSEA,N47,W122,132,B,2,x", "{", "}"})),
       {3},
       {u"field 7 (country): the header line has 7 fields but needs at least 8"_s},
       2,
       Shows({{"pct_ICA", {u"KSEA"_s}},
              {"pct_AltF", {u"433F"_s}},
              {"pct_Fre", {u"2"_s}},
              {"pct_Cou", {}},
              {"pct_Run", {}}})},
      BadElevation("ElevationAbc", "abc", u"abc"_s,
                   {u"field 3 (elevation): not a number of metres: \"abc\""_s}),
      BadElevation("ElevationEmpty", "", {},
                   {u"field 3 (elevation): not a number of metres: \"\""_s}),
      BadElevation("Elevation1e9", "1e9", u"1e9"_s, {u"field 3"_s, u"\"1e9\""_s}),
      BadElevation("Elevation40000", "40000", u"40000"_s,
                   {u"field 3"_s, u"\"40000\""_s, u"outside"_s}),
      BadElevation("Elevation9988", "9988", u"9988"_s,
                   {u"field 3"_s, u"9988 m"_s, u"outside -32768 to 32767 feet"_s}),
      // The path is decoded as a file name and the record's text by the data-file rule, so
      // neither garbles the other.
      BadElevation("NonAsciiFolderAndWindows1252Text", "1\xe9", u"1\u00e9"_s,
                   {QDir::toNativeSeparators(u"/Z\u00fcrich Fl\u00fcge/fs10 Airports.txt"_s) +
                    u"\", line 1, field 3 (elevation): not a number of metres: \"1\u00e9\""_s},
                   fs::path(u8"Z\u00fcrich Fl\u00fcge")),
      // A megabyte of digits: the error box quotes its start and says how long it was, and the
      // metres box keeps no more of it than it can show.
      {"OneMegabyteElevation",
       Content(ElevationFile(std::string(1u << 20, '9'))),
       {2},
       {u"field 3 (elevation): outside -32768 to 32767 metres: \""_s + QString(100, u'9') +
        u"\" (the first 100 of 1048576 bytes)"_s},
       1,
       [](const HostileWindow& ui) {
         const QStringList metres = ui.Lines("pct_AltM");
         ASSERT_EQ(metres.size(), 1);
         EXPECT_EQ(metres[0], QString(metres[0].size(), u'9'));
         EXPECT_LE(metres[0].size(), ColumnsInView(*ui.Box("pct_AltM")));
         EXPECT_LT(ui.Errors().back().prompt.size(), 500);
       }},
      {"BlockRunsIntoTheEndOfTheFile",
       Content("header line\r\n}\r\nKJFK,N40,W73,4,B,4,x,USA\r\n{\r\n"
               "RUNWAY 04L,12079,200,Asphalt\r\nPARKING A,10,RAMP"),
       {4},
       {u"read past the end of the file"_s},
       7,
       Shows({{"pct_ICA", {u"KJFK"_s}},
              {"pct_Cou", {u"USA"_s}},
              {"pct_Run", {kRunwayHeading, Row({u"12079"_s, u"200"_s, u"Asphalt"_s})}},
              {"pct_Gat", {kParkingHeading, Row({u"10"_s, u"RAMP"_s})}}})},
      {"RunwayLineWithThreeFieldsAfterTwoGoodRows",
       Content(JoinLines({"EHAM,N52,E4,-3,B,3,x,Netherlands", "{", "RUNWAY 06,11483,148,Asphalt",
                          "RUNWAY 09,11329,148,Concrete", "RUNWAY 18C,10827,148", "}"})),
       {2},
       {u"the runway line has 3 fields but needs at least 4"_s},
       5,
       Shows({{"pct_AltF", {u"-10F"_s}},
              {"pct_Cou", {u"Netherlands"_s}},
              {"pct_Run",
               {kRunwayHeading, Row({u"11483"_s, u"148"_s, u"Asphalt"_s}),
                Row({u"11329"_s, u"148"_s, u"Concrete"_s})}},
              {"pct_Gat", {kParkingHeading}}})},
      {"ParkingLineWithTwoFields",
       Content(JoinLines({"EHAM,N52,E4,-3,B,3,x,Netherlands", "{", "PARKING A1,30", "}"})),
       {2},
       {u"the parking line has 2 fields but needs at least 3"_s},
       3,
       Shows({{"pct_Run", {kRunwayHeading}}, {"pct_Gat", {kParkingHeading}}})},
      // A damaged closing line: the scan meets the next record's "{" and stops there, instead
      // of listing that record's runway and gate under this airport.
      {"ClosingLineWithATrailingBlank",
       Content(JoinLines({"AAAA,N1,E1,10,C,1,x,Aland", "{", "RUNWAY 09,1000,50,Grass", "} ",
                          "BBBB,N2,E2,20,C,1,x,Bland", "{", "RUNWAY 01,9999,150,Asphalt",
                          "PARKING Gate 1,25,GATE", "}"})),
       {2},
       {u"a \"{\" inside the record opened on line 2: that record's closing \"}\" is missing "
        u"or damaged (a \"}\" must stand alone on its line); the record's header: "
        u"\"AAAA,N1,E1,10,C,1,x,Aland\""_s},
       6,
       Shows({{"pct_ICA", {u"AAAA"_s}},
              {"pct_Run", {kRunwayHeading, Row({u"1000"_s, u"50"_s, u"Grass"_s})}},
              {"pct_Gat", {kParkingHeading}}})},
      {"ClosingLineWithAStrayCharacter",
       Content(JoinLines({"AAAA,N1,E1,10,C,1,x,Aland", "{", "}x", "BBBB,N2,E2,20,C,1,x,Bland", "{",
                          "PARKING Gate 1,25,GATE", "}"})),
       {2},
       {u"a \"{\" inside the record opened on line 2"_s, u"\"AAAA,N1,E1,10,C,1,x,Aland\""_s},
       5,
       Shows({{"pct_Run", {kRunwayHeading}}, {"pct_Gat", {kParkingHeading}}})},
      {"ParkingLineWithOneFieldAfterAGoodRow",
       Content(JoinLines({"KPRK,N1,W2,100,E,2,x,Nowhere", "{", "PARKING,12,GATE", "PARKING", "}"})),
       {2},
       {u"the parking line has 1 field but needs at least 3"_s},
       4,
       Shows({{"pct_ICA", {u"KPRK"_s}},
              {"pct_Cou", {u"Nowhere"_s}},
              {"pct_Run", {kRunwayHeading}},
              {"pct_Gat", {kParkingHeading, Row({u"12"_s, u"GATE"_s})}}})},
  };
}

// One click on the broken file: one error box that names the file, the line and the reason and
// sends the user to the file; what was printed before the failure stays, nothing else is done.
void ExpectOneErrorBox(HostileWindow& ui, const DataFolder& data, const BrokenFile& broken) {
  for (const std::int32_t line : broken.draws) {
    ui.DrawLine(line);
  }
  const auto callsBefore = ui.dialogs.calls.size();
  const QStringList clipboardBefore = ui.clipboard.log;
  ui.ClickGenerate();

  ASSERT_EQ(ui.dialogs.calls.size(), callsBefore + 1) << "one box, and only the error box";
  const DialogCall& box = ui.dialogs.calls.back();
  const std::string prompt = box.prompt.toStdString();
  EXPECT_EQ(box.kind, DialogCall::Kind::Error);
  EXPECT_EQ(box.title, kErrorTitle);
  const QString quotedPath = QString::fromStdString(QuotePath(data.file()));
  const qsizetype at = box.prompt.indexOf(quotedPath);
  ASSERT_GE(at, 0) << prompt << "\nlacks " << quotedPath.toStdString();
  for (const QString& part : broken.says) {
    EXPECT_TRUE(box.prompt.contains(part)) << part.toStdString() << " in " << prompt;
  }
  // The line, if any, follows the path at once.
  const auto line =
      QRegularExpression(u"^, line (\\d+)\\b"_s).match(box.prompt.mid(at + quotedPath.size()));
  if (broken.line > 0) {
    ASSERT_TRUE(line.hasMatch()) << prompt;
    EXPECT_EQ(line.captured(1).toInt(), broken.line) << prompt;
  } else {
    EXPECT_FALSE(box.prompt.contains(QRegularExpression(u", line \\d"_s))) << prompt;
  }
  EXPECT_TRUE(box.prompt.endsWith(u"\n\n"_s + kCorrectTheFile)) << prompt;
  EXPECT_FALSE(box.prompt.contains(u"internal error"_s)) << prompt;

  broken.stillShown(ui);
  EXPECT_EQ(ui.clipboard.log, clipboardBefore);
  ui.ExpectUsable();
  // Once the error box lets the window paint, "Generating..." is no longer shown.
  QCoreApplication::processEvents();
  for (const char* name : {"pct_Run", "pct_Gat"}) {
    EXPECT_FALSE(
        ui.Box(name)->lastPaintedTexts().contains(PlacedText{1, 1, u"Generating..."_s, {}}))
        << name;
  }
}

class BrokenFileTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, OneErrorBoxNamesTheFileTheWindowStaysAndTheNextGenerateWorks) {
  const BrokenFile& broken = GetParam();
  if (broken.needsPermissions && RunningAsRoot()) {
    GTEST_SKIP() << "root reads every file";
  }
  DataFolder data(broken.folder);
  HostileWindow ui(data.file());
  {
    SCOPED_TRACE("the window's first Generate");
    broken.make(data);
    ExpectOneErrorBox(ui, data, broken);
  }
  ui.ExpectSoundGenerate(data);
  {
    // Everything the sound airport showed must go, and a file replaced (or deleted) since the
    // last click must be read as it is now.
    SCOPED_TRACE("a Generate after an airport was shown");
    fs::remove(data.file());
    broken.make(data);
    ExpectOneErrorBox(ui, data, broken);
  }
  ui.ExpectSoundGenerate(data);
  ui.ExpectUsable();
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, BrokenFileTest, ::testing::ValuesIn(BrokenFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Odd files that are no error: the airport is shown and the clipboard question comes.

struct OddFile {
  const char* name;
  std::function<void(const DataFolder&)> make;
  std::int32_t draw;  // the "{" line the draw lands on
  QString icao;
  std::function<void(const HostileWindow&)> shown;
};

std::ostream& operator<<(std::ostream& out, const OddFile& file) {
  return out << file.name;
}

std::vector<OddFile> OddFiles() {
  const auto goodShown = [](const HostileWindow& ui) { ui.ExpectGoodAirportShown(); };
  return {
      {"CarriageReturnOnlyLineEnds", Content(GoodWithLineEnds("\r")), 3, u"EGLL"_s, goodShown},
      {"LineFeedOnlyLineEnds", Content(GoodWithLineEnds("\n")), 3, u"EGLL"_s, goodShown},
      {"MixedLineEnds",
       Content("Mixed\nEGLL,N51 28.65,W000 27.68,25,B,2,x,United Kingdom\r{\r\n"
               "RUNWAY 09L/27R,12799,164,Asphalt\nPARKING Gate 1,25,GATE\r"
               "RUNWAY 09R/27L,12001,164,Concrete\r\n}"),
       3, u"EGLL"_s, goodShown},
      {"LineThatIsNeitherRunwayNorParkingIsSkipped",
       Content(JoinLines({"LOWW,N48,E16,183,C,2,x,Austria", "{", "RUNWAY 11,11811,148,Asphalt",
                          "COMMENT nothing to show here", "", "runway in lower case,1,2,3",
                          "PARKING B2,20,RAMP", "}"})),
       2, u"LOWW"_s,
       Shows({{"pct_Run", {kRunwayHeading, Row({u"11811"_s, u"148"_s, u"Asphalt"_s}), kFinished}},
              {"pct_Gat", {kParkingHeading, Row({u"20"_s, u"RAMP"_s}), kFinished}}})},
      {"NulBytesAndInvalidUtf8AreShown",
       Content("EG\0L,N\xff"
               "51,W000,25,B,2,x,\xe9t\xe9\r\n{\r\nRUNWAY 01,\0,30,Z\xc3\xbcrich\r\n}\r\n"s),
       2, u"EG\0L"_s,
       Shows(
           {{"pct_ICA", {u"EG\0L"_s}},
            {"pct_Lat", {u"N\u00ff51"_s}},
            {"pct_Cou", {u"\u00e9t\u00e9"_s}},
            {"pct_Run", {kRunwayHeading, Row({u"\0"_s, u"30"_s, u"Z\u00fcrich"_s}), kFinished}}})},
      {"FiftyMegabyteLineInAHeaderFieldNotShown",
       [](const DataFolder& data) {
         std::string bytes = "BIG1,N1,E2,100,C,1,x,Bigland,";
         bytes.append(kFiftyMegabytes, 'x');
         bytes += "\r\n{\r\nRUNWAY 01,1000,30,Grass\r\n}\r\n";
         data.Write(bytes);
       },
       2, u"BIG1"_s,
       Shows({{"pct_AltF", {u"328F"_s}},
              {"pct_Cou", {u"Bigland"_s}},
              {"pct_Run", {kRunwayHeading, Row({u"1000"_s, u"30"_s, u"Grass"_s}), kFinished}}})},
      // Shown fields of megabytes: each box keeps only what it can show, and a long first cell
      // of a row still moves the next cell to the following line.
      {"MegabyteFieldsAreKeptOnlyAsFarAsShown",
       [](const DataFolder& data) {
         std::string bytes = "BIG3,N1,E2,100,C,1,x,";
         bytes.append(20u << 20, 'c');
         bytes += "\r\n{\r\nRUNWAY 01,";
         bytes.append(1u << 20, '7');
         bytes += ",30,Grass\r\n}\r\n";
         data.Write(bytes);
       },
       2, u"BIG3"_s,
       [](const HostileWindow& ui) {
         EXPECT_EQ(ui.Lines("pct_Cou"),
                   QStringList{QString(ColumnsInView(*ui.Box("pct_Cou")), u'c')});
         const int runColumns = ColumnsInView(*ui.Box("pct_Run"));
         EXPECT_EQ(ui.Lines("pct_Run"),
                   (QStringList{kRunwayHeading, QString(runColumns, u'7'),
                                Row({QString(), u"30"_s, u"Grass"_s}), kFinished}));
       }},
  };
}

class OddFileTest : public ::testing::TestWithParam<OddFile> {};

TEST_P(OddFileTest, TheAirportIsShownWithoutAnError) {
  const OddFile& odd = GetParam();
  DataFolder data;
  HostileWindow ui(data.file());
  odd.make(data);
  ui.DrawLine(odd.draw);
  ui.dialogs.answers.push_back(Answer::No);
  ui.ClickGenerate();

  ASSERT_EQ(ui.dialogs.calls.size(), 1);
  EXPECT_EQ(ui.dialogs.calls.back(),
            ConfirmCall(kCopyTitle, CopyPrompt(odd.icao), DialogIcon::Question))
      << ui.dialogs.calls.back().prompt.toStdString();
  odd.shown(ui);
  ui.ExpectUsable();
  ui.ExpectSoundGenerate(data);
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, OddFileTest, ::testing::ValuesIn(OddFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A file replaced by another sound one between two clicks: the next Generate shows the new one.

TEST(FileBetweenClicks, AReplacedFileShowsItsNewContentAtTheNextClick) {
  DataFolder data;
  HostileWindow ui(data.file());
  ui.ExpectSoundGenerate(data);

  data.Write(JoinLines({"YSSY,S33 56.77,E151 10.63,6,C,3,x,Australia", "{",
                        "RUNWAY 16R/34L,12999,148,Grooved", "}"}));
  ui.DrawLine(2);
  ui.dialogs.answers.push_back(Answer::No);
  ui.ClickGenerate();
  EXPECT_TRUE(ui.Errors().empty());
  EXPECT_EQ(ui.Lines("pct_ICA"), QStringList{u"YSSY"_s});
  EXPECT_EQ(ui.Lines("pct_Cou"), QStringList{u"Australia"_s});
  EXPECT_EQ(ui.Lines("pct_Run"),
            (QStringList{kRunwayHeading, Row({u"12999"_s, u"148"_s, u"Grooved"_s}), kFinished}));
  EXPECT_EQ(ui.Lines("pct_Gat"), (QStringList{kParkingHeading, kFinished}));
}

}  // namespace
}  // namespace quorvel::test
