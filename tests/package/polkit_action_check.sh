#!/usr/bin/env bash
# Checks a polkit action file of the import tool: well-formed and valid against polkit's DTD, one
# action whose id polkit accepts and ends in ".import", an administrator's password for every
# kind of session (kept for a while only in an active one), a message that names the data file
# it replaces, and the exec.path that pkexec matches the program against, which must be where the
# installation puts the import tool.
# Usage: polkit_action_check.sh POLICY_FILE EXEC_PATH DATA_FILE
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail
policy=$1
exec_path=$2
data_file=$3

# shellcheck source=../require_tools.sh
source "$(dirname "$0")/../require_tools.sh"
require_tools xmllint xmlcatalog
# polkit's own DTD, from the package that reads these files.
dtd=/usr/share/polkit-1/policyconfig-1.dtd
if [ ! -f "$dtd" ]; then
  echo "skipped: $dtd (Debian package polkitd) is not installed"
  exit 77
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The document type the file declares, resolved to polkit's DTD on this machine by a catalog of
# its own: the file must declare polkit's and be valid against it, without the network, and
# with no remark from xmllint.
catalog="$work/catalog.xml"
xmlcatalog --noout --create "$catalog"
xmlcatalog --noout --add public "-//freedesktop//DTD polkit Policy Configuration 1.0//EN" \
  "file://$dtd" "$catalog"
XML_CATALOG_FILES=$catalog xmllint --noout --nonet --valid "$policy" >"$work/xmllint.log" 2>&1 ||
  { cat "$work/xmllint.log" >&2; fail "$policy is not valid against polkit's DTD"; }
if [ -s "$work/xmllint.log" ]; then
  cat "$work/xmllint.log" >&2
  fail "xmllint has remarks on $policy"
fi

value() { XML_CATALOG_FILES=$catalog xmllint --nonet --xpath "$1" "$policy" 2>/dev/null || true; }
[ "$(value 'count(/policyconfig/action)')" = 1 ] || fail "not exactly one action"
id=$(value 'string(/policyconfig/action/@id)')
[[ "$id" =~ ^[A-Za-z0-9.-]+\.import$ ]] || fail "action id \"$id\""
[ "$(basename "$policy")" = "$id.policy" ] || fail "$(basename "$policy") is not named after $id"
for kind in any:auth_admin inactive:auth_admin active:auth_admin_keep; do
  got=$(value "string(/policyconfig/action/defaults/allow_${kind%%:*})")
  [ "$got" = "${kind#*:}" ] || fail "allow_${kind%%:*} is \"$got\", not ${kind#*:}"
done
message=$(value 'string(/policyconfig/action/message)')
grep -qF "($data_file)" <<<"$message" || fail "the message does not name $data_file: $message"
[ -n "$(value 'string(/policyconfig/vendor_url)')" ] || fail "no vendor_url"
got=$(value 'string(/policyconfig/action/annotate[@key="org.freedesktop.policykit.exec.path"])')
[ "$got" = "$exec_path" ] || fail "exec.path is \"$got\", not $exec_path"
echo "polkit action $id: valid, runs $got"
