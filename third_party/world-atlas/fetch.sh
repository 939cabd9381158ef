#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fetches world-atlas VERSION again from the npm registry with `npm pack` and checks that the
# package and the files kept here are the ones SHA256SUMS names; with --write it puts the
# package's files here first (to restore them, or after updating VERSION and SHA256SUMS).
# Usage: third_party/world-atlas/fetch.sh [--write]
set -euo pipefail
VERSION=2.0.2
here=$(cd "$(dirname "$0")" && pwd)
files=(LICENSE package.json land-50m.json land-110m.json countries-50m.json)
write=false
case "${1:-}" in
  --write) write=true ;;
  "") ;;
  *) echo "usage: $0 [--write]" >&2; exit 2 ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "world-atlas@$VERSION" >/dev/null)
archive="world-atlas-$VERSION.tgz"
[ -f "$work/$archive" ] || { echo "fetch.sh: npm pack wrote no $archive" >&2; exit 1; }
# The registry's tarball of a published version never changes: a different one is not the
# package these files were taken from.
(cd "$work" && grep -F "  $archive" "$here/SHA256SUMS" | sha256sum --check --strict --quiet) || {
  echo "fetch.sh: $archive differs from the one in SHA256SUMS" >&2
  exit 1
}
tar -xzf "$work/$archive" -C "$work"
for file in "${files[@]}"; do
  if $write; then
    cp "$work/package/$file" "$here/$file"
  elif ! cmp -s "$work/package/$file" "$here/$file"; then
    echo "fetch.sh: $file here differs from the package's (fetch.sh --write restores it)" >&2
    exit 1
  fi
done
(cd "$here" && grep -v -F "  $archive" SHA256SUMS | sha256sum --check --strict --quiet) || {
  echo "fetch.sh: the files here differ from SHA256SUMS" >&2
  exit 1
}
echo "world-atlas $VERSION: the package and the files here are unchanged"
