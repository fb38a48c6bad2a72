#!/usr/bin/env bash
# Debian's package checker on a .deb: any error or warning fails; the tags
# of lower levels (info, pedantic) are printed as notes. Prints PASS/FAIL
# lines; the status is the number of failures.
# Usage: lintian.sh package.deb
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

deb=$1
command -v lintian >/dev/null || { fail "lintian not found (Debian: lintian)"; exit "$failures"; }

# lintian complains on stderr about running as root; that says nothing of the package.
report=$(lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb" \
  2> >(grep -v 'running with root privileges' >&2))
status=$?
while IFS= read -r line; do
  [[ -n $line ]] && echo "note: lintian $line"
done < <(grep -vE '^[EW]: ' <<<"$report")
if ((status == 0)) && ! grep -qE '^[EW]: ' <<<"$report"; then
  pass "lintian $(lintian --print-version): no errors or warnings"
else
  fail "lintian (status $status):"$'\n'"$(grep -E '^[EW]: ' <<<"$report")"
fi
exit "$failures"
