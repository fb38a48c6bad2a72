#!/usr/bin/env bash
# The Windows zip as a user meets it, run under Wine on an X server with a
# window manager (the Windows suite runs under tools/with-x11):
#   - it holds butterfly.exe, the DLLs it needs and their notices, and
#     nothing else: every DLL is imported by another file of the zip, every
#     import is in the zip or is Windows' own, the two Qt plugins are where
#     Qt looks, all stripped, all for ASLR and DEP; the program's licence
#     and those of Qt and of the MinGW-w64 runtime, with the Debian
#     packages they come from (licenses.sh);
#   - unpacked into an empty folder and started with nothing else on its
#     path, the window opens with its title, its size, its frame at (346,
#     390) as Windows has it, its client area on the screen where Windows
#     has it, and its empty sky-blue scene, and its title bar shows the
#     MAINICON images, as the window manager gets them and draws them;
#   - ">>" flies the butterfly: 10 pixels right and 5 up a tick, with the
#     same wing position every other tick; "Stop" freezes it;
#   - closing the window ends the program with status 0.
# Usage: zip-session.sh build-directory version path/to/resources/icons LICENSE qt-prefix compiler
#                       wine-run window_info.exe
# Needs WINEPREFIX, a prefix made by prepare-prefix.sh.
set -uo pipefail
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/session.sh"

build=$1 version=$2 icons=$3 license=$4 qt=$5 compiler=$6 wine_run=$7 window_reader=$8
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

log=$(cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/out" 2>&1) \
  || { echo "FAIL: cpack"; echo "$log"; exit 1; }
zip=$work/out/butterfly-$version-win64.zip
[[ -f $zip ]] || { echo "FAIL: no $(basename "$zip"): $(ls "$work/out")"; exit 1; }
pass "$(basename "$zip"), $(stat -c %s "$zip") bytes"

# Unpacked where nothing of the build is.
mkdir "$work/user"
(cd "$work/user" && cmake -E tar xf "$zip") || { echo "FAIL: the zip does not unpack"; exit 1; }
folder=$work/user/butterfly-$version-win64
[[ -f $folder/butterfly.exe ]] && pass "butterfly-$version-win64/butterfly.exe" \
  || { echo "FAIL: no butterfly.exe in the folder: $(cd "$work/user" && find . | sort)"; exit 1; }
# Besides the program and the DLLs, only their notices.
out=$("$(dirname "$0")/licenses.sh" "$folder" "$license" "$qt" "$compiler")
status=$?
echo "$out"
passes=$((passes + $(grep -c '^PASS: ' <<<"$out")))
failures=$((failures + status))
for plugin in platforms/qwindows.dll styles/qmodernwindowsstyle.dll; do
  [[ -f $folder/$plugin ]] && pass "$plugin" || fail "no $plugin"
done

# Each executable's headers, sections and symbols, read once: its imports
# (lowercase, as Windows looks them up case-insensitively), whether it is
# stripped, and whether it loads at a random address (with the relocations
# that takes) with data never executed.
needed= unstripped= unhardened=
for file in $(cd "$folder" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \)); do
  headers=$(x86_64-w64-mingw32-objdump -p -h -t "$folder/$file")
  needed+=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')$'\n'
  grep -q '\.debug_' <<<"$headers" && unstripped+=" $file"
  grep -q '^\[ *[0-9]*\](sec' <<<"$headers" && unstripped+=" $file(symbols)"
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT '\.reloc'; do
    grep -q "$flag" <<<"$headers" || unhardened+=" $file(${flag#\\})"
  done
done
needed=$(sort -u <<<"$needed" | sed '/^$/d')
system32=$WINEPREFIX/drive_c/windows/system32
shipped=$(cd "$folder" && find . -maxdepth 1 -name '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z' | sort)
for dll in $shipped; do
  grep -qx "$dll" <<<"$needed" || fail "$dll is in the zip, but nothing imports it"
done
missing=
for dll in $needed; do
  grep -qx "$dll" <<<"$shipped" && continue
  # API sets: names the Windows loader maps to its own DLLs, not files.
  [[ $dll == api-ms-win-* || $dll == ext-ms-* ]] && continue
  [[ -n $(find "$system32" -maxdepth 1 -iname "$dll" -print -quit) ]] || missing+=" $dll"
done
[[ -z $missing ]] && pass "every import is in the zip or Windows' own: $(paste -sd ' ' <<<"$shipped")" \
  || fail "imported, but neither in the zip nor in Windows:$missing"
[[ -z $unstripped ]] && pass "all stripped" || fail "not stripped:$unstripped"
[[ -z $unhardened ]] && pass "ASLR with relocations, and DEP, for every file" \
  || fail "not hardened:$unhardened"

# Started from its folder, with no path to the build's Qt or compiler.
cd "$folder" || exit 1
xdotool mousemove 5 5
start_program ./butterfly.exe
await_program_window || { echo "FAIL: the window did not appear"; no_window; exit 1; }
pass "the window opened"
check_client_area
# Where Windows has the window. From Windows 10 on, the resizing borders at
# the left, the right and the bottom are invisible, as wide as the border
# between the window's rectangle and its client area: the frame a user sees
# starts at the client area's left edge and the rectangle's top edge, and
# the program puts that corner at (346, 390). Wine shows the client area at
# the same place on the X screen, and the window manager draws its own frame
# around it, which is not Windows' frame.
info=$("$wine_run" "$window_reader" 'Анимация' 2>&1)
read -r _ window_y < <(sed -n 's/^Window=\([0-9-]*\),\([0-9-]*\) .*/\1 \2/p' <<<"$info")
read -r client_x client_y < <(sed -n 's/^Client=\([0-9-]*\),\([0-9-]*\) .*/\1 \2/p' <<<"$info")
[[ ${client_x:-}/${window_y:-} == 346/390 ]] && pass "Windows has the window's frame at 346,390" \
  || fail "Windows has the window's frame at ${client_x:-?},${window_y:-?}, not at 346,390: $info"
[[ ${client_x:-},${client_y:-} == "$x,$y" ]] \
  && pass "the client area on the screen at $x,$y, where Windows has it (the window manager's frame at $frame_x,$frame_y)" \
  || fail "the client area on the screen at $x,$y, where Windows has it at ${client_x:-?},${client_y:-?}"

# The title bar's icon: Wine hands the window's small and large icons to the
# window manager as _NET_WM_ICON.
icon_sizes=$(window_icon_images "$window" "$work") || fail "_NET_WM_ICON does not parse"
for size in $icon_sizes; do
  png=$icons/butterfly-${size%x*}.png
  [[ -f $png ]] || { fail "a $size title bar icon, which MAINICON does not hold"; continue; }
  differ=$(compare -metric AE -fuzz 1% "$(icon_png "$work" "$size")" "$png" null: 2>&1)
  [[ $differ == 0 ]] && pass "title bar icon $size is MAINICON's" \
    || fail "title bar icon $size differs from MAINICON's in $differ pixels"
done
sorted=$(tr ' ' '\n' <<<"$icon_sizes" | sort -n | paste -sd ' ')
[[ $sorted == '16x16 32x32' ]] \
  || fail "title bar icon sizes: '$icon_sizes', expected the small 16x16 and the large 32x32"
purple=$(title_bar_purple "$frame_x" "$frame_y")
((purple > 10)) && pass "the title bar shows the butterfly ($purple purple pixels)" \
  || fail "the title bar shows no butterfly in its corner ($purple purple pixels)"

check_empty_scene "$work/empty.png"
check_flight "$work"

# Closing while it flies.
close_while_flying

finish
