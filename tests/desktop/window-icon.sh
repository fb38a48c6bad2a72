#!/usr/bin/env bash
# The real program's window icon on X11 (run it through tools/with-x11): the
# window's _NET_WM_ICON lists the six sizes the icon is drawn for, each with
# the picture of its own PNG, and the window manager draws it in the title bar.
# Usage: window-icon.sh path/to/butterfly path/to/resources/icons
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

program=$1 icons=$2

work=$(mktemp -d)
"$program" & pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
window=$(await_window)
[[ -n $window ]] || { echo "FAIL: the window did not appear"; exit 1; }

# The property is width, height and width*height ARGB pixels, per size; xprop
# reads all of it only when told a length.
read_icon() {
  xprop -len 100000000 -id "$window" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON \
    | sed -n 's/^_NET_WM_ICON = //p' >"$work/icon.txt"
}
# The icon comes once the window is on screen, in the event loop's first
# pass: give it two seconds, a long time for that.
mapped=$(date +%s%N)
for _ in $(seq 40); do
  read_icon
  [[ -s $work/icon.txt ]] && break
  sleep 0.05
done
[[ -s $work/icon.txt ]] || { echo "FAIL: the window has no _NET_WM_ICON 2 s after it showed"; exit 1; }
pass "_NET_WM_ICON set $((($(date +%s%N) - mapped) / 1000000)) ms after the window showed"

# Each size becomes icon-<width>x<height>.rgba; the sizes are printed in order.
sizes=$(cd "$work" && perl -e '
  local $/; my @v = split /\s*,\s*/, <STDIN>;
  while (@v >= 2) {
    my ($w, $h) = splice @v, 0, 2;
    die "truncated image ${w}x$h\n" if @v < $w * $h;
    my @argb = splice @v, 0, $w * $h;
    open my $out, ">", "icon-${w}x$h.rgba" or die "$!\n";
    binmode $out;
    print $out pack "C*", map { (($_ >> 16) & 255, ($_ >> 8) & 255, $_ & 255, $_ >> 24) } @argb;
    print "${w}x$h ";
  }
  die "stray values at the end\n" if @v;' <"$work/icon.txt") \
  || { echo "FAIL: _NET_WM_ICON does not parse: $sizes"; exit 1; }
sizes=${sizes% }

# Qt may list the sizes in any order.
sorted=$(tr ' ' '\n' <<<"$sizes" | sort -n | paste -sd ' ')
expected='16x16 32x32 48x48 64x64 128x128 256x256'
[[ $sorted == "$expected" ]] && pass "_NET_WM_ICON sizes: $sizes" \
  || fail "_NET_WM_ICON sizes: $sizes, expected $expected"

# Each image against its PNG; 1% absorbs the rounding of premultiplied alpha.
for size in $sizes; do
  n=${size%x*}
  png=$icons/butterfly-$n.png
  [[ -f $png ]] || { fail "$size: no $png to compare with"; continue; }
  convert -size "$size" -depth 8 "rgba:$work/icon-$size.rgba" "$work/icon-$size.png"
  differ=$(compare -metric AE -fuzz 1% "$work/icon-$size.png" "$png" null: 2>&1)
  [[ $differ == 0 ]] && pass "$size shows butterfly-$n.png" \
    || fail "$size differs from butterfly-$n.png in $differ pixels"
done

# What the window manager draws of it: the butterfly's purple in the title
# bar's corner, where a default icon has none.
read -r left _ top _ < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
sleep 0.2
purple=$(import -window root -crop "24x20+$((x - left))+$((y - top))" +repage png:- \
  | convert - -fx '(r - g > 0.16 && b - g > 0.16) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:)
((purple > 10)) && pass "the title bar shows the butterfly ($purple purple pixels)" \
  || fail "the title bar shows no butterfly in its corner ($purple purple pixels)"

finish
