#!/usr/bin/env bash
# Fetches the npm package @rapideditor/country-coder of the version kept here once more with
# `npm pack` and checks that the package and the two files taken from it are unchanged, so that
# anyone can see that borders.json is the package's own. Needs npm and the npm registry; the
# build never runs it.
# Usage: fetch.sh
set -euo pipefail
version=5.6.1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
npm pack --silent "@rapideditor/country-coder@$version" >/dev/null
tar -xzf "rapideditor-country-coder-$version.tgz" package/src/data/borders.json package/LICENSE.md
cp package/src/data/borders.json package/LICENSE.md .
# The package, and the files as it ships them, against the sums kept here.
sha256sum --check --strict "$here/SHA256SUMS"
# The files kept here against the package's.
for file in borders.json LICENSE.md; do
  if ! cmp -s "$file" "$here/$file"; then
    echo "fetch.sh: $here/$file differs from the package's $file" >&2
    exit 1
  fi
done
echo "@rapideditor/country-coder $version: unchanged"
