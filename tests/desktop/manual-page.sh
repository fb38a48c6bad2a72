#!/usr/bin/env bash
# The manual page butterfly(1) as the build makes it: compressed as Debian
# wants it, read without a warning by man and groff (as lintian reads it, and
# the English page on an ASCII terminal), with the whatis entry lexgrog
# finds, and saying what the program does: no options, the exit statuses as
# the program has them, the environment Qt reads, what screen readers hear,
# this version. In English, or with "ru" in Russian.
# Usage: manual-page.sh path/to/butterfly.1.gz path/to/src version [ru]
set -uo pipefail
here=$(dirname "$0")
source "$here/../checks.sh"
source "$here/gzip-form.sh"

page=$1 sources=$2 version=$3 language=${4:-en}
# The sections' names, the title as the description quotes it, and a state
# of the flight as screen readers say it.
if [[ $language == ru ]]; then
  names=(ИМЯ ОБЗОР ОПИСАНИЕ ПАРАМЕТРЫ 'СОСТОЯНИЕ ВЫХОДА' ОКРУЖЕНИЕ 'ПРОГРАММЫ ЧТЕНИЯ С ЭКРАНА')
  title='заголовком «Анимация»' state='«Летит быстро»' summary='бабочка'
else
  names=(NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT 'SCREEN READERS')
  title='titled “Анимация”' state='“Flying fast”' summary='a butterfly'
fi
[[ -f $page ]] || { echo "FAIL: no $page"; exit 1; }
problems=$(gzip_form_problems "$page")
[[ -z $problems ]] && pass "$(basename "$page"): gzip -9n" || fail "$(basename "$page"): $problems"

# lintian's own reading: man with warnings, in UTF-8, wide, into the void.
warnings=$(env -i PATH="$PATH" LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=120 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] && pass "man --warnings, UTF-8: nothing to say" || fail "man --warnings, UTF-8: $warnings"
# man gives a reader on an ASCII terminal the English page.
if [[ $language == en ]]; then
  warnings=$(env -i PATH="$PATH" LC_ALL=C man --warnings -l "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] && pass "man --warnings, ASCII: nothing to say" || fail "man --warnings, ASCII: $warnings"
fi
# A page in Cyrillic is set for a UTF-8 terminal; groff's default device
# has no Cyrillic.
device=(); [[ $language == en ]] || device=(-Tutf8)
warnings=$(gzip -dc "$page" | preconv | groff -ww -man -z "${device[@]}" 2>&1)
[[ -z $warnings ]] && pass "groff -ww -man: nothing to say" || fail "groff -ww -man: $warnings"
whatis=$(env -i PATH="$PATH" LC_ALL=C.UTF-8 lexgrog "$page" 2>&1)
[[ $whatis == *": \"butterfly - $summary "*'"' ]] && pass "lexgrog: ${whatis#*: }" || fail "lexgrog: $whatis"

# The page as a reader sees it: section by section, without the indentation.
text=$(env -i PATH="$PATH" LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$page" 2>/dev/null)
section() { awk -v name="$1" '/^[^ ]/ { on = ($0 == name); next } on { sub(/^ +/, ""); print }' <<<"$text"; }
for name in "${names[@]}"; do
  [[ -n $(section "$name") ]] && pass "section $name" || fail "no section $name"
done
synopsis=${names[1]} description=${names[2]} exit_status=${names[4]} environment=${names[5]}
[[ $(section "$synopsis" | sed '/^$/d') == butterfly ]] && pass "synopsis: butterfly, without options" \
  || fail "synopsis: $(section "$synopsis")"
grep -q "$title" <<<"$(section "$description")" && pass "the window's title, Анимация" \
  || fail "the description does not give the window's title: $(section "$description")"
grep -q "$state" <<<"$(section "${names[6]}" | paste -sd ' ')" \
  && pass "screen readers hear the state of the flight, $state" \
  || fail "the page does not say what screen readers hear: $(section "${names[6]}")"

# The statuses the program's code names (FailureStatus, NoWindowSystemStatus).
status=$(cat "$sources"/*.h | sed -n 's/.*constexpr int [A-Za-z]*Status = \([0-9]*\);.*/\1/p' \
  | sort -n | paste -sd ' ')
[[ -n $status ]] || fail "no exit status constants in $sources"
statuses=$(section "$exit_status" | grep -xE '[0-9]+( .*)?' | cut -d' ' -f1 | paste -sd ' ')
[[ $statuses == "0 $status" ]] && pass "exit statuses 0 $status, as the program has them" \
  || fail "exit statuses '$statuses', the program has 0 and $status"
for variable in QT_QPA_PLATFORM QT_SCALE_FACTOR LANG; do
  section "$environment" | grep -qw "$variable" && pass "environment: $variable" || fail "environment: no $variable"
done
footer=$(tail -n 1 <<<"$text")
[[ $footer == "butterfly $version "* ]] && pass "footer: butterfly $version" || fail "footer: $footer"

finish
