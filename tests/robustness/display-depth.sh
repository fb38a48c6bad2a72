#!/usr/bin/env bash
# The real program on an X server of a given depth (run it through
# tools/with-x11 --depth): on one Qt draws on (16 or 24 bits a pixel) the
# window appears painted, the butterfly flies on ">>" and closing ends it
# with status 0, with no warning of Qt's painter; on one it cannot draw on
# (8 bits) the program shows no black window that runs on, but ends with
# status 1 and one line on stderr that says so, as with no window system.
# Usage: display-depth.sh path/to/butterfly draws|refuses
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

program=$1 expected=$2
depth=$(xdpyinfo | sed -n 's/^ *depth of root window: *\([0-9]*\) planes$/\1/p')
[[ -n $depth ]] || { echo "FAIL: xdpyinfo gives no depth of the root window"; exit 1; }
echo "the X server's root window has $depth bits a pixel"

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" "$program" >"$work/stdout" 2>"$work/stderr" & pid=$!

# Nothing of the program's own or of Qt's painter on stderr, and no
# sanitizer report, in either case but the one line below.
quiet_stderr() {
  local painter
  painter=$(grep -c '^QPainter\|QWidget::paintEngine' "$work/stderr")
  ((painter == 0)) && pass "no warning of Qt's painter" \
    || fail "$painter warnings of Qt's painter, the first: $(grep -m 1 '^QPainter\|QWidget::paintEngine' "$work/stderr")"
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr"; then
    fail "sanitizer report:"; cat "$work/stderr"
  fi
  [[ -s $work/stdout ]] && fail "wrote to stdout: $(head -c 200 "$work/stdout")"
}

if [[ $expected == refuses ]]; then
  line="butterfly: cannot draw its window: Qt paints nothing on the display at DISPLAY=$DISPLAY, of $depth bits a pixel. Run it on a display of 16 or 24 bits."
  # A window that appears, black or not, is the fault; the program's end is
  # waited for up to 20 s, for a loaded machine and a sanitized exit.
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [[ -n $window ]] && break
    sleep 0.1
  done
  if [[ -n ${window:-} ]]; then
    fail "a window appeared (xdotool: $window) on a display Qt cannot draw on"
  elif kill -0 "$pid" 2>/dev/null; then
    fail "still running after 20 s, with no window"
  else
    pass "no window"
  fi
  kill "$pid" 2>/dev/null
  wait "$pid"; status=$?
  ((status == 1)) && pass "exit status 1" || fail "exit status $status, expected 1"
  # The sanitizer build's LeakSanitizer lists the suppressions it used after
  # all else, between lines of dashes (Qt 6.8 leaves one of them at this exit).
  last=$(sed '/^-\{20,\}$/,$d' "$work/stderr" | tail -n 1)
  [[ $last == "$line" ]] && pass "says '$last'" \
    || fail "the last line on stderr is '$last', expected '$line'"
  ours=$(grep -c '^butterfly: ' "$work/stderr")
  ((ours == 1)) || fail "$ours lines of the program's own on stderr"
  quiet_stderr
  finish
  exit
fi

window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[[ -n $window ]] || { echo "FAIL: the window did not appear ($(head -c 300 "$work/stderr"))"; exit 1; }
pass "the window appears"
eval "$(xwininfo -id "$window" | sed -nE 's/^ *Absolute upper-left X: *(-?[0-9]+)$/x=\1/p;
  s/^ *Absolute upper-left Y: *(-?[0-9]+)$/y=\1/p; s/^ *Width: *([0-9]+)$/width=\1/p;
  s/^ *Height: *([0-9]+)$/height=\1/p')"
# The scene, in screen coordinates of the client area.
scene() { import -window root -crop "370x256+$((x + 8))+$((y + 8))" +repage "$1"; }
# Painted, the client area (scene, buttons and all) has more than one
# colour; a window Qt does not draw stays black.
for _ in $(seq 100); do
  import -window root -crop "${width}x$height+$x+$y" +repage "$work/window.png"
  colours=$(identify -format %k "$work/window.png")
  ((colours > 1)) && break
  sleep 0.05
done
((colours > 1)) && pass "the window is painted ($colours colours)" \
  || fail "the window is one colour: $(convert "$work/window.png" -format '%[pixel:p{0,0}]' info:)"
# The sky, (166,202,240), as near as the depth gives it: 5 or 6 bits a
# channel at 16 bits a pixel.
scene "$work/empty.png"
sky=$(convert "$work/empty.png" -format '%[fx:int(255*p{100,100}.r)] %[fx:int(255*p{100,100}.g)] %[fx:int(255*p{100,100}.b)]' info:)
read -r red green blue <<<"$sky"
near() { (($1 - $2 <= 8 && $2 - $1 <= 8)); }
near "$red" 166 && near "$green" 202 && near "$blue" 240 && pass "sky-blue scene ($sky)" \
  || fail "the scene at start is ($sky), not sky blue (166 202 240)"

# ">>" at its centre: the butterfly appears and flies, within two seconds.
xdotool mousemove --window "$window" $((112 + 37)) $((280 + 12)) click 1
for _ in $(seq 20); do
  sleep 0.1
  scene "$work/flying.png"
  changed=$(compare -metric AE "$work/empty.png" "$work/flying.png" null: 2>&1)
  ((changed > 500)) && break
done
((changed > 500)) && pass "the butterfly flies ($changed pixels changed)" \
  || fail "only $changed pixels changed after '>>'"

# Closed, as in x11-session.sh: the key again each second, for a window
# manager still busy giving the window the focus.
for _ in $(seq 5); do
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.01; done
done
if kill -0 "$pid" 2>/dev/null; then
  fail "still running 5 s after the close"
else
  wait "$pid"; status=$?
  ((status == 0)) && pass "closed: status 0" || fail "closed: status $status"
fi
ours=$(grep -c '^butterfly: ' "$work/stderr")
((ours == 0)) || fail "the program said: $(grep -m 1 '^butterfly: ' "$work/stderr")"
quiet_stderr
finish
