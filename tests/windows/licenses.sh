#!/usr/bin/env bash
# The notices in an unpacked Windows package (zip-session.sh): the
# program's licence as LICENSE.txt, and in licenses\ those of Qt and of the
# MinGW-w64 runtime, each the text it is copied from (Debian's copyright
# files, the licences in the Qt prefix), and the files that name the exact
# Debian packages the DLLs were built from or copied out of, as dpkg knows
# them on this machine. All of them Windows text files: CR LF line ends,
# UTF-8 marked by a byte order mark where the text is not ASCII.
# Prints PASS and FAIL lines; its status is the number of failures.
# Usage: licenses.sh folder LICENSE qt-prefix compiler
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

folder=$1 license=$2 qt=$3 compiler=$4
notices=$qt/share/doc/qt6-base

# A Windows text file: its text as on Linux, without the byte order mark
# and the CRs.
unix_text() { sed '1s/^\xef\xbb\xbf//; s/\r$//' "$1"; }
# Whether a Windows text file holds exactly what a Linux one does.
same_text() { cmp -s <(unix_text "$1") <(sed 's/\r$//' "$2"); }

# The runtime DLLs of the package, each with the Debian package it comes
# from, as "dll package version source-package source-version".
runtime=()
for dll in $(cd "$folder" && find . -maxdepth 1 -iname '*.dll' ! -iname 'qt6*' -printf '%f\n' | sort); do
  path=$(readlink -f "$("$compiler" -print-file-name="$dll")")
  package=$(dpkg-query -S "$path" 2>/dev/null | sed -n 's/: .*//p' | head -n 1)
  [[ -n $package ]] || { fail "$dll is from no Debian package ($path)"; continue; }
  runtime+=("$dll $(dpkg-query -W -f='${Package} ${Version} ${source:Package} ${source:Version}' "$package")")
done
packages=$(for entry in "${runtime[@]}"; do cut -d ' ' -f 2 <<<"$entry"; done | sort -u)

expected=$(
  echo LICENSE.txt
  for name in LGPL-3.0-only GPL-3.0-only copyright SOURCE; do echo "licenses/Qt/$name.txt"; done
  for name in SOURCE winpthreads GCC-RUNTIME-LIBRARY-EXCEPTION GPL-3.0; do echo "licenses/MinGW-w64/$name.txt"; done
  for package in $packages; do echo "licenses/MinGW-w64/copyright-$package.txt"; done
)
found=$(cd "$folder" && find . -type f ! -iname '*.exe' ! -iname '*.dll' -printf '%P\n')
[[ $(sort <<<"$found") == $(sort <<<"$expected") ]] \
  && pass "the notices: $(paste -sd ' ' <<<"$expected")" \
  || fail "notices: expected $(sort <<<"$expected" | paste -sd ' '), found $(sort <<<"$found" | paste -sd ' ')"

unfit=
for file in $found; do
  path=$folder/$file
  if grep -q -v $'\r$' "$path" || [[ $(tail -c 1 "$path" | od -An -tx1) != ' 0a' ]]; then
    unfit+=" $file(line ends)"
  elif ! iconv -f UTF-8 -t UTF-8 "$path" >/dev/null 2>&1; then
    unfit+=" $file(not UTF-8)"
  elif LC_ALL=C grep -q $'[\x80-\xff]' "$path" && [[ $(head -c 3 "$path" | od -An -tx1) != ' ef bb bf' ]]; then
    unfit+=" $file(no byte order mark)"
  fi
done
[[ -z $unfit ]] && pass "each a Windows text file (CR LF; UTF-8, marked where not ASCII)" \
  || fail "not Windows text files:$unfit"

# The program's own licence, and Qt's, as they are in the source and the Qt prefix.
same_text "$folder/LICENSE.txt" "$license" && pass "LICENSE.txt is the program's LICENSE" \
  || fail "LICENSE.txt differs from $license"
for name in LGPL-3.0-only GPL-3.0-only; do
  same_text "$folder/licenses/Qt/$name.txt" "$notices/$name.txt" \
    && pass "licenses/Qt/$name.txt: $(unix_text "$folder/licenses/Qt/$name.txt" | grep -m 1 -o 'GNU [A-Z ]*LICENSE')" \
    || fail "licenses/Qt/$name.txt differs from Qt's $name.txt"
done
grep -q 'LESSER' "$folder/licenses/Qt/LGPL-3.0-only.txt" || fail "licenses/Qt/LGPL-3.0-only.txt is not the LGPL"

# Debian's copyright file of the Qt the DLLs were built from, covering what
# is bundled into them.
copyright=$folder/licenses/Qt/copyright.txt
same_text "$copyright" "$notices/copyright" && pass "licenses/Qt/copyright.txt is Debian's of qt6-base" \
  || fail "licenses/Qt/copyright.txt differs from the Qt prefix's copyright"
for bundled in zlib libpng pcre2 harfbuzz-ng double-conversion md4c; do
  grep -q "^\(Files:\)\? .*src/3rdparty/$bundled/" "$copyright" \
    || fail "licenses/Qt/copyright.txt names no files of $bundled"
done
# The Qt of this machine's tools/qt-windows: Debian's qt6-base of the
# version of the host tools (qt6-base-dev).
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
unix_text "$folder/licenses/Qt/SOURCE.txt" | grep -qxF "    qt6-base $qt_version" \
  && grep -qF "apt-get source qt6-base=$qt_version" "$folder/licenses/Qt/SOURCE.txt" \
  && pass "licenses/Qt/SOURCE.txt names the source package qt6-base $qt_version" \
  || fail "licenses/Qt/SOURCE.txt does not name qt6-base $qt_version: $(unix_text "$folder/licenses/Qt/SOURCE.txt")"

# The MinGW-w64 runtime: every runtime DLL with its package, its version
# and its source package, and those packages' copyright files whole.
sources=$(unix_text "$folder/licenses/MinGW-w64/SOURCE.txt")
for entry in "${runtime[@]}"; do
  read -r dll package version source source_version <<<"$entry"
  block=$(grep -A 2 -E "^  (.*, )?$(sed 's/[.+]/\\&/g' <<<"$dll")(,|$)" <<<"$sources")
  grep -qF "$package $version," <<<"$block" && grep -qF "source package $source $source_version" <<<"$block" \
    && pass "$dll: $package $version, from $source $source_version" \
    || fail "licenses/MinGW-w64/SOURCE.txt does not give $dll as from $package $version ($source $source_version)"
done
for package in $packages; do
  same_text "$folder/licenses/MinGW-w64/copyright-$package.txt" "/usr/share/doc/$package/copyright" \
    && pass "copyright-$package.txt is Debian's" \
    || fail "licenses/MinGW-w64/copyright-$package.txt differs from /usr/share/doc/$package/copyright"
done
winpthreads=$(unix_text "$folder/licenses/MinGW-w64/winpthreads.txt")
grep -q '^Files: mingw-w64-libraries/winpthreads/\*$' <<<"$winpthreads" \
  && grep -q '^License: expat$' <<<"$winpthreads" && grep -q 'Permission is hereby granted' <<<"$winpthreads" \
  && ! grep -q tests_pthread <<<"$winpthreads" \
  && pass "licenses/MinGW-w64/winpthreads.txt: winpthreads' copyright and licence" \
  || fail "licenses/MinGW-w64/winpthreads.txt lacks winpthreads' own paragraphs: $winpthreads"
exception=$(unix_text "$folder/licenses/MinGW-w64/GCC-RUNTIME-LIBRARY-EXCEPTION.txt")
[[ $(head -n 1 <<<"$exception") == 'GCC RUNTIME LIBRARY EXCEPTION' ]] && grep -q '^Version 3.1' <<<"$exception" \
  && grep -q 'requirements of the license of GCC.$' <<<"$exception" \
  && pass "licenses/MinGW-w64/GCC-RUNTIME-LIBRARY-EXCEPTION.txt: version 3.1, whole" \
  || fail "licenses/MinGW-w64/GCC-RUNTIME-LIBRARY-EXCEPTION.txt is not the whole exception: $exception"
same_text "$folder/licenses/MinGW-w64/GPL-3.0.txt" /usr/share/common-licenses/GPL-3 \
  && pass "licenses/MinGW-w64/GPL-3.0.txt is the GPL version 3" \
  || fail "licenses/MinGW-w64/GPL-3.0.txt differs from /usr/share/common-licenses/GPL-3"

echo "$passes passed, $failures failed"
exit "$failures"
