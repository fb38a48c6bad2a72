#!/usr/bin/env bash
# The resources of the built butterfly.exe as Windows reads them (wrestool
# of icoutils): the icon group MAINICON, which Explorer shows, with its six
# images largest first, each the picture of its PNG, the 256-pixel one kept
# as a PNG stream; and the application manifest, resource 1 of type 24.
# Usage: exe-resources.sh path/to/butterfly.exe path/to/resources
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

exe=$1 resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

listing=$(wrestool -l "$exe" 2>&1) || { echo "FAIL: wrestool -l: $listing"; exit 1; }
grep -q -- "--type=14 --name='MAINICON'" <<<"$listing" && pass "icon group MAINICON" \
  || fail "no icon group MAINICON: $listing"

if wrestool -x --type=14 --name=MAINICON "$exe" -o "$work/main.ico" 2>"$work/err" \
    && [[ -s $work/main.ico ]]; then
  images=$(icotool -l "$work/main.ico" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2@\3/' | paste -sd ' ')
  expected='256x256@32 128x128@32 64x64@32 48x48@32 32x32@32 16x16@32'
  [[ $images == "$expected" ]] && pass "MAINICON holds $images" \
    || fail "MAINICON holds '$images', expected '$expected'"
  (cd "$work" && icotool -x main.ico)
  for size in 256 128 64 48 32 16; do
    image=$(ls "$work"/main_*_${size}x${size}x32.png 2>/dev/null | head -n 1)
    [[ -n $image ]] || { fail "no $size-pixel image in MAINICON"; continue; }
    differ=$(compare -metric AE "$image" "$resources/icons/butterfly-$size.png" null: 2>&1)
    [[ $differ == 0 ]] && pass "its $size-pixel image is butterfly-$size.png" \
      || fail "its $size-pixel image differs from butterfly-$size.png in $differ pixels"
  done
else
  fail "MAINICON does not extract: $(cat "$work/err")"
fi

# The largest image is the group's first, a PNG stream in the icon resource.
first=$(sed -n "s/^--type=3 --name=\([0-9]*\) .*/\1/p" <<<"$listing" | head -n 1)
magic=$(wrestool -x --raw --type=3 --name="$first" "$exe" 2>/dev/null | head -c 8 | od -An -tx1 | tr -d ' \n')
[[ $magic == 89504e470d0a1a0a ]] && pass "the 256-pixel image is stored as PNG" \
  || fail "the first icon image starts with $magic, not the PNG signature"

if wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest" 2>"$work/err" && [[ -s $work/manifest ]]; then
  cmp -s "$work/manifest" "$resources/windows/butterfly.manifest" \
    && pass "manifest 1 is butterfly.manifest ($(stat -c %s "$work/manifest") bytes)" \
    || fail "manifest 1 differs from resources/windows/butterfly.manifest"
else
  fail "no manifest resource 1: $(cat "$work/err")"
fi

finish
