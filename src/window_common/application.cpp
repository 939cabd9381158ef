// SPDX-License-Identifier: GPL-2.0-or-later
// Application names, icon and dialog face.
#include "window_common/application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>

namespace quorvel {

void DescribeApplication(const ApplicationNames& names) {
  if (!names.organization.isEmpty()) {
    QCoreApplication::setOrganizationName(names.organization);
  }
  QCoreApplication::setApplicationName(names.name);
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
  if (!names.displayName.isEmpty()) {
    QGuiApplication::setApplicationDisplayName(names.displayName);
  }
  QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID) + names.entrySuffix);
}

void UseProjectIcon() {
#ifndef Q_OS_WIN
  QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(QUORVEL_APP_ID)));
#endif
}

void UseAvailableDialogFace() {
#ifdef Q_OS_WIN
  if (QFontInfo(QApplication::font()).exactMatch()) {
    return;
  }
  const QStringList families = QFontDatabase::families();
  for (const char* family : {"Segoe UI", "Tahoma", "Arial", "Liberation Sans", "DejaVu Sans"}) {
    if (families.contains(QLatin1String(family))) {
      QFont font = QApplication::font();
      font.setFamily(QLatin1String(family));
      QApplication::setFont(font);
      return;
    }
  }
#endif
}

}  // namespace quorvel
