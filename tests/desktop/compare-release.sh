#!/usr/bin/env bash
# The comparison tools/check-reproducible makes of its two builds
# (tools/compare-release), given two small releases made here: the same, it
# passes every file; with one file changed, or left out, it fails and names
# that file alone, whichever file it is.
# Usage: compare-release.sh path/to/tools/compare-release
set -uo pipefail
here=$(dirname "$0")
source "$here/../checks.sh"

compare=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/compare-release-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A release as tools/release lays it out: its packages and their SHA256SUMS.
packages=(butterfly_1.0.0_amd64.deb butterfly-1.0.0-win64.zip butterfly-1.0.0-win64-setup.exe)
mkdir "$work/release"
for name in "${packages[@]}"; do
  printf 'the bytes of %s\n' "$name" >"$work/release/$name"
done
(cd "$work/release" && sha256sum -- "${packages[@]}" >SHA256SUMS)
files=("${packages[@]}" SHA256SUMS)

# case: a copy of the release, changed as the case says.
# Cases: same; differs NAME (a byte more; SHA256SUMS left as it was, so that
# nothing else differs); missing NAME.
second_release() {
  rm -rf "$work/second"
  cp -a "$work/release" "$work/second"
  case $1 in
    differs) echo >>"$work/second/$2" ;;
    missing) rm "$work/second/$2" ;;
  esac
}

# What compare-release says of each file, one "PASS name" or "FAIL name" a
# line, in the order of `files`.
verdicts() {
  local name
  for name in "${files[@]}"; do
    if grep -qxF "PASS: $name is the same" <<<"$1"; then
      echo "PASS $name"
    elif grep -qE "^FAIL: $(sed 's/[.]/[.]/g' <<<"$name") " <<<"$1"; then
      echo "FAIL $name"
    else
      echo "nothing said of $name"
    fi
  done
}

cases=("same -")
for name in "${files[@]}"; do cases+=("differs $name"); done
cases+=("missing butterfly-1.0.0-win64-setup.exe")

for case in "${cases[@]}"; do
  read -r how changed <<<"$case"
  second_release "$how" "$changed"
  output=$("$compare" "$work/release" "$work/second" 2>&1)
  status=$?
  expected=$(for name in "${files[@]}"; do
               [[ $name == "$changed" ]] && echo "FAIL $name" || echo "PASS $name"
             done)
  found=$(verdicts "$output")
  [[ $how == same ]] && want_status=0 || want_status=1
  if [[ $found == "$expected" && $status == "$want_status" ]]; then
    pass "$case: exit status $status, $(grep -c '^FAIL' <<<"$found") file(s) failed"
  else
    fail "$case: exit status $status (expected $want_status)"
    differing_lines "$expected" "$found"
    echo "$output" | sed 's/^/  | /'
  fi
done
finish
