// SPDX-License-Identifier: GPL-2.0-or-later
// The print position of a display box: where each printed text lands on the character grid.
#pragma once

#include <QList>
#include <QString>
#include <variant>

namespace quorvel {

struct TextFlags {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const TextFlags&) const = default;
};

// One text on the grid: column 1 is the left edge, line 1 the top.
struct PlacedText {
  int column = 1;
  int line = 1;
  QString text;
  TextFlags flags;
  bool operator==(const PlacedText&) const = default;
};

// Tab(n) inside a printed line: move right to column n, or to column n of the next line when
// the print position has already passed it.
struct Tab {
  int column = 1;
};

// A text of which only the start is at hand, for data texts far longer than any box: `start` is
// printed, and the print position moves by `columns`, the whole text's width.
struct TextStart {
  QString start;
  int columns = 0;
};

using PrintItem = std::variant<Tab, QString, TextStart>;

// How many grid columns a text takes: one per character (a surrogate pair is one character).
int TextColumns(const QString& text);

// The characters of `text` that fill its first `columns` columns (a surrogate pair stays whole).
QString LeadingColumns(const QString& text, int columns);

// Keeps the print position and the font flags; a plain rule object without any drawing, so the
// placement rules can be checked without a widget.
class PrintCursor {
 public:
  // Back to column 1, line 1; the flags stay.
  void Home();

  // Places the items of one line and moves to column 1 of the next line.
  QList<PlacedText> PrintLine(const QList<PrintItem>& items);

  int column() const { return m_column; }
  int line() const { return m_line; }

  const TextFlags& flags() const { return m_flags; }
  void SetBold(bool on) { m_flags.bold = on; }
  void SetItalic(bool on) { m_flags.italic = on; }
  void SetUnderline(bool on) { m_flags.underline = on; }

 private:
  void MoveToTab(int column);

  int m_column = 1;
  int m_line = 1;
  TextFlags m_flags;
};

}  // namespace quorvel
