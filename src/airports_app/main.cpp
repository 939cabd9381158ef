// SPDX-License-Identifier: GPL-2.0-or-later
// Starts random-quorvel-airports: for now an empty, resizable window with the program's title, so
// that the packages can carry, install and start the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Random Quorvel V2 airports"));
  window.show();
  return QApplication::exec();
}
