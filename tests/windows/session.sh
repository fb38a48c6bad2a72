# Sourced by the Windows session scripts, after checks.sh: the program
# started under Wine as a user starts it, and its window as the X server
# shows it, on a screen of $scale percent (100 unless set; 150 and 200 are
# Windows' LogPixels 144 and 192), where Windows gives each logical pixel of
# the window scale/100 device pixels.

scale=${scale:-100}
sky='srgb(166,202,240)'

# Device pixels of a length or place of logical pixels, as Windows and Qt
# round them: halves up.
device() { echo $(((2 * $1 * scale + 100) / 200)); }

# The prefix's registry, through Wine's reg, quietly.
reg() { WINEDEBUG=-all wine reg "$@" >/dev/null 2>&1; }

# Starts a Windows program under Wine in the background, with nothing of
# the build on its paths (no DLL or plugin path) and Windows' own platform
# for Qt, its standard error into $work/stderr; sets pid. Wine's menu
# builder is off: it would copy the shortcuts into the Linux desktop's menu.
start_program() {
  env -u WINEPATH -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM WINEDEBUG=-all \
    WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d' wine "$@" 2>"$work/stderr" &
  pid=$!
}

# Waits up to 60 s for the window to show, then sets window, its client
# area's corner on the screen (x, y), its size (size, "WxH") and the corner
# of its frame (frame_x, frame_y). Fails when no window showed. The search
# is asked again rather than left waiting (--sync): a window that Wine
# closes while xdotool walks the tree, as in a session that has just
# started, ends xdotool with BadWindow.
await_program_window() {
  local left top geometry
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Анимация$' 2>/dev/null | head -n 1)
    [[ -n $window ]] && break
    sleep 0.2
  done
  [[ -n $window ]] || return 1
  sleep 0.5
  read -r left _ top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  geometry=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
  size=$(sed -n 's/.*Width: *//p' <<<"$geometry")x$(sed -n 's/.*Height: *//p' <<<"$geometry")
  frame_x=$((x - left)) frame_y=$((y - top))
}

# What there is instead, when no window showed: whether the program still
# runs, the windows on the screen, and what it wrote on standard error.
no_window() {
  kill -0 "$pid" 2>/dev/null && echo "the program still runs" || echo "the program has ended"
  echo "windows on the screen: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | paste -sd '|')"
  cat "$work/stderr"
}

# The client area: 387 x 318 logical pixels.
check_client_area() {
  local expected
  expected=$(device 387)x$(device 318)
  [[ $size == "$expected" ]] && pass "client area $size" || fail "client area $size, expected $expected"
}

# A picture of the scene's inside, without the panel's one-pixel edge: the
# device pixels wholly within logical (9, 9)-(377, 263) of the client area.
scene() {
  local left top right bottom
  left=$(((9 * scale + 99) / 100)) top=$(((9 * scale + 99) / 100))
  right=$((377 * scale / 100)) bottom=$((263 * scale / 100))
  import -window root -crop "$((right - left))x$((bottom - top))+$((x + left))+$((y + top))" +repage "$1"
}

# The scene at start: sky blue and nothing else.
check_empty_scene() {
  local colours found
  scene "$1"
  colours=$(convert "$1" -unique-colors txt:- | grep -c '^[0-9]')
  found=$(convert "$1" -format '%[pixel:p{100,100}]' info:)
  [[ $colours == 1 && $found == "$sky" ]] && pass "empty sky-blue scene" \
    || fail "scene at start: $colours colours, $found"
}

# The butterfly's box in a scene picture, "width height left top": the
# bounding box of what is not sky.
butterfly() {
  convert "$1" -bordercolor "$sky" -border 1 -fuzz 0 -trim -format '%w %h %X %Y' info: \
    | awk '{ print $1, $2, $3 - 1, $4 - 1 }'
}

# Clicks the button whose left edge is at logical x: 24 is ">", 112 ">>",
# 288 "Stop".
click() { xdotool mousemove --window "$window" "$(device $(($1 + 37)))" "$(device 292)" click 1; }
fly() { click "$1"; sleep "$2"; click 288; sleep 0.3; }

# The flight, through the scene's pixels: ">>" brings the butterfly, "Stop"
# freezes it, and short flights at the normal speed take it on until one
# ends on the wing position of the first stop: the butterfly is then the
# same picture, 20 logical pixels to the right and 10 up for each two
# ticks. Its size is that of its frame drawn in its 90-pixel box: the
# visible part of a frame of 200 x 200 pixels, 175 x 175 with the wings
# spread, 119 x 143 folded. Uses the scratch directory $1.
check_flight() {
  local dir=$1 box w1 h1 x1 y1 w2 h2 x2 y2 dx dy step pause moved= differ
  fly 112 0.45
  scene "$dir/stop1.png"
  sleep 0.4
  scene "$dir/again.png"
  [[ $(compare -metric AE "$dir/stop1.png" "$dir/again.png" null: 2>&1) == 0 ]] \
    && pass "Stop freezes the butterfly" || fail "the scene still changes after Stop"
  read -r w1 h1 x1 y1 < <(butterfly "$dir/stop1.png")
  box=$(device 90)
  if near "$w1" "$(visible 175 "$box")" && near "$h1" "$(visible 175 "$box")"; then
    pass "'>>' brought the butterfly, wings spread, drawn in a box of $box pixels (${w1}x$h1 at $x1,$y1)"
  elif near "$w1" "$(visible 119 "$box")" && near "$h1" "$(visible 143 "$box")"; then
    pass "'>>' brought the butterfly, wings folded, drawn in a box of $box pixels (${w1}x$h1 at $x1,$y1)"
  else
    fail "after '>>', ${w1}x$h1 at $x1,$y1 is no butterfly drawn in a box of $box pixels"
  fi

  step=$(device 20)
  # Flights of different lengths: on a loaded machine the Stop click may
  # come late every time, and flights that each bring two ticks would never
  # end on the first stop's wing position again.
  for pause in 0.3 0.1 0.3 0.5 0.1 0.3 0.5 0.1; do
    fly 24 "$pause"
    scene "$dir/stop2.png"
    read -r w2 h2 x2 y2 < <(butterfly "$dir/stop2.png")
    dx=$((x2 - x1)) dy=$((y1 - y2))
    if ((w2 == w1 && h2 == h1 && dx > 0 && dx % step == 0 && 2 * dy == dx)); then
      convert "$dir/stop1.png" -crop "${w1}x$h1+$x1+$y1" +repage "$dir/before.png"
      convert "$dir/stop2.png" -crop "${w2}x$h2+$x2+$y2" +repage "$dir/after.png"
      differ=$(compare -metric AE "$dir/before.png" "$dir/after.png" null: 2>&1)
      [[ $differ == 0 ]] && { moved="$((2 * dx / step)) ticks: +$dx,-$dy"; break; }
    fi
  done
  [[ -n $moved ]] && pass "the same butterfly further on after $moved (+$step,-$((step / 2)) each two ticks)" \
    || fail "no stop showed the butterfly shifted by +$step,-$((step / 2)) each two ticks (last ${w2}x$h2 at $x2,$y2)"
}

# Whether two lengths differ by at most 2 pixels.
near() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }
# The pixels that a length of the 200-pixel frame covers once the frame is
# scaled smoothly to a box of $2 pixels: the part of a pixel at each end
# shows too.
visible() { echo $((($1 * $2 + 199) / 200)); }

# Closes the window with Alt+F4 while the butterfly flies; the program
# started by start_program ends with status 0.
close_while_flying() {
  local status
  click 112
  sleep 0.3
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "still running 6 s after the close"
  else
    wait "$pid"; status=$?; pid=
    ((status == 0)) && pass "closed while flying: status 0" || fail "closed while flying: status $status"
  fi
}
