#!/usr/bin/env bash
# Started where no window can be opened, as from an ssh login or a cron job,
# the program ends as X11 programs do: exit status 1, never a signal (Qt's
# own end is an abort, with a core dump), and a last line on stderr that
# says what is missing and what to do, after Qt's own warnings. For each
# case: no DISPLAY and no WAYLAND_DISPLAY; a DISPLAY that nothing answers;
# QT_QPA_PLATFORM=wayland with no compositor; a QT_QPA_PLATFORM that Qt
# does not have. Also no window, and no sanitizer report.
# Usage: no-window-system.sh path/to/butterfly
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# A display number no X server answers at.
for number in $(seq 90 190); do
  [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
  xdpyinfo -display ":$number" >/dev/null 2>&1 || break
done

advice='Run it in a desktop session, or set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)'
# Each case: a name, the environment it runs in (unset with -u, set with
# NAME=value) and the last line on stderr.
cases=(
  "no display|-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
  "neither DISPLAY nor WAYLAND_DISPLAY is set. $advice."
  "a DISPLAY that nothing answers|-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$number"
  "no display answers at DISPLAY=:$number. $advice to a display that runs."
  "QT_QPA_PLATFORM=wayland, no compositor|-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland"
  "QT_QPA_PLATFORM=wayland asks for Wayland, and no compositor answers (WAYLAND_DISPLAY is not set). $advice."
  "QT_QPA_PLATFORM=nosuch|-u WAYLAND_DISPLAY DISPLAY=:$number QT_QPA_PLATFORM=nosuch"
  "the window system that QT_QPA_PLATFORM=nosuch names cannot start here. Unset QT_QPA_PLATFORM, or name one that runs (Qt has: "
)

for ((i = 0; i < ${#cases[@]}; i += 2)); do
  name=${cases[i]%%|*}
  read -r -a environment <<<"${cases[i]#*|}"
  expected="butterfly: cannot open its window: ${cases[i + 1]}"
  # In a scratch folder with core dumps allowed: a crash would leave one.
  (cd "$work" && ulimit -c unlimited 2>/dev/null
   exec env "${environment[@]}" XDG_RUNTIME_DIR="$work/runtime" "$program") \
    >"$work/stdout" 2>"$work/stderr"
  status=$?
  last=$(tail -n 1 "$work/stderr")

  if ((status == 1)); then
    pass "$name: exit status 1"
  elif ((status > 128)); then
    fail "$name: ended by signal $((status - 128)) ($(kill -l $((status - 128)) 2>/dev/null))"
  else
    fail "$name: exit status $status"
  fi
  # The case of a platform Qt lacks ends with the list of those it has.
  if [[ $last == "$expected" || ($expected == *'(Qt has: ' && $last == "$expected"*xcb*').') ]]; then
    pass "$name: says '$last'"
  else
    fail "$name: the last line on stderr is '$last', expected '$expected'"
  fi
  ours=$(grep -c '^butterfly: ' "$work/stderr")
  ((ours == 1)) || fail "$name: $ours lines of the program's own on stderr"
  grep -q 'Reinstalling the application' "$work/stderr" \
    && fail "$name: Qt's advice to reinstall is still there"
  [[ -s $work/stdout ]] && fail "$name: wrote to stdout: $(head -c 200 "$work/stdout")"
  cores=$(find "$work" -maxdepth 1 -name 'core*' | wc -l)
  ((cores == 0)) || fail "$name: left a core dump"
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/stderr"; then
    fail "$name: sanitizer report:"; cat "$work/stderr"
  fi
  rm -f "$work"/core*
done

finish
