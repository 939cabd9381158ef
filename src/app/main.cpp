// SPDX-License-Identifier: GPL-2.0-or-later
// Starts the program: the window Form1 with the real message boxes, clipboard, browser and a
// clock-seeded random source, reading "fs10 Airports.txt" beside the executable.
#include <QApplication>
#include <QCoreApplication>

#include "main_window/desktop_services.h"
#include "main_window/main_window.h"
#include "main_window/session_end.h"
#include "main_window/window_fonts.h"
#include "window_common/application.h"
#include "window_common/program_files.h"

int main(int argc, char* argv[]) {
  quorvel::DescribeApplication({.name = QStringLiteral(QUORVEL_PRODUCT_NAME)});
  QApplication app(argc, argv);
  quorvel::UseProjectIcon();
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
