#!/usr/bin/env bash
# The window as a Windows screen reader meets it, under Wine: a UI
# Automation client of ours (uia_client.exe) runs beside the program, in
# another process, as Narrator and NVDA do, and reads
#   - the window's tree: its name, the scene and its description (the state
#     of the flight), the butterfly in it once it is drawn (Qt leaves an
#     invisible element out of the tree, and the butterfly has no picture
#     before its first tick), each button's name, control type and
#     description, and the status bar's text;
#   - the butterfly's IsOffscreen and box: on screen, 90 x 90 where its tick
#     puts it, once it flies; off screen, in the tree still, once it has
#     left the scene;
#   - a focus event naming each button as Tab goes round them;
# while the program is driven with keys sent through the X server. For each
# press it checks what the program hands Windows to be spoken, the state's
# new text, once for each real change of the flight and nothing for a press
# that changes nothing, and the status text after each change. Where Wine
# delivers notification events to clients (AddNotificationEventHandler
# succeeds), the client's own; where it does not (Wine 10), Wine's log of
# the program's calls of UiaRaiseNotificationEvent, which it takes and
# drops: `fixme:uiautomation:UiaRaiseNotificationEvent (provider, kind,
# processing, L"text", L"activity"): stub`.
# The client starts before the program ("first") or 2 s after it, once the
# flight has been started with no client there ("late"); in English ("en")
# or Russian ("ru").
# Usage: uia-session.sh path/to/butterfly.exe path/to/wine-run path/to/uia_client.exe first|late en|ru
# Needs WINEPREFIX, a prefix made by prepare-prefix.sh, and the X server of
# the Windows suite.
set -uo pipefail
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/session.sh"

exe=$1 wine_run=$2 client=$3 start=$4 language=$5
work=$(mktemp -d)
program= reader=
# The wine-run scripts and the Windows processes they started.
stop() { [[ -n $1 ]] && { pkill -P "$1" 2>/dev/null; kill "$1" 2>/dev/null; }; }
trap 'exec 3>&- 2>/dev/null; stop "$reader"; stop "$program"; rm -rf "$work"' EXIT

case $language in
  en) locale=en_US.UTF-8
      names=(Play Fast Back Stop)
      stopped=Stopped flying=Flying fast='Flying fast'
      tree_of() {
        cat <<EOF
Window "Анимация"
  Pane "Sky": $1
    Image "Butterfly"
  Button "Play": Fly at the normal speed
  Button "Fast": Fly at the fast speed
  Button "Back": Does nothing; the butterfly only flies forward
  Button "Stop": Stop the butterfly where it is
  StatusBar ""
    Custom ""
      Text "$1"
EOF
      } ;;
  ru) locale=ru_RU.UTF-8
      names=(Пуск Быстро Назад Стоп)
      stopped=Остановлена flying=Летит fast='Летит быстро'
      tree_of() {
        cat <<EOF
Window "Анимация"
  Pane "Небо": $1
    Image "Бабочка"
  Button "Пуск": Лететь с обычной скоростью
  Button "Быстро": Лететь с большой скоростью
  Button "Назад": Ничего не делает: бабочка летит только вперёд
  Button "Стоп": Остановить бабочку на месте
  StatusBar ""
    Custom ""
      Text "$1"
EOF
      } ;;
  *) echo "FAIL: no language '$language'"; exit 1 ;;
esac

# Wine takes the Windows user's language from the locale; the locale is
# compiled here, as the machine may not have it.
mkdir "$work/locale"
localedef -i "${locale%.*}" -f UTF-8 "$work/locale/$locale" 2>/dev/null \
  || { echo "FAIL: localedef cannot make $locale"; exit 1; }
in_locale=(env -u LANGUAGE LOCPATH="$work/locale" LC_ALL="$locale" LANG="$locale")

start_butterfly() {
  "${in_locale[@]}" WINEDEBUG=-all,fixme+uiautomation "$wine_run" "$exe" >/dev/null 2>"$work/program.err" &
  program=$!
}
start_client() {
  mkfifo "$work/commands"
  "${in_locale[@]}" "$wine_run" "$client" 'Анимация' <"$work/commands" >"$work/client.out" 2>"$work/client.err" &
  reader=$!
  exec 3>"$work/commands"
}
client_lines() { grep -c "$1" "$work/client.out" 2>/dev/null; }
# Waits up to $3 tenths of a second for more than $2 lines of the client's
# output to match $1.
await_client() {
  local tries
  for ((tries = 0; tries < $3; tries++)); do
    (($(client_lines "$1") > $2)) && return 0
    sleep 0.1
  done
  return 1
}

# The texts handed to Windows to be spoken since the client was ready, one
# a line: Wine writes the characters outside ASCII as \ and four hex digits
# of UTF-16, and escapes \ and ".
raised() {
  sed -n 's/^.*:UiaRaiseNotificationEvent ([^,]*, [0-9]*, [0-9]*, L"\(.*\)", L"[^"]*"): stub$/\1/p' \
    "$work/program.err" | tail -n +$((log_start + 1)) \
    | perl -CS -pe 's/\\([0-9a-f]{4})/chr(hex $1)/ge; s/\\(["\\])/$1/g'
}
told() {
  if [[ $channel == client ]]; then
    sed -n 's/^notification "\(.*\)"$/\1/p' "$work/client.out"
  else
    raised
  fi
}
told_count() { told | grep -c .; }

# Asks the client for the status bar's text.
status_text() {
  local before
  before=$(client_lines '^status ')
  echo status >&3
  await_client '^status ' "$before" 100 || return 1
  grep '^status ' "$work/client.out" | tail -n 1 | sed 's/^status "\(.*\)"$/\1/'
}

# Tab: the focus moves to the next button, and the client is told.
focused=0
tab() {
  local before line
  focused=$(((focused + 1) % 4))
  before=$(client_lines '^focus ')
  xdotool key --clearmodifiers Tab
  # The newest event names the button, once it has come (a late one of the
  # window's activation may come first).
  line=
  for _ in $(seq 100); do
    (($(client_lines '^focus ') > before)) && line=$(grep '^focus ' "$work/client.out" | tail -n 1)
    [[ $line == "focus Button \"${names[focused]}\"" ]] && break
    sleep 0.1
  done
  if [[ $line == "focus Button \"${names[focused]}\"" ]]; then
    pass "Tab: $line"
  else
    fail "Tab: ${line:-no focus event} within 10 s, expected focus Button \"${names[focused]}\""
  fi
  # Whatever the keys before it brought has been handled by now.
  check_told
}

# Asks the client for the butterfly: "offscreen true|false at x,y wxh", or
# ": none".
butterfly() {
  local before
  before=$(client_lines '^butterfly')
  echo butterfly >&3
  await_client '^butterfly' "$before" 100 || return 1
  grep '^butterfly' "$work/client.out" | tail -n 1 | sed 's/^butterfly *//'
}

# Waits up to $2 s for the butterfly's IsOffscreen to be $1; sets seen to
# what the client last said of it.
await_butterfly() {
  local tries
  for ((tries = 0; tries < $2 * 5; tries++)); do
    seen=$(butterfly)
    [[ $seen == "offscreen $1 "* ]] && return 0
    sleep 0.2
  done
  return 1
}

# The butterfly in flight: on screen, 90 x 90, where a whole number of
# ticks (10 right, 5 up each) from its start at (16, 168) of the client
# area puts it.
check_butterfly_flying() {
  local left top width height ticks
  if ! await_butterfly false 10; then
    fail "the butterfly is not on screen within 10 s of its flight's start (${seen:-no answer})"
    return
  fi
  IFS=', x' read -r left top width height <<<"${seen#offscreen false at }"
  ticks=$(((left - x - 16) / 10))
  if ((ticks >= 1 && left == x + 16 + 10 * ticks && top == y + 168 - 5 * ticks
       && width == 90 && height == 90)); then
    pass "the butterfly in flight: $seen, tick $ticks"
  else
    fail "the butterfly in flight: $seen, expected offscreen false, 90x90 at $((x + 16)),$((y + 168)) and a whole number of ticks (10, -5) on"
  fi
}

# Space on the focused button: the flight's new state, told once, or
# nothing where the state stays.
state=
expected_told=()
press() {
  local new
  case $focused in
    0) new=$flying ;; 1) new=$fast ;; 2) new=$state ;; 3) new=$stopped ;;
  esac
  xdotool key --clearmodifiers space
  if [[ $new == "$state" ]]; then
    echo "  Space on ${names[focused]}: the flight stays \"$state\""
    return
  fi
  state=$new
  expected_told+=("$new")
  for _ in $(seq 50); do
    (($(told_count) >= ${#expected_told[@]})) && break
    sleep 0.1
  done
  # The newest; check_told counts them.
  local said
  said=$(told | tail -n 1)
  if [[ $said == "$new" ]]; then
    pass "Space on ${names[focused]}: \"$said\" handed to Windows to be spoken"
  else
    [[ -n $said ]] && said="\"$said\"" || said=nothing
    fail "Space on ${names[focused]}: handed to Windows last $said, expected \"$new\""
  fi
  local status
  status=$(status_text)
  [[ $status == "$new" ]] && pass "the status text now \"$status\"" \
    || fail "the status text \"$status\", expected \"$new\""
}

# All that was told so far, against one text for each real change.
check_told() {
  local expected found
  expected=$(printf '%s\n' "${expected_told[@]}" | sed '/^$/d')
  found=$(told)
  [[ $found == "$expected" ]] \
    || { fail "told so far, not once for each change:"; differing_lines "$expected" "$found"; }
}

client_ready() {
  if ! await_client '^ready$' 0 700; then
    echo "FAIL: the client is not ready within 70 s:"
    cat "$work/client.out" "$work/client.err"
    exit 1
  fi
  log_start=$(grep -c ':UiaRaiseNotificationEvent ' "$work/program.err")
  notifying=$(sed -n 's/^notifications: //p' "$work/client.out")
  if [[ $notifying == S_OK ]]; then
    channel=client
    pass "the client takes notification events (AddNotificationEventHandler: S_OK)"
  else
    channel=log
    echo "  AddNotificationEventHandler: $notifying; what the program hands Windows is read from Wine's log"
  fi
}

if [[ $start == first ]]; then
  start_client
  start_butterfly
else
  start_butterfly
fi
await_program_window || { echo "FAIL: no window within 60 s"; cat "$work/program.err"; exit 1; }
xdotool windowactivate --sync "$window"
state=$stopped
if [[ $start == late ]]; then
  # The flight started while no client listens; the client finds it flying.
  sleep 1
  xdotool key --clearmodifiers space
  state=$flying flown=yes
  sleep 2
  start_client
fi
client_ready

before=$(client_lines '^end$')
echo tree >&3
if await_client '^end$' "$before" 100; then
  tree=$(sed -n '/^Window /,/^end$/p' "$work/client.out" | grep -v -e '^end$' -e '^focus ' -e '^notification ')
  echo "$tree" | sed 's/^/  | /'
  # Before the first tick the butterfly is no part of the tree.
  expected=$(tree_of "$state")
  [[ -n ${flown:-} ]] || expected=$(grep -v '^    Image ' <<<"$expected")
  [[ $tree == "$expected" ]] && pass "the tree, as the client reads it" \
    || { fail "the tree differs:"; differing_lines "$expected" "$tree"; }
else
  fail "no tree within 10 s"
fi
status=$(status_text)
[[ $status == "$state" ]] && pass "the status text \"$status\"" \
  || fail "the status text \"$status\", expected \"$state\""
if [[ $start == first ]]; then
  seen=$(butterfly)
  [[ $seen == ': none' ]] && pass "at start, before its first picture, no butterfly in the tree" \
    || fail "at start the butterfly is told: ${seen:-no answer}, expected none"
fi

# Round the buttons, then each of them pressed, Fast and Stop twice.
tab; tab; tab; tab
press
check_butterfly_flying
tab; press; press
tab; press
tab; press; press
tab

# Play again, until the butterfly has left the scene (tick 37, 7.4 s from
# its start at the latest): off screen, and still in the tree.
press
if await_butterfly true 20; then
  pass "the butterfly once out of the scene: $seen"
else
  fail "the butterfly is not off screen within 20 s of flying on (${seen:-no answer})"
fi
check_told

# What the program handed Windows, as Wine logs it: the provider, the kind
# (4, Other), the processing (2, All: polite), the text and the activity.
echo "  UiaRaiseNotificationEvent, in Wine's log:"
grep ':UiaRaiseNotificationEvent ' "$work/program.err" | sed 's/^/  | /'
((log_start == 0)) || echo "  ($log_start of them before the client was ready)"

echo quit >&3
exec 3>&-
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 300); do kill -0 "$program" 2>/dev/null || break; sleep 0.02; done
if kill -0 "$program" 2>/dev/null; then
  fail "the program still runs 6 s after Alt+F4"
else
  wait "$program"; status=$?; program=
  ((status == 0)) && pass "closed: status 0" || fail "closed: status $status"
fi
for _ in $(seq 300); do kill -0 "$reader" 2>/dev/null || break; sleep 0.02; done
grep -q '^error' "$work/client.out" && fail "the client: $(grep '^error' "$work/client.out")"

finish
