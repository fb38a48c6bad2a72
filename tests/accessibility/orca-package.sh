#!/usr/bin/env bash
# The program of the Debian package, with the real screen reader: the
# package's files unpacked as dpkg installs them, and Orca's session with
# that program (orca_session.py), Orca started first, in English and in
# Russian. Orca must say each state alone, as it does for the build tree's
# program: a program built against an older Qt than the machine's gets
# every state read with its role before it ("notification | Flying").
# Given a build folder, the package is the one cpack makes of that build;
# given a .deb (a release's), that package.
# Usage: orca-package.sh build-directory | package.deb
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$here/../..
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ -d $1 ]]; then
  source "$top/tests/desktop/keep-install-manifest.sh"
  keep_install_manifest "$1" "$work"
  log=$(cpack -G DEB --config "$1/CPackConfig.cmake" -B "$work/out" 2>&1)
  status=$?
  restore_install_manifest
  ((status == 0)) || { echo "FAIL: cpack"; echo "$log"; exit 1; }
  deb=$(find "$work/out" -maxdepth 1 -name 'butterfly_*.deb')
else
  deb=$1
fi
[[ -f $deb ]] || { echo "FAIL: no package: ${deb:-cpack made none}"; exit 1; }
dpkg-deb -x "$deb" "$work/root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }
echo "PASS: $(basename "$deb") unpacked"

status=0
for language in en ru; do
  echo "--- $(basename "$deb"), Orca first, $language"
  "$top/tools/with-x11" "$top/tools/with-at-spi" \
    /usr/bin/python3 "$here/orca_session.py" "$work/root/usr/bin/butterfly" first "$language" \
    || status=1
done
exit "$status"
