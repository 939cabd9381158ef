// SPDX-License-Identifier: GPL-2.0-or-later
// Broken and hostile data files through the window's Generate command, off screen: each broken
// file gives one error box naming the file (and the line where one is to blame), the window stays
// usable, and the next Generate on a sound file works again.
#include <gtest/gtest.h>
#include <QPushButton>
#include <QRegularExpression>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "main_window/display_box.h"
#include "main_window/main_window.h"
#include "window_test_support.h"

namespace quorvel {
namespace {

using namespace Qt::StringLiterals;
using namespace std::string_literals;
namespace fs = std::filesystem;

const QString kRunwayHeading = u"Length (Feet)       Width in Feet       Surface Type"_s;
const QString kParkingHeading = u"Radius              Parking Type"_s;
const QString kFinished = u"Finished Generating!"_s;
const QString kCopyTitle = u"Confirm copy data!"_s;

constexpr std::size_t kFiftyMegabytes = 50u * 1024u * 1024u;

// A table row as the box shows it: texts at columns 1, 21 and 41.
QString Row(const QStringList& cells) {
  QString row;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    row += i + 1 < cells.size() ? cells[i].leftJustified(20) : cells[i];
  }
  return row;
}

std::string ReadFixture(std::string_view name) {
  std::ifstream in(fs::path(QUORVEL_FIXTURES_DIR) / std::string(name), std::ios::binary);
  if (!in) {
    throw std::runtime_error("missing fixture " + std::string(name));
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sound file with every CR LF replaced by `end`.
std::string GoodWithLineEnds(std::string_view end) {
  const std::string good = ReadFixture("good.txt");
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

std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const auto line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

// "fs10 Airports.txt" in a fresh folder; whatever a case puts at that path is removed with it.
class DataFolder {
 public:
  DataFolder() {
    std::random_device device;
    m_folder = fs::temp_directory_path() / ("quorvel-hostile-" + std::to_string(device()));
    fs::create_directories(m_folder);
    m_file = m_folder / "fs10 Airports.txt";
  }
  ~DataFolder() {
    std::error_code ec;
    fs::permissions(m_file, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_folder, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const fs::path& file() const { return m_file; }

  // A new file rather than a truncated one: some file systems flush a truncated file's old
  // content to disk first, which makes replacing a 50 MB file slow.
  void Write(std::string_view bytes) const {
    std::error_code ec;
    fs::remove(m_file, ec);
    std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      throw std::runtime_error("cannot write " + m_file.string());
    }
  }

  // Puts the sound file back, whatever stands at the path now.
  void MakeGood() const {
    std::error_code ec;
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    if (fs::is_directory(m_file)) {
      fs::remove_all(m_file);
    }
    Write(ReadFixture("good.txt"));
  }

 private:
  fs::path m_folder;
  fs::path m_file;
};

// The window on a data file, shown off screen, with scripted services, and the checks every
// case makes after a click.
class HostileWindow : public test::WindowUnderTest {
 public:
  using WindowUnderTest::WindowUnderTest;

  std::vector<test::DialogCall> Errors() const {
    std::vector<test::DialogCall> errors;
    for (const auto& call : dialogs.calls) {
      if (call.kind == test::DialogCall::Kind::Error) {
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
    EXPECT_EQ(dialogs.calls.back().title, kCopyTitle);
    EXPECT_TRUE(dialogs.calls.back().prompt.endsWith(u"Current ICAO code is EGLL."_s));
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

std::string ElevationFile(std::string_view elevation) {
  return Lines({"XXXX,N1,E2," + std::string(elevation) + ",C,1,x,Nowhere", "{", "}"});
}

BrokenFile BadElevation(const char* name, std::string_view elevation, QStringList says) {
  return {name,
          Content(ElevationFile(elevation)),
          {2},
          std::move(says),
          1,
          Shows({{"pct_ICA", {u"XXXX"_s}},
                 {"pct_AltM", {QString::fromLatin1(elevation) + u'M'}},
                 {"pct_AltF", {}},
                 {"pct_Cou", {}}})};
}

std::vector<BrokenFile> BrokenFiles() {
  const auto nothingShown = Shows({{"pct_ICA", {}}, {"pct_Run", {}}, {"pct_Gat", {}}});
  return {
      {"MissingFile", [](const DataFolder&) {}, {}, {u"does not exist"_s}, 0, nothingShown},
      {"PathIsAFolder",
       [](const DataFolder& data) { fs::create_directory(data.file()); },
       {},
       {u"folder"_s},
       0,
       nothingShown},
      {"UnreadableFile",
       [](const DataFolder& data) {
         data.MakeGood();
         fs::permissions(data.file(), fs::perms::none);
       },
       {},
       {u"unreadable"_s},
       0,
       nothingShown,
       true},
      {"EmptyFile", Content(""), {}, {u"no airport records"_s}, 0, nothingShown},
      {"NoBraceLine",
       Content(Lines({"EGLL,N51,W0,25,B,2,x,UK", "{ ", " {", "RUNWAY 09,1,2,3", "}"})),
       {},
       {u"no airport records"_s},
       0,
       nothingShown},
      {"FiftyMegabyteSingleLine",
       [](const DataFolder& data) { data.Write(std::string(kFiftyMegabytes, 'x')); },
       {},
       {u"no airport records"_s},
       0,
       nothingShown},
      {"BraceOnLine1",
       Content(Lines({"{", "RUNWAY 09,1,2,3", "}"})),
       {1},
       {u"first line"_s},
       1,
       Shows({{"pct_ICA", {u"{"_s}}, {"pct_Lat", {}}, {"pct_Run", {}}})},
      {"HeaderWithSevenFields",
       Content(Lines({"Sea and more", "KSEA,N47,W122,132,B,2,x", "{", "}"})),
       {3},
       {u"7 fields"_s, u"country"_s},
       2,
       Shows({{"pct_ICA", {u"KSEA"_s}},
              {"pct_AltF", {u"433F"_s}},
              {"pct_Fre", {u"2"_s}},
              {"pct_Cou", {}},
              {"pct_Run", {}}})},
      BadElevation("ElevationAbc", "abc", {u"field 3"_s, u"\"abc\""_s, u"not a number"_s}),
      BadElevation("ElevationEmpty", "", {u"field 3"_s, u"\"\""_s, u"not a number"_s}),
      BadElevation("Elevation1e9", "1e9", {u"field 3"_s, u"\"1e9\""_s}),
      BadElevation("Elevation40000", "40000", {u"field 3"_s, u"\"40000\""_s, u"outside"_s}),
      BadElevation("Elevation9988", "9988", {u"field 3"_s, u"9988 m"_s, u"feet"_s}),
      {"BlockRunsIntoTheEndOfTheFile",
       Content(
           "KJFK,N40,W73,4,B,4,x,USA\r\n{\r\nRUNWAY 04L,12079,200,Asphalt\r\nPARKING A,10,RAMP"),
       {2},
       {u"past the end"_s},
       5,
       Shows({{"pct_ICA", {u"KJFK"_s}},
              {"pct_Run", {kRunwayHeading, Row({u"12079"_s, u"200"_s, u"Asphalt"_s})}},
              {"pct_Gat", {kParkingHeading, Row({u"10"_s, u"RAMP"_s})}}})},
      {"RunwayLineWithThreeFieldsAfterTwoGoodRows",
       Content(Lines({"EHAM,N52,E4,-3,B,3,x,Netherlands", "{", "RUNWAY 06,11483,148,Asphalt",
                      "RUNWAY 09,11329,148,Concrete", "RUNWAY 18C,10827,148", "}"})),
       {2},
       {u"runway line has 3 fields"_s},
       5,
       Shows({{"pct_AltF", {u"-10F"_s}},
              {"pct_Run",
               {kRunwayHeading, Row({u"11483"_s, u"148"_s, u"Asphalt"_s}),
                Row({u"11329"_s, u"148"_s, u"Concrete"_s})}},
              {"pct_Gat", {kParkingHeading}}})},
      {"ParkingLineWithTwoFields",
       Content(Lines({"EHAM,N52,E4,-3,B,3,x,Netherlands", "{", "PARKING A1,30", "}"})),
       {2},
       {u"parking line has 2 fields"_s},
       3,
       Shows({{"pct_Run", {kRunwayHeading}}, {"pct_Gat", {kParkingHeading}}})},
  };
}

class BrokenFileTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, OneErrorBoxNamesTheFileTheWindowStaysAndTheNextGenerateWorks) {
  const BrokenFile& broken = GetParam();
  if (broken.needsPermissions && RunningAsRoot()) {
    GTEST_SKIP() << "root reads every file";
  }
  DataFolder data;
  HostileWindow ui(data.file());
  // A sound airport first, so that the failure has something to clear.
  ui.ExpectSoundGenerate(data);
  fs::remove(data.file());
  broken.make(data);
  for (const std::int32_t line : broken.draws) {
    ui.DrawLine(line);
  }
  const std::size_t callsBefore = ui.dialogs.calls.size();
  ui.ClickGenerate();

  ASSERT_EQ(ui.dialogs.calls.size(), callsBefore + 1) << "one box, and only the error box";
  const test::DialogCall& box = ui.dialogs.calls.back();
  EXPECT_EQ(box.kind, test::DialogCall::Kind::Error);
  EXPECT_FALSE(box.title.isEmpty());
  EXPECT_TRUE(box.prompt.contains(QString::fromStdString(data.file().string())))
      << box.prompt.toStdString();
  for (const QString& part : broken.says) {
    EXPECT_TRUE(box.prompt.contains(part))
        << part.toStdString() << " in " << box.prompt.toStdString();
  }
  const QRegularExpression namesLine(u", line (\\d+)\\b"_s);
  const auto match = namesLine.match(box.prompt);
  if (broken.line > 0) {
    ASSERT_TRUE(match.hasMatch()) << box.prompt.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), broken.line) << box.prompt.toStdString();
  } else {
    EXPECT_FALSE(match.hasMatch()) << box.prompt.toStdString();
  }
  broken.stillShown(ui);
  ui.ExpectUsable();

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
       Content(Lines({"LOWW,N48,E16,183,C,2,x,Austria", "{", "RUNWAY 11,11811,148,Asphalt",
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
  const test::DialogCall& box = ui.dialogs.calls.back();
  EXPECT_EQ(box.kind, test::DialogCall::Kind::Confirm) << box.prompt.toStdString();
  EXPECT_TRUE(box.prompt.endsWith(u"Current ICAO code is "_s + odd.icao + u'.'))
      << box.prompt.toStdString();
  odd.shown(ui);
  ui.ExpectUsable();
  ui.ExpectSoundGenerate(data);
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, OddFileTest, ::testing::ValuesIn(OddFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The file changes between two clicks; every Generate reads it as it is then.

TEST(FileBetweenClicks, AReplacedFileShowsItsNewContentAtTheNextClick) {
  DataFolder data;
  HostileWindow ui(data.file());
  ui.ExpectSoundGenerate(data);

  data.Write(Lines({"YSSY,S33 56.77,E151 10.63,6,C,3,x,Australia", "{",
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

TEST(FileBetweenClicks, ADeletedFileIsOneErrorAndTheWindowGoesOn) {
  DataFolder data;
  HostileWindow ui(data.file());
  ui.ExpectSoundGenerate(data);

  fs::remove(data.file());
  ui.ClickGenerate();
  const auto errors = ui.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].prompt.contains(QString::fromStdString(data.file().string())));
  EXPECT_TRUE(errors[0].prompt.contains(u"does not exist"_s)) << errors[0].prompt.toStdString();
  // The first airport is cleared by the click that failed.
  EXPECT_TRUE(ui.Lines("pct_ICA").isEmpty());
  ui.ExpectUsable();
  ui.ExpectSoundGenerate(data);
}

}  // namespace
}  // namespace quorvel
