#!/usr/bin/env bash
# The program and a test of the window configured and built with a
# multi-config generator (Ninja Multi-Config; Visual Studio and Xcode are
# others), where every configuration keeps its generated files in a folder
# of its own, so that nothing may reach them through one fixed path.
# Usage: multi-config.sh source-directory [cmake-option...]
set -uo pipefail

source=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

log=$(cmake -S "$source" -B "$work" -G "Ninja Multi-Config" "$@" 2>&1) \
  || { echo "FAIL: configuring with Ninja Multi-Config"; echo "$log"; exit 1; }
for config in Debug Release; do
  log=$(cmake --build "$work" --config "$config" --parallel "$(nproc)" \
          --target butterfly tst_window 2>&1) \
    || { echo "FAIL: building the $config configuration"; echo "$log"; exit 1; }
  for file in src/$config/butterfly tests/$config/tst_window; do
    [[ -x $work/$file ]] || { echo "FAIL: $config made no $file"; exit 1; }
  done
  echo "PASS: the $config configuration builds the program and tst_window"
done
# The window's test, as that configuration built it, passes; run by ctest,
# in the surroundings the suite gives it (the offscreen platform, English).
log=$(ctest --test-dir "$work" -C Debug -R '^tst_window$' --output-on-failure 2>&1) \
  || { echo "FAIL: tst_window of the Debug configuration"; echo "$log"; exit 1; }
echo "PASS: tst_window of the Debug configuration passes"
