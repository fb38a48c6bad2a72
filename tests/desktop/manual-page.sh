#!/usr/bin/env bash
# The manual page butterfly(1) as the build makes it: compressed as Debian
# wants it, read without a warning by man and groff (as lintian reads it, and
# on an ASCII terminal), with the whatis entry lexgrog finds, and saying what
# the program does: no options, the exit status of a failure as the program
# has it, the environment Qt reads, this version.
# Usage: manual-page.sh path/to/butterfly.1.gz path/to/src version
set -uo pipefail
here=$(dirname "$0")
source "$here/../checks.sh"
source "$here/gzip-form.sh"

page=$1 sources=$2 version=$3
[[ -f $page ]] || { echo "FAIL: no $page"; exit 1; }
problems=$(gzip_form_problems "$page")
[[ -z $problems ]] && pass "$(basename "$page"): gzip -9n" || fail "$(basename "$page"): $problems"

# lintian's own reading: man with warnings, in UTF-8, wide, into the void.
warnings=$(env -i PATH="$PATH" LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=120 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] && pass "man --warnings, UTF-8: nothing to say" || fail "man --warnings, UTF-8: $warnings"
warnings=$(env -i PATH="$PATH" LC_ALL=C man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] && pass "man --warnings, ASCII: nothing to say" || fail "man --warnings, ASCII: $warnings"
warnings=$(gzip -dc "$page" | groff -ww -man -z 2>&1)
[[ -z $warnings ]] && pass "groff -ww -man: nothing to say" || fail "groff -ww -man: $warnings"
whatis=$(env -i PATH="$PATH" LC_ALL=C.UTF-8 lexgrog "$page" 2>&1)
[[ $whatis =~ :\ \"butterfly\ -\ [a-z].+\"$ ]] && pass "lexgrog: ${whatis#*: }" || fail "lexgrog: $whatis"

# The page as a reader sees it: section by section, without the indentation.
text=$(env -i PATH="$PATH" LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$page" 2>/dev/null)
section() { awk -v name="$1" '/^[A-Z]/ { on = ($0 == name); next } on { sub(/^ +/, ""); print }' <<<"$text"; }
for name in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT; do
  [[ -n $(section "$name") ]] && pass "section $name" || fail "no section $name"
done
[[ $(section SYNOPSIS | sed '/^$/d') == butterfly ]] && pass "synopsis: butterfly, without options" \
  || fail "synopsis: $(section SYNOPSIS)"
grep -q 'titled “Анимация”' <<<"$(section DESCRIPTION)" && pass "the window's title, Анимация" \
  || fail "the description does not give the window's title: $(section DESCRIPTION)"

# The statuses the program's code names (FailureStatus, NoWindowSystemStatus).
status=$(cat "$sources"/*.h | sed -n 's/.*constexpr int [A-Za-z]*Status = \([0-9]*\);.*/\1/p' \
  | sort -n | paste -sd ' ')
[[ -n $status ]] || fail "no exit status constants in $sources"
statuses=$(section 'EXIT STATUS' | grep -xE '[0-9]+( .*)?' | cut -d' ' -f1 | paste -sd ' ')
[[ $statuses == "0 $status" ]] && pass "exit statuses 0 $status, as the program has them" \
  || fail "exit statuses '$statuses', the program has 0 and $status"
for variable in QT_QPA_PLATFORM QT_SCALE_FACTOR; do
  section ENVIRONMENT | grep -qw "$variable" && pass "environment: $variable" || fail "environment: no $variable"
done
footer=$(tail -n 1 <<<"$text")
[[ $footer == "butterfly $version "* ]] && pass "footer: butterfly $version" || fail "footer: $footer"

finish
