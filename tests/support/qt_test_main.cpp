// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a test executable's cases inside one QApplication, off screen unless told otherwise (on
// Windows on its own platform); a run whose every case skipped ends with exit status 77.
#include <gtest/gtest.h>
#include <QApplication>

#include "test_exit_status.h"

int main(int argc, char* argv[]) {
#ifndef Q_OS_WIN
  // On Windows the cases run in real windows, on Qt's own platform there.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
#endif
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return quorvel::test::ExitStatus(RUN_ALL_TESTS());
}
