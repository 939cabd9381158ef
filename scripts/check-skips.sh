#!/usr/bin/env bash
# Fails when a CTest run left out a test that is not on the short list of skips expected where
# it ran. Reads what ctest printed: its "The following tests did not run:" list and the
# "Passed" lines of the reruns that an expected skip depends on.
# Usage: check-skips.sh CTEST_OUTPUT
set -euo pipefail
log=$1
root=$(cd "$(dirname "$0")/.." && pwd)

passed() {
  grep -F ": $1 " "$log" | grep -qE ' Passed +[0-9.]+ sec'
}

# The expected skips, each with the condition under which it is expected.
expected() {
  case "$1" in
    # Root reads every file, so these cases skip as root; they count as checked only where
    # their rerun as the unprivileged user "nobody" ran and passed.
    LineAccessFailures.UnreadableFileNamesThePath)
      [ "$(id -u)" -eq 0 ] && passed airport_data_unreadable_file_unprivileged ;;
    HostileFiles/BrokenFileTest.OneErrorBoxNamesTheFileTheWindowStaysAndTheNextGenerateWorks/UnreadableFile)
      [ "$(id -u)" -eq 0 ] && passed hostile_files_unreadable_file_unprivileged ;;
    AirportsWindowTest.SystemDataFileIsWrittenThroughPkexec | \
      AirportsWindowTest.WithoutPkexecTheSudoCommandIsShown)
      [ "$(id -u)" -eq 0 ] && passed airports_window_writes_the_system_file_unprivileged ;;
    # Those reruns skip for any other user: the plain cases ran with permissions applied.
    airport_data_unreadable_file_unprivileged | hostile_files_unreadable_file_unprivileged | \
      airports_window_writes_the_system_file_unprivileged)
      [ "$(id -u)" -ne 0 ] ;;
    # Compares with the OurAirports source data beside the repository, which a fresh checkout
    # does not have.
    DefaultDataFileTest.NoRecordListsARunwayThatOurAirportsHasClosed)
      [ ! -e "$root/../shared/data/ourairports/runways.csv" ] ;;
    *) false ;;
  esac
}

unexpected=0
while IFS= read -r line; do
  # "  12 - Suite.Case/Param  # GetParam() = ... (Skipped)": the name alone.
  name=$(sed -E 's/^[[:space:]]*[0-9]+ - (.*) \([^)]*\)$/\1/; s/  # GetParam\(\) = .*$//' <<<"$line")
  if expected "$name"; then
    echo "expected skip: $line"
  else
    echo "UNEXPECTED SKIP: $line" >&2
    unexpected=1
  fi
done < <(awk '/^The following tests did not run:/ { listing = 1; next }
              listing && /^\t/ { print; next }
              { listing = 0 }' "$log")
if [ "$unexpected" -ne 0 ]; then
  echo "A test that skips unexpectedly checked nothing; its output tells why:" \
    "ctest --test-dir <build folder> -R '<name>' --verbose" >&2
fi
exit "$unexpected"
