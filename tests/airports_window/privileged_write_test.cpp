// SPDX-License-Identifier: GPL-2.0-or-later
// What the end of the import tool run through pkexec tells the user, for each way it can end.
#include "airports_window/privileged_write.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <filesystem>
#include <string>

namespace quorvel::airports {
namespace {

struct OutcomeCase {
  const char* name;
  int status;
  bool crashed;
  const char* out;
  const char* err;
  bool written;
  const char* failure;
  const char* report;
};

const OutcomeCase kOutcomes[] = {
    {"written", 0, false, "Wrote 12 airports.", "", true, "", "Wrote 12 airports."},
    {"written with an input left out", 3, false, "Wrote 12 airports.", "pack X left out", true, "",
     "Wrote 12 airports.\n\npack X left out"},
    {"password not given", 126, false, "", "", false,
     "The administrator's password was not given; nothing was written.",
     "The administrator's password was not given; nothing was written."},
    {"not allowed", 127, false, "", "Not authorized", false,
     "pkexec could not run the import tool; nothing was written.",
     "pkexec could not run the import tool; nothing was written.\n\nNot authorized"},
    // The tool's own message is the reason, and is not repeated below it.
    {"the tool failed", 1, false, "", "apt.dat: line 3: no such airport", false,
     "apt.dat: line 3: no such airport", "apt.dat: line 3: no such airport"},
    {"the tool failed with output", 1, false, "Reading apt.dat", "line 3: bad", false,
     "line 3: bad", "line 3: bad\n\nReading apt.dat\n\nline 3: bad"},
    {"the tool failed silently", 2, false, "", "", false, "The import failed; nothing was written.",
     "The import failed; nothing was written."},
    // A status of 0 from a process that was killed is no write.
    {"crashed", 0, true, "", "", false, "The import failed; nothing was written.",
     "The import failed; nothing was written."},
};

TEST(PrivilegedWriteTest, EveryEndTellsWhatHappened) {
  for (const auto& c : kOutcomes) {
    SCOPED_TRACE(c.name);
    const PrivilegedOutcome outcome = PrivilegedWriteOutcome(
        c.status, c.crashed, QString::fromUtf8(c.out), QString::fromUtf8(c.err));
    EXPECT_EQ(outcome.written, c.written);
    EXPECT_EQ(outcome.failure.toStdString(), c.failure);
    EXPECT_EQ(outcome.report.toStdString(), c.report);
  }
}

// A pkexec that cannot be started ends the write once, with the reason.
TEST(PrivilegedWriteTest, MissingPkexecEndsTheWrite) {
  PrivilegedWrite write(std::filesystem::path("/nonexistent/pkexec"),
                        std::filesystem::path("/nonexistent/random-quorvel-import"));
  QSignalSpy ended(&write, &PrivilegedWrite::Ended);
  write.Start({"--apt-dat", "apt.dat"});
  ASSERT_TRUE(ended.count() == 1 || ended.wait(10000));
  const auto outcome = ended.at(0).at(0).value<PrivilegedOutcome>();
  EXPECT_FALSE(outcome.written);
  EXPECT_TRUE(outcome.failure.startsWith(QStringLiteral("pkexec could not be started: ")))
      << outcome.failure.toStdString();
  EXPECT_EQ(outcome.report, outcome.failure);
  EXPECT_FALSE(ended.wait(200));
}

}  // namespace
}  // namespace quorvel::airports
