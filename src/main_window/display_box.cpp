// SPDX-License-Identifier: GPL-2.0-or-later
// Painting and bookkeeping of DisplayBox.
#include "main_window/display_box.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <optional>

namespace quorvel {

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

void DisplayBox::Clear() {
  m_kept.clear();
  m_transient.clear();
  m_cursor.Home();
  update();
}

void DisplayBox::SetPersistent(bool on) {
  if (!on) {
    m_kept.clear();
  }
  m_persistent = on;
}

void DisplayBox::PrintLine(const QList<PrintItem>& items) {
  QList<PlacedText> placed = m_cursor.PrintLine(items);
  if (m_persistent) {
    m_kept.append(std::move(placed));
    update();
    return;
  }
  // Not kept: painted straight away, or nowhere when the box is not on screen.
  if (isVisible()) {
    m_transient.append(std::move(placed));
    repaint();
  }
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

void DisplayBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);  // the frame

  const QRect area = contentsRect();
  m_lastPainted.clear();
  QPainter painter(this);
  painter.save();
  painter.setClipRect(area);
  painter.setPen(palette().color(QPalette::Text));

  // One font per flag combination, built when first needed.
  std::array<std::optional<QFont>, 8> fonts;
  auto fontFor = [&](const TextFlags& flags) -> const QFont& {
    const int key = (flags.bold ? 1 : 0) | (flags.italic ? 2 : 0) | (flags.underline ? 4 : 0);
    if (!fonts[key]) {
      QFont styled = font();
      styled.setBold(flags.bold);
      styled.setItalic(flags.italic);
      styled.setUnderline(flags.underline);
      fonts[key] = styled;
    }
    return *fonts[key];
  };

  auto paintTexts = [&](const QList<PlacedText>& texts) {
    for (const PlacedText& text : texts) {
      const QRect rect = textRect(text);
      // Texts start at or right of the left edge and at or below the top edge, so only the
      // right and bottom edges can hide one completely.
      if (rect.left() > area.right() || rect.top() > area.bottom()) {
        continue;
      }
      m_lastPainted.append(text);
      if (!rect.intersects(event->rect())) {
        continue;
      }
      painter.setFont(fontFor(text.flags));
      painter.drawText(QPoint(rect.left(), rect.top() + m_ascent), text.text);
    }
  };
  paintTexts(m_kept);
  paintTexts(m_transient);
  m_transient.clear();
  painter.restore();
}

}  // namespace quorvel
