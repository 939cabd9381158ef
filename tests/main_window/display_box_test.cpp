// SPDX-License-Identifier: GPL-2.0-or-later
// DisplayBox: what is kept, what a paint draws, persistence, flags and the clipped edges.
#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <memory>

#include "main_window/display_box.h"
#include "main_window/window_fonts.h"

namespace quorvel {

// Readable failure messages for lists of placed texts.
void PrintTo(const PlacedText& text, std::ostream* out) {
  *out << '"' << text.text.toStdString() << "\" at column " << text.column << ", line "
       << text.line;
}

namespace {

using namespace Qt::StringLiterals;

QStringList Texts(const QList<PlacedText>& placed) {
  QStringList texts;
  for (const PlacedText& text : placed) {
    texts.append(text.text);
  }
  return texts;
}

// Dark pixels inside `area` of a rendering of the box.
int InkIn(const QImage& image, const QRect& area) {
  int dark = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        ++dark;
      }
    }
  }
  return dark;
}

class DisplayBoxTest : public ::testing::Test {
 protected:
  // A shown box whose text area is `columns` x `lines` character cells.
  void Make(double columns, double lines) {
    box = std::make_unique<DisplayBox>(ConsolasFont(14.25));
    // Without a title bar: Windows gives a titled window a minimum width wider than a small box.
    box->setWindowFlag(Qt::FramelessWindowHint);
    const QSize cell = box->cellSize();
    const int frame = box->frameWidth() * 2;
    const QSize size(static_cast<int>(columns * cell.width()) + frame,
                     static_cast<int>(lines * cell.height()) + frame);
    box->resize(size);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    ASSERT_EQ(box->size(), size) << "the platform did not give the box the size asked for";
  }
  QImage Render() const { return box->grab().toImage(); }
  // What the screen shows of the box, taken without painting it again.
  QImage Screen() const { return box->screen()->grabWindow(box->winId()).toImage(); }

  std::unique_ptr<DisplayBox> box;
};

TEST_F(DisplayBoxTest, UsesAFixedPitchFontWithOneCellPerCharacter) {
  Make(20, 3);
  const QFontMetrics metrics(box->font());
  EXPECT_TRUE(QFontInfo(box->font()).fixedPitch());
  EXPECT_EQ(metrics.horizontalAdvance(u"iiiii"_s), metrics.horizontalAdvance(u"WWWWW"_s));
  EXPECT_EQ(box->textRect({21, 2, u"x"_s, {}}).topLeft(),
            box->contentsRect().topLeft() +
                QPoint(20 * box->cellSize().width(), box->cellSize().height()));
}

TEST_F(DisplayBoxTest, PersistentTextIsKeptAndPaintedAgainOnEveryRepaint) {
  Make(20, 3);
  box->PrintLine(u"kept"_s);
  box->repaint();
  box->repaint();
  EXPECT_EQ(Texts(box->keptTexts()), QStringList{u"kept"_s});
  EXPECT_EQ(Texts(box->lastPaintedTexts()), QStringList{u"kept"_s});
  EXPECT_GT(InkIn(Render(), box->contentsRect()), 0);
}

TEST_F(DisplayBoxTest, TransientTextIsPaintedAtOnceAndGoneAfterTheNextRepaint) {
  Make(20, 3);
  box->SetPersistent(false);
  box->PrintLine(u"Generating..."_s);
  EXPECT_EQ(Texts(box->lastPaintedTexts()), QStringList{u"Generating..."_s});
  EXPECT_TRUE(box->keptTexts().isEmpty());

  // Covering and uncovering the box repaints it; the text does not come back.
  EXPECT_EQ(InkIn(Render(), box->contentsRect()), 0);
  EXPECT_TRUE(box->lastPaintedTexts().isEmpty());
}

// Lines printed one after another, each kept or not, and what the screen shows of them.
struct PrintStep {
  bool persistent;
  QList<PrintItem> items;
};

struct UnkeptCase {
  const char* name;
  QList<PrintStep> steps;
  QList<PlacedText> shown;  // on screen after the last print
  QList<PlacedText> kept;   // all that is left after the box is repainted
};

void PrintTo(const UnkeptCase& c, std::ostream* out) {
  *out << c.name;
}

class UnkeptTextTest : public DisplayBoxTest, public ::testing::WithParamInterface<UnkeptCase> {};

TEST_P(UnkeptTextTest, StaysOnScreenUntilTheBoxIsRepainted) {
  const UnkeptCase& c = GetParam();
  Make(30, 4);
  for (const PrintStep& step : c.steps) {
    box->SetPersistent(step.persistent);
    box->PrintLine(step.items);
  }
  // Kept lines are painted when the event loop comes round.
  QCoreApplication::processEvents();
  EXPECT_EQ(box->lastPaintedTexts(), c.shown);
  const QImage before = Screen();
  for (const PlacedText& text : c.shown) {
    EXPECT_GT(InkIn(before, box->textRect(text)), 0) << text.text.toStdString();
  }

  box->repaint();
  EXPECT_EQ(box->lastPaintedTexts(), c.kept);
  const QImage after = Screen();
  for (const PlacedText& text : c.shown) {
    EXPECT_EQ(InkIn(after, box->textRect(text)) > 0, c.kept.contains(text))
        << text.text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UnkeptTextTest,
    ::testing::Values(UnkeptCase{"two unkept lines",
                                 {{false, {u"first"_s}}, {false, {u"second"_s}}},
                                 {{1, 1, u"first"_s, {}}, {1, 2, u"second"_s, {}}},
                                 {}},
                      UnkeptCase{"three unkept lines with tab columns",
                                 {{false, {Tab{1}, u"Radius"_s, Tab{21}, u"Type"_s}},
                                  {false, {Tab{1}, u"10"_s, Tab{21}, u"GATE"_s}},
                                  {false, {u"Finished"_s}}},
                                 {{1, 1, u"Radius"_s, {}},
                                  {21, 1, u"Type"_s, {}},
                                  {1, 2, u"10"_s, {}},
                                  {21, 2, u"GATE"_s, {}},
                                  {1, 3, u"Finished"_s, {}}},
                                 {}},
                      UnkeptCase{"an unkept line above a kept one",
                                 {{false, {u"Generating..."_s}}, {true, {u"kept"_s}}},
                                 {{1, 2, u"kept"_s, {}}, {1, 1, u"Generating..."_s, {}}},
                                 {{1, 2, u"kept"_s, {}}}}));

TEST_F(DisplayBoxTest, SwitchingPersistenceOffDropsWhatWasKept) {
  Make(20, 3);
  box->PrintLine(u"first"_s);
  box->SetPersistent(false);
  EXPECT_TRUE(box->keptTexts().isEmpty());
  box->SetPersistent(true);
  box->PrintLine(u"second"_s);
  // The print position is not reset by the switch: "second" is on line 2.
  ASSERT_EQ(box->keptTexts().size(), 1);
  EXPECT_EQ(box->keptTexts().front(), (PlacedText{1, 2, u"second"_s, {}}));
  EXPECT_EQ(box->keptLines(), (QStringList{QString(), u"second"_s}));
}

TEST_F(DisplayBoxTest, ClearErasesEverythingAndGoesHomeButKeepsTheFlags) {
  Make(20, 3);
  box->SetBold(true);
  box->PrintLine(u"one"_s);
  box->PrintLine(u"two"_s);
  box->Clear();
  EXPECT_TRUE(box->keptTexts().isEmpty());
  EXPECT_EQ(box->printColumn(), 1);
  EXPECT_EQ(box->printLine(), 1);
  EXPECT_TRUE(box->flags().bold);
  EXPECT_TRUE(box->isPersistent());
  box->PrintLine(u"top"_s);
  EXPECT_EQ(box->keptTexts().front(), (PlacedText{1, 1, u"top"_s, {true, false, false}}));
  EXPECT_EQ(InkIn(Render(), box->textRect({1, 2, u"two"_s, {}})), 0);
}

TEST_F(DisplayBoxTest, ChangingAFlagLeavesTextAlreadyPrinted) {
  Make(20, 3);
  box->PrintLine(u"plain"_s);
  const QImage before = Render();
  box->SetBold(true);
  box->SetItalic(true);
  box->SetUnderline(true);
  EXPECT_EQ(box->keptTexts().front().flags, TextFlags{});
  EXPECT_EQ(Render(), before);
  box->PrintLine(u"styled"_s);
  EXPECT_EQ(box->keptTexts().back().flags, (TextFlags{true, true, true}));
  EXPECT_NE(Render(), before);
}

TEST_F(DisplayBoxTest, LinesBelowTheBottomEdgeAreNotPainted) {
  Make(20, 2.5);
  for (const QString& text : {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}) {
    box->PrintLine(text);
  }
  box->repaint();
  EXPECT_EQ(box->keptTexts().size(), 5);
  // The third line is cut through the middle; the fourth and fifth are out of sight.
  EXPECT_EQ(Texts(box->lastPaintedTexts()), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

TEST_F(DisplayBoxTest, TextWiderThanTheBoxIsCutAtTheRightEdgeWithoutWrapping) {
  Make(10, 3);
  box->PrintLine(QString(40, u'H'));
  const QImage image = Render();
  const QRect area = box->contentsRect();
  const QSize cell = box->cellSize();
  // Ink reaches the last cell of line 1, the frame stays clean, and nothing wraps to line 2.
  EXPECT_GT(
      InkIn(image, QRect(area.right() - cell.width() + 1, area.top(), cell.width(), cell.height())),
      0);
  const QColor frameColour = image.pixelColor(box->width() - 1, box->height() / 2);
  EXPECT_GE(qGray(frameColour.rgb()), 128);
  EXPECT_EQ(
      InkIn(image, QRect(area.left(), area.top() + cell.height(), area.width(), cell.height())), 0);
  EXPECT_EQ(box->printLine(), 2);
  EXPECT_EQ(box->printColumn(), 1);
}

// A text is kept only as far as the box shows it, however long it is, and still moves the print
// position by its whole length; a text wholly past the right edge is not kept at all.
TEST_F(DisplayBoxTest, TextPastTheRightEdgeIsNotKeptButMovesThePrintPosition) {
  Make(10, 4);
  ASSERT_EQ(box->columnsInView(), 10);
  box->PrintLine({Tab{1}, QString(1 << 20, u'H'), Tab{5}, u"x"_s, Tab{12}, u"gone"_s});
  box->PrintLine({TextStart{u"abc"_s, 30}, Tab{5}, u"y"_s});
  EXPECT_EQ(box->keptTexts(), (QList<PlacedText>{{1, 1, QString(10, u'H'), {}},
                                                 {5, 2, u"x"_s, {}},
                                                 {1, 3, u"abc"_s, {}},
                                                 {5, 4, u"y"_s, {}}}));
  EXPECT_EQ(box->printLine(), 5);
}

// The character grid: a text drawn as one item must look exactly like the same characters
// printed at their own tab columns, so that an item in column 21 starts right after a
// 20-character item in column 1. Run at several scale factors (QT_SCALE_FACTOR), with each face
// the window can resolve and each style the window prints in.
TEST(ColumnGridTest, EveryCharacterStandsInItsCellWithEveryFaceAndStyle) {
  const QString text = u"ABCDEFGHIJKLMNOPQRST0123456789mw.,il|WM"_s;
  ASSERT_EQ(text.size(), 39);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
  const TextFlags styles[] = {{}, {true, false, true}, {false, true, false}};
  int facesTried = 0;
  for (const QString& face : ConsolasFaces()) {
    if (!QFontDatabase::hasFamily(face)) {
      continue;
    }
    ++facesTried;
    const QFont font = FixedPitchFont({face}, 14.25);
    ASSERT_EQ(QFontInfo(font).family(), face);
    for (const TextFlags& style : styles) {
      // The same characters printed three ways, each in a box of its own at the same place.
      const auto render = [&](const QList<PrintItem>& items) {
        DisplayBox box(font);
        box.resize(box.cellSize().width() * 42, box.cellSize().height() * 2);
        box.SetBold(style.bold);
        box.SetItalic(style.italic);
        box.SetUnderline(style.underline);
        box.PrintLine(items);
        return box.grab().toImage();
      };
      QList<PrintItem> perColumn;
      for (int column = 1; column <= text.size(); ++column) {
        perColumn << Tab{column} << text.mid(column - 1, 1);
      }
      const QImage whole = render({text});
      if (!scale.isEmpty()) {
        ASSERT_EQ(whole.devicePixelRatio(), scale.toDouble());
      }
      const std::string what = face.toStdString() + (style.bold ? " bold" : "") +
                               (style.italic ? " italic" : "") + " at scale " +
                               (scale.isEmpty() ? "1" : scale.toStdString());
      EXPECT_GT(InkIn(whole, whole.rect()), 0) << what;
      EXPECT_EQ(render({Tab{1}, text.left(20), Tab{21}, text.mid(20)}), whole) << what;
      EXPECT_EQ(render(perColumn), whole) << what;
    }
  }
  EXPECT_GT(facesTried, 0) << "none of the window's faces is installed";
}

TEST_F(DisplayBoxTest, TransientTextOfAHiddenBoxIsDrawnNowhere) {
  Make(20, 3);
  box->hide();
  box->SetPersistent(false);
  box->PrintLine(u"lost"_s);
  box->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  box->repaint();
  EXPECT_TRUE(box->lastPaintedTexts().isEmpty());
}

}  // namespace
}  // namespace quorvel
