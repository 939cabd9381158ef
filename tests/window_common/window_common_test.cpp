// SPDX-License-Identifier: GPL-2.0-or-later
// What both windows share: error boxes that show markup as written, paths and data-file text as
// Qt text, and the data file beside the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "airport_data/data_file_name.h"
#include "test_files.h"
#include "window_common/message_boxes.h"
#include "window_common/program_files.h"
#include "window_common/shown_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

struct SeenBox {
  bool open = false;
  QString title;
  QString text;
  Qt::TextFormat labelFormat = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Looks at the modal box once it is open, then closes it with Return.
void LookAtNextBox(SeenBox& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      return;
    }
    seen.open = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    if (const auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_s)) {
      seen.labelFormat = label->textFormat();
    }
    QTest::keyClick(box, Qt::Key_Return);
  });
}

// Names from damaged files and import messages that Qt would take for markup.
class PlainErrorTest : public ::testing::TestWithParam<QString> {};

TEST_P(PlainErrorTest, ShowsTitleAndMessageAsWritten) {
  const QString message = GetParam();
  ASSERT_TRUE(Qt::mightBeRichText(message)) << "the case shows nothing: " << message.toStdString();
  SeenBox seen;
  LookAtNextBox(seen);
  ShowPlainError(nullptr, u"Cannot read <i>it</i>"_s, message);
  ASSERT_TRUE(seen.open);
  EXPECT_EQ(seen.title, u"Cannot read <i>it</i>"_s);
  EXPECT_EQ(seen.text, message);
  EXPECT_EQ(seen.labelFormat, Qt::PlainText);
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

INSTANTIATE_TEST_SUITE_P(
    Markup, PlainErrorTest,
    ::testing::Values(u"\"a.dat\", line 5: parking name \"<b>Gate</b>\" is too long"_s,
                      u"<img src=\"x\"> cannot be read"_s,
                      u"<p>two  blanks</p> &amp; an entity"_s));

// Paths as the windows show them and take them back from dialogs and fields.
struct PathCase {
  const char* name;
  fs::path path;
  QString shown;
};

void PrintTo(const PathCase& c, std::ostream* out) {
  *out << c.name;
}

class PathTextTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathTextTest, ShownAndTakenBackTheSameWay) {
  const PathCase& c = GetParam();
  EXPECT_EQ(PathToQString(c.path), c.shown);
  EXPECT_EQ(PathFromQString(c.shown), c.path);
}

fs::path NativePath(const char8_t* text) {
  return fs::path(std::u8string(text));
}

INSTANTIATE_TEST_SUITE_P(Names, PathTextTest,
                         ::testing::Values(PathCase{"Ascii", NativePath(u8"data/fs10 Airports.txt"),
                                                    u"data/fs10 Airports.txt"_s},
                                           PathCase{"NonAscii",
                                                    NativePath(u8"Zürich 東京/fs10 Airports.txt"),
                                                    u"Zürich 東京/fs10 Airports.txt"_s},
                                           PathCase{"Empty", fs::path(), QString()}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// A name that is not UTF-8 is shown as the file system's own decoding shows it, the same in both
// windows; the file dialogs never hand such a name back, since they answer in Qt text.
TEST(PathTextTest, NameThatIsNotUtf8IsShownAsQtFileShowsIt) {
  const fs::path latin1("Z\xfcrich.txt");
  EXPECT_EQ(PathToQString(latin1), QFile::decodeName(QByteArrayLiteral("Z\xfcrich.txt")));
  EXPECT_FALSE(PathToQString(latin1).isEmpty());
}
#endif

TEST(DecodeWindows1252Test, EveryByteGivesOneCharacter) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) {
    all.push_back(static_cast<char>(byte));
  }
  const QString text = DecodeWindows1252(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text.at(0x41), QLatin1Char('A'));
  EXPECT_EQ(text.at(0x80), QChar(0x20AC));
  EXPECT_EQ(text.at(0x81), QChar(0x0081));  // undefined in the code page: the C1 control
  EXPECT_EQ(text.at(0x9F), QChar(0x0178));
  EXPECT_EQ(text.at(0xA0), QChar(0x00A0));
  EXPECT_EQ(text.at(0xFF), QChar(0x00FF));
}

TEST(DataFileLocationTest, IsBesideTheRunningExecutable) {
  const fs::path expected =
      PathFromQString(QCoreApplication::applicationDirPath()) / "fs10 Airports.txt";
  EXPECT_EQ(DataFileBesideProgram(), expected);
  EXPECT_EQ(DataFileBesideProgram().filename(), fs::path("fs10 Airports.txt"));
#ifdef Q_OS_WIN
  // The name Windows itself uses, as the user sees it in Explorer and in an error box.
  const std::wstring native = DataFileBesideProgram().native();
  EXPECT_EQ(native.find(L'/'), std::wstring::npos);
  EXPECT_TRUE(native.ends_with(L"\\fs10 Airports.txt"));
  EXPECT_EQ(
      QString::fromStdWString(native),
      QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + u"\\fs10 Airports.txt"_s);
#endif
}

// Where the airports window writes: the data file of a random-quorvel in the folder, when the
// program or its data file is there.
TEST(DataFileLocationTest, OfProgramInAFolderWhereItOrItsFileLies) {
  test::TempFolder folder;
  const fs::path empty = folder.path() / "empty";
  const fs::path withProgram = folder.path() / "with program";
  const fs::path withFile = folder.path() / "with file";
  for (const fs::path& made : {empty, withProgram, withFile}) {
    fs::create_directories(made);
  }
  std::ofstream(withProgram / ProgramFileName("random-quorvel")) << "program";
  std::ofstream(withFile / kDataFileName) << "data";

  EXPECT_EQ(DataFileOfProgramIn(empty), std::nullopt);
  EXPECT_EQ(DataFileOfProgramIn(withProgram), withProgram / "fs10 Airports.txt");
  EXPECT_EQ(DataFileOfProgramIn(withFile), withFile / "fs10 Airports.txt");
}

}  // namespace
}  // namespace quorvel
