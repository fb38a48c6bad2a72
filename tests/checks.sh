# Sourced by the test scripts: PASS and FAIL lines, the closing count, and
# the program's window on the X server, with its icon.

# ImageMagick 7 (Debian 13) keeps convert for the old command lines, but
# that convert prints a stray line before what -fx computes; its own name for
# the command is magick. ImageMagick 6 (Debian 12) has only convert.
if command -v magick >/dev/null; then
  convert() { magick "$@"; }
fi

passes=0 failures=0
pass() { echo "PASS: $*"; passes=$((passes + 1)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The lines in which the text $2 differs from the expected $1, indented:
# "< " before an expected line that is missing, "> " before one found instead.
differing_lines() { diff <(echo "$1") <(echo "$2") | sed -n 's/^[<>]/  &/p'; }

# The errors and warnings appstreamcli validate (or validate-tree, with
# --tree) finds in an AppStream metainfo file (or an installed tree), one a
# line, but for the one that is expected: AppStream 1.0 (Debian 13) warns
# that a desktop application has no home page, and a build configured with
# none names none (cmake/Addresses.cmake) rather than invent one. Prints
# nothing when nothing else is found.
# Usage: appstream_findings [--tree] path
appstream_findings() {
  local command=validate path report homepage found
  [[ $1 == --tree ]] && { command=validate-tree; shift; }
  path=$1
  report=$(appstreamcli "$command" --no-net --no-color "$path" 2>&1) && return 0
  homepage=$(grep -rlE '<url type="homepage">' "$path" 2>/dev/null | head -n 1)
  found=$(sed -nE 's/^ *([EW]: .*)/\1/p' <<<"$report" \
    | { if [[ -z $homepage ]]; then grep -vE '^W: [^ ]+: url-homepage-missing$'; else cat; fi; })
  # A failure that names no error or warning is one too.
  if [[ -z $found ]] && ! grep -qE '^ *W: [^ ]+: url-homepage-missing$' <<<"$report"; then
    found=$report
  fi
  [[ -z $found ]] || echo "$found"
}

# Prints the closing count; succeeds when nothing failed.
finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0))
}

# A text property of a window ($2, _NET_WM_NAME by default) as xprop prints
# it, quoted. xprop shows what is not ASCII as octal escapes in a locale that
# is not UTF-8, and the suite may run in none: it reads in C.UTF-8.
window_text() {
  LC_ALL=C.UTF-8 xprop -id "$1" -notype "${2:-_NET_WM_NAME}" | sed 's/^[^=]*= //'
}

# The id of the program's window once it is shown, or nothing after 10 s.
await_window() {
  timeout 10 xdotool search --sync --onlyvisible --name '^Анимация$' | head -n 1
}

# The window's icon as the window manager gets it, _NET_WM_ICON, waited for
# up to 2 s: each image becomes icon-<width>x<height>.rgba in the directory
# $2 (icon_png makes a PNG of one), and icon.arrived holds the moment it
# was read (date +%s%N). Prints the sizes in the property's order ("16x16
# 32x32 ..."), nothing when the window has no icon; fails when the property
# does not parse.
window_icon_images() {
  local window=$1 dir=$2 raw=$2/icon.txt sizes
  # Per image: width, height and width*height ARGB pixels; xprop reads all
  # of it only when told a length.
  for _ in $(seq 40); do
    xprop -len 100000000 -id "$window" -notype -f _NET_WM_ICON 32c ' = $0+\n' _NET_WM_ICON \
      | sed -n 's/^_NET_WM_ICON = //p' >"$raw"
    [[ -s $raw ]] && break
    sleep 0.05
  done
  [[ -s $raw ]] || return 0
  date +%s%N >"$dir/icon.arrived"
  sizes=$(cd "$dir" && perl -e '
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
    die "stray values at the end\n" if @v;' <"$raw") || return 1
  echo "${sizes% }"
}

# The PNG of one image of window_icon_images, printing its path.
# Usage: icon_png directory size
icon_png() {
  convert -size "$2" -depth 8 "rgba:$1/icon-$2.rgba" "$1/icon-$2.png" && echo "$1/icon-$2.png"
}

# How many pixels of the title bar's corner, where the window manager draws
# the window's icon, are the butterfly's purple; a default icon has none.
# Usage: title_bar_purple frame-left frame-top
title_bar_purple() {
  import -window root -crop "24x20+$1+$2" +repage png:- \
    | convert - -fx '(r - g > 0.16 && b - g > 0.16) ? 1 : 0' -format '%[fx:round(mean * w * h)]' info:
}

# The images of an icon group of a Windows executable against the
# program's icon: prints a line for each of the six sizes that is missing
# or differs from its PNG, nothing when all are the PNGs' pictures; fails
# when the group does not extract.
# Usage: icon_group_differences file.exe group-name path/to/resources/icons scratch-directory
icon_group_differences() {
  local exe=$1 group=$2 icons=$3 dir=$4 size image differ
  wrestool -x --type=14 --name="$group" "$exe" -o "$dir/group.ico" 2>"$dir/err" && [[ -s $dir/group.ico ]] \
    || { echo "the group does not extract: $(cat "$dir/err")"; return 1; }
  (cd "$dir" && icotool -x group.ico)
  for size in 256 128 64 48 32 16; do
    image=$(ls "$dir"/group_*_${size}x${size}x32.png 2>/dev/null | head -n 1)
    [[ -n $image ]] || { echo "no $size-pixel image"; continue; }
    differ=$(compare -metric AE "$image" "$icons/butterfly-$size.png" null: 2>&1)
    [[ $differ == 0 ]] || echo "the $size-pixel image differs from butterfly-$size.png in $differ pixels"
  done
}

