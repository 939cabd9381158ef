// SPDX-License-Identifier: GPL-2.0-or-later
// DisplayBox: a surface that prints lines of text on a character grid, kept or painted once.
#pragma once

#include <QFrame>
#include <QList>

#include "main_window/print_cursor.h"

class QPainter;
class QRegion;

namespace quorvel {

// Text is placed by a PrintCursor and painted in the box's fixed-pitch font, one column per
// character cell. With persistence on, printed text is kept and painted on every repaint. With
// it off, text is painted at once onto the screen and not kept: it stays there, whatever else
// is printed after it, until a repaint of the box reaches it (covering and uncovering, Clear(),
// update()). Text that runs past the right or bottom edge is cut off there: no wrapping, no
// scrolling; the part past the right edge is not kept at all. Every character is drawn in its
// own cell, so that the grid holds whatever the font's own advance is.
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
  void PrintLine(const TextStart& text) { PrintLine(QList<PrintItem>{text}); }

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
  // What the box shows on screen as of its last paint: the kept texts that reach into the
  // visible area, and the unkept texts painted since no repaint has wiped.
  const QList<PlacedText>& lastPaintedTexts() const { return m_shown; }
  // The kept texts joined line by line (texts on one line joined in column order, blanks
  // filling the gaps), for reading the box as the user sees it.
  QStringList keptLines() const;

  // One character cell of the box's font, and where a placed text lands in widget coordinates
  // before clipping to contentsRect().
  QSize cellSize() const;
  QRect textRect(const PlacedText& text) const;
  // How many columns reach into the visible area, the last one perhaps only in part. A printed
  // text is kept only as far as these columns reach.
  int columnsInView() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void UpdateCellSize();
  // The part of the visible area that a text's ink can reach (italics lean past their cells).
  QRect InkRect(const PlacedText& text) const;
  bool InView(const PlacedText& text) const;

  class StyledFonts;
  struct UnkeptWipe;
  UnkeptWipe WipeUnkept(const QRegion& reach) const;
  // Paints the kept texts and the unkept ones being printed, where `reach` touches them.
  void PaintTexts(const QRegion& reach);
  void PaintText(QPainter& painter, const QFont& styled, const PlacedText& text) const;
  // Records what is on screen after a paint: the kept texts in view, the unkept ones the paint
  // left untouched and the unkept ones it has just put there.
  void NoteShown(QList<PlacedText> unkeptLeft);

  PrintCursor m_cursor;
  bool m_persistent = true;
  QList<PlacedText> m_kept;
  // Unkept text on screen: painted once, not wiped by a repaint since.
  QList<PlacedText> m_unkeptShown;
  // Unkept text of the line being printed, for the one paint that puts it on screen.
  QList<PlacedText> m_unkeptToPaint;
  QList<PlacedText> m_shown;
  QSize m_cell;
  int m_ascent = 0;
};

}  // namespace quorvel
