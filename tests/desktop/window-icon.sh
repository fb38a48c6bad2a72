#!/usr/bin/env bash
# The real program's window icon on X11 (run it through tools/with-x11): the
# window's _NET_WM_ICON lists the six sizes the icon is drawn for, each with
# the picture of its own PNG, and the window manager draws it in the title bar.
# Usage: window-icon.sh path/to/butterfly path/to/resources/icons
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

program=$1 icons=$2

work=$(mktemp -d)
"$program" & pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
window=$(await_window)
[[ -n $window ]] || { echo "FAIL: the window did not appear"; exit 1; }

# The icon comes once the window is on screen, in the event loop's first
# pass: two seconds are a long time for that.
mapped=$(date +%s%N)
sizes=$(window_icon_images "$window" "$work") || { echo "FAIL: _NET_WM_ICON does not parse"; exit 1; }
[[ -n $sizes ]] || { echo "FAIL: the window has no _NET_WM_ICON 2 s after it showed"; exit 1; }
pass "_NET_WM_ICON set $((($(cat "$work/icon.arrived") - mapped) / 1000000)) ms after the window showed"

# Qt may list the sizes in any order.
sorted=$(tr ' ' '\n' <<<"$sizes" | sort -n | paste -sd ' ')
expected='16x16 32x32 48x48 64x64 128x128 256x256'
[[ $sorted == "$expected" ]] && pass "_NET_WM_ICON sizes: $sizes" \
  || fail "_NET_WM_ICON sizes: $sizes, expected $expected"

# Each image against its PNG; 1% absorbs the rounding of premultiplied alpha.
for size in $sizes; do
  n=${size%x*}
  png=$icons/butterfly-$n.png
  [[ -f $png ]] || { fail "$size: no $png to compare with"; continue; }
  differ=$(compare -metric AE -fuzz 1% "$(icon_png "$work" "$size")" "$png" null: 2>&1)
  [[ $differ == 0 ]] && pass "$size shows butterfly-$n.png" \
    || fail "$size differs from butterfly-$n.png in $differ pixels"
done

# What the window manager draws of it.
read -r left _ top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
sleep 0.2
purple=$(title_bar_purple $((x - left)) $((y - top)))
((purple > 10)) && pass "the title bar shows the butterfly ($purple purple pixels)" \
  || fail "the title bar shows no butterfly in its corner ($purple purple pixels)"

finish
