#!/usr/bin/env bash
# The program makes no window that goes again before its own is on screen.
# A window that comes and goes at start breaks the tools that look through
# the display's windows just then (xdotool, window switchers, screen
# readers' helpers): asked after a window that is already gone, Xlib's
# default handler ends them with BadWindow. Watches the root window's
# children from before the start until the window "Анимация" is shown.
# Usage (through tools/with-x11): passing-windows.sh program
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

program=$1
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

# xev says each event as it comes, and nothing before: a window of its own
# made and gone shows that it listens, and where the program's events begin.
xev -root -event substructure >"$work/events" 2>&1 & pids+=($!)
listening=
for _ in $(seq 50); do
  xev -geometry 1x1 -event structure >/dev/null 2>&1 & marker=$!
  sleep 0.1
  kill "$marker" 2>/dev/null
  wait "$marker" 2>/dev/null
  sleep 0.1
  grep -q '^DestroyNotify' "$work/events" && { listening=yes; break; }
done
[[ -n $listening ]] || { fail "xev did not start listening on the root window"; finish; exit; }
begin=$(($(wc -l <"$work/events") + 1))

LANGUAGE= LC_ALL=C.UTF-8 "$program" 2>"$work/stderr" & pids+=($!)
window=$(await_window)
# What the program has made and unmade until now.
tail -n "+$begin" "$work/events" >"$work/until-shown"
if [[ -z $window ]]; then
  fail "the window did not appear ($(tail -n 1 "$work/stderr"))"
  finish
  exit
fi
made=$(grep -c '^CreateNotify' "$work/until-shown")
# "DestroyNotify event, ..., window ROOT,", then "    event ROOT, window GONE".
gone=$(grep -A 1 '^DestroyNotify' "$work/until-shown" | sed -nE 's/^ +event 0x[0-9a-f]+, window (0x[0-9a-f]+).*/\1/p' | sort -u)
((made > 0)) && pass "the program made $made windows before its own was shown" \
  || fail "no window made before the program's was shown: the watch saw nothing"
[[ -z $gone ]] && pass "none of them went again before the window was shown" \
  || fail "windows made and gone again before the window was shown: $(echo $gone)"
finish
