#!/usr/bin/env bash
# The real program's title in the X11 properties that window lists, pagers
# and xdotool read (run it through tools/with-x11), whatever locale the
# program starts in: none at all (a console login, ssh), POSIX, C.UTF-8,
# ru_RU.UTF-8, the same language in KOI8-R beside it, and KOI8-R as the only
# Russian locale there is, where the program's UTF-8 character type can only
# be C.UTF-8's. The Russian ones are compiled into folders of this test's own
# (LOCPATH), so that the machine need not have them.
# Usage: window-title.sh path/to/butterfly
set -uo pipefail
source "$(dirname "$0")/checks.sh"

program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each folder and the locales in it.
declare -A folders=([both]="ru_RU.UTF-8 ru_RU.KOI8-R" [koi8-only]="ru_RU.KOI8-R")
for folder in "${!folders[@]}"; do
  mkdir "$work/$folder"
  for locale in ${folders[$folder]}; do
    localedef -i "${locale%.*}" -f "${locale#*.}" "$work/$folder/$locale" >/dev/null 2>&1 \
      || { echo "FAIL: localedef cannot compile $locale (Debian: locales)"; exit 1; }
  done
done
# What the program's choice rests on, as the C library sees each folder:
# KOI8-R in both, and ru_RU.UTF-8 only beside it (elsewhere the C locale's
# ANSI_X3.4-1968 stands in for a locale that is missing).
checks=(
  "both ru_RU.KOI8-R KOI8-R" "both ru_RU.UTF-8 UTF-8"
  "koi8-only ru_RU.KOI8-R KOI8-R" "koi8-only ru_RU.UTF-8 ANSI_X3.4-1968"
)
for check in "${checks[@]}"; do
  read -r folder locale expected <<<"$check"
  found=$(LOCPATH=$work/$folder LC_ALL=$locale locale charmap 2>/dev/null)
  [[ $found == "$expected" ]] && pass "$folder: $locale is $found" \
    || fail "$folder: $locale is $found, expected $expected"
done

# Each case: a name, then the locale's variables; every other one is unset.
cases=(
  "no locale|"
  "POSIX|LC_ALL=POSIX"
  "C.UTF-8|LANG=C.UTF-8"
  "ru_RU.UTF-8|LANG=ru_RU.UTF-8 LOCPATH=$work/both"
  "ru_RU.KOI8-R beside ru_RU.UTF-8|LANG=ru_RU.KOI8-R LOCPATH=$work/both"
  "ru_RU.KOI8-R, no ru_RU.UTF-8|LANG=ru_RU.KOI8-R LOCPATH=$work/koi8-only"
)
for case in "${cases[@]}"; do
  name=${case%%|*}
  read -ra variables <<<"${case#*|}"
  env -u LANG -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LOCPATH "${variables[@]}" \
    "$program" 2>"$work/stderr" & pid=$!
  # Found by its process, not by the title under test.
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  if [[ -z $window ]]; then
    fail "$name: the window did not appear ($(head -c 300 "$work/stderr"))"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    continue
  fi
  for property in WM_NAME _NET_WM_NAME; do
    title=$(window_text "$window" "$property")
    [[ $title == '"Анимация"' ]] && pass "$name: $property $title" \
      || fail "$name: $property $title, expected \"Анимация\" ($(xprop -id "$window" "$property"))"
  done
  found=$(LC_ALL=C xdotool search --onlyvisible --name '^Анимация$' 2>/dev/null | grep -cx "$window")
  [[ $found == 1 ]] && pass "$name: xdotool finds the window by its title, in the C locale" \
    || fail "$name: xdotool in the C locale does not find the window by its title"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done
finish
