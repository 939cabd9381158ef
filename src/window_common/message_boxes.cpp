// SPDX-License-Identifier: GPL-2.0-or-later
// Plain-text message boxes and the Yes-first button order.
#include "window_common/message_boxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QStyleFactory>

namespace quorvel {

YesFirstStyle::YesFirstStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

int YesFirstStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
  if (hint == SH_DialogButtonLayout) {
    return QDialogButtonBox::WinLayout;
  }
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void MakePlain(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  // A native box would bring back the platform's button order.
  box.setOption(QMessageBox::Option::DontUseNativeDialog, true);
#endif
}

void ShowPlainError(QWidget* parent, const QString& title, const QString& message) {
  QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
  MakePlain(box);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace quorvel
