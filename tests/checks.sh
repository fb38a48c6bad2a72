# Sourced by the test scripts: PASS and FAIL lines, the closing count, and
# the program's window on the X server.

passes=0 failures=0
pass() { echo "PASS: $*"; passes=$((passes + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Prints the closing count; succeeds when nothing failed.
finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0))
}

# The id of the program's window once it is shown, or nothing after 10 s.
await_window() {
  timeout 10 xdotool search --sync --onlyvisible --name '^Анимация$' | head -n 1
}
