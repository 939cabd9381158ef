// SPDX-License-Identifier: GPL-2.0-or-later
// Where printed items land: tab columns, line advance, flags taken at print time.
#include <gtest/gtest.h>

#include "main_window/print_cursor.h"

namespace quorvel {
namespace {

using namespace Qt::StringLiterals;

struct PlacementCase {
  const char* name;
  QList<QList<PrintItem>> lines;  // printed one after the other from column 1, line 1
  QList<PlacedText> expected;     // every placed text of all lines, in order
  int endColumn;
  int endLine;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
  *out << c.name;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, PlacesTextsAndEndsOnNextLine) {
  const PlacementCase& c = GetParam();
  PrintCursor cursor;
  QList<PlacedText> placed;
  for (const auto& line : c.lines) {
    placed.append(cursor.PrintLine(line));
  }
  ASSERT_EQ(placed.size(), c.expected.size());
  for (qsizetype i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(placed[i].text, c.expected[i].text) << "text " << i;
    EXPECT_EQ(placed[i].column, c.expected[i].column)
        << "column of " << placed[i].text.toStdString();
    EXPECT_EQ(placed[i].line, c.expected[i].line) << "line of " << placed[i].text.toStdString();
  }
  EXPECT_EQ(cursor.column(), c.endColumn);
  EXPECT_EQ(cursor.line(), c.endLine);
}

const QString k20 = u"12345678901234567890"_s;
const QString k21 = u"123456789012345678901"_s;

INSTANTIATE_TEST_SUITE_P(
    TabRules, PlacementTest,
    ::testing::Values(
        PlacementCase{"two single texts go to lines one and two",
                      {{u"first"_s}, {u"second"_s}},
                      {{1, 1, u"first"_s, {}}, {1, 2, u"second"_s, {}}},
                      1,
                      3},
        PlacementCase{"twenty characters put the next tab-21 item right behind",
                      {{Tab{1}, k20, Tab{21}, u"b"_s}},
                      {{1, 1, k20, {}}, {21, 1, u"b"_s, {}}},
                      1,
                      2},
        PlacementCase{"twenty-one characters push the tab-21 item to the next line",
                      {{Tab{1}, k21, Tab{21}, u"b"_s}, {u"after"_s}},
                      {{1, 1, k21, {}}, {21, 2, u"b"_s, {}}, {1, 3, u"after"_s, {}}},
                      1,
                      4},
        PlacementCase{"three columns of a runway row",
                      {{Tab{1}, u"12799"_s, Tab{21}, u"164"_s, Tab{41}, u"ASPHALT"_s}},
                      {{1, 1, u"12799"_s, {}}, {21, 1, u"164"_s, {}}, {41, 1, u"ASPHALT"_s, {}}},
                      1,
                      2},
        PlacementCase{"items without tabs follow each other",
                      {{u"ab"_s, u"cd"_s}},
                      {{1, 1, u"ab"_s, {}}, {3, 1, u"cd"_s, {}}},
                      1,
                      2},
        PlacementCase{"a tab back to an earlier column starts a new line",
                      {{u"abcdef"_s, Tab{3}, u"x"_s}},
                      {{1, 1, u"abcdef"_s, {}}, {3, 2, u"x"_s, {}}},
                      1,
                      3},
        PlacementCase{
            "a tab below column 1 means column 1", {{Tab{0}, u"x"_s}}, {{1, 1, u"x"_s, {}}}, 1, 2},
        PlacementCase{"a character outside the basic plane takes one column",
                      {{Tab{1}, u"\U0001F6EB"_s, Tab{2}, u"b"_s}},
                      {{1, 1, u"\U0001F6EB"_s, {}}, {2, 1, u"b"_s, {}}},
                      1,
                      2},
        PlacementCase{
            "an empty line only moves down", {{}, {u"x"_s}}, {{1, 2, u"x"_s, {}}}, 1, 3}));

TEST(PrintCursorTest, FlagsApplyToTextPrintedAfterTheChange) {
  PrintCursor cursor;
  const auto plain = cursor.PrintLine({u"plain"_s});
  cursor.SetBold(true);
  cursor.SetUnderline(true);
  const auto heading = cursor.PrintLine({u"heading"_s});
  cursor.SetBold(false);
  cursor.SetUnderline(false);
  cursor.SetItalic(true);
  const auto closing = cursor.PrintLine({u"closing"_s});

  EXPECT_EQ(plain.front().flags, (TextFlags{false, false, false}));
  EXPECT_EQ(heading.front().flags, (TextFlags{true, false, true}));
  EXPECT_EQ(closing.front().flags, (TextFlags{false, true, false}));
}

TEST(PrintCursorTest, HomeReturnsToTopLeftAndKeepsFlags) {
  PrintCursor cursor;
  cursor.SetItalic(true);
  cursor.PrintLine({u"one"_s});
  cursor.PrintLine({u"two"_s});
  cursor.Home();
  const auto again = cursor.PrintLine({u"three"_s});
  EXPECT_EQ(again.front().column, 1);
  EXPECT_EQ(again.front().line, 1);
  EXPECT_TRUE(again.front().flags.italic);
}

}  // namespace
}  // namespace quorvel
