#!/usr/bin/env bash
# What tools/suites shows of a run of suites, as `make test` and CI run
# theirs: before each a line with its name and place, at the end each
# suite's tests passed (from ctest's closing line) and time, and when one
# fails, its status, the suites that did not run (and do not), the checks
# that failed in it with their tests' names, and that status as the run's
# own; on a terminal too, where the suite keeps it.
# Usage: suites.sh path/to/tools
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

tools=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What a suite prints at its end, as ctest does; coloured as on a
# terminal with "colour" as $4.
ctest_end() {
  local line="$1% tests passed, $2 tests failed out of $3"
  [[ ${4:-} == colour ]] && line=$'\e[0;32m'"$1% tests passed"$'\e[0;0m, \e[0;31m'"$2 tests failed"$'\e[0;0m'" out of $3"
  echo "echo; echo $(printf %q "$line"); echo; echo 'Total Test time (real) =   1.00 sec'"
}

# Prints the lines of $2 that differ from those expected, $1, where T
# stands for a time.
expect() { differing_lines "$1" "$(sed -E 's/(, |in |after )([0-9]+ min )?[0-9]+ s$/\1T/' <<<"$2")"; }

# What ctest prints of two failed tests with --output-on-failure, between
# the lines of others: a script's checks and a Qt Test case.
cat >"$work/failed-tests" <<'END'
      Start 22: tst_accessibility
22/30 Test #22: tst_accessibility ...   Passed    3.02 sec
      Start 23: screen_reader
23/30 Test #23: screen_reader .......***Failed   99.70 sec
PASS: the program is on the accessibility bus
FAIL: still running 60 s after the window was closed
      Start 24: tst_timer
24/30 Test #24: tst_timer ...........***Failed    1.00 sec
FAIL!  : tst_timer::lateLoop() Compared values are not the same
      Start 25: tst_window
25/30 Test #25: tst_window ..........   Passed    1.00 sec
END

# Three suites, the second of which fails; the third must not start.
output=$("$tools/suites" \
  'Linux suite (Debian 12)' "$(ctest_end 100 0 34)" \
  'sanitizer suite (Debian 12)' "echo 'sanitizer build'; cat $(printf %q "$work/failed-tests"); $(ctest_end 93 2 30); exit 8" \
  'Windows suite (Wine)' "touch $(printf %q "$work/third-ran")" 2>&1)
status=$?
((status == 8)) && pass "a run whose second suite fails ends with its status 8" || fail "the run ended with status $status"
[[ ! -e $work/third-ran ]] && pass "the suite after a failure does not run" || fail "the third suite ran after the second failed"
headers=$(grep '^== [0-9]' <<<"$output")
differ=$(differing_lines "== 1 of 3: Linux suite (Debian 12)
== 2 of 3: sanitizer suite (Debian 12)" "$headers")
[[ -z $differ ]] && pass "a line names each suite that runs, with its place" || fail "the suites' lines differ:"$'\n'"$differ"
differ=$(expect "== sanitizer suite (Debian 12) failed, after T
   1 Linux suite (Debian 12)      34 of 34 tests passed, T
   2 sanitizer suite (Debian 12)  FAILED (exit status 8), 28 of 30 tests passed, T
   3 Windows suite (Wine)         did not run
   The checks that failed:
     screen_reader: FAIL: still running 60 s after the window was closed
     tst_timer: FAIL!  : tst_timer::lateLoop() Compared values are not the same" "$(sed -n '/^== sanitizer suite (Debian 12) failed/,$p' <<<"$output")")
[[ -z $differ ]] && pass "the summary after a failure" || fail "the summary after a failure differs:"$'\n'"$differ"
grep -qx 'sanitizer build' <<<"$output" && pass "the suites' own output is shown" || fail "the suites' output is missing:"$'\n'"$output"

# Two that pass, on a terminal: the suite's standard output is the
# terminal, and the summary reads ctest's line, in colour, from what it
# showed.
output=$(SHELL=$BASH script --quiet --return --command "$(printf '%q ' "$tools/suites" \
  'Linux suite (Debian 13)' "test -t 1 && echo 'on a terminal'; $(ctest_end 100 0 34 colour)" \
  'sanitizer suite (Debian 13)' 'exit 0')" /dev/null </dev/null | tr -d '\r')
status=$?
((status == 0)) && pass "a run on a terminal whose suites pass ends with status 0" || fail "the run on a terminal ended with status $status"
grep -q 'on a terminal$' <<<"$output" && pass "on a terminal, the suite's standard output is the terminal" \
  || fail "on a terminal, the suite's standard output was no terminal:"$'\n'"$output"
differ=$(expect "== all 2 suites passed in T
   1 Linux suite (Debian 13)      34 of 34 tests passed, T
   2 sanitizer suite (Debian 13)  no tests ran, T" "$(sed -n '/^== all/,$p' <<<"$output")")
[[ -z $differ ]] && pass "the summary on a terminal" || fail "the summary on a terminal differs:"$'\n'"$differ"

finish
