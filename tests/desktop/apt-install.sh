#!/usr/bin/env bash
# The package as the user of an arm64 board (a Raspberry Pi, say) meets it:
# `apt install ./butterfly_<version>_arm64.deb` in a copy of a clean arm64
# root of the Debian release the build is for, whose programs run through
# qemu-user; then the installed program, run in that root on the X server
# this script is given (run it through tools/with-x11): the window
# "Анимация" appears where it belongs, flies on ">", and closed, ends with
# status 0 (x11-session.sh). The arm64 build roots (tools/debian-arm64)
# hold such a clean root for the arm64 suite.
# Needs root: the copy's /proc and /dev are bind mounts, and apt and the
# program run chrooted.
# Usage: apt-install.sh clean-root build-directory
set -uo pipefail

(($# == 2)) || { echo "usage: $0 (see its opening lines)" >&2; exit 2; }
clean=$1 build=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ -f $clean/.complete ]] \
  || { echo "FAIL: no clean arm64 root at $clean (tools/debian-arm64 makes one for the arm64 suite)"; exit 1; }
(($(id -u) == 0)) || { echo "FAIL: the clean root's mounts and chroot need root"; exit 1; }
source "$here/keep-install-manifest.sh"

work=$(mktemp -d)
root=$work/root
keep_install_manifest "$build" "$work"
unmount_all() {
  awk -v r="$root/" 'index($2 "/", r) == 1 { print $2 }' /proc/mounts | sort -r \
    | while read -r dir; do umount -l "$dir"; done
}
trap 'restore_install_manifest; unmount_all; rm -rf --one-file-system "$work"' EXIT

log=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" 2>&1) \
  || { echo "FAIL: cpack"; echo "$log"; exit 1; }
debs=("$work"/out/butterfly_*_arm64.deb)
[[ -f ${debs[0]} ]] || { echo "FAIL: cpack made no arm64 package: $(ls "$work/out")"; exit 1; }
deb=$(basename "${debs[0]}")

cp -a "$clean" "$root" || { echo "FAIL: copying the clean root"; exit 1; }
for dir in /proc /dev /dev/pts; do mount --bind "$dir" "$root$dir"; done
cp "${debs[0]}" "$root/tmp/"
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}

# apt as a user runs it, recommended packages and all.
echo "# apt-get install ./$deb, in Debian $(cat "$root/etc/debian_version") $(in_root dpkg --print-architecture)"
log=$(in_root apt-get update 2>&1) || { echo "FAIL: apt-get update"; echo "$log"; exit 1; }
log=$(in_root apt-get install --yes "/tmp/$deb" 2>&1) \
  || { echo "FAIL: apt-get install ./$deb"; echo "$log"; exit 1; }
grep -E '^(The following NEW packages|[0-9]+ upgraded|Setting up butterfly)' <<<"$log" | sed 's/^/  /'
installed=$(in_root dpkg-query -W -f '${Version} ${Architecture} ${db:Status-Abbrev}' butterfly)
echo "PASS: apt installed butterfly $installed"

# The installed program in the root, on this X server: the same process,
# which x11-session.sh watches and closes.
printf '#!/bin/bash\nexec chroot %q /usr/bin/env -i DISPLAY="$DISPLAY" HOME=/root LANG=C.UTF-8 /usr/bin/butterfly\n' \
  "$root" >"$work/butterfly"
chmod +x "$work/butterfly"
"$here/../x11-session.sh" "$work/butterfly" '>'
