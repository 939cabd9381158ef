// SPDX-License-Identifier: GPL-2.0-or-later
// Placement rules of printed lines: tab columns, line advance, font flags.
#include "main_window/print_cursor.h"

#include <algorithm>

namespace quorvel {

int TextColumns(const QString& text) {
  const auto lowSurrogates =
      std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
  return static_cast<int>(text.size() - lowSurrogates);
}

QString LeadingColumns(const QString& text, int columns) {
  // Counted as TextColumns counts: a low surrogate takes no column of its own.
  qsizetype end = 0;
  int used = 0;
  while (end < text.size()) {
    if (!text[end].isLowSurrogate()) {
      if (used == columns) {
        break;
      }
      ++used;
    }
    ++end;
  }
  // A copy of its own, so that a long text's buffer is not held on to by the short one.
  return QString(text.constData(), end);
}

void PrintCursor::Home() {
  m_column = 1;
  m_line = 1;
}

void PrintCursor::MoveToTab(int column) {
  // Columns start at 1; a smaller tab stop means the left edge.
  column = std::max(column, 1);
  if (m_column > column) {
    ++m_line;
  }
  m_column = column;
}

QList<PlacedText> PrintCursor::PrintLine(const QList<PrintItem>& items) {
  QList<PlacedText> placed;
  for (const PrintItem& item : items) {
    if (const Tab* tab = std::get_if<Tab>(&item)) {
      MoveToTab(tab->column);
      continue;
    }
    if (const TextStart* start = std::get_if<TextStart>(&item)) {
      placed.append(PlacedText{m_column, m_line, start->start, m_flags});
      m_column += start->columns;
      continue;
    }
    const QString& text = std::get<QString>(item);
    placed.append(PlacedText{m_column, m_line, text, m_flags});
    m_column += TextColumns(text);
  }
  m_column = 1;
  ++m_line;
  return placed;
}

}  // namespace quorvel
