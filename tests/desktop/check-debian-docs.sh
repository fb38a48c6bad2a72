#!/usr/bin/env bash
# The documentation of an installed tree in Debian's formats: the copyright
# file in the machine-readable format, with the holder and terms of LICENSE,
# and the Debian changelog, whose latest entry is this version for this
# Debian release (the changelog's distribution), compressed and named as
# Debian wants it. Prints PASS/FAIL lines; the status is the number of
# failures.
# Usage: check-debian-docs.sh prefix version distribution path/to/LICENSE
set -uo pipefail
here=$(dirname "$0")
source "$here/../checks.sh"
source "$here/gzip-form.sh"

prefix=$1 version=$2 distribution=$3 license=$4
doc=$prefix/share/doc/butterfly
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Paragraph n (from 1) of a file of paragraphs divided by empty lines.
paragraph() { awk -v n="$1" 'BEGIN { RS = "" } NR == n' "$2"; }

copyright=$doc/copyright
if [[ -f $copyright ]]; then
  format=https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
  [[ $(paragraph 1 "$copyright" | sed -n 's/^Format: //p') == "$format" ]] \
    && pass "copyright: machine-readable format 1.0" || fail "copyright: no Format: $format"
  holder=$(sed -n 's/^Copyright (c) //p' "$license")
  files=$(paragraph 2 "$copyright")
  for line in 'Files: *' "Copyright: $holder" 'License: Expat'; do
    grep -qxF "$line" <<<"$files" && pass "copyright: $line" || fail "copyright: no '$line' in: $files"
  done
  # The terms: LICENSE after its copyright line, as a License paragraph holds
  # them (indented by a space, "." for an empty line).
  paragraph 3 "$copyright" >"$work/terms"
  [[ $(head -n 1 "$work/terms") == 'License: Expat' ]] && pass "copyright: the Expat terms follow" \
    || fail "copyright: the third paragraph is not 'License: Expat'"
  tail -n +2 "$work/terms" | sed -e 's/^ //' -e 's/^\.$//' >"$work/terms.text"
  sed -e '1,/^Copyright (c) /d' "$license" | sed -e '/./,$!d' >"$work/license.text"
  if diff -u "$work/license.text" "$work/terms.text" >"$work/terms.diff"; then
    pass "copyright: the terms are those of LICENSE"
  else
    fail "copyright: the terms differ from LICENSE:"$'\n'"$(cat "$work/terms.diff")"
  fi
else
  fail "no $copyright"
fi

changelog=$doc/changelog.Debian.gz
if [[ -f $changelog ]]; then
  problems=$(gzip_form_problems "$changelog")
  [[ -z $problems ]] && pass "changelog.Debian.gz: gzip -9n" || fail "changelog.Debian.gz: $problems"
  gzip -dc "$changelog" >"$work/changelog"
  entry() { dpkg-parsechangelog -l "$work/changelog" -S "$1" 2>&1; }
  [[ $(entry Source) == butterfly ]] && pass "changelog: of butterfly" \
    || fail "changelog: of '$(entry Source)'"
  [[ $(entry Version) == "$version" ]] && pass "changelog: the latest entry is $version" \
    || fail "changelog: the latest entry is '$(entry Version)', the package $version"
  [[ $(entry Distribution) == "$distribution" ]] && pass "changelog: for $distribution" \
    || fail "changelog: for '$(entry Distribution)', the package for $distribution"
  [[ $(entry Timestamp) =~ ^[0-9]+$ ]] && pass "changelog: dated $(entry Date)" \
    || fail "changelog: no readable date: $(entry Date)"
else
  fail "no $changelog"
fi

exit "$failures"
