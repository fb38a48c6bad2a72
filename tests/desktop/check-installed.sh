#!/usr/bin/env bash
# Checks an installed tree (a prefix such as /usr or /usr/local) the way a
# desktop finds the program: its desktop entry, the program the entry starts
# (with no RPATH of its own), the icon the entry names, looked up in the
# hicolor theme, the manual page, and the AppStream metainfo. Prints
# PASS/FAIL lines; the status is the number of failures.
# Usage: check-installed.sh prefix
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

prefix=$1
app_id=io.github.animacija.Butterfly

entry=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
[[ -f $entry ]] || { fail "no desktop entry $entry"; exit "$failures"; }

# Errors and warnings fail; hints only suggest.
report=$(desktop-file-validate "$entry" 2>&1)
if [[ $? == 0 ]] && ! grep -qE 'error:|warning:' <<<"$report"; then
  pass "desktop-file-validate"
else
  fail "desktop-file-validate: $report"
fi

# The program finds Qt where the system keeps it: no RPATH or RUNPATH of its
# own, which would load a stray copy first (as $ORIGIN would).
paths=$(readelf -dW "$prefix/bin/butterfly" 2>&1 | grep -E '\((RPATH|RUNPATH)\)')
[[ -z $paths ]] && pass "bin/butterfly has no RPATH or RUNPATH (readelf -d)" \
  || fail "bin/butterfly: $paths"

key() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
program=$(key Exec)
program=${program%% *}
[[ -x $prefix/bin/$program ]] && pass "Exec=$program is installed in bin" \
  || fail "Exec=$program, but there is no $prefix/bin/$program"

# The icon by the entry's name: every size drawn for, and the scalable one.
icon=$(key Icon)
[[ $icon == "$app_id" ]] && pass "Icon=$icon" || fail "Icon=$icon, expected the application id $app_id"
theme=$prefix/share/icons/hicolor
for size in 16 32 48 64 128 256; do
  png=$theme/${size}x$size/apps/$icon.png
  if [[ ! -f $png ]]; then
    fail "no $icon.png in hicolor/${size}x$size"
    continue
  fi
  found=$(identify -format '%m %wx%h' "$png" 2>&1)
  [[ $found == "PNG ${size}x$size" ]] && pass "hicolor/${size}x$size/apps/$icon.png is $found" \
    || fail "hicolor/${size}x$size/apps/$icon.png is $found"
done
svg=$theme/scalable/apps/$icon.svg
type=$(file -b --mime-type "$svg" 2>&1)
[[ $type == image/svg+xml ]] && pass "hicolor/scalable/apps/$icon.svg is $type" \
  || fail "hicolor/scalable/apps/$icon.svg: $type"
stray=$(find "$theme" -name "$icon.*" | grep -vE "/(16x16|32x32|48x48|64x64|128x128|256x256)/apps/$icon\.png$|/scalable/apps/$icon\.svg$")
[[ -z $stray ]] || fail "icons in unexpected places: $stray"

# The manual page, compressed, where man finds it (manual-page.sh reads the
# page itself).
# man picks the Russian one for a reader whose language is Russian.
for language in en ru; do
  page=$(MANPATH=$prefix/share/man man -L "$language" -w butterfly 2>&1)
  wanted=$prefix/share/man/man1/butterfly.1.gz
  [[ $language == en ]] || wanted=$prefix/share/man/$language/man1/butterfly.1.gz
  [[ $page == "$wanted" ]] && pass "man -L $language finds ${page#"$prefix/"}" \
    || fail "man -L $language finds '$page', not $wanted"
  whatis=$(lexgrog "$wanted" 2>&1)
  [[ $whatis == *': "butterfly - '* ]] && pass "${wanted#"$prefix/"}: ${whatis#*: }" \
    || fail "${wanted#"$prefix/"}: $whatis"
done

# The metainfo on its own, then with the tree: its launchable entry must be
# installed beside it.
[[ -f $metainfo ]] || { fail "no metainfo $metainfo"; exit "$failures"; }
found=$(appstream_findings "$metainfo")
[[ -z $found ]] && pass "appstreamcli validate: no error or warning" \
  || fail "appstreamcli validate: $found"
found=$(appstream_findings --tree "$prefix")
[[ -z $found ]] && pass "appstreamcli validate-tree: no error or warning" \
  || fail "appstreamcli validate-tree: $found"

exit "$failures"
