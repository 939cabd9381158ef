// SPDX-License-Identifier: GPL-2.0-or-later
// How a DisplayBox keeps what is printed, paints it cell by cell, and tracks what is on screen.
#include "main_window/display_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace quorvel {

namespace {

// Each character is drawn in its own cell, from `origin` (the left edge and baseline of the
// first cell). Drawn as one run, the text would advance by the font's own (fractional, hinted or
// scaled) advance and drift off the grid. Gives the right edge of the last cell.
int PaintInCells(QPainter& painter, QPoint origin, int cellWidth, const QString& chars) {
  int left = origin.x();
  for (qsizetype at = 0; at < chars.size();) {
    qsizetype end = at + 1;
    while (end < chars.size() && chars[end].isLowSurrogate()) {
      ++end;
    }
    painter.drawText(QPoint(left, origin.y()), chars.mid(at, end - at));
    left += cellWidth;
    at = end;
  }
  return left;
}

// One line under all of a text's cells, as a run's underline would be, rather than the font's
// underline under each character.
void PaintUnderline(QPainter& painter, const QFont& styled, int baseline, int left, int right) {
  const QFontMetricsF metrics(styled);
  QPen pen = painter.pen();
  const QPen textPen = pen;
  pen.setWidthF(std::max<qreal>(1.0, metrics.lineWidth()));
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  const qreal y = baseline + std::ceil(metrics.underlinePos()) + 0.5;
  painter.drawLine(QPointF(left, y), QPointF(right, y));
  painter.setPen(textPen);
}

}  // namespace

// One font per combination of bold and italic, built when first needed. The underline is drawn
// apart, across the cells, not by the font.
class DisplayBox::StyledFonts {
 public:
  explicit StyledFonts(QFont base) : m_base(std::move(base)) {}

  const QFont& For(const TextFlags& flags) {
    const int key = (flags.bold ? 1 : 0) | (flags.italic ? 2 : 0);
    if (!m_fonts[key]) {
      QFont styled = m_base;
      styled.setBold(flags.bold);
      styled.setItalic(flags.italic);
      m_fonts[key] = styled;
    }
    return *m_fonts[key];
  }

 private:
  QFont m_base;
  std::array<std::optional<QFont>, 4> m_fonts;
};

DisplayBox::DisplayBox(const QFont& font, QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(1);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  setFont(font);
  UpdateCellSize();
}

DisplayBox::~DisplayBox() = default;

void DisplayBox::UpdateCellSize() {
  const QFontMetrics metrics(font());
  m_cell = QSize(metrics.horizontalAdvance(QLatin1Char('0')), metrics.height());
  m_ascent = metrics.ascent();
}

void DisplayBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    UpdateCellSize();
    update();
  }
  QFrame::changeEvent(event);
}

QSize DisplayBox::cellSize() const {
  return m_cell;
}

QRect DisplayBox::textRect(const PlacedText& text) const {
  const QRect area = contentsRect();
  return QRect(area.left() + (text.column - 1) * m_cell.width(),
               area.top() + (text.line - 1) * m_cell.height(),
               TextColumns(text.text) * m_cell.width(), m_cell.height());
}

QRect DisplayBox::InkRect(const PlacedText& text) const {
  return textRect(text).adjusted(0, 0, m_cell.width(), 0).intersected(contentsRect());
}

bool DisplayBox::InView(const PlacedText& text) const {
  // Texts start at or right of the left edge and at or below the top edge, so only the right
  // and bottom edges can hide one completely.
  const QRect rect = textRect(text);
  const QRect area = contentsRect();
  return rect.left() <= area.right() && rect.top() <= area.bottom();
}

void DisplayBox::Clear() {
  m_kept.clear();
  m_unkeptToPaint.clear();
  if (!isVisible()) {
    m_unkeptShown.clear();
    m_shown.clear();
  }
  m_cursor.Home();
  // The repaint of the whole box wipes the unkept text as well.
  update();
}

void DisplayBox::SetPersistent(bool on) {
  if (!on) {
    // Dropped from the box's memory, not from the screen: what is shown stays until repainted.
    for (const PlacedText& text : m_kept) {
      if (m_shown.contains(text)) {
        m_unkeptShown.append(text);
      }
    }
    m_kept.clear();
  }
  m_persistent = on;
}

int DisplayBox::columnsInView() const {
  return m_cell.width() > 0 ? (contentsRect().width() + m_cell.width() - 1) / m_cell.width() : 0;
}

void DisplayBox::PrintLine(const QList<PrintItem>& items) {
  // The print position moves by each text's whole length; what is kept and painted is only the
  // part that reaches into view, so that a field of megabytes costs what a short one does.
  const QList<PlacedText> whole = m_cursor.PrintLine(items);
  QList<PlacedText> placed;
  const int columns = columnsInView();
  for (const PlacedText& text : whole) {
    const int shown = columns - (text.column - 1);
    if (shown > 0) {
      placed.append(
          PlacedText{text.column, text.line, LeadingColumns(text.text, shown), text.flags});
    }
  }
  QRegion reach;
  for (const PlacedText& text : placed) {
    if (InView(text)) {
      reach += InkRect(text);
    }
  }
  if (m_persistent) {
    m_kept.append(std::move(placed));
    update(reach);
    return;
  }
  // Not kept: painted straight away where the line lands, and only there, so that unkept text
  // printed before stays on screen. A box that is not on screen shows it nowhere.
  if (!isVisible() || reach.isEmpty()) {
    return;
  }
  m_unkeptToPaint = std::move(placed);
  repaint(reach);
  m_unkeptToPaint.clear();
}

QStringList DisplayBox::keptLines() const {
  QStringList lines;
  for (const PlacedText& text : m_kept) {
    while (lines.size() < text.line) {
      lines.append(QString());
    }
    QString& line = lines[text.line - 1];
    const int start = text.column - 1;
    const int width = TextColumns(line);
    if (width < start) {
      line.append(QString(start - width, QLatin1Char(' ')));
    }
    line.append(text.text);
  }
  return lines;
}

// What a paint leaves of the unkept text on screen.
struct DisplayBox::UnkeptWipe {
  // Texts the paint does not reach at all: they stay on screen as they were.
  QList<PlacedText> untouched;
  // Where texts were wiped only in part: one more paint wipes them whole.
  QRegion partlyWiped;
};

void DisplayBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the frame
  const QRegion reach = event->region();
  UnkeptWipe wipe = WipeUnkept(reach);
  PaintTexts(reach);
  NoteShown(std::move(wipe.untouched));
  if (!wipe.partlyWiped.isEmpty()) {
    update(wipe.partlyWiped);
  }
}

DisplayBox::UnkeptWipe DisplayBox::WipeUnkept(const QRegion& reach) const {
  // The background has been filled wherever this paint reaches: unkept text there is wiped.
  // Text wiped only in part is wiped whole by one more paint, so that the screen never shows
  // a piece of a text the box no longer knows.
  UnkeptWipe wipe;
  for (const PlacedText& text : std::as_const(m_unkeptShown)) {
    const QRect ink = InkRect(text);
    const QRegion left = QRegion(ink).subtracted(reach);
    if (left == QRegion(ink)) {
      wipe.untouched.append(text);
    } else if (!left.isEmpty()) {
      wipe.partlyWiped += ink;
    }
  }
  return wipe;
}

void DisplayBox::PaintTexts(const QRegion& reach) {
  QPainter painter(this);
  painter.setClipRect(contentsRect());
  painter.setPen(palette().color(QPalette::Text));
  StyledFonts fonts(font());
  for (const QList<PlacedText>* texts : {&m_kept, &m_unkeptToPaint}) {
    for (const PlacedText& text : *texts) {
      if (InView(text) && reach.intersects(InkRect(text))) {
        PaintText(painter, fonts.For(text.flags), text);
      }
    }
  }
  painter.end();
}

void DisplayBox::PaintText(QPainter& painter, const QFont& styled, const PlacedText& text) const {
  const QRect rect = textRect(text);
  painter.setFont(styled);
  const int baseline = rect.top() + m_ascent;
  const int right = PaintInCells(painter, QPoint(rect.left(), baseline), m_cell.width(), text.text);
  if (text.flags.underline) {
    PaintUnderline(painter, styled, baseline, rect.left(), right);
  }
}

void DisplayBox::NoteShown(QList<PlacedText> unkeptLeft) {
  m_unkeptShown = std::move(unkeptLeft);
  m_shown.clear();
  for (const PlacedText& text : std::as_const(m_kept)) {
    if (InView(text)) {
      m_shown.append(text);
    }
  }
  for (const PlacedText& text : std::as_const(m_unkeptToPaint)) {
    if (InView(text)) {
      m_unkeptShown.append(text);
    }
  }
  m_unkeptToPaint.clear();
  m_shown.append(m_unkeptShown);
}

}  // namespace quorvel
