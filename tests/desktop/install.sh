#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: everything lands inside the prefix,
# and the installed tree is what a desktop needs (check-installed.sh).
# Usage: install.sh build-directory
set -uo pipefail

build=$1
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
((failures == 0))
