#!/usr/bin/env bash
# The check tools/release makes of its two Debian packages
# (tools/upgrade-check), on small packages built here as the release names
# them: the Debian 13 package upgrades the Debian 12 one when dpkg orders
# its version after and both hold the same files and folders; a version
# that is not later, a file more or less, a package missing or no package
# at all fails with a line that says which; each with its status and all
# it prints. The packages lie in a folder whose name has spaces, Cyrillic
# letters, an apostrophe and an ampersand.
# Usage: upgrade-check.sh path/to/tools
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

check=$(cd "$1" && pwd)/upgrade-check
# dpkg-deb wants the package's control folder no more open than 0775, nor
# less than 0755, as tools/release's umask makes them.
umask 022
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
work="$scratch/Мои пакеты it's & more"
mkdir "$work"

# A package of the program's kind: a SHAPE is its version, then the files
# it has more ("+path") or lacks ("-path") than the usual ones. Prints the
# package's path, in a folder of its own ($2) so that two may share a name.
package() {
  local shape=$1 place=$work/$2 version changes change tree
  read -r version changes <<<"$shape"
  tree=$place/tree
  rm -rf "$place"
  mkdir -p "$tree/DEBIAN" "$tree/usr/bin" "$tree/usr/share/applications" "$tree/usr/share/doc/butterfly"
  printf '%s\n' 'Package: butterfly' "Version: $version" 'Architecture: amd64' \
    'Maintainer: Butterfly <butterfly@example.org>' 'Description: a butterfly flies across the sky' >"$tree/DEBIAN/control"
  echo 'the program' >"$tree/usr/bin/butterfly"
  echo '[Desktop Entry]' >"$tree/usr/share/applications/butterfly.desktop"
  echo 'the copyright' >"$tree/usr/share/doc/butterfly/copyright"
  for change in $changes; do
    case $change in
      +*) echo 'more' >"$tree/${change#+}" ;;
      -*) rm "$tree/${change#-}" ;;
    esac
  done
  dpkg-deb --root-owner-group -Zgzip --build "$tree" "$place/butterfly_${version}_amd64.deb" >/dev/null \
    || { echo "dpkg-deb could not build the package $shape"; return 1; }
  rm -rf "$tree"
  echo "$place/butterfly_${version}_amd64.deb"
}

if ! command -v dpkg-deb >/dev/null; then
  fail "dpkg-deb, which builds the packages of this test, is not installed (Debian: dpkg)"
  finish
  exit
fi

doc=usr/share/doc/butterfly
# Cases: a name; the older package; the newer; the status; all the check
# prints, where OLD and NEW stand for the packages' paths.
cases=(
  "Debian 12 to 13|1.0.0-1~deb12u1|1.0.0-1~deb13u1|0|upgrade-check: 1.0.0-1~deb13u1 upgrades 1.0.0-1~deb12u1; both hold the same 9 files and folders"
  "Debian 9 to 10, 10 after 9 as numbers|1.0.0-1~deb9u1|1.0.0-1~deb10u1|0|upgrade-check: 1.0.0-1~deb10u1 upgrades 1.0.0-1~deb9u1; both hold the same 9 files and folders"
  "the same version|1.0.0-1~deb13u1|1.0.0-1~deb13u1|1|upgrade-check: butterfly_1.0.0-1~deb13u1_amd64.deb does not upgrade butterfly_1.0.0-1~deb13u1_amd64.deb: 1.0.0-1~deb13u1 <= 1.0.0-1~deb13u1"
  "Debian 13 to 12|1.0.0-1~deb13u1|1.0.0-1~deb12u1|1|upgrade-check: butterfly_1.0.0-1~deb12u1_amd64.deb does not upgrade butterfly_1.0.0-1~deb13u1_amd64.deb: 1.0.0-1~deb12u1 <= 1.0.0-1~deb13u1"
  "a build of no Debian release to Debian 13|1.0.0-1|1.0.0-1~deb13u1|1|upgrade-check: butterfly_1.0.0-1~deb13u1_amd64.deb does not upgrade butterfly_1.0.0-1_amd64.deb: 1.0.0-1~deb13u1 <= 1.0.0-1"
  "a file more in the newer|1.0.0-1~deb12u1|1.0.0-1~deb13u1 +$doc/changelog.gz|1|upgrade-check: butterfly_1.0.0-1~deb12u1_amd64.deb and butterfly_1.0.0-1~deb13u1_amd64.deb hold different files:
8a9
> ./$doc/changelog.gz"
  "a file fewer in the newer|1.0.0-1~deb12u1|1.0.0-1~deb13u1 -$doc/copyright|1|upgrade-check: butterfly_1.0.0-1~deb12u1_amd64.deb and butterfly_1.0.0-1~deb13u1_amd64.deb hold different files:
9d8
< ./$doc/copyright"
  "as many files, one of them another|1.0.0-1~deb12u1 +$doc/README|1.0.0-1~deb13u1 +$doc/NEWS|1|upgrade-check: butterfly_1.0.0-1~deb12u1_amd64.deb and butterfly_1.0.0-1~deb13u1_amd64.deb hold different files:
9c9
< ./$doc/README
---
> ./$doc/NEWS"
  "the older package missing|missing|1.0.0-1~deb13u1|1|upgrade-check: no Debian package to compare with: OLD, NEW"
  "the newer package missing|1.0.0-1~deb12u1|missing|1|upgrade-check: no Debian package to compare with: OLD, NEW"
  "the newer, no package at all|1.0.0-1~deb12u1|no package|1|upgrade-check: NEW is not a Debian package with a version"
  "the older, no package at all|no package|1.0.0-1~deb13u1|1|upgrade-check: OLD is not a Debian package with a version"
)

for case in "${cases[@]}"; do
  IFS='|' read -r name older newer want_status want <<<"$case"
  want=${case#*|*|*|*|}
  paths=()
  for side in older newer; do
    case ${!side} in
      missing) paths+=("$work/$side/butterfly_1.0.0-1~deb13u1_amd64.deb") ;;
      "no package") mkdir -p "$work/$side"; echo 'not a package' >"$work/$side/butterfly_1.0.0_amd64.deb"
                    paths+=("$work/$side/butterfly_1.0.0_amd64.deb") ;;
      *) path=$(package "${!side}" "$side" 2>&1) || { fail "$name: $path"; continue 2; }
         paths+=("$path") ;;
    esac
  done
  output=$("$check" "${paths[@]}" 2>&1)
  status=$?
  output=${output//"${paths[0]}"/OLD} output=${output//"${paths[1]}"/NEW}
  differ=$(differing_lines "$want" "$output")
  if [[ $status == "$want_status" && -z $differ ]]; then
    pass "$name: status $status, $(head -n 1 <<<"$output")"
  else
    fail "$name: status $status (expected $want_status)${differ:+, what it prints differs:}"
    [[ -z $differ ]] || echo "$differ"
  fi
  rm -rf "$work/older" "$work/newer"
done

for arguments in 0 1 3; do
  output=$("$check" $(seq -f "$work/%g.deb" "$arguments") 2>&1)
  status=$?
  if ((status == 2)) && [[ $output == "upgrade-check: usage: $check OLDER.deb NEWER.deb" ]]; then
    pass "$arguments arguments: status 2 and the usage"
  else
    fail "$arguments arguments: status $status (expected 2), and not the usage alone:"
    echo "$output" | sed 's/^/  | /'
  fi
done

finish
