// SPDX-License-Identifier: GPL-2.0-or-later
// DisplayBox: a surface that prints lines of text on a character grid, kept or painted once.
#pragma once

#include <QFrame>
#include <QList>

#include "main_window/print_cursor.h"

namespace quorvel {

// Text is placed by a PrintCursor and painted in the box's fixed-pitch font, one column per
// character cell. With persistence on, printed text is kept and painted on every repaint; with
// it off, text is painted at once and dropped, so the next repaint no longer shows it. Text
// that runs past the right or bottom edge is cut off there: no wrapping, no scrolling.
class DisplayBox : public QFrame {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(DisplayBox)

 public:
  explicit DisplayBox(const QFont& font, QWidget* parent = nullptr);
  ~DisplayBox() override;

  // Erases what is shown and kept and goes back to column 1, line 1; flags stay.
  void Clear();
  void PrintLine(const QList<PrintItem>& items);
  void PrintLine(const QString& text) { PrintLine(QList<PrintItem>{text}); }

  void SetBold(bool on) { m_cursor.SetBold(on); }
  void SetItalic(bool on) { m_cursor.SetItalic(on); }
  void SetUnderline(bool on) { m_cursor.SetUnderline(on); }
  // Off drops what was kept (it stays on screen until the next repaint); on keeps from now on.
  void SetPersistent(bool on);

  bool isPersistent() const { return m_persistent; }
  const TextFlags& flags() const { return m_cursor.flags(); }
  int printColumn() const { return m_cursor.column(); }
  int printLine() const { return m_cursor.line(); }

  // What the box keeps and repaints.
  const QList<PlacedText>& keptTexts() const { return m_kept; }
  // What the last paint drew: the texts that reach into the visible area, kept or not.
  const QList<PlacedText>& lastPaintedTexts() const { return m_lastPainted; }
  // The kept texts joined line by line (texts on one line joined in column order, blanks
  // filling the gaps), for reading the box as the user sees it.
  QStringList keptLines() const;

  // One character cell of the box's font, and where a placed text lands in widget coordinates
  // before clipping to contentsRect().
  QSize cellSize() const;
  QRect textRect(const PlacedText& text) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void UpdateCellSize();

  PrintCursor m_cursor;
  bool m_persistent = true;
  QList<PlacedText> m_kept;
  QList<PlacedText> m_transient;  // printed with persistence off, waiting for its one paint
  QList<PlacedText> m_lastPainted;
  QSize m_cell;
  int m_ascent = 0;
};

}  // namespace quorvel
