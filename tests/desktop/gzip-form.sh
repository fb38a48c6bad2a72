# Sourced by the tests of compressed documentation: Debian wants manual pages
# and changelogs compressed with gzip's best compression and with no file
# name or time stamp in the header (gzip -9n), so that the same text always
# gives the same bytes.
# Usage: gzip_form_problems file; prints what is wrong, nothing when all is well.
gzip_form_problems() {
  local header
  read -r -a header < <(od -An -tx1 -N10 "$1")
  if [[ ${#header[@]} != 10 || ${header[0]}${header[1]} != 1f8b ]]; then
    echo "not gzip"
    return
  fi
  gzip -t "$1" 2>/dev/null || echo "corrupt"
  ((0x${header[3]} & 0x08)) && echo "a file name in the header"
  [[ ${header[4]}${header[5]}${header[6]}${header[7]} == 00000000 ]] || echo "a time stamp in the header"
  # XFL 2: the compressor's slowest and best setting.
  [[ ${header[8]} == 02 ]] || echo "not the best compression (XFL ${header[8]})"
}
