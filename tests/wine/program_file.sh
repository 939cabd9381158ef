#!/usr/bin/env bash
# What a window program (random-quorvel.exe, random-quorvel-airports.exe) carries, read from the
# file as Windows reads it: a GUI-subsystem program (no console window) that needs no DLL beyond
# Windows' own, its icon in every size from 16 to 256 pixels, its version record, and its
# application manifest.
# Usage: program_file.sh PROGRAM OBJDUMP
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail
program=$1
objdump=$2

# shellcheck source=../require_tools.sh
source "$(dirname "$0")/../require_tools.sh"
require_tools wrestool icotool "$objdump"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$objdump" -p "$program" >"$work/headers"
grep -qE '^Subsystem[[:space:]]+00000002' "$work/headers" || fail "not a GUI-subsystem program"

# The DLLs of a Windows installation; Qt, the C and C++ runtimes and every library are linked in.
system_dlls='advapi32 authz comdlg32 d3d11 d3d9 dwmapi dwrite dxgi gdi32 imm32 kernel32 msvcrt
  netapi32 ole32 oleaut32 shcore shell32 shlwapi user32 userenv uxtheme version winmm ws2_32
  wtsapi32 comctl32 crypt32 bcrypt setupapi'
while read -r dll; do
  name=$(tr '[:upper:]' '[:lower:]' <<<"${dll%.dll}")
  case "$name" in
    api-ms-win-*) continue ;;
  esac
  grep -qw -- "$name" <<<"$system_dlls" || fail "needs $dll, which Windows does not have"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' "$work/headers")

wrestool -x --type=14 "$program" -o "$work/icon.ico" || fail "no icon"
sizes=$(icotool -l "$work/icon.ico" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+).*/\1x\2/' |
  tr '\n' ' ')
[ "$sizes" = '16x16 24x24 32x32 48x48 64x64 128x128 256x256 ' ] || fail "icon sizes: $sizes"

wrestool -l "$program" | grep -q -- '--type=16 ' || fail "no version record"

wrestool -x --type=24 --raw "$program" -o "$work/manifest.xml" || fail "no application manifest"
for part in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
  '>PerMonitorV2' '<longPathAware[^>]*>true<' 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'; do
  tr -d '\n' <"$work/manifest.xml" | grep -qE -- "$part" || fail "the manifest lacks $part"
done
echo "program file: passed"
