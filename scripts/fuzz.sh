#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them one after another for a bounded total time,
# each over a copy of its seed corpus (the committed corpora stay as they are): the data file
# (tests/fuzz/corpus), the import tool's CSV reader (tests/fuzz/csv_corpus), its apt.dat
# reader (tests/fuzz/apt_dat_corpus), its simulator-database reader and writer
# (tests/fuzz/little_navmap_corpus), the ground networks and scenery_packs.ini of the simulators
# (tests/fuzz/ground_network_corpus, tests/fuzz/scenery_packs_corpus), its BGL reader
# (tests/fuzz/bgl_corpus), MSFS's package files (tests/fuzz/msfs_corpus), Prepar3D's add-on.xml
# and the scenery.cfg of FSX and Prepar3D (tests/fuzz/add_on_xml_corpus,
# tests/fuzz/scenery_cfg_corpus), and the Wine registry files and Steam library lists that
# --find-simulators reads (tests/fuzz/wine_registry_corpus, tests/fuzz/steam_libraries_corpus).
# Any crash, sanitizer report, hang or memory blow-up fails
# the run and leaves the input in build-fuzz/fuzz-findings/<target>/.
#   scripts/fuzz.sh [seconds]        default 60, shared between the targets
#   QUORVEL_FUZZ_JOBS=2 scripts/fuzz.sh 600   several fuzzing processes side by side
#   QUORVEL_FUZZ_TARGETS="csv apt_dat" scripts/fuzz.sh 300   only these targets
set -euo pipefail
seconds=${1:-60}
jobs=${QUORVEL_FUZZ_JOBS:-1}
read -r -a targets <<<"${QUORVEL_FUZZ_TARGETS:-data_file csv apt_dat little_navmap ground_network scenery_packs bgl msfs add_on_xml scenery_cfg wine_registry steam_libraries}"
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

corpus_of() {
  if [ "$1" = data_file ]; then
    echo "$root/tests/fuzz/corpus"
  else
    echo "$root/tests/fuzz/$1_corpus"
  fi
}

fuzzers=()
for target in "${targets[@]}"; do
  case "$target" in
    data_file | csv | apt_dat | little_navmap | ground_network | scenery_packs | bgl | msfs | \
      add_on_xml | scenery_cfg | wine_registry | steam_libraries)
      fuzzers+=("${target}_fuzzer")
      ;;
    *)
      echo "unknown fuzz target \"$target\" (known: data_file csv apt_dat little_navmap ground_network scenery_packs bgl msfs add_on_xml scenery_cfg wine_registry steam_libraries)" >&2
      exit 2
      ;;
  esac
done

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEL_FUZZ=ON -DQUORVEL_BUILD_GUI=OFF -DQUORVEL_BUILD_BENCH=OFF -DQUORVEL_BUILD_TOOLS=ON \
  >/dev/null
cmake --build "$build" --target "${fuzzers[@]}"

# The total is shared: every target gets an equal part, the last one the rest.
count=${#targets[@]}
share=$((seconds / count))
if [ "$share" -lt 1 ]; then
  share=1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-fuzz-corpus.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Every input is written to scratch files; on tmpfs that costs no disk writes.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

cd "$build"
failed=()
used=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  length=$share
  if [ "$i" -eq $((count - 1)) ] && [ $((seconds - used)) -gt "$share" ]; then
    length=$((seconds - used))
  fi
  used=$((used + length))
  findings="$build/fuzz-findings/$target"
  mkdir -p "$findings" "$work/$target"
  cp "$(corpus_of "$target")"/* "$work/$target"/
  options=(
    -max_total_time="$length"
    -timeout=10
    -rss_limit_mb=1024
    -max_len=8192
    -dict="$root/tests/fuzz/$target.dict"
    -artifact_prefix="$findings/"
    -print_final_stats=1
  )
  if [ "$jobs" -gt 1 ]; then
    options+=(-fork="$jobs")
  fi
  log="$build/fuzz-$target.log"
  echo "fuzzing $target for ${length} s with ${jobs} process(es), log in $log"
  if ! "$build/bin/${target}_fuzzer" "${options[@]}" "$work/$target" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "the $target fuzzer found a failing input; it is in $findings/." >&2
    echo "Add it to $(corpus_of "$target" | sed "s|^$root/||")/ under a name that says what it" \
      "holds, then fix the fault." >&2
    failed+=("$target")
    continue
  fi
  # One process prints its final statistics; with several, the last progress line counts them.
  if ! grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done [0-9]+ runs' "$log"; then
    grep -E '^#[0-9]+' "$log" | tail -n 1 || true
  fi
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzzing found failing inputs for: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing found nothing"
