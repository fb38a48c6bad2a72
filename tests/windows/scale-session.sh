#!/usr/bin/env bash
# The Windows zip on a screen of 150 or 200 percent, as most Windows laptops
# run, under Wine on an X server with a window manager: the Wine prefix's
# LogPixels (144 or 192 dots per inch, against Windows' 96) is set for the
# run and put back after it. Windows takes a new scale at the next sign-in,
# and Wine (from Wine 10) when the prefix's session starts, so the session
# ends after each change. Unpacked and started as zip-session.sh does,
#   - the client area is its 387 x 318 logical pixels in device pixels:
#     581 x 477 at 150 %, 774 x 636 at 200 %;
#   - the scene is empty and sky blue at start;
#   - ">>" brings the butterfly drawn in its box of 90 logical pixels, 135
#     or 180 device pixels, "Stop" freezes it, and each two ticks take it
#     20 logical pixels right and 10 up: +30,-15 device pixels at 150 %,
#     where a single tick's 7.5 pixels up cannot be drawn, +40,-20 at 200 %;
#   - closing the window ends the program with status 0.
# Usage: scale-session.sh build-directory version dots-per-inch
# Needs WINEPREFIX, a prefix made by prepare-prefix.sh.
set -uo pipefail
source "$(dirname "$0")/../checks.sh"
scale=$(($3 * 100 / 96))
source "$(dirname "$0")/session.sh"

build=$1 version=$2 dpi=$3
work=$(mktemp -d)
pid=
desktop='HKCU\Control Panel\Desktop'
end_session() { wineserver -k 2>/dev/null; wineserver -w; }
restore() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  if [[ -n ${before:-} ]]; then
    reg add "$desktop" /v LogPixels /t REG_DWORD /d "$before" /f
  else
    reg delete "$desktop" /v LogPixels /f
  fi
  end_session
  rm -rf "$work"
}
before=$(WINEDEBUG=-all wine reg query "$desktop" /v LogPixels 2>/dev/null \
  | awk '$1 == "LogPixels" { print $3 }')
trap restore EXIT

log=$(cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/out" 2>&1) \
  || { echo "FAIL: cpack"; echo "$log"; exit 1; }
mkdir "$work/user"
(cd "$work/user" && cmake -E tar xf "$work/out/butterfly-$version-win64.zip") \
  || { echo "FAIL: the zip does not unpack"; exit 1; }

reg add "$desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f || { echo "FAIL: LogPixels not set"; exit 1; }
end_session
pass "LogPixels $dpi: a screen of $scale %"

cd "$work/user/butterfly-$version-win64" || exit 1
xdotool mousemove 5 5
start_program ./butterfly.exe
await_program_window || { echo "FAIL: the window did not appear"; no_window; exit 1; }
pass "the window opened"
check_client_area
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
width=${size%x*} height=${size#*x}
((x >= 0 && y >= 0 && x + width <= screen_width && y + height <= screen_height)) \
  || fail "the client area at $x,$y is not wholly on the ${screen_width}x$screen_height screen"

check_empty_scene "$work/empty.png"
check_flight "$work"
close_while_flying

finish
