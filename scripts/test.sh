#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: a bounded fuzzing run of the
# data library and the import tool's readers when clang is present, the data library and import
# tool (with every fuzz corpus replayed) under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the normal build and its Debian package with every test: the window's, the desktop files'
# validators, and the unpacked package's program in a real window; last the data library and the
# import tool and the window cross-built for Windows with its zip and installer, their tests under
# Wine (the window's in a real window), and the Windows tool's output compared with the Linux
# one's. Fails on any skipped test that is not expected where it runs (scripts/check-skips.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
jobs=$(nproc 2>/dev/null || echo 2)
# Compiles through ccache: a clean clone in another folder reuses what an earlier build of any
# clone compiled, since paths under the clone are hashed relative to it (CCACHE_BASEDIR, and no
# working directory in the hash). CMake takes the launchers from the environment when a build
# folder is configured the first time.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  ccache --zero-stats >/dev/null
fi

if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzzing =="
  "$root/scripts/fuzz.sh" "${QUORVEL_FUZZ_SECONDS:-60}"
fi

echo "== sanitizers (address, undefined) =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON \
  -DQUORVEL_BUILD_GUI=OFF -DQUORVEL_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" | tee build-asan/ctest.log
"$root/scripts/check-skips.sh" build-asan/ctest.log

echo "== build and test =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_GUI=ON
cmake --build build -j "$jobs"
cmake --build build --target package
ctest --test-dir build --output-on-failure -j "$jobs" | tee build/ctest.log
"$root/scripts/check-skips.sh" build/ctest.log

echo "== Windows: cross build (MinGW-w64), tests under Wine =="
# The window links the static Qt for Windows from ../shared/toolchains, unpacked into the build
# folder; QUORVEL_WINDOWS_QT names another Qt 6 for Windows to build against instead.
qt_windows=${QUORVEL_WINDOWS_QT:-}
if [ -z "$qt_windows" ]; then
  qt_windows="$root/build-windows/qt-6.4.2-win64-static"
  "$root/scripts/unpack-windows-qt.sh" "$root/build-windows"
fi
# The benchmarks are built and smoke-tested on Linux; their Windows build is for measuring under
# Wine by hand (see README), and is left out here for the time it takes to link.
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQUORVEL_BUILD_GUI=ON \
  -DQUORVEL_BUILD_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$qt_windows" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQUORVEL_LINUX_IMPORT_TOOL="$root/build/bin/random-quorvel-import"
cmake --build build-windows -j "$jobs"
# The zip and the installer are made by their test (package_under_wine), which runs CPack itself
# and then unpacks, installs and uninstalls them; making them here as well would only repeat it.
ctest --test-dir build-windows --output-on-failure -j "$jobs" | tee build-windows/ctest.log
"$root/scripts/check-skips.sh" build-windows/ctest.log
if command -v ccache >/dev/null 2>&1; then
  echo "== ccache =="
  ccache --show-stats | grep -Ei 'hits|misses|cache size' || true
fi
