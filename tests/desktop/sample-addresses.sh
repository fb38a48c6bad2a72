#!/usr/bin/env bash
# The program configured with sample addresses, of the example.org domain
# that RFC 2606 keeps for examples, and packed: the package and the tree it
# installs hold each address where it belongs, and lintian has nothing to say
# (package.sh). Builds what the package needs in a scratch tree.
# Usage: sample-addresses.sh source-directory version [cmake-option...]
set -uo pipefail

source=$1 version=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

homepage=https://butterfly.example.org/
# An ampersand, which the metainfo has to escape.
bugtracker='https://butterfly.example.org/bugs?product=butterfly&state=open'
screenshot=https://butterfly.example.org/screenshot.png
maintainer='Ann Example <ann@example.org>'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build

# The package is made of the program, its manual page and its changelog; the
# rest of the project (tests, benchmarks) stays unbuilt.
log=$(cmake -S "$source" -B "$build" "$@" -DBUILD_TESTING=OFF \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
        -DBUTTERFLY_HOMEPAGE_URL="$homepage" -DBUTTERFLY_BUGTRACKER_URL="$bugtracker" \
        -DBUTTERFLY_SCREENSHOT_URL="$screenshot" -DBUTTERFLY_MAINTAINER="$maintainer" 2>&1) \
  || { echo "FAIL: configuring with the sample addresses"; echo "$log"; exit 1; }
log=$(cmake --build "$build" --parallel "$(nproc)" \
        --target butterfly manual_page debian_changelog 2>&1) \
  || { echo "FAIL: building"; echo "$log"; exit 1; }
echo "PASS: configured with $homepage, $bugtracker, $screenshot and $maintainer, and built"

"$here/package.sh" "$build" "$version" "$homepage" "$bugtracker" "$screenshot" "$maintainer"
