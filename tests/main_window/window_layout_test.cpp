// SPDX-License-Identifier: GPL-2.0-or-later
// Form1's controls: position and size in pixels (twips / 15), text, font, pointer and tooltip.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>

#include <string>

#include "main_window/window_fonts.h"
#include "window_test_support.h"

namespace quorvel::test {
namespace {

using namespace Qt::StringLiterals;

// The faces the build carries are loaded before the window is built, as the program does at
// start, so that the layout and the captions are measured in the faces the program resolves.
class BuiltInFaces : public ::testing::Environment {
 public:
  void SetUp() override { loaded = LoadBuiltInFaces(); }
  static inline QStringList loaded;
};
[[maybe_unused]] const auto* const kBuiltInFaces =
    ::testing::AddGlobalTestEnvironment(new BuiltInFaces);

TEST(BuiltInFacesTest, AreTheNarrowFaceWhereTheBuildCarriesIt) {
  if (QUORVEL_BUILT_IN_FACES) {
    EXPECT_EQ(BuiltInFaces::loaded, QStringList{u"Liberation Sans Narrow"_s});
    const QFontInfo resolved(ArialNarrowFont(10));
    EXPECT_TRUE(resolved.family() == u"Arial Narrow"_s ||
                resolved.family() == u"Liberation Sans Narrow"_s)
        << resolved.family().toStdString();
  } else {
    EXPECT_TRUE(BuiltInFaces::loaded.isEmpty()) << BuiltInFaces::loaded.join(u", "_s).toStdString();
  }
}

enum class Face { Consolas, ArialNarrow };

struct ControlCase {
  const char* name;
  QRect geometry;
  QString text;  // empty for drawing boxes
  Face face;
  double points;
  TextFlags style;
  Qt::CursorShape cursor;
  QString toolTip;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
  *out << c.name;
}

const TextFlags kPlain{};
const TextFlags kItalic{false, true, false};
const TextFlags kLink{false, true, true};
const QString kNoTip;

// One window for every case of a suite: the cases only look at it. It is made by the first case
// and each case checks that it is on screen (a check in the suite's setup would have GoogleTest
// skip every case instead of failing them).
template <typename Param>
class SharedWindowTest : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    if (ui == nullptr) {
      ui = new WindowUnderTest(Fixture("two_airports.txt"));
    }
    const QWindow* handle = ui->window->windowHandle();
    ASSERT_TRUE(handle != nullptr && handle->isExposed()) << "the window never appeared";
  }
  static void TearDownTestSuite() {
    delete ui;
    ui = nullptr;
  }
  static inline WindowUnderTest* ui = nullptr;
};

class ControlLayoutTest : public SharedWindowTest<ControlCase> {};

TEST_P(ControlLayoutTest, IsPlacedAndDressedAsDesigned) {
  const ControlCase& c = GetParam();
  auto* control = ui->window->findChild<QWidget*>(QString::fromLatin1(c.name));
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->geometry(), c.geometry);
  EXPECT_EQ(control->cursor().shape(), c.cursor);
  EXPECT_EQ(control->toolTip(), c.toolTip);

  if (auto* label = qobject_cast<QLabel*>(control)) {
    EXPECT_EQ(label->text(), c.text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    EXPECT_EQ(button->text(), c.text);
  } else {
    EXPECT_NE(qobject_cast<DisplayBox*>(control), nullptr) << "neither label, button nor box";
    EXPECT_TRUE(c.text.isEmpty());
  }

  const QFont font = control->font();
  EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points);
  EXPECT_EQ(font.bold(), c.style.bold);
  EXPECT_EQ(font.italic(), c.style.italic);
  EXPECT_EQ(font.underline(), c.style.underline);
  const QFontInfo resolved(font);
  if (c.face == Face::Consolas) {
    EXPECT_EQ(font.families().value(0), u"Consolas"_s);
    EXPECT_TRUE(resolved.fixedPitch()) << resolved.family().toStdString();
  } else {
    EXPECT_EQ(font.families().value(0), u"Arial Narrow"_s);
    EXPECT_TRUE(resolved.family() == u"Arial Narrow"_s ||
                resolved.family() == u"Liberation Sans Narrow"_s)
        << resolved.family().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Form1, ControlLayoutTest,
    ::testing::Values(ControlCase{"pct_Gat",
                                  {0, 352, 793, 377},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"Contains all the parking/gates the airport has."_s},
                      ControlCase{"pct_Cla",
                                  {648, 96, 41, 25},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"This is the class of airspace around the airport."_s},
                      ControlCase{"pct_Fre",
                                  {648, 64, 41, 25},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"This is the number of approach frequencies the airport has."_s},
                      ControlCase{"pct_Lon",
                                  {120, 96, 161, 25},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"This is the airports longitude."_s},
                      ControlCase{"pct_Lat",
                                  {120, 64, 161, 25},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"This is the airports latitude."_s},
                      ControlCase{"pct_AltM",
                                  {704, 64, 81, 25},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"This is the altitude of the airport it meters."_s},
                      ControlCase{"pct_AltF",
                                  {704, 32, 81, 25},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"This is the altitude of the airport in feet."_s},
                      ControlCase{"pct_Cou",
                                  {248, 32, 305, 25},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"This is the airports country."_s},
                      ControlCase{"pct_ICA",
                                  {64, 32, 65, 25},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"This is the airports international code."_s},
                      ControlCase{"cmd_Generate",
                                  {0, 128, 177, 33},
                                  u"Generate New"_s,
                                  Face::Consolas,
                                  15.75,
                                  kPlain,
                                  Qt::CrossCursor,
                                  u"Click to generate new airport"_s},
                      ControlCase{"cmd_Exit",
                                  {616, 128, 177, 33},
                                  u"Finish"_s,
                                  Face::Consolas,
                                  15.75,
                                  kPlain,
                                  Qt::CrossCursor,
                                  u"Click to exit"_s},
                      ControlCase{"pct_Run",
                                  {0, 160, 793, 193},
                                  {},
                                  Face::Consolas,
                                  14.25,
                                  kPlain,
                                  Qt::IBeamCursor,
                                  u"Contains all the runways the airpoprt has."_s},
                      ControlCase{"Label10",
                                  {584, 0, 217, 25},
                                  u"E-mail - " QUORVEL_CONTACT_ADDRESS ""_s,
                                  Face::ArialNarrow,
                                  11.25,
                                  kItalic,
                                  Qt::IBeamCursor,
                                  kNoTip},
                      ControlCase{"Label9",
                                  {0, 0, 193, 25},
                                  u"Created by Dorvane"_s,
                                  Face::ArialNarrow,
                                  12,
                                  kItalic,
                                  Qt::ArrowCursor,
                                  kNoTip},
                      ControlCase{"Suclaro",
                                  {568, 136, 49, 25},
                                  u"Suclaro"_s,
                                  Face::ArialNarrow,
                                  12,
                                  kLink,
                                  Qt::IBeamCursor,
                                  kNoTip},
                      ControlCase{"Simviation",
                                  {440, 136, 65, 25},
                                  u"Simviation"_s,
                                  Face::ArialNarrow,
                                  12,
                                  kLink,
                                  Qt::IBeamCursor,
                                  kNoTip},
                      ControlCase{"Flightsimworld",
                                  {288, 136, 97, 25},
                                  u"FlightSimWorld"_s,
                                  Face::ArialNarrow,
                                  12,
                                  kLink,
                                  Qt::IBeamCursor,
                                  kNoTip},
                      ControlCase{"Avsim",
                                  {184, 136, 41, 25},
                                  u"Avsim"_s,
                                  Face::ArialNarrow,
                                  12,
                                  kLink,
                                  Qt::IBeamCursor,
                                  kNoTip},
                      ControlCase{"Label8",
                                  {288, 64, 361, 25},
                                  u"Number of ATC App Frequencies:"_s,
                                  Face::Consolas,
                                  15.75,
                                  kPlain,
                                  Qt::ArrowCursor,
                                  kNoTip},
                      ControlCase{"Label7",
                                  {464, 96, 185, 25},
                                  u"Airspace Class:"_s,
                                  Face::Consolas,
                                  15.75,
                                  kPlain,
                                  Qt::ArrowCursor,
                                  kNoTip},
                      ControlCase{"Label6",
                                  {592, 32, 105, 25},
                                  u"Altitude:"_s,
                                  Face::Consolas,
                                  15.75,
                                  kPlain,
                                  Qt::ArrowCursor,
                                  kNoTip},
                      ControlCase{"Label5",
                                  {0, 96, 121, 25},
                                  u"Longitude:"_s,
                                  Face::Consolas,
                                  15.75,
                                  kPlain,
                                  Qt::ArrowCursor,
                                  kNoTip},
                      ControlCase{"Label4",
                                  {8, 64, 105, 25},
                                  u"Latitude:"_s,
                                  Face::Consolas,
                                  15.75,
                                  kPlain,
                                  Qt::ArrowCursor,
                                  kNoTip},
                      ControlCase{"Label3",
                                  {144, 32, 97, 25},
                                  u"Country:"_s,
                                  Face::Consolas,
                                  15.75,
                                  kPlain,
                                  Qt::ArrowCursor,
                                  kNoTip},
                      ControlCase{"Label2",
                                  {0, 32, 57, 25},
                                  u"ICAO:"_s,
                                  Face::Consolas,
                                  15.75,
                                  kPlain,
                                  Qt::ArrowCursor,
                                  kNoTip},
                      ControlCase{"Label1",
                                  {216, 0, 359, 33},
                                  u"Random Quorvel V2"_s,
                                  Face::Consolas,
                                  18,
                                  TextFlags{true, true, true},
                                  Qt::ArrowCursor,
                                  kNoTip}));

TEST(WindowLayoutTest, IsAFixedFramelessWindowCalledForm1) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  EXPECT_EQ(ui.window->objectName(), u"Form1"_s);
  EXPECT_EQ(ui.window->windowTitle(), u"Random Quorvel V2"_s);
  EXPECT_EQ(ui.window->size(), QSize(792, 733));
  EXPECT_EQ(ui.window->minimumSize(), ui.window->maximumSize());
  EXPECT_TRUE(ui.window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(ui.window->cursor().shape(), Qt::ArrowCursor);
}

TEST(WindowLayoutTest, TableAndFieldBoxesStartWithTheirPersistence) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  EXPECT_FALSE(ui.Box("pct_Run")->isPersistent());
  EXPECT_FALSE(ui.Box("pct_Gat")->isPersistent());
  for (const char* name :
       {"pct_ICA", "pct_Cou", "pct_AltF", "pct_AltM", "pct_Lat", "pct_Lon", "pct_Fre", "pct_Cla"}) {
    EXPECT_TRUE(ui.Box(name)->isPersistent()) << name;
  }
}

TEST(WindowLayoutTest, LinkLabelsAreBlueAndTheTitleIsCentred) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  for (const char* name : {"Avsim", "Flightsimworld", "Simviation", "Suclaro"}) {
    auto* link = ui.window->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << name;
  }
  auto* title = ui.window->findChild<QLabel*>(u"Label1"_s);
  EXPECT_TRUE(title->alignment().testFlag(Qt::AlignHCenter));
}

struct LineCase {
  const char* name;
  QRect geometry;  // 5 pixels thick around the line's height
};

class SeparatorLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SeparatorLineTest, IsFivePixelsThickBetweenItsEnds) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  auto* line = ui.window->findChild<QWidget*>(QString::fromLatin1(GetParam().name));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->geometry(), GetParam().geometry);
  const QImage image = ui.window->grab(line->geometry()).toImage();
  EXPECT_EQ(image.pixelColor(image.width() / 2, 2), QColor(Qt::black));
}

INSTANTIATE_TEST_SUITE_P(Form1, SeparatorLineTest,
                         ::testing::Values(LineCase{"Line1", {232, 150, 49, 5}},
                                           LineCase{"Line2", {384, 150, 49, 5}},
                                           LineCase{"Line3", {512, 150, 49, 5}}));

// Every caption, link and button text fits its control in the font the system actually
// resolved. The placement table above cannot see this: a fallback face that is wider or taller
// than the designed one cuts the text off while every rectangle stays where it belongs. A second
// run hides the preferred faces (see CMakeLists.txt) so that the last fallbacks are measured too.
class CaptionFitTest : public SharedWindowTest<const char*> {};

TEST_P(CaptionFitTest, TextFitsItsRectangleInTheResolvedFont) {
  auto* control = ui->window->findChild<QWidget*>(QString::fromLatin1(GetParam()));
  ASSERT_NE(control, nullptr);
  QString text;
  QRect area;
  bool centred = true;
  if (auto* label = qobject_cast<QLabel*>(control)) {
    text = label->text();
    const int margin = label->margin();
    area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    centred = label->alignment().testFlag(Qt::AlignHCenter);
  } else if (auto* button = qobject_cast<QPushButton*>(control)) {
    text = button->text();
    // The style draws the bevel around the text; what is left inside is the text's room.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  } else {
    FAIL() << "neither label nor push button";
  }
  ASSERT_FALSE(text.isEmpty());

  const QFont& font = control->font();
  const QString face = QFontInfo(font).family();
  const std::string shown = text.toStdString() + " in " + face.toStdString() + " " +
                            std::to_string(font.pointSizeF()) + " pt, stretch " +
                            std::to_string(font.stretch());
  // The run that hides the preferred faces names the faces it must end up with, so that it
  // cannot pass on the preferred ones by accident.
  const QString expectedFaces = qEnvironmentVariable("QUORVEL_EXPECTED_FACES");
  if (!expectedFaces.isEmpty()) {
    EXPECT_TRUE(expectedFaces.split(u',').contains(face)) << shown;
  }

  // What must fit is the ink: the space after the last glyph may stick out unseen (Consolas's
  // own "ICAO:" is wider than its label by its advance), a cut-off letter may not.
  const QFontMetrics metrics(font);
  const QRect ink = metrics.boundingRect(text);
  const int start =
      centred ? area.left() + (area.width() - metrics.horizontalAdvance(text)) / 2 : area.left();
  EXPECT_LE(ink.width(), area.width()) << shown;
  EXPECT_LE(start + ink.right(), area.right()) << shown;
  EXPECT_LE(metrics.height(), area.height()) << shown;
}

INSTANTIATE_TEST_SUITE_P(Form1, CaptionFitTest,
                         ::testing::Values("Label1", "Label2", "Label3", "Label4", "Label5",
                                           "Label6", "Label7", "Label8", "Label9", "Label10",
                                           "Avsim", "Flightsimworld", "Simviation", "Suclaro",
                                           "cmd_Generate", "cmd_Exit"));

}  // namespace
}  // namespace quorvel::test
