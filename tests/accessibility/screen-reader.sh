#!/usr/bin/env bash
# The real program as a screen reader meets it, through the AT-SPI bus: its
# accessibility tree, the buttons pressed through their actions, what the
# scene announces and the butterfly's flight on screen (screen_reader.py).
# Then the window is closed as a user closes it: the program ends with
# status 0 and no sanitizer report. Run it through tools/with-x11 and
# tools/with-at-spi.
# Usage: screen-reader.sh path/to/butterfly
set -uo pipefail
here=$(dirname "$0")
source "$here/../checks.sh"

program=$1

work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# Nothing here says a screen reader runs: the program joins the
# accessibility bus all the same (src/AccessibilityBus.h). In English, the
# language the names below are in, whatever the locale of the suite's run.
LANGUAGE= LC_ALL=C.UTF-8 "$program" 2>"$work/stderr" & pid=$!
window=$(await_window)
[[ -n $window ]] || { fail "the window did not appear"; finish; exit; }
x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')

# Debian's own python3, for which python3-pyatspi is installed; another
# python3 may come first on PATH.
/usr/bin/python3 "$here/screen_reader.py" "$pid" "$x" "$y" | tee "$work/client.log"
client=${PIPESTATUS[0]}
passes=$((passes + $(grep -c '^PASS:' "$work/client.log")))
failures=$((failures + $(grep -c '^FAIL:' "$work/client.log")))
((client == 0)) || grep -q '^FAIL:' "$work/client.log" \
  || fail "the AT-SPI client ended with status $client"

# A sanitized program's exit (LeakSanitizer's scan) can take many seconds
# on a loaded machine: a program that has not ended 2 minutes after Alt+F4
# will not.
closed=$SECONDS
timeout 20 xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>"$work/xdotool" \
  || fail "Alt+F4 not sent within 20 s: $(cat "$work/xdotool")"
while kill -0 "$pid" 2>/dev/null && ((SECONDS - closed < 120)); do sleep 0.01; done
if kill -0 "$pid" 2>/dev/null; then
  fail "still running 120 s after the window was closed"
  # What it waits for: whether its window is still there, and each thread's
  # state and the kernel function it sleeps in.
  xwininfo -id "$window" >/dev/null 2>&1 && echo "  its window is still on the screen" \
    || echo "  its window is gone"
  for task in /proc/"$pid"/task/*; do
    echo "  thread $(cat "$task/comm" 2>/dev/null): $(awk '{print $3}' "$task/stat" 2>/dev/null)" \
      "in $(cat "$task/wchan" 2>/dev/null)"
  done
  echo "  the end of its standard error:"; tail -n 20 "$work/stderr" | sed 's/^/    /'
else
  wait "$pid"; status=$? pid=
  ((status == 0)) && pass "closed: status 0, $((SECONDS - closed)) s after Alt+F4" \
    || fail "closed: status $status"
fi
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr"; then
  fail "sanitizer report:"; cat "$work/stderr"
fi

finish
