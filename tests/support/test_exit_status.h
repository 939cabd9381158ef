// SPDX-License-Identifier: GPL-2.0-or-later
// The exit status a GoogleTest run hands to CTest, which reads skips from it instead of the output.
#pragma once

namespace quorvel::test {

// CTest judges every test by its exit status (a skip is SKIP_RETURN_CODE 77, never a pattern in
// the output), so a crash or a sanitizer report after GoogleTest's summary still fails. Gives
// `runResult` (what RUN_ALL_TESTS() returned), except 77 when the run passed and every selected
// test skipped, and 1 when no test matched the filter, which is a mistake in the test's command.
int ExitStatus(int runResult);

}  // namespace quorvel::test
