#!/usr/bin/env bash
# Builds the data-file fuzzer with clang and runs it for a bounded time over a copy of the seed
# corpus (tests/fuzz/corpus stays as committed); any crash, sanitizer report, hang or memory
# blow-up fails the run and leaves the input in build-fuzz/fuzz-findings/.
#   scripts/fuzz.sh [seconds]        default 60
#   QUORVEL_FUZZ_JOBS=2 scripts/fuzz.sh 600   several fuzzing processes side by side
set -euo pipefail
seconds=${1:-60}
jobs=${QUORVEL_FUZZ_JOBS:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
corpus="$root/tests/fuzz/corpus"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_GUI=OFF -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_BUILD_TOOLS=OFF \
  >/dev/null
cmake --build "$build" --target data_file_fuzzer

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-fuzz-corpus.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$corpus"/* "$work"/
findings="$build/fuzz-findings"
mkdir -p "$findings"

options=(
  -max_total_time="$seconds"
  -timeout=10
  -rss_limit_mb=1024
  -max_len=8192
  -dict="$root/tests/fuzz/data_file.dict"
  -artifact_prefix="$findings/"
  -print_final_stats=1
)
if [ "$jobs" -gt 1 ]; then
  options+=(-fork="$jobs")
fi

# Every input is written to a scratch data file; on tmpfs that costs no disk writes.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

cd "$build"
log="$build/fuzz.log"
echo "fuzzing the data file for ${seconds} s with ${jobs} process(es), corpus copy in $work, log in $log"
if ! "$build/bin/data_file_fuzzer" "${options[@]}" "$work" >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "the fuzzer found a failing input; it is in $findings/." >&2
  echo "Add it to tests/fuzz/corpus/ under a name that says what it holds, then fix the fault." >&2
  exit 1
fi
grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done [0-9]+ runs' "$log" || true
echo "fuzzing found nothing"
