#!/usr/bin/env bash
# The resources of the built butterfly.exe as Windows reads them (wrestool
# of icoutils): the icon group MAINICON, which Explorer shows, with its six
# images largest first, each the picture of its PNG, the 256-pixel one kept
# as a PNG stream; the application manifest, resource 1 of type 24, and
# what Windows makes of it when it starts the program, under Wine through
# CreateActCtxW and QueryActCtxW (manifest_info.exe); and the version resource, read under Wine through GetFileVersionInfoW and
# VerQueryValueW (version_info.exe): the version's numbers and strings, the
# program's name, its makers and the licence's copyright line, in UTF-16
# as Windows shows them.
# Usage: exe-resources.sh path/to/butterfly.exe path/to/resources version wine-run path/to/version_info.exe
#                         path/to/manifest_info.exe
# Needs WINEPREFIX, a prefix made by prepare-prefix.sh.
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

exe=$1 resources=$2 version=$3 wine_run=$4 reader=$5 manifest_reader=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

listing=$(wrestool -l "$exe" 2>&1) || { echo "FAIL: wrestool -l: $listing"; exit 1; }
grep -q -- "--type=14 --name='MAINICON'" <<<"$listing" && pass "icon group MAINICON" \
  || fail "no icon group MAINICON: $listing"

if differences=$(icon_group_differences "$exe" MAINICON "$resources/icons" "$work"); then
  images=$(icotool -l "$work/group.ico" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2@\3/' | paste -sd ' ')
  expected='256x256@32 128x128@32 64x64@32 48x48@32 32x32@32 16x16@32'
  [[ $images == "$expected" ]] && pass "MAINICON holds $images" \
    || fail "MAINICON holds '$images', expected '$expected'"
  [[ -z $differences ]] && pass "each image of MAINICON is its butterfly-<size>.png" \
    || { fail "MAINICON's images:"; sed 's/^/  /' <<<"$differences"; }
else
  fail "MAINICON: $differences"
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

# The manifest as Windows reads it: the program's assembly and version 6 of
# the common controls, which Windows finds in its side-by-side store;
# Windows 10 and 11 (one identifier for both); per-monitor DPI awareness,
# version 2; and the rights of the user who starts it.
expected='assembly io.github.animacija.Butterfly 1.0.0.0
assembly Microsoft.Windows.Common-Controls 6.0
supportedOS {8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}
dpiAwareness PerMonitorV2
runLevel asInvoker uiAccess false'
if info=$("$wine_run" "$manifest_reader" "Z:$exe" 2>"$work/err"); then
  echo "$info" | sed 's/^/  /'
  # An assembly as its name and the version, the common controls' to the minor number.
  found=$(sed -E -e 's/^(assembly [^,]*),.*version="([0-9.]*)".*/\1 \2/' \
                 -e 's/^(assembly Microsoft\.Windows\.Common-Controls [0-9]+\.[0-9]+)[.0-9]*$/\1/' <<<"$info")
  if [[ $found == "$expected" ]]; then
    pass "the manifest as Windows reads it"
  else
    fail "the manifest as Windows reads it differs from what is expected:"
    differing_lines "$expected" "$found"
  fi
else
  fail "Windows reads no manifest: $info $(cat "$work/err")"
fi

# Every line as Windows gives it; the strings of a neutral language, in
# UTF-16 (code page 1200), and nothing else.
copyright=$(grep -m 1 '^Copyright ' "$resources/../LICENSE")
expected="FileVersion $version.0
ProductVersion $version.0
FileFlags 0x0
FileOS 0x40004
FileType 0x1
Translation 0000 04b0
CompanyName=The Анимация developers
FileDescription=Анимация
FileVersion=$version
InternalName=butterfly
LegalCopyright=$copyright
OriginalFilename=butterfly.exe
ProductName=Анимация
ProductVersion=$version"
if info=$("$wine_run" "$reader" "Z:$exe" 2>"$work/err"); then
  echo "$info" | sed 's/^/  /'
  if [[ $info == "$expected" ]]; then
    pass "the version resource as Windows reads it"
  else
    fail "the version resource differs from what is expected:"
    differing_lines "$expected" "$info"
  fi
else
  fail "no version resource: $info $(cat "$work/err")"
fi

finish
