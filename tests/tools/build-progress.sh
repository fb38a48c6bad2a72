#!/usr/bin/env bash
# What tools/build-progress shows of a Ninja build, as the Qt for Windows
# build shows its own: lines with the steps done of all, the share rounded
# down and the time, on standard error only (qt-windows prints its prefix on
# standard output); in a log a line at the first step, one every interval
# (BUILD_PROGRESS_INTERVAL), also while a long step runs, and one at the
# end with the last count; on a terminal one line updated in place; counts
# of several digits; the whole output in the log, which ends with the
# failure, and the build's own exit status. The example line of
# docs/testing.md and of its own opening lines is one it prints. A NINJA_STATUS of the user's own
# changes none of it.
# Usage: build-progress.sh path/to/tools
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

tools=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NINJA_STATUS='%p done: '
unset BUILD_PROGRESS_INTERVAL

# Five steps, one of which prints, and a sixth that fails when "fail" exists.
mkdir "$work/project"
cat >"$work/project/build.ninja" <<'NINJA'
rule step
  command = echo "made $out" && touch $out
rule maybe_fail
  command = if [ -e fail ]; then echo "no way to make $out"; exit 1; fi; touch $out
build a: step
build b: step
build c: step
build d: step
build e: step a b c d
build f: maybe_fail e
NINJA
build() {
  rm -f "$work/project"/[a-f] "$work/project/.ninja_log"
  (cd "$work/project" && "$tools/build-progress" demo "$work/build.log" ninja -j1 >"$work/out" 2>"$work/err")
}
# Prints the lines of $2 that differ from those expected, $1, where T
# stands for a time ("0 s", "6 min 10 s").
expect() { differing_lines "$1" "$(sed -E 's/, ([0-9]+ min )?[0-9]+ s$/, T/' <<<"$2")"; }

build
status=$?
((status == 0)) && pass "a build that succeeds ends with status 0" || fail "the build ended with status $status"
differ=$(expect "demo: 1/6 steps (16 %), T
demo: 6/6 steps (100 %), T" "$(cat "$work/err")")
[[ -z $differ ]] && pass "in a log, a line at the first step and one at the end" \
  || fail "the lines on standard error differ from the first step's and the last:"$'\n'"$differ"
[[ ! -s $work/out ]] && pass "nothing on standard output" || fail "on standard output: $(cat "$work/out")"
steps=$(grep -cE '^\[[1-6]/6\] ' "$work/build.log")
((steps == 6)) && pass "the log holds Ninja's six steps" || fail "the log holds $steps of Ninja's six steps"
grep -qx 'made a' "$work/build.log" && pass "the log holds what a step printed" \
  || fail "the log lacks a step's own line:"$'\n'"$(cat "$work/build.log")"

touch "$work/project/fail"
build
status=$?
((status == 1)) && pass "a build that fails ends with Ninja's status 1" || fail "the failing build ended with status $status"
# The caller shows the log's last lines: they must be the failure.
differ=$(differing_lines "no way to make f
ninja: build stopped: subcommand failed." "$(tail -n 2 "$work/build.log")")
[[ -z $differ ]] && grep -q '^FAILED: f' "$work/build.log" && pass "the log ends with the failure" \
  || fail "the log does not end with the failure:"$'\n'"$(cat "$work/build.log")"
differ=$(expect "demo: 1/6 steps (16 %), T
demo: 6/6 steps (100 %), T" "$(cat "$work/err")")
[[ -z $differ ]] && pass "a failing build's lines end with Ninja's last count" \
  || fail "the failing build's lines differ:"$'\n'"$differ"
rm "$work/project/fail"

# On a terminal: one line, rewritten at each step after a carriage return,
# and ended by one newline when the build is done.
on_terminal() {
  (cd "$work/project" && SHELL=$BASH script --quiet --return \
    --command "$(printf '%q ' "$tools/build-progress" "$@") 2>&1" /dev/null </dev/null) >"$work/tty"
}
rm -f "$work/project"/[a-f] "$work/project/.ninja_log"
on_terminal demo "$work/build.log" ninja -j1
newlines=$(tr -cd '\n' <"$work/tty" | wc -c)
tr '\r' '\n' <"$work/tty" | sed '/^$/d' >"$work/updates"
first=$(head -n 1 "$work/updates") last=$(tail -n 1 "$work/updates")
if ((newlines == 1)) && [[ $first == "demo: 1/6 steps (16 %),"* && $last =~ ^demo:\ 6/6\ steps\ \(100\ %\),\ [0-9]+\ s\ *$ ]]; then
  pass "on a terminal, one line, from \"$first\" to \"$last\""
else
  fail "on a terminal, $newlines lines, whose updates were:"$'\n'"$(cat "$work/updates")"
fi

# A build as a script: prints each argument as a line, but "sleep N"
# sleeps and "exit N" ends with that status.
cat >"$work/fake-build" <<'SCRIPT'
#!/usr/bin/env bash
for line; do
  case $line in
    sleep\ *) sleep "${line#sleep }" ;;
    exit\ *) exit "${line#exit }" ;;
    *) echo "$line" ;;
  esac
done
SCRIPT
chmod +x "$work/fake-build"

# Counts of several digits, and the share rounded down: each count as the
# line on a terminal gives it. Only a line that begins with Ninja's status
# is a count. When Ninja starts again with another total (cmake --build
# regenerating first), a shorter line pads over the longer one.
on_terminal qt-windows "$work/build.log" "$work/fake-build" \
  '[1/1] Re-running CMake...' 'compiler says [2/3] of something' '[12/x] not a count' \
  '[1234/5678] Building CXX object a.obj' '[5677/5678] Linking CXX shared library b.dll' \
  '[5678/5678] Linking CXX executable c.exe' '[10/10] Installing' '[9/10] again'
updates=$(tr '\r' '\n' <"$work/tty" | sed '/^$/d')
differ=$(expect "qt-windows: 1/1 steps (100 %), T
qt-windows: 1234/5678 steps (21 %), T
qt-windows: 5677/5678 steps (99 %), T
qt-windows: 5678/5678 steps (100 %), T
qt-windows: 10/10 steps (100 %), T
qt-windows: 9/10 steps (90 %), T" "$(sed 's/ *$//' <<<"$updates")")
[[ -z $differ ]] && pass "counts of several digits, and their shares rounded down" \
  || fail "the counts and shares on a terminal differ:"$'\n'"$differ"
short=$(awk 'NR > 1 && length($0) < previous { print } { previous = length($0) }' <<<"$updates")
[[ -z $short ]] && pass "on a terminal, each update covers the whole of the one before" \
  || fail "on a terminal, updates shorter than the one before leave its end shown:"$'\n'"$short"

# The line docs/testing.md and the script's own opening lines show is one
# the script prints: its count and share, and its time as duration.sh
# writes 6 min 10 s.
source "$tools/duration.sh"
duration took 370
for where in docs/testing.md tools/build-progress; do
  documented=$(grep -oE '(`|^#   )qt-windows: [0-9]+/[0-9]+ steps .*' "$tools/../$where" | sed -E 's/^(`|#   )//; s/`.*//')
  count=$(sed -E 's/^qt-windows: ([0-9]+\/[0-9]+) .*/\1/' <<<"$documented")
  "$tools/build-progress" qt-windows "$work/build.log" "$work/fake-build" "[$count] Building" 2>"$work/err"
  printed=$(sed "s/, [0-9]* s\$/, $took/" "$work/err")
  if [[ -n $documented && $printed == "$documented" ]]; then
    pass "$where shows a line the script prints: $documented"
  else
    fail "$where shows \"$documented\"; at 6 min 10 s the script prints \"$printed\""
  fi
done

# How duration.sh writes a time, at the edges of a minute.
for case in "0 0 s" "59 59 s" "60 1 min 0 s" "61 1 min 1 s" "370 6 min 10 s" "3600 60 min 0 s"; do
  read -r seconds text <<<"$case"
  duration took "$seconds"
  [[ $took == "$text" ]] && pass "$seconds s is written \"$took\"" || fail "$seconds s is written \"$took\", not \"$text\""
done

# In a log, with a line every 2 s: a step of 5 s, longer than that, shows
# as lines of the same count with growing times, never two within 2 s, and
# the steps after it, which end within 2 s of its last line, still give the
# last line: the log says the build finished its steps. Then a build that
# fails with a status of its own ends with it.
BUILD_PROGRESS_INTERVAL=2 "$tools/build-progress" demo "$work/build.log" "$work/fake-build" \
  '[1/8] first' 'sleep 5' '[2/8] b' '[3/8] c' '[4/8] d' '[5/8] e' '[6/8] f' '[7/8] g' '[8/8] h' \
  >"$work/out" 2>"$work/err"
status=$?
lines=$(cat "$work/err")
times=$(sed -E 's/.*, ([0-9]+) s$/\1/' <<<"$lines")
waiting=$(grep -c '^demo: 1/8 steps (12 %), [0-9]* s$' <<<"$lines")
close=$(awk 'NR > 1 && NR < lines && $0 - previous < 2 { print previous " s and " $0 " s" } { previous = $0 }' \
  lines="$(wc -l <<<"$lines")" <<<"$times")
if ((status == 0)) && [[ $(head -n 1 <<<"$lines") == 'demo: 1/8 steps (12 %), 0 s' ]] && ((waiting >= 2 && waiting <= 3)) \
   && [[ -z $close && $(tail -n 1 <<<"$lines") =~ ^demo:\ 8/8\ steps\ \(100\ %\),\ [4-7]\ s$ ]] \
   && [[ $(wc -l <<<"$lines") == $((waiting + 1)) ]]; then
  pass "a step longer than the interval, then the last line within it: $(paste -sd '|' <<<"$lines")"
else
  fail "a 5 s step with a line every 2 s, then 7 quick steps (status $status):"$'\n'"$lines${close:+$'\n'two lines within 2 s: $close}"
fi

BUILD_PROGRESS_INTERVAL=2 "$tools/build-progress" demo "$work/build.log" "$work/fake-build" \
  '[1/3] a' '[2/3] b' 'exit 3' >"$work/out" 2>"$work/err"
status=$?
differ=$(expect "demo: 1/3 steps (33 %), T
demo: 2/3 steps (66 %), T" "$(cat "$work/err")")
((status == 3)) && [[ -z $differ ]] && pass "a build that ends with status 3 ends so, its lines to its last count" \
  || fail "a build that ends with status 3 ended with $status, lines:"$'\n'"$(cat "$work/err")"

BUILD_PROGRESS_INTERVAL=soon "$tools/build-progress" demo "$work/build.log" "$work/fake-build" '[1/1] a' \
  >"$work/out" 2>"$work/err"
status=$?
((status == 2)) && [[ $(cat "$work/err") == 'build-progress: BUILD_PROGRESS_INTERVAL is soon, not a number of seconds' ]] \
  && pass "an interval that is no number of seconds is refused with status 2" \
  || fail "BUILD_PROGRESS_INTERVAL=soon: status $status, $(cat "$work/err")"

finish
