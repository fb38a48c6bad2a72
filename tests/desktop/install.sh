#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: everything lands inside the prefix,
# the installed tree is what a desktop needs (check-installed.sh), and it
# holds the addresses the build was configured with and no others
# (check-addresses.sh).
# Usage: install.sh build-directory homepage bugtracker screenshot maintainer
set -uo pipefail

(($# == 5)) || { echo "usage: $0 (see its opening lines)" >&2; exit 2; }
build=$1 addresses=("${@:2:4}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/keep-install-manifest.sh"

work=$(mktemp -d)
keep_install_manifest "$build" "$work"
trap 'restore_install_manifest; rm -rf "$work"' EXIT

prefix=$work/prefix
log=$(cmake --install "$build" --prefix "$prefix" 2>&1) \
  || { echo "FAIL: cmake --install"; echo "$log"; exit 1; }

failures=0
outside=$(grep -v "^$prefix/" "$build/install_manifest.txt")
if [[ -z $outside ]]; then
  echo "PASS: all $(wc -l <"$build/install_manifest.txt") installed files are inside the prefix"
else
  echo "FAIL: installed outside the prefix: $outside"
  failures=1
fi

"$here/check-installed.sh" "$prefix" || failures=$((failures + $?))
"$here/check-addresses.sh" "$prefix" "${addresses[@]}" || failures=$((failures + $?))
((failures == 0))
