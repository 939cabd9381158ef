// SPDX-License-Identifier: GPL-2.0-or-later
// The exit status a GoogleTest run hands to CTest: 77 for a run whose every test skipped.
#include "test_exit_status.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quorvel::test {

int ExitStatus(int runResult) {
  // Listing the tests (CTest's discovery) selects none and runs none.
  if (GTEST_FLAG_GET(list_tests)) {
    return runResult;
  }
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  if (unit.test_to_run_count() == 0) {
    const std::string filter = GTEST_FLAG_GET(filter);
    std::fprintf(stderr, "no test matches the filter \"%s\"\n", filter.c_str());
    return 1;
  }
  if (runResult == 0 && unit.skipped_test_count() == unit.test_to_run_count()) {
    return 77;
  }
  return runResult;
}

}  // namespace quorvel::test
