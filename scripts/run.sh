#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the shipped data file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target random-quorvel
program="$root/build/bin/random-quorvel"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. To try the program without one, run it under a virtual X server:"
  echo "  xvfb-run -s '-screen 0 1024x768x24' \"$program\""
  exit 1
fi
exec "$program"
