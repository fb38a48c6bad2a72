#!/usr/bin/env bash
# The program's start under Wine as Windows 10 and 11 start it: Windows makes
# it per-monitor DPI aware, version 2, from its manifest before any of its
# code runs, and Qt, which asks for that same awareness when it starts,
# finds it set and says nothing. Qt warns on standard error when Windows
# has given the process another awareness, which it then cannot change.
# Usage: dpi-awareness.sh path/to/wine-run path/to/butterfly.exe
# Needs WINEPREFIX, a prefix made by prepare-prefix.sh, and the X server of
# the Windows suite.
set -uo pipefail
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/session.sh"

wine_run=$1 program=$2
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && { pkill -P "$pid" 2>/dev/null; kill "$pid" 2>/dev/null; }; rm -rf "$work"' EXIT

# Qt's messages on standard error rather than to the debugger, with those of
# its window system's debug category, where it says what it found.
QT_FORCE_STDERR_LOGGING=1 QT_LOGGING_RULES='qt.qpa.window.debug=true' \
  "$wine_run" "$program" >"$work/stdout" 2>"$work/stderr" & pid=$!
if await_program_window; then
  pass "the window opened"
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
else
  fail "no window within 60 s"
fi
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
kill -0 "$pid" 2>/dev/null && fail "still running 6 s after Alt+F4"

# "DpiAwareness= <asked for> effective process DPI awareness= <what it has>"
tr -d '\r' <"$work/stderr" >"$work/said"
found=$(grep -m 1 'effective process DPI awareness' "$work/said")
echo "  $found"
[[ $found == *'DpiAwareness= QtWindows::DpiAwareness::PerMonitorVersion2 effective process DPI awareness= QtWindows::DpiAwareness::PerMonitorVersion2' ]] \
  && pass "per-monitor DPI aware, version 2, as Qt asks" \
  || fail "not the DPI awareness Qt asks for (per monitor, version 2)"
warned=$(grep -i -A1 'DpiAwareness.*failed' "$work/said")
[[ -z $warned ]] && pass "no warning from Qt about it" \
  || { fail "Qt warns, as the program starts:"; sed 's/^/  /' <<<"$warned"; }

finish
