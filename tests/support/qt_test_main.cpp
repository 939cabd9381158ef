// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a test executable's cases inside one QApplication, off screen unless told otherwise.
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
