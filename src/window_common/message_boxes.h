// SPDX-License-Identifier: GPL-2.0-or-later
// Message boxes of both windows: their texts are always plain text and Yes stands before No.
#pragma once

#include <QProxyStyle>

class QMessageBox;
class QString;
class QWidget;

namespace quorvel {

// The application's style in every respect but one: dialog buttons in the Windows order, which
// puts Yes before No. GNOME, macOS and Android orders put No first.
class YesFirstStyle final : public QProxyStyle {
 public:
  YesFirstStyle();
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

// Makes a box whose texts are never read as markup: a name such as "<b>X</b>" from a data file
// or an import source is shown as written, and runs of blanks stay as they are.
void MakePlain(QMessageBox& box);

// A modal error box over `parent` with an OK button, its texts plain.
void ShowPlainError(QWidget* parent, const QString& title, const QString& message);

}  // namespace quorvel
