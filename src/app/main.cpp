// SPDX-License-Identifier: GPL-2.0-or-later
// Starts the program: the window Form1 with the real message boxes, clipboard, browser and a
// clock-seeded random source, reading "fs10 Airports.txt" beside the executable.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

#include "main_window/desktop_services.h"
#include "main_window/main_window.h"
#include "main_window/session_end.h"
#include "main_window/window_fonts.h"

int main(int argc, char* argv[]) {
  // The version record: product, version, and the desktop entry that desktops match the window
  // with (its icon in task bars and docks).
  QCoreApplication::setApplicationName(QStringLiteral(QUORVEL_PRODUCT_NAME));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
  QApplication app(argc, argv);
#ifndef Q_OS_WIN
  // On Windows the window takes the executable's own icon (the resource IDI_ICON1).
  QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(QUORVEL_APP_ID)));
#endif
  quorvel::LoadBuiltInFaces();

  quorvel::MessageBoxDialogs dialogs;
  quorvel::SystemClipboard clipboard;
  quorvel::DesktopUrlOpener browser;

  quorvel::WindowServices services;
  services.dialogs = &dialogs;
  services.clipboard = &clipboard;
  services.urlOpener = &browser;
  services.makeRandom = quorvel::ClockSeededRandomFactory();
  services.dataFile = quorvel::DataFileBesideProgram();
  services.endProgram = [] { QCoreApplication::exit(0); };

  quorvel::MainWindow window(std::move(services));
  dialogs.setOwner(&window);
  browser.setOwner(&window);
  // A logout or shutdown ends the run without questions (see SessionEndGuard).
  const quorvel::SessionEndGuard sessionEnd(&window, &dialogs);
  window.show();
  return QApplication::exec();
}
