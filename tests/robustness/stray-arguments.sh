#!/usr/bin/env bash
# The program reads no command-line arguments, and passes none on to Qt:
# started with stray ones, some of which Qt alone would honour (-reverse,
# -style, -platform, ...), it behaves exactly as without. Run it through
# tools/with-x11. For each start: the window's frame, size and title, and the
# pixels of its content as it opens, after a click on "<" and after a click
# on "Stop", all as in a start without arguments; and ">" still flies.
# Usage: stray-arguments.sh path/to/butterfly
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

program=$1

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# The window's content at screen position $x,$y into $1, once it has settled:
# painted (a window not yet painted is one colour, and stays so as long as
# a slow start-up takes) and two pictures in a row the same.
grab() { import -window root -crop "${width}x$height+$x+$y" +repage "$1"; }
content() {
  grab "$1"
  for _ in $(seq 100); do
    sleep 0.05
    grab "$work/again.png"
    [[ $(compare -metric AE "$1" "$work/again.png" null: 2>&1) == 0 &&
       $(identify -format %k "$1") -gt 1 ]] && return
    mv "$work/again.png" "$1"
  done
}
# A click at the centre of a 75 x 25 button whose top-left is at $1,$2.
click() {
  xdotool mousemove --window "$window" $(($1 + 37)) $(($2 + 12)) click 1
  sleep 0.2
}

# Starts the program with the given arguments and records what it shows
# under $work/$name: a line of geometry and title, and three pictures.
run() {
  local name=$1; shift
  local label=${*:-no arguments}
  # The pointer away from where the window opens: hovering changes pixels.
  xdotool mousemove 5 5
  "$program" "$@" 2>"$work/$name.stderr" & pid=$!
  window=$(await_window)
  if [[ -z $window ]]; then
    fail "$name: the window did not appear"; kill "$pid" 2>/dev/null; wait "$pid"; pid=
    return 1
  fi
  sleep 0.3
  local left top title
  read -r left _ top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(xwininfo -id "$window" | sed -n 's/.*Width: *//p')
  height=$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')
  title=$(window_text "$window")
  echo "frame at $((x - left)),$((y - top)), client ${width}x$height, title $title" >"$work/$name.geometry"

  content "$work/$name-opened.png"
  click 200 280 && content "$work/$name-back.png"
  click 288 280 && content "$work/$name-stop.png"
  # ">": the scene changes within two seconds.
  click 24 280
  local changed=0
  for _ in $(seq 20); do
    grab "$work/$name-flying.png"
    changed=$(compare -metric AE "$work/$name-stop.png" "$work/$name-flying.png" null: 2>&1)
    ((changed > 500)) && break
    sleep 0.1
  done
  ((changed > 500)) && pass "$label: '>' flies" || fail "$label: '>' changed only $changed pixels"

  kill "$pid"; wait "$pid" 2>/dev/null; pid=
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/$name.stderr"; then
    fail "$label: sanitizer report:"; cat "$work/$name.stderr"
  fi
}

run plain || exit 1
echo "without arguments: $(cat "$work/plain.geometry")"

cases=(
  "--foo bar"
  "-reverse"
  "-style windows"
  "-qwindowgeometry 200x100+10+10 -qwindowtitle Stray"
  "-platform offscreen"
  "-display :99"
  "--help"
)
for arguments in "${cases[@]}"; do
  # shellcheck disable=SC2086 # the words of the case are its arguments
  run stray $arguments || continue
  if cmp -s "$work/plain.geometry" "$work/stray.geometry"; then
    pass "$arguments: same frame, size and title"
  else
    fail "$arguments: $(cat "$work/stray.geometry")"
  fi
  for state in opened back stop; do
    difference=$(compare -metric AE "$work/plain-$state.png" "$work/stray-$state.png" null: 2>&1)
    if [[ $difference == 0 ]]; then
      pass "$arguments: same content ($state)"
    else
      fail "$arguments: content ($state) differs in $difference pixels"
    fi
  done
done

finish
