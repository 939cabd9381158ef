#!/usr/bin/env bash
# Unpacks the static Qt for Windows from ../shared/toolchains into the given build folder, once,
# after checking the archive's SHA-256.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=${1:?usage: unpack-windows-qt.sh BUILD_FOLDER}
archive=${QUORVEL_QT_ARCHIVE:-$root/../shared/toolchains/qt-6.4.2-win64-static.tar.xz}
sha256=a94950ee3256a7447664c3fcf78e8357479121fa880f56131cfa52a78729b261
if [ -f "$dest/qt-6.4.2-win64-static/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  exit 0
fi
if [ ! -f "$archive" ]; then
  echo "unpack-windows-qt.sh: $archive is missing: the Windows window is built against it" >&2
  exit 1
fi
if ! echo "$sha256  $archive" | sha256sum --check --status; then
  echo "unpack-windows-qt.sh: $archive is not the expected archive (SHA-256 differs)" >&2
  exit 1
fi
mkdir -p "$dest"
tar -xJf "$archive" -C "$dest"
