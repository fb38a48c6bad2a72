#!/usr/bin/env bash
# `cpack -G DEB` into a scratch folder: the package's control fields, its
# dependencies as dpkg-shlibdeps found them, what lintian says of it, the tree
# it installs under /usr (check-installed.sh), its copyright and changelog
# (check-debian-docs.sh), and the addresses it was configured with, and no
# others (check-addresses.sh).
# The package's version is the program's with the Debian revision of the
# Debian release this machine runs (1.0.0-1~deb13u1 on Debian 13), its
# changelog entry for that release.
# Usage: package.sh build-directory version homepage bugtracker screenshot maintainer
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

(($# == 6)) || { echo "usage: $0 (see its opening lines)" >&2; exit 2; }
build=$1 addresses=("${@:3:4}")
# Read here from the machine, not from what the build chose.
# shellcheck disable=SC1091
os=$(. /etc/os-release && echo "${ID:-} ${VERSION_ID:-} ${VERSION_CODENAME:-}")
read -r os_id os_version os_codename <<<"$os"
if [[ $os_id == debian && $os_version =~ ^[0-9]+$ && -n $os_codename ]]; then
  version=$2-1~deb${os_version}u1 distribution=$os_codename
else
  version=$2-1 distribution=unstable
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/keep-install-manifest.sh"

work=$(mktemp -d)
keep_install_manifest "$build" "$work"
trap 'restore_install_manifest; rm -rf "$work"' EXIT

log=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" 2>&1) \
  || { echo "FAIL: cpack"; echo "$log"; exit 1; }

# The package's architecture is its own, not this machine's: a cross build's
# is the target's. lintian below says whether it is the program's.
debs=("$work"/out/butterfly_"$version"_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] \
  || { echo "FAIL: no butterfly_${version}_<architecture>.deb, cpack made: $(ls "$work/out")"; exit 1; }
deb=${debs[0]}
arch=$(dpkg-deb -f "$deb" Architecture)
[[ $(basename "$deb") == "butterfly_${version}_$arch.deb" ]] \
  || { echo "FAIL: $(basename "$deb") is not named for its Architecture, '$arch'"; exit 1; }
pass "$(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
for expected in "Package=butterfly" "Version=$version"; do
  [[ $(field "${expected%%=*}") == "${expected#*=}" ]] && pass "$expected" \
    || fail "${expected%%=*} is '$(field "${expected%%=*}")', expected '${expected#*=}'"
done
for field_name in Description Section; do
  [[ -n $(field "$field_name") ]] && pass "$field_name: $(field "$field_name" | head -n 1)" \
    || fail "no $field_name"
done

depends=$(field Depends)
for package in libqt6widgets6 libc6; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" && pass "Depends names $package" \
    || fail "Depends does not name $package: $depends"
done

dpkg-deb -x "$deb" "$work/root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
top=$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 | sort | paste -sd ' ')
[[ $top == ./usr ]] && pass "installs under /usr only" || fail "installs at the top: $top"
file -b "$work/root/usr/bin/butterfly" | grep -q '^ELF' && pass "usr/bin/butterfly is a program" \
  || fail "usr/bin/butterfly: $(file -b "$work/root/usr/bin/butterfly" 2>&1)"

# A script of checks whose status is its number of failures; its passes are
# counted here too.
part() {
  local out status
  out=$("$@")
  status=$?
  [[ -n $out ]] && echo "$out"
  passes=$((passes + $(grep -c '^PASS: ' <<<"$out")))
  failures=$((failures + status))
}
part "$here/lintian.sh" "$deb"
part "$here/check-installed.sh" "$work/root/usr"
part "$here/check-debian-docs.sh" "$work/root/usr" "$version" "$distribution" "$here/../../LICENSE"
dpkg-deb -f "$deb" >"$work/control"
part "$here/check-addresses.sh" "$work/root/usr" "${addresses[@]}" "$work/control"
finish
