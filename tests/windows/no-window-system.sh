#!/usr/bin/env bash
# Under Wine, the Windows program asked for a window system it does not
# have (QT_QPA_PLATFORM=nosuch on the Windows side): Qt first shows its own
# box, as a Windows program that cannot start does; once it is answered the
# program ends with exit status 1, not Qt's abort (status 3, and the C
# runtime's "terminate it in an unusual way"), and a last line on stderr
# that names the window systems Qt has. Run it on the X server of the
# Windows suite.
# Usage: no-window-system.sh path/to/wine-run path/to/butterfly.exe
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

wine_run=$1 program=$2
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

WINEQT_QPA_PLATFORM=nosuch "$wine_run" "$program" >"$work/stdout" 2>"$work/stderr" & pid=$!
box=$(timeout 60 xdotool search --sync --onlyvisible --name '^butterfly$' | head -n 1)
if [[ -n $box ]]; then
  pass "Qt's box that it cannot start"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
else
  fail "no box from Qt within 60 s"
fi
for _ in $(seq 500); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
if kill -0 "$pid" 2>/dev/null; then
  fail "still running 10 s after the box was answered"
  exit 1
fi
wait "$pid"; status=$?; pid=
((status == 1)) && pass "exit status 1" || fail "exit status $status"

expected="butterfly: cannot open its window: the window system that QT_QPA_PLATFORM=nosuch names cannot start here. Unset QT_QPA_PLATFORM, or name one that runs (Qt has: "
last=$(tr -d '\r' <"$work/stderr" | tail -n 1)
[[ $last == "$expected"*windows*').' ]] && pass "says '$last'" \
  || fail "the last line on stderr is '$last', expected '$expected...windows...).'"
xdotool search --onlyvisible --name '^Анимация$' >/dev/null && fail "the window opened"

finish
