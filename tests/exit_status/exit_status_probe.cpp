// SPDX-License-Identifier: GPL-2.0-or-later
// Test cases that pass or skip and then end the process with the exit status in
// QUORVEL_PROBE_EXIT_STATUS, as a crash or a sanitizer report after GoogleTest's summary would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quorvel::test {
namespace {

int s_exitStatus = 0;

// Runs after main() has returned, that is after GoogleTest has printed its summary.
void EndWithTheProbeStatus() {
  std::_Exit(s_exitStatus);
}

// Arranges the late exit when the environment asks for one.
void ArmLateExit() {
  const char* status = std::getenv("QUORVEL_PROBE_EXIT_STATUS");
  if (status != nullptr && *status != '\0') {
    s_exitStatus = std::stoi(status);
    std::atexit(EndWithTheProbeStatus);
  }
}

TEST(ExitStatusProbe, PassesAndPrintsThePassLine) {
  ArmLateExit();
  EXPECT_EQ(std::string("pass"), "pass");
}

TEST(ExitStatusProbe, SkipsAndPrintsTheSkipLine) {
  ArmLateExit();
  GTEST_SKIP() << "a probe of the skip line";
}

}  // namespace
}  // namespace quorvel::test
