#!/usr/bin/env bash
# What tools/build-progress shows of a small Ninja build, as the Qt for
# Windows build shows its own: a line with the steps done of all, the share
# and the time, on standard error only (qt-windows prints its prefix on
# standard output), no second line within 10 s, the whole output in the
# log, the build's own exit status, and on a terminal one line updated in
# place. A NINJA_STATUS of the user's own changes none of it.
# Usage: build-progress.sh path/to/tools
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

tools=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NINJA_STATUS='%p done: '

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

build
status=$?
((status == 0)) && pass "a build that succeeds ends with status 0" || fail "the build ended with status $status"
if [[ $(cat "$work/err") =~ ^demo:\ 1/6\ steps\ \(16\ %\),\ [0-9]+\ s$ ]]; then
  pass "one line, at the first step: $(cat "$work/err")"
else
  fail "the lines on standard error are not one first step's:"$'\n'"$(cat "$work/err")"
fi
[[ ! -s $work/out ]] && pass "nothing on standard output" || fail "on standard output: $(cat "$work/out")"
steps=$(grep -cE '^\[[1-6]/6\] ' "$work/build.log")
((steps == 6)) && pass "the log holds Ninja's six steps" || fail "the log holds $steps of Ninja's six steps"
grep -qx 'made a' "$work/build.log" && pass "the log holds what a step printed" \
  || fail "the log lacks a step's own line:"$'\n'"$(cat "$work/build.log")"

touch "$work/project/fail"
build
status=$?
((status == 1)) && pass "a build that fails ends with Ninja's status 1" || fail "the failing build ended with status $status"
grep -q '^FAILED: ' "$work/build.log" && grep -qx 'no way to make f' "$work/build.log" \
  && pass "the log holds the failure" || fail "the log lacks the failure:"$'\n'"$(cat "$work/build.log")"
rm "$work/project/fail"

# On a terminal: one line, rewritten at each step after a carriage return,
# and ended by one newline when the build is done.
rm -f "$work/project"/[a-f] "$work/project/.ninja_log"
(cd "$work/project" && SHELL=$BASH script --quiet --return \
  --command "$(printf '%q ' "$tools/build-progress" demo "$work/build.log" ninja -j1) 2>&1" /dev/null </dev/null) >"$work/tty"
newlines=$(tr -cd '\n' <"$work/tty" | wc -c)
tr '\r' '\n' <"$work/tty" | sed '/^$/d' >"$work/updates"
first=$(head -n 1 "$work/updates") last=$(tail -n 1 "$work/updates")
if ((newlines == 1)) && [[ $first == "demo: 1/6 steps (16 %),"* && $last =~ ^demo:\ 6/6\ steps\ \(100\ %\),\ [0-9]+\ s\ *$ ]]; then
  pass "on a terminal, one line, from \"$first\" to \"$last\""
else
  fail "on a terminal, $newlines lines, whose updates were:"$'\n'"$(cat "$work/updates")"
fi

finish
