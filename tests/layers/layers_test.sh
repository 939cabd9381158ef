#!/usr/bin/env bash
# The layer check (scripts/check-layers.sh): the real tree passes, and each include that points
# up or sideways, or brings Qt below the windows, fails with a message naming it.
# Usage: layers_test.sh CHECK SRC_DIR
set -euo pipefail
check=$1
src=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
report() {
  echo "$1"
  [[ $1 == ok:* ]] || failures=$((failures + 1))
}

if out=$("$check" "$src" 2>&1); then
  report "ok: the source tree: $out"
else
  report "FAIL: the source tree: $out"
fi

# file under src/ | the line it holds | "ok", or a part of the message the check must print
while IFS='|' read -r file line expected; do
  rm -rf "$scratch/src"
  mkdir -p "$scratch/src/$(dirname "$file")"
  printf '%s\n' "$line" >"$scratch/src/$file"
  status=0
  out=$("$check" "$scratch/src" 2>&1) || status=$?
  if [ "$expected" = ok ]; then
    if [ "$status" -eq 0 ]; then report "ok: $file: $line"; else report "FAIL: $file: $line: refused: $out"; fi
  elif [ "$status" -ne 1 ]; then
    report "FAIL: $file: $line: passed (status $status), expected \"$expected\": $out"
  elif [[ $out != *"$expected"* ]]; then
    report "FAIL: $file: $line: the message lacks \"$expected\": $out"
  else
    report "ok: $file: $line: refused"
  fi
done <<'CASES'
import/base/a.h|#include "import/filters/filters.h"|import/base/a.h:1: includes "import/filters/filters.h" from import/filters (layer 3), not below import/base (layer 1)
import/filters/a.cpp|#include "import/writing/writable.h"|not below import/filters (layer 3)
import/sources/x_plane/a.cpp|#include "import/sources/flightgear/f.h"|not below import/sources/x_plane (layer 7)
import/sources/apt_dat/a.cpp|#include "import/import_run.h"|not below import/sources/apt_dat
airport_data/a.cpp|  #  include "import/base/geo.h"|not below airport_data (layer 0)
main_window/a.cpp|#include "airports_window/airports_window.h"|not below main_window (layer 11)
window_common/a.h|#include "main_window/display_text.h"|not below window_common
import/writing/a.cpp|#include <QString>|includes <QString>: import/writing is plain C++, without Qt
newfolder/a.h|#include <vector>|newfolder/a.h: its folder is in no layer
import/sources/x_plane/a.cpp|#include "import/sources/apt_dat/apt_dat_import.h"|ok
import/sources/x_plane/a.cpp|#include "import/sources/x_plane/scenery_packs.h"|ok
airports_window/a.cpp|#include "import/import_run.h"|ok
airports_window/a.cpp|#include "window_common/shown_text.h"|ok
main_window/a.cpp|#include <QWidget>|ok
import/base/a.cpp|#include "gtest/gtest.h"|ok
CASES
[ "$failures" -eq 0 ]
