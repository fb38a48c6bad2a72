#!/usr/bin/env bash
# The comparison tools/check-reproducible makes of its two builds
# (tools/compare-release), given two small releases made here: the same, it
# passes every file, in order, and succeeds; with one file changed it fails
# and names that file alone, followed by what differs; a file that one
# release lists but lacks, or that only one release has and lists, it names
# as missing from the release that lacks it, with "(missing)" in that
# release's row of the table; a file neither lists it leaves alone; and a
# wrong command line ends with status 2. The releases lie in folders whose
# names have spaces, Cyrillic letters, an apostrophe and an ampersand.
# Usage: compare-release.sh path/to/tools/compare-release
set -uo pipefail
here=$(dirname "$0")
source "$here/../checks.sh"

compare=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/compare-release-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
work="$scratch/релизы it's & more"
mkdir "$work"

# A release as tools/release lays it out: its packages and their SHA256SUMS.
packages=(butterfly-1.0.0-win64-setup.exe butterfly-1.0.0-win64.zip butterfly_1.0.0-1~deb12u1_amd64.deb)
# The Debian 13 package, which a release made on Debian 12 has too.
more=butterfly_1.0.0-1~deb13u1_amd64.deb
# release FOLDER NAME...: a release of these packages.
release() {
  local dir=$1 name
  shift
  rm -rf "$dir"
  mkdir "$dir"
  for name; do printf 'the bytes of %s\n' "$name" >"$dir/$name"; done
  (cd "$dir" && sha256sum -- "$@" >SHA256SUMS)
}

# The two releases of a case, in first and second; the second is a copy of
# the first but for what the case changes.
# Cases: same; differs NAME (a byte more; SHA256SUMS left as it was, so that
# nothing else differs); lacks-second NAME, lacks-first NAME (listed, but not
# there); only-first, only-second (the one has the Debian 13 package as well,
# and lists it); unlisted (the second has a file more that it does not list).
releases() {
  release "$work/first" "${packages[@]}"
  rm -rf "$work/second"
  cp -a "$work/first" "$work/second"
  case $1 in
    differs) echo >>"$work/second/$2" ;;
    lacks-second) rm "$work/second/$2" ;;
    lacks-first) rm "$work/first/$2" ;;
    only-first) release "$work/first" "${packages[@]}" "$more" ;;
    only-second) release "$work/second" "${packages[@]}" "$more" ;;
    unlisted) echo 'a log' >"$work/second/build.log" ;;
  esac
}

# Cases: the case, and the lines that it must print, as a table's rows
# for what is missing ("NAME - (missing) SIDE") and for each file its
# verdict, where it differs from "PASS: NAME is the same".
sums_differ='FAIL: SHA256SUMS differs'
cases=("same -|"
       "unlisted -|")
for name in SHA256SUMS "${packages[@]}"; do
  cases+=("differs $name|FAIL: $name differs")
done
cases+=("lacks-second ${packages[0]}|${packages[0]} - (missing) second
FAIL: ${packages[0]} is missing from the second release"
        "lacks-first ${packages[2]}|${packages[2]} - (missing) first
FAIL: ${packages[2]} is missing from the first release"
        "only-first -|$more - (missing) second
$sums_differ
FAIL: $more is missing from the second release"
        "only-second -|$more - (missing) first
$sums_differ
FAIL: $more is missing from the first release")

for case in "${cases[@]}"; do
  read -r how changed <<<"${case%%|*}"
  changes=${case#*|}
  releases "$how" "$changed"
  output=$("$compare" "$work/first" "$work/second" 2>&1)
  status=$?
  names=(SHA256SUMS "${packages[@]}")
  [[ $how == only-* ]] && names+=("$more")
  expected=$(grep ' (missing) ' <<<"$changes"
             for name in "${names[@]}"; do
               line=$(grep -E "^FAIL: $(sed 's/[.~]/[&]/g' <<<"$name") " <<<"$changes") || line="PASS: $name is the same"
               echo "$line"
             done)
  found=$(awk '$3 == "(missing)" { print $1, $2, $3, $4 }' <<<"$output"; grep -E '^(PASS|FAIL): ' <<<"$output")
  [[ -z $changes ]] && want_status=0 || want_status=1
  # After a file that differs, an account of what differs.
  account=yes
  if [[ $how == differs ]]; then
    account=$(awk -v verdict="FAIL: $changed differs" '
      $0 == verdict { after = 1; next }
      after && /^(PASS|FAIL): / { exit }
      after && NF { print "yes"; exit }' <<<"$output")
  fi
  if [[ $found == "$expected" && $status == "$want_status" && -n $account ]]; then
    pass "${case%%|*}: exit status $status, $(grep -c '^FAIL' <<<"$found") file(s) failed"
  else
    fail "${case%%|*}: exit status $status (expected $want_status)$([[ -n $account ]] || echo ', and nothing said of what differs')"
    differing_lines "$expected" "$found"
    echo "$output" | sed 's/^/  | /' | head -n 40
  fi
done

# Wrong command lines: one folder, three, and a file for a folder.
release "$work/first" "${packages[@]}"
usage="compare-release: usage: $compare FIRST SECOND (two folders)"
for arguments in "first" "first|first|first" "first|first/SHA256SUMS"; do
  IFS='|' read -r -a words <<<"$arguments"
  paths=()
  for word in "${words[@]}"; do paths+=("$work/$word"); done
  output=$("$compare" "${paths[@]}" 2>&1)
  status=$?
  if ((status == 2)) && [[ $output == "$usage" ]]; then
    pass "${arguments//|/ }: status 2 and the usage"
  else
    fail "${arguments//|/ }: status $status (expected 2), and not the usage alone:"
    echo "$output" | sed 's/^/  | /' | head -n 20
  fi
done
finish
