#!/usr/bin/env bash
# What tools/suites shows of a run of suites, as `make test` and CI run
# theirs: before each a line with its name and place, at the end each
# suite's tests passed (from ctest's closing line) and its own time, and
# when one fails, wherever it is, its status, the suites that did not run
# (and do not), the checks that failed in it with their tests' names (the
# first 20), and that status as the run's own; on a terminal too, where the
# suite keeps the terminal and its colours and the summary has none; and
# the usage, with status 2, for a wrong command line.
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
  'sanitizer suite (Debian 13)' 'exit 0')" /dev/null </dev/null)
status=$?
output=$(tr -d '\r' <<<"$output")
((status == 0)) && pass "a run on a terminal whose suites pass ends with status 0" || fail "the run on a terminal ended with status $status"
grep -q 'on a terminal$' <<<"$output" && pass "on a terminal, the suite's standard output is the terminal" \
  || fail "on a terminal, the suite's standard output was no terminal:"$'\n'"$output"
differ=$(expect "== all 2 suites passed in T
   1 Linux suite (Debian 13)      34 of 34 tests passed, T
   2 sanitizer suite (Debian 13)  no tests ran, T" "$(sed -n '/^== all/,$p' <<<"$output")")
[[ -z $differ ]] && pass "the summary on a terminal" || fail "the summary on a terminal differs:"$'\n'"$differ"

# Typed on a terminal, but its output into a pipe (make test | tee log):
# the suite's output is no terminal either.
output=$(SHELL=$BASH script --quiet --return --command "$(printf '%q ' "$tools/suites" \
  'Linux suite (Debian 13)' "test -t 1 && echo 'on a terminal' || echo 'on no terminal'") | cat" /dev/null </dev/null)
grep -q 'on no terminal' <<<"$output" && pass "with its output into a pipe, the suite's output is no terminal" \
  || fail "with its output into a pipe, the suite's output was:"$'\n'"$output"

# A suite that fails on a terminal: its coloured lines reach the terminal as
# they are, the summary reads them without their colours, and the run ends
# with the suite's status.
red=$'\e[0;31m' plain=$'\e[0;0m'
printf '%s\n' "      Start 23: screen_reader" "${red}23/30 Test #23: screen_reader .......***Failed   99.70 sec${plain}" \
  "FAIL: still running 60 s after the window was closed" >"$work/coloured-tests"
output=$(SHELL=$BASH script --quiet --return --command "$(printf '%q ' "$tools/suites" \
  'Linux suite (Debian 13)' "cat $(printf %q "$work/coloured-tests"); $(ctest_end 96 1 30 colour); exit 8" \
  'sanitizer suite (Debian 13)' 'exit 0')" /dev/null </dev/null)
status=$?
# The terminal ends each line with a carriage return: no other may stay.
output=$(sed $'s/\r$//' <<<"$output")
((status == 8)) && pass "a run on a terminal whose first suite fails ends with its status 8" \
  || fail "the failing run on a terminal ended with status $status"
grep -qF "${red}23/30 Test #23: screen_reader" <<<"$output" && grep -qF $'\e[0;31m1 tests failed\e[0;0m' <<<"$output" \
  && pass "on a terminal, the suite's colours reach it" || fail "on a terminal, the suite's colours were lost:"$'\n'"$(cat -v <<<"$output")"
summary=$(sed -n '/^== Linux suite (Debian 13) failed/,$p' <<<"$output")
differ=$(expect "== Linux suite (Debian 13) failed, after T
   1 Linux suite (Debian 13)      FAILED (exit status 8), 29 of 30 tests passed, T
   2 sanitizer suite (Debian 13)  did not run
   The checks that failed:
     screen_reader: FAIL: still running 60 s after the window was closed" "$summary")
[[ -z $differ ]] && pass "the summary of a failure on a terminal, without colours" \
  || fail "the summary of a failure on a terminal differs:"$'\n'"$(cat -v <<<"$differ")"

# A suite whose output holds another ctest's closing line before its own
# (a test that runs a ctest of its own shows it): the last is the suite's.
output=$("$tools/suites" 'Linux suite (Debian 12)' "$(ctest_end 100 0 5); $(ctest_end 97 1 34)" 2>&1)
differ=$(expect "   1 Linux suite (Debian 12)  33 of 34 tests passed, T" "$(grep '^   1 ' <<<"$output")")
[[ -z $differ ]] && pass "of two ctest closing lines, the suite's is the last" \
  || fail "of two ctest closing lines, the summary took another:"$'\n'"$differ"

# Each suite's own time: a quick one, one of 2 s, a quick one. The times
# are whole seconds, so a step of 2 s takes 2 or 3.
output=$("$tools/suites" 'first' 'true' 'second' 'sleep 2' 'third' 'true' 2>&1)
status=$?
times=$(sed -nE 's/^   [0-9] [a-z]+ +no tests ran, ([0-9]+) s$/\1/p; s/^== all 3 suites passed in ([0-9]+) s$/total \1/p' <<<"$output" | paste -sd ' ')
if ((status == 0)) && [[ $times =~ ^total\ [2-4]\ [01]\ [23]\ [01]$ ]]; then
  pass "each suite's own time, and the whole run's: $times"
else
  fail "the times of suites of 0, 2 and 0 s (status $status): \"$times\" in"$'\n'"$output"
fi

# The suite that fails, at each place of three: the ones before passed,
# the ones after did not run and say so, and its status is the run's. It
# prints no ctest line: no tests ran.
for place in 1 2 3; do
  rm -f "$work"/ran-*
  arguments=()
  for i in 1 2 3; do
    command="touch $(printf %q "$work/ran-$i"); $(ctest_end 100 0 $((10 * i)))"
    ((i == place)) && command="touch $(printf %q "$work/ran-$i"); echo 'the build failed'; exit $((40 + i))"
    arguments+=("suite $i" "$command")
  done
  output=$("$tools/suites" "${arguments[@]}" 2>&1)
  status=$?
  expected=$(for i in 1 2 3; do ((i <= place)) && echo "== $i of 3: suite $i"; done
             echo "== suite $place failed, after T"
             for i in 1 2 3; do
               if ((i < place)); then echo "   $i suite $i  $((10 * i)) of $((10 * i)) tests passed, T"
               elif ((i == place)); then echo "   $i suite $i  FAILED (exit status $((40 + place))), no tests ran, T"
               else echo "   $i suite $i  did not run"; fi
             done)
  differ=$(expect "$expected" "$(grep -E '^(==|   [0-9])' <<<"$output")")
  ran=$(cd "$work" && ls ran-* 2>/dev/null | paste -sd ' ')
  if ((status == 40 + place)) && [[ -z $differ && $ran == "$(seq -f 'ran-%g' "$place" | paste -sd ' ')" ]]; then
    pass "suite $place of 3 fails: status $status, suites ${ran:-none} ran, the summary says so"
  else
    fail "suite $place of 3 fails: status $status (expected $((40 + place))), ran: ${ran:-none}${differ:+, the summary differs:}"
    [[ -z $differ ]] || echo "$differ"
  fi
done

# The checks that failed: all of them up to 20, else the first 20 and how
# many there were; a FAIL line before any test's line (the build's own)
# is none of them.
for count in 20 21; do
  {
    echo 'FAIL: a line of the build, before the tests'
    echo '      Start 1: many'
    echo ' 1/1 Test  #1: many ....................***Failed    1.00 sec'
    seq -f 'FAIL: check %g' "$count"
  } >"$work/many-tests"
  output=$("$tools/suites" 'the suite' "cat $(printf %q "$work/many-tests"); $(ctest_end 0 1 1); exit 8" 2>&1)
  status=$?
  if ((count > 20)); then heading="   The checks that failed, the first 20 of $count:"; else heading="   The checks that failed:"; fi
  differ=$(differing_lines "$heading
$(seq -f '     many: FAIL: check %g' 20)" "$(sed -n '/^   The checks that failed/,$p' <<<"$output")")
  ((status == 8)) && [[ -z $differ ]] && pass "$count checks that failed: the listing and its heading" \
    || fail "$count checks that failed (status $status), the listing differs:"$'\n'"$differ"
done

# Wrong command lines: no suite, and a name without its command.
for arguments in 0 1 3; do
  output=$("$tools/suites" $(seq -f 'word%g' "$arguments") 2>&1)
  status=$?
  if ((status == 2)) && [[ $output == 'usage: tools/suites NAME COMMAND [NAME COMMAND...]' ]]; then
    pass "$arguments arguments: status 2 and the usage"
  else
    fail "$arguments arguments: status $status (expected 2), and not the usage alone:"
    echo "$output" | sed 's/^/  | /' | head -n 20
  fi
done

finish
