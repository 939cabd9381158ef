// SPDX-License-Identifier: GPL-2.0-or-later
// A label that reports a left click, for the contact and web-link labels.
#pragma once

#include <QLabel>

namespace quorvel {

class ClickableLabel : public QLabel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ClickableLabel)

 public:
  explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);
  ~ClickableLabel() override;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool m_pressed = false;
};

}  // namespace quorvel
