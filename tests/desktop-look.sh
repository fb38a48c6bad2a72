#!/usr/bin/env bash
# The window in a Linux desktop's own look, set up as its users have it, with
# the real platform themes, on private buses (run it through tools/with-x11):
#   fusion       no platform theme: Qt's own light look
#   gtk-light    Qt's GTK theme (qt6-gtk-platformtheme), GTK's Adwaita
#   gtk-dark     the same, with GTK's settings asking for its dark variant
#   portal-dark  a GNOME desktop whose portal (xdg-desktop-portal with its GTK
#                back end, reading GNOME's settings) says the colour scheme
#                is dark, under Qt's GTK theme
#   portal-change the same, light at start, turned dark while the program runs
#   kde-light    KDE Plasma's theme (plasma-integration) with Breeze
#   kde-dark     the same with Breeze Dark
#   kde-change   Breeze at start, Breeze Dark chosen while the program runs
# For each, in the pixels of the window:
#   - the window and its buttons are dark where the look is dark, light
#     where it is light (the second argument: light, dark; for the -change
#     looks what they turn to);
#   - each caption stands at least 4.5:1 against its button's face (WCAG's
#     level AA for text);
#   - after Tab, the focus frame stands at least 3:1 against the face of the
#     button it is on and against the window (WCAG's figure for a focus
#     indicator);
#   - the scene is sky blue inside its one-pixel raised edge, and that edge
#     shows against the sky and against the window: each of the two has a
#     side of the edge standing at least 3:1 against it.
# Pictures of the window are left in the output folder: <look>.png as it
# opens, <look>-focus.png with the focus on ">>" after Tab.
# Usage: desktop-look.sh program look light|dark output-folder
set -uo pipefail
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/contrast.sh"

program=$1 look=$2 expected=$3 output=$4
work=$(mktemp -d)
pids=()
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$output"

# Nothing of the caller's desktop: its settings, buses or themes.
unset GTK_THEME QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE XDG_CURRENT_DESKTOP DESKTOP_SESSION \
  KDE_FULL_SESSION KDE_SESSION_VERSION AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_PID GSETTINGS_BACKEND
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
mkdir -p -m 700 "$HOME" "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
# GTK's own accessibility bridge: the program's is what the suite tests.
export NO_AT_BRIDGE=1

# Writes GTK 3's settings: the theme, and whether it asks for its dark variant.
gtk_settings() {
  mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
  printf '[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=%s\n' "$1" \
    >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
}
# KDE's settings for a colour scheme of Breeze's: its name, the Breeze style,
# and its colour groups, as Plasma's settings write them into kdeglobals.
kde_settings() {
  local scheme=/usr/share/color-schemes/$1.colors
  [[ -f $scheme ]] || { echo "FAIL: $scheme is missing (debian-packages: kde-style-breeze)"; exit 1; }
  { printf '[General]\nColorScheme=%s\n\n[KDE]\nwidgetStyle=Breeze\n\n' "$1"
    sed -n '/^\[Colors:/,$p' "$scheme"; } >"$XDG_CONFIG_HOME/kdeglobals"
}
# Sets GNOME's colour scheme ("default" or "prefer-dark"), which the portal
# reads and announces.
gnome_scheme() { gsettings set org.gnome.desktop.interface color-scheme "$1"; }

# A session bus of its own, on which the desktop portal with its GTK back end
# and GNOME's settings store start as on a desktop, when asked for; but not
# the portal's document store, which would mount its files in the runtime
# folder and let go of them only after the bus has ended.
session_bus() {
  local service
  mkdir "$work/services"
  for service in org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.gtk \
    org.freedesktop.impl.portal.PermissionStore ca.desrt.dconf; do
    cp "/usr/share/dbus-1/services/$service.service" "$work/services/" 2>/dev/null
  done
  cat >"$work/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  exec {fd}<> <(:)
  dbus-daemon --config-file="$work/session.conf" --nofork --nopidfile --print-address="$fd" >"$work/bus.log" 2>&1 &
  pids+=($!)
  read -r -t 10 -u "$fd" DBUS_SESSION_BUS_ADDRESS \
    || { echo "FAIL: the session bus did not start"; cat "$work/bus.log"; exit 1; }
  exec {fd}<&-
  export DBUS_SESSION_BUS_ADDRESS
}
# The portal's answer for the colour scheme: 0 no preference, 1 dark, 2 light.
portal_scheme() {
  gdbus call --session --timeout 10 --dest org.freedesktop.portal.Desktop \
    --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.portal.Settings.Read org.freedesktop.appearance color-scheme \
    2>&1 | tee "$work/portal.log" | sed -nE 's/^\(<(<)?uint32 ([0-9]+)>(>)?,\)$/\2/p'
}

case $look in
  fusion) ;;
  gtk-light | gtk-dark)
    gtk_settings "$([[ $look == gtk-dark ]] && echo 1 || echo 0)"
    export QT_QPA_PLATFORMTHEME=gtk3 ;;
  portal-dark | portal-change)
    export XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3
    mkdir -p "$XDG_CONFIG_HOME/xdg-desktop-portal"
    printf '[preferred]\ndefault=gtk\n' >"$XDG_CONFIG_HOME/xdg-desktop-portal/portals.conf"
    gtk_settings 0 ;;
  kde-light | kde-dark | kde-change)
    kde_settings "$([[ $look == kde-dark ]] && echo BreezeDark || echo BreezeLight)"
    export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=6 KDE_FULL_SESSION=true QT_QPA_PLATFORMTHEME=kde ;;
  *) echo "FAIL: no look $look"; exit 1 ;;
esac
# After the settings: what the bus starts has the session's environment.
session_bus
if [[ $look == portal-* ]]; then
  gnome_scheme "$([[ $look == portal-dark ]] && echo prefer-dark || echo default)"
  answer=$(portal_scheme)
  [[ -n $answer ]] || { echo "FAIL: the desktop portal does not answer (xdg-desktop-portal, xdg-desktop-portal-gtk)"; cat "$work/portal.log"; exit 1; }
  echo "the portal says colour scheme $answer"
fi

"$program" 2>"$work/program.log" & pid=$!
pids+=("$pid")
window=$(await_window)
[[ -n $window ]] || { echo "FAIL: the window did not appear"; cat "$work/program.log"; exit 1; }
x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')

# The picture of the client area, once the window has painted (one colour
# until then), and the window's own colour beside the scene.
shoot() {
  for _ in $(seq 100); do
    import -window root -crop "387x318+$x+$y" +repage "$work/window.png"
    (($(identify -format %k "$work/window.png") > 1)) && break
    sleep 0.05
  done
  window_colour=$(pixel_colour "$work/window.png" 3 3)
}
button() { convert "$work/window.png" -crop "75x25+$1+280" +repage "$2"; }
shade_of() { awk -v l="$(hex_luminance "$1")" 'BEGIN { print (l < 0.18 ? "dark" : "light") }'; }

# Every check but the focus, on the window as it is now, as look $1.
check_look() {
  local name=$1 want=$2 left face caption best c scene inside edge side beside
  shoot
  cp "$work/window.png" "$output/$name.png"
  local shade; shade=$(shade_of "$window_colour")
  [[ $shade == "$want" ]] && pass "$name: the window is $shade ($window_colour)" \
    || fail "$name: the window is $shade ($window_colour), not $want"

  for left in 24 112 200 288; do
    button "$left" "$work/button.png"
    read -r caption face best < <(caption_of "$work/button.png")
    [[ $(shade_of "$face") == "$want" ]] \
      || fail "$name: the button at $left is $(shade_of "$face") ($face) in a $want look"
    at_least "$best" 4.5 && pass "$name: the caption at $left, $caption on $face: $best:1" \
      || fail "$name: the caption at $left, $caption on $face: $best:1, under 4.5:1"
  done

  convert "$work/window.png" -crop 370x256+8+8 +repage "$work/scene.png"
  inside=$(convert "$work/scene.png" -crop 368x254+1+1 +repage -unique-colors txt:- | grep -c '^[0-9]')
  scene=$(pixel_colour "$work/scene.png" 100 100)
  [[ $inside == 1 && $scene == '#a6caf0' ]] && pass "$name: the scene is sky blue ($scene)" \
    || fail "$name: the scene has $inside colours inside its edge, $scene at 100,100"
  local top left_side bottom right
  top=$(pixel_colour "$work/scene.png" 185 0) left_side=$(pixel_colour "$work/scene.png" 0 128)
  bottom=$(pixel_colour "$work/scene.png" 185 255) right=$(pixel_colour "$work/scene.png" 369 128)
  if [[ $top == "$left_side" && $bottom == "$right" ]] \
    && at_least "$(hex_luminance "$top")" "$(hex_luminance "$bottom")" && [[ $top != "$bottom" ]] \
    && [[ $(pixel_colour "$work/scene.png" 185 1) == '#a6caf0' && $(pixel_colour "$work/scene.png" 185 254) == '#a6caf0' ]]; then
    pass "$name: a one-pixel raised edge, $top at the top and left, $bottom at the bottom and right"
  else
    fail "$name: the edge is $top at the top, $left_side at the left, $bottom at the bottom, $right at the right"
  fi
  for beside in "sky $scene" "window $window_colour"; do
    set -- $beside
    best=$(contrast_ratio "$top" "$2") side=$(contrast_ratio "$bottom" "$2")
    at_least "$side" "$best" && best=$side
    at_least "$best" 3 && pass "$name: the edge shows against the $1 ($2): $best:1" \
      || fail "$name: the edge hardly shows against the $1 ($2): $(contrast_ratio "$top" "$2"):1 and $(contrast_ratio "$bottom" "$2"):1"
  done
}

# The focus frame on the button at $2, which Tab brings the focus to: the
# commonest colour of the pixels that Tab changed, against the face and the
# window.
check_focus() {
  local name=$1 left=$2 face frame changed
  shoot
  button "$left" "$work/unfocused.png"
  xdotool windowactivate --sync "$window" key --clearmodifiers Tab 2>/dev/null
  sleep 0.5
  shoot
  cp "$work/window.png" "$output/$name-focus.png"
  button "$left" "$work/focused.png"
  # The face beside the frame, inside it.
  face=$(commonest "$work/unfocused.png" 67x17+4+4)
  read -r changed frame < <(focus_frame "$work/unfocused.png" "$work/focused.png")
  if ((changed < 20)); then
    fail "$name: no focus frame after Tab ($changed pixels changed)"
    return
  fi
  local on_face on_window
  on_face=$(contrast_ratio "$frame" "$face") on_window=$(contrast_ratio "$frame" "$window_colour")
  if at_least "$on_face" 3 && at_least "$on_window" 3; then
    pass "$name: the focus frame after Tab, $frame: $on_face:1 to the face ($face), $on_window:1 to the window"
  else
    fail "$name: the focus frame after Tab, $frame: $on_face:1 to the face ($face), $on_window:1 to the window, under 3:1"
  fi
}

# Until the window has taken the look it is to end in, or for 5 s: a look
# the desktop portal gives comes in its answer, after the window is shown,
# and an emulated program takes a while to repaint.
settle() {
  for _ in $(seq 50); do
    shoot
    [[ $(shade_of "$window_colour") == "$expected" ]] && break
    sleep 0.1
  done
}

xdotool mousemove 5 5
if [[ $look == *-change ]]; then
  check_look "$look-before" light
  check_focus "$look-before" 112
  if [[ $look == portal-change ]]; then
    gnome_scheme prefer-dark
    echo "the portal says colour scheme $(portal_scheme)"
  else
    # As Plasma's settings do: the new scheme's colours into kdeglobals, then
    # the word to every program that the palette changed.
    kde_settings BreezeDark
    dbus-send --session --type=signal /KGlobalSettings org.kde.KGlobalSettings.notifyChange int32:0 int32:0
  fi
  settle
  check_look "$look" "$expected"
  check_focus "$look" 200
else
  settle
  check_look "$look" "$expected"
  check_focus "$look" 112
fi

kill "$pid" 2>/dev/null
finish
