// SPDX-License-Identifier: GPL-2.0-or-later
// The yardstick of the program's start-up: an empty frameless window of the program's size,
// built the same way, titled "Empty window".
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::FramelessWindowHint);
  window.setWindowTitle(QStringLiteral("Empty window"));
  // Form1: 11880 x 10995 twips.
  window.setFixedSize(792, 733);
  window.show();
  return QApplication::exec();
}
