// SPDX-License-Identifier: GPL-2.0-or-later
// Click detection of ClickableLabel: press and release of the left button over the label.
#include "main_window/clickable_label.h"

#include <QMouseEvent>

namespace quorvel {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

ClickableLabel::~ClickableLabel() = default;

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  m_pressed = event->button() == Qt::LeftButton;
  event->accept();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = m_pressed && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
  m_pressed = false;
  event->accept();
  if (click) {
    emit clicked();
  }
}

}  // namespace quorvel
