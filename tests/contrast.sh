# Sourced by the test scripts that look at colours in pictures of the window:
# WCAG's relative luminance and contrast ratio, and the colours of a picture,
# read through ImageMagick (checks.sh gives Debian 13's its old name).

# WCAG's relative luminance of "#rrggbb".
hex_luminance() {
  local h=${1#\#}
  awk -v r=$((16#${h:0:2})) -v g=$((16#${h:2:2})) -v b=$((16#${h:4:2})) '
    function linear(v) { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
    BEGIN { printf "%.4f\n", 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b) }'
}
# WCAG's contrast ratio of two colours "#rrggbb".
contrast_ratio() {
  awk -v a="$(hex_luminance "$1")" -v b="$(hex_luminance "$2")" \
    'BEGIN { printf "%.2f\n", (a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05)) }'
}
at_least() { awk -v c="$1" -v m="$2" 'BEGIN { exit !(c >= m) }'; }
# The colour "#rrggbb" of the pixel x,y of a picture.
pixel_colour() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c 1-6 | sed 's/^/#/' | tr 'A-F' 'a-f'; }
# The pixels of a picture, or of its part $2 (WxH+X+Y), "x y #rrggbb" a line.
pixels() {
  convert "$1" ${2:+-crop "$2" +repage} -depth 8 -alpha off -colorspace sRGB -type TrueColor txt:- | awk 'NR > 1 {
    split($1, at, /[,:]/); colour = $2; gsub(/[()]/, "", colour); split(colour, c, ",")
    printf "%s %s #%02x%02x%02x\n", at[1], at[2], c[1], c[2], c[3] }'
}
# A button's caption in a picture of it: the pixel farthest from its row's
# commonest colour (the face, which may be a gradient), within the button
# but for its 4-pixel edge, where borders and the focus frame are drawn.
# Prints "caption face contrast".
caption_of() {
  pixels "$1" | awk '
    function linear(v) { v /= 255; return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4 }
    function lum(h) { return 0.2126 * linear(hex(substr(h, 2, 2))) + 0.7152 * linear(hex(substr(h, 4, 2))) \
                             + 0.0722 * linear(hex(substr(h, 6, 2))) }
    function hex(s,   i, n) { n = 0; for (i = 1; i <= 2; i++) n = n * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return n }
    $1 >= 4 && $2 >= 4 && $1 < 71 && $2 < 21 { n[$2, $3]++; at[NR] = $2 " " $3
      if (n[$2, $3] > most[$2]) { most[$2] = n[$2, $3]; face[$2] = $3 } }
    END {
      best = 1; ink = "none"; on = face[12]
      for (i in at) {
        split(at[i], p, " "); a = lum(p[2]) + 0.05; b = lum(face[p[1]]) + 0.05
        r = a > b ? a / b : b / a
        if (r > best) { best = r; ink = p[2]; on = face[p[1]] }
      }
      printf "%s %s %.2f\n", ink, on, best
    }'
}
# The commonest colour of a picture, or of the part of it $2 (WxH+X+Y).
commonest() {
  pixels "$1" "${2:-}" | awk '{ n[$3]++ } END { for (c in n) if (n[c] > most) { most = n[c]; top = c }; print top }'
}
# The focus frame that a key drew on a control: of the pixels that differ
# between its pictures before ($1) and after ($2), how many, and their
# commonest colour after. Prints "count #rrggbb".
focus_frame() {
  join <(pixels "$1" | awk '{ print $1 "," $2, $3 }' | sort) <(pixels "$2" | awk '{ print $1 "," $2, $3 }' | sort) \
    | awk '$2 != $3 { n++; count[$3]++ } END { for (c in count) if (count[c] > most) { most = count[c]; top = c }; print n + 0, top }'
}
