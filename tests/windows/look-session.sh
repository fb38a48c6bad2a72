#!/usr/bin/env bash
# The window as users of Windows 10 and 11 see it, in the light and the
# dark app mode, under Wine on an X server with a window manager. One Wine
# session goes through the four: Wine's Windows version (winecfg /v) and
# AppsUseLightTheme, which Qt reads when a program starts, are set before
# each start of the zip's program, and put back at the end. For each:
#   - the client area is its 387 x 318 pixels and the scene empty and sky
#     blue: the mode colours the window and the buttons, not the scene;
#   - each caption is readable on its button: the contrast of its colour to
#     the button's face, measured in the pixels, is at least 4.5:1 (WCAG's
#     level AA for text);
#   - the focus frame shows: Tab draws it on ">>", and its colour (the
#     commonest of the pixels Tab changed) stands at least 3:1 against the
#     button's face and the window (WCAG's figure for a focus indicator);
#   - the title bar shows the butterfly;
#   - as Windows 11 in the dark mode, the window is dark.
# A picture of each client area is left in the output folder
# (win10-light.png ...); docs/windows.md shows them.
# Usage: look-session.sh build-directory version output-folder
# Needs WINEPREFIX, a prefix made by prepare-prefix.sh.
set -uo pipefail
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/../contrast.sh"

build=$1 version=$2 output=$3
work=$(mktemp -d)
pid=
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
# Sets Wine's Windows version, or prints it ("win10"): winecfg writes it on
# standard error, where Debian's wine may have said that wine32 is missing.
winver() { WINEDEBUG=-all wine winecfg /v "$@" 2>&1 >/dev/null | tr -d '\r' | grep -xE '[a-z0-9]+' | tail -n 1; }
restore() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  winver "${version_before:-win10}" >/dev/null
  if [[ -n ${light_before:-} ]]; then
    reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d "$light_before" /f
  else
    reg delete "$personalize" /v AppsUseLightTheme /f
  fi
  rm -rf "$work"
}
version_before=$(winver)
light_before=$(WINEDEBUG=-all wine reg query "$personalize" /v AppsUseLightTheme 2>/dev/null \
  | awk '$1 == "AppsUseLightTheme" { print $3 }')
trap restore EXIT
mkdir -p "$output"

log=$(cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/out" 2>&1) \
  || { echo "FAIL: cpack"; echo "$log"; exit 1; }
mkdir "$work/user"
(cd "$work/user" && cmake -E tar xf "$work/out/butterfly-$version-win64.zip") \
  || { echo "FAIL: the zip does not unpack"; exit 1; }
cd "$work/user/butterfly-$version-win64" || exit 1

# WCAG's relative luminance of an sRGB colour "r g b" of 0 to 255.
luminance() {
  awk -v r="$1" -v g="$2" -v b="$3" '
    function linear(v) { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
    BEGIN { printf "%.4f\n", 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b) }'
}

# A button's face and caption in a picture of the button: the face is its
# commonest colour, the caption the pixel farthest from it in luminance
# within the button but for its 4-pixel edge, where borders and the focus
# frame are drawn. Prints "face caption contrast", the colours as #rrggbb.
caption_contrast() {
  convert "$1" -depth 8 -alpha off -colorspace sRGB -type TrueColor txt:- | awk -v w="$2" -v h="$3" '
    function linear(v) { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
    NR > 1 {
      split($1, at, /[,:]/)
      colour = $2; gsub(/[()]/, "", colour); split(colour, c, ",")
      hex = sprintf("#%02x%02x%02x", c[1], c[2], c[3])
      count[hex]++
      lum[hex] = 0.2126 * linear(c[1]) + 0.7152 * linear(c[2]) + 0.0722 * linear(c[3])
      if (at[1] >= 4 && at[2] >= 4 && at[1] < w - 4 && at[2] < h - 4) inner[hex] = 1
    }
    END {
      for (hex in count) if (count[hex] > most) { most = count[hex]; face = hex }
      best = 1
      for (hex in inner) {
        a = lum[hex] + 0.05; b = lum[face] + 0.05
        ratio = a > b ? a / b : b / a
        if (ratio > best) { best = ratio; caption = hex }
      }
      printf "%s %s %.2f\n", face, (caption == "" ? "none" : caption), best
    }'
}

# The picture of a button of the client area whose left edge is at x.
button_picture() {
  import -window root -crop "$(device 75)x$(device 25)+$((x + $(device $1)))+$((y + $(device 280)))" \
    +repage "$2"
}

looks=(win10-light win10-dark win11-light win11-dark)
xdotool mousemove 5 5
for look in "${looks[@]}"; do
  echo "== ${look/-/, }"
  winver "${look%-*}" >/dev/null
  reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d "$([[ $look == *-light ]] && echo 1 || echo 0)" /f \
    || { fail "$look: AppsUseLightTheme not set"; continue; }
  start_program ./butterfly.exe
  await_program_window || { fail "$look: the window did not appear"; no_window; continue; }
  check_client_area
  check_empty_scene "$work/$look-scene.png"
  import -window root -crop "$size+$x+$y" +repage "$output/$look.png"

  # The window's own colour, beside the scene.
  read -r r g b < <(convert "$output/$look.png" -crop 1x1+3+3 -depth 8 -alpha off -colorspace sRGB -type TrueColor txt:- \
    | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')
  background=$(luminance "$r" "$g" "$b")
  shade=$(awk -v l="$background" 'BEGIN { print (l < 0.2 ? "dark" : "light") }')
  if [[ $look == win11-dark ]]; then
    [[ $shade == dark ]] && pass "$look: the window is dark (luminance $background)" \
      || fail "$look: the window is $shade (luminance $background), not dark"
  else
    echo "the window is $shade (luminance $background)"
  fi

  for left in 24 112 200 288; do
    button_picture "$left" "$work/button.png"
    read -r face caption contrast < <(caption_contrast "$work/button.png" "$(device 75)" "$(device 25)")
    if awk -v c="$contrast" 'BEGIN { exit !(c >= 4.5) }'; then
      pass "$look: the caption of the button at $left, $caption on $face: contrast $contrast:1"
    else
      fail "$look: the caption of the button at $left, $caption on $face: contrast $contrast:1, under 4.5:1"
    fi
  done

  # The focus frame: ">>" before and after Tab brings the focus to it from
  # ">", where the program's start put it.
  button_picture 112 "$work/unfocused.png"
  xdotool windowactivate --sync "$window" key --clearmodifiers Tab
  sleep 0.5
  button_picture 112 "$work/focused.png"
  framed=$(compare -metric AE "$work/unfocused.png" "$work/focused.png" null: 2>&1)
  ((framed >= 20)) && pass "$look: Tab draws the focus frame on '>>' ($framed pixels changed)" \
    || fail "$look: no focus frame on '>>' after Tab ($framed pixels changed)"
  read -r _ frame < <(focus_frame "$work/unfocused.png" "$work/focused.png")
  face=$(commonest "$work/unfocused.png" "$(device 67)x$(device 17)+$(device 4)+$(device 4)")
  window_colour=$(printf '#%02x%02x%02x' "$r" "$g" "$b")
  on_face=$(contrast_ratio "$frame" "$face") on_window=$(contrast_ratio "$frame" "$window_colour")
  if at_least "$on_face" 3 && at_least "$on_window" 3; then
    pass "$look: the focus frame, $frame: $on_face:1 to the face ($face), $on_window:1 to the window"
  else
    fail "$look: the focus frame, $frame: $on_face:1 to the face ($face), $on_window:1 to the window, under 3:1"
  fi

  purple=$(title_bar_purple "$frame_x" "$frame_y")
  ((purple > 10)) && pass "$look: the title bar shows the butterfly ($purple purple pixels)" \
    || fail "$look: the title bar shows no butterfly in its corner ($purple purple pixels)"

  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$look: still running 6 s after the close"
    kill "$pid"
  fi
  wait "$pid" 2>/dev/null
  pid=
done

finish
