#!/usr/bin/env bash
# The X server goes away while the butterfly flies (run it through
# tools/with-x11, which gives XVFB_PID): the program ends within a second,
# with a non-zero exit status of its own (not a signal) and a message on
# stderr, and no sanitizer report.
# Usage: lost-display.sh path/to/butterfly TERM|KILL
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

program=$1 signal=$2

work=$(mktemp -d)
"$program" 2>"$work/stderr" & pid=$!
trap 'kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
window=$(await_window)
[[ -n $window ]] || { echo "FAIL: the window did not appear"; exit 1; }

# ">>" at its centre, and a few ticks of flight.
xdotool mousemove --window "$window" $((112 + 37)) $((280 + 12)) click 1
sleep 0.35

started=$(date +%s%N)
kill -"$signal" "$XVFB_PID"
# Up to three seconds, to tell a slow end from a hang.
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
elapsed=$((($(date +%s%N) - started) / 1000000))
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: still running ${elapsed} ms after the X server got SIG$signal"
  exit 1
fi
wait "$pid"; status=$?

((elapsed <= 1000)) && pass "ended ${elapsed} ms after the X server got SIG$signal" \
  || fail "ended only ${elapsed} ms after the X server got SIG$signal"
if ((status == 0)); then
  fail "exit status 0"
elif ((status >= 128)); then
  fail "ended by signal $((status - 128)) ($(kill -l $((status - 128)) 2>/dev/null))"
else
  pass "exit status $status"
fi
if grep -q '[^[:space:]]' "$work/stderr"; then
  pass "said on stderr: $(grep -v '^QStandardPaths:' "$work/stderr" | head -n 1)"
else
  fail "nothing on stderr"
fi
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr"; then
  fail "sanitizer report:"; cat "$work/stderr"
fi

finish
