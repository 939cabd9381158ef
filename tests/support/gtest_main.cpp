// SPDX-License-Identifier: GPL-2.0-or-later
// Runs a test executable's cases and reports a run whose every case skipped with exit status 77.
#include <gtest/gtest.h>

#include "test_exit_status.h"

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  return quorvel::test::ExitStatus(RUN_ALL_TESTS());
}
