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

# lintian passes on what appstreamcli validate-tree says as one warning; the
# package's metainfo is judged as check-installed.sh judges it, the one
# finding that a build without a home page gets from AppStream 1.0 allowed.
found=$(grep -E '^[EW]: ' <<<"$report")
if grep -qE '^W: [^ ]+: appstream-metadata-validation-failed ' <<<"$found"; then
  work=$(mktemp -d)
  dpkg-deb -x "$deb" "$work"
  appstream=$(appstream_findings --tree "$work/usr")
  rm -rf "$work"
  if [[ -z $appstream ]]; then
    echo "note: lintian's appstream-metadata-validation-failed is AppStream 1.0's url-homepage-missing"
    found=$(grep -vE '^W: [^ ]+: appstream-metadata-validation-failed ' <<<"$found")
    status=0
  fi
fi
if ((status == 0)) && [[ -z $found ]]; then
  pass "lintian $(lintian --print-version): no errors or warnings"
else
  fail "lintian (status $status):"$'\n'"$found"
fi
exit "$failures"
