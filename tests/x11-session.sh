#!/usr/bin/env bash
# The real program on an X server with a window manager (run it through
# tools/with-x11): where its frame stands, that it flies, and that closing
# it while it flies ends it at once with status 0.
# Usage: x11-session.sh path/to/butterfly [button]
#   button: the one that starts the flight, ">>" (the fast speed; the
#           default) or ">" (the normal speed)
set -uo pipefail
source "$(dirname "$0")/checks.sh"

program=$1 button=${2:->>}
case $button in
  '>') button_x=24 ;;
  '>>') button_x=112 ;;
  *) echo "usage: $0 path/to/butterfly ['>' | '>>']" >&2; exit 2 ;;
esac

"$program" & pid=$!
window=$(await_window)
[[ -n $window ]] || { echo "FAIL: the window did not appear"; kill "$pid"; exit 1; }
sleep 0.3

# The window manager's frame: left, right, top and bottom extents.
read -r left _ top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
width=$(xwininfo -id "$window" | sed -n 's/.*Width: *//p')
height=$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')
if [[ $((x - left)),$((y - top)) == 346,390 ]]; then
  pass "frame's top-left corner at 346,390"
else
  fail "frame's top-left corner at $((x - left)),$((y - top)), client at $x,$y, extents $left,$top"
fi
[[ ${width}x$height == 387x318 ]] && pass "client area 387x318" || fail "client area ${width}x$height"

title=$(window_text "$window")
[[ $title == '"Анимация"' ]] && pass "title $title" || fail "title $title"

# The scene, in screen coordinates of the client area.
scene() { import -window root -crop "370x256+$((x + 8))+$((y + 8))" +repage "$1"; }
work=$(mktemp -d)
trap 'rm -rf "$work"; kill "$pid" 2>/dev/null' EXIT
# A window is one colour until its first paint, which a loaded machine may
# delay; painted, its client area (scene, buttons and all) has more.
for _ in $(seq 100); do
  import -window root -crop "${width}x$height+$x+$y" +repage "$work/window.png"
  (($(identify -format %k "$work/window.png") > 1)) && break
  sleep 0.05
done
scene "$work/empty.png"
colours=$(convert "$work/empty.png" -crop 368x254+1+1 +repage -unique-colors txt:- | grep -c '^[0-9]')
sky=$(convert "$work/empty.png" -format '%[pixel:p{100,100}]' info:)
[[ $colours == 1 && $sky == 'srgb(166,202,240)' ]] && pass "empty sky-blue scene" \
  || fail "scene at start: $colours colours, $sky"

# The button at its centre: the butterfly appears and flies.
xdotool mousemove --window "$window" $((button_x + 37)) $((280 + 12)) click 1
sleep 0.45
# Within two seconds, for a loaded machine.
for _ in $(seq 16); do
  scene "$work/flying.png"
  changed=$(compare -metric AE "$work/empty.png" "$work/flying.png" null: 2>&1)
  ((changed > 500)) && break
  sleep 0.1
done
((changed > 500)) && pass "the butterfly flies ($changed pixels changed)" \
  || fail "only $changed pixels changed after '$button'"

# Closing while it flies: the window manager asks the window to close. The
# program ends at once; the wait leaves room for a loaded machine (and a
# sanitized program's exit), and never blocks on a program that stays.
# A key pressed while the window manager is still busy giving the window
# the focus is lost now and then: it is pressed again each second.
started=$(date +%s%N)
for _ in $(seq 5); do
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.01; done
done
elapsed=$((($(date +%s%N) - started) / 1000000))
if kill -0 "$pid" 2>/dev/null; then
  fail "still running ${elapsed} ms after the close"
else
  wait "$pid"; status=$?
  ((status == 0)) && pass "closed while flying: status 0 after ${elapsed} ms" \
    || fail "closed while flying: status $status after ${elapsed} ms"
fi

finish
