# Sourced by the tools that report how long a step took.
# duration VAR SECONDS sets VAR to "45 s" or "6 min 10 s" (no subshell, so
# that a loop over thousands of lines may call it).
duration() {
  if (($2 < 60)); then
    printf -v "$1" '%d s' "$2"
  else
    printf -v "$1" '%d min %d s' $(($2 / 60)) $(($2 % 60))
  fi
}
