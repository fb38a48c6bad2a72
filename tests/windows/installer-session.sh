#!/usr/bin/env bash
# The per-user installer as a user meets it, under Wine on an X server with
# a window manager (the Windows suite runs under tools/with-x11):
#   - the installer asks for no administrator rights (its manifest runs it
#     as the user who starts it), has the program's icon, and Windows reads
#     its version resource;
#   - an older version installs silently; the new one, installed silently
#     over it, leaves one uninstall entry, its own, and none of the older
#     version's files;
#   - it installs the program's files and nothing else, byte for byte, into
#     the user's %LOCALAPPDATA%\Programs\Butterfly, one shortcut
#     "Анимация" into the user's Start Menu, pointing at the program and
#     showing its icon, and in HKCU the uninstall entry (name, version,
#     publisher, icon, uninstaller, size, no Modify or Repair) and the
#     folder under the vendor's key; nothing in HKLM, nothing outside the
#     user's profile;
#   - started as the shortcut says, the program opens its window, which flies
#     the butterfly, and ends with status 0;
#   - the uninstaller, run as Windows' Settings run it, removes all of it:
#     the files and folders, the shortcut and the registry keys, the
#     vendor's included. NSIS's uninstaller runs from a copy of itself in
#     %TEMP%\~nsu*.tmp, which it cannot delete while it runs: Windows is
#     asked to delete it at the next restart, and that copy is the one thing
#     allowed to stay.
# Usage: installer-session.sh build-directory version path/to/resources wine-run version_info.exe shortcut_info.exe
# Needs WINEPREFIX, a prefix made by prepare-prefix.sh.
set -uo pipefail
source "$(dirname "$0")/../checks.sh"
source "$(dirname "$0")/session.sh"

build=$1 version=$2 resources=$3 wine_run=$4 version_reader=$5 shortcut_reader=$6
old_version=0.9.0
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

user=$(id -un)
profile=drive_c/users/$user
folder=$profile/AppData/Local/Programs/Butterfly
folder_windows="C:\\users\\$user\\AppData\\Local\\Programs\\Butterfly"
shortcut="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Анимация.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
vendor_key='HKCU\Software\The Анимация developers'

# A registry key with its subkeys as `reg export` writes it, in UTF-8
# without CRs; fails when there is no such key.
registry() {
  wine reg export "$1" "$work/export.reg" /y >/dev/null 2>&1 || return 1
  iconv -f UTF-16LE -t UTF-8 "$work/export.reg" | sed '1s/^\xEF\xBB\xBF//' | tr -d '\r'
}
# The keys of a registry file of the prefix, each alone on a line and then
# before each of its values, without the times Wine keeps.
keys() {
  awk '/^\[/ { key = $0; sub(/\] [0-9]+$/, "]", key); print key; next }
       /^(#|;|WINE REGISTRY|$)/ { next }
       { print key "\t" $0 }' "$WINEPREFIX/$1"
}
# What the prefix holds, for comparisons, once Wine has written it all
# out: its files and folders, the user's registry without Wine's own
# settings, and the machine's software.
snapshot() {
  wineserver -w
  (cd "$WINEPREFIX" && find drive_c -printf '%y %P\n' | sort) >"$work/$1.files"
  keys user.reg | grep -v -E '^\[Software\\\\Wine(\\\\|\])' | sort >"$work/$1.hkcu"
  keys system.reg | grep -E '^\[Software(\\\\|\])' | sort >"$work/$1.hklm"
}
# Installs silently, as `setup.exe /S` does, waiting for the installer.
install_silently() { wine "$1" /S 2>>"$work/stderr"; }

# The installers: this version as it is shipped, and an older one (zlib
# for a quicker build) that also holds a file this version no longer has.
log=$(cpack -G NSIS --config "$build/CPackConfig.cmake" -B "$work/new" 2>&1) \
  || { echo "FAIL: cpack"; echo "$log"; exit 1; }
setup=$work/new/butterfly-$version-win64-setup.exe
[[ -f $setup ]] || { echo "FAIL: no $(basename "$setup"): $(ls "$work/new")"; exit 1; }
pass "$(basename "$setup"), $(stat -c %s "$setup") bytes"
staged=$work/new/_CPack_Packages/win64/NSIS/butterfly-$version-win64-setup
mkdir "$work/dropped" && echo "$old_version" >"$work/dropped/old-notes.txt"
log=$(cpack -G NSIS --config "$build/CPackConfig.cmake" -B "$work/old" -R "$old_version" \
        -D CPACK_NSIS_COMPRESSOR=zlib -D "CPACK_INSTALLED_DIRECTORIES=$work/dropped;." 2>&1) \
  || { echo "FAIL: cpack of $old_version"; echo "$log"; exit 1; }
old_setup=$work/old/butterfly-$old_version-win64-setup.exe

wrestool -x --raw --type=24 --name=1 "$setup" 2>/dev/null | grep -q 'requestedExecutionLevel level="asInvoker"' \
  && pass "the installer's manifest asks for no administrator rights" \
  || fail "the installer's manifest does not run it as the user who starts it"
mkdir "$work/icon"
differences=$(icon_group_differences "$setup" 103 "$resources/icons" "$work/icon") && [[ -z $differences ]] \
  && pass "the installer's icon is the program's" || { fail "the installer's icon:"; sed 's/^/  /' <<<"$differences"; }
copyright=$(grep -m 1 '^Copyright ' "$resources/../LICENSE")
expected="FileVersion $version.0
ProductVersion $version.0
FileFlags 0x0
FileOS 0x4
FileType 0x1
Translation 0000 04b0
CompanyName=The Анимация developers
FileDescription=Анимация $version Setup
FileVersion=$version
LegalCopyright=$copyright
OriginalFilename=butterfly-$version-win64-setup.exe
ProductName=Анимация
ProductVersion=$version"
info=$("$wine_run" "$version_reader" "Z:$setup" 2>&1)
[[ $info == "$expected" ]] && pass "the installer's version resource" \
  || { fail "the installer's version resource:"; differing_lines "$expected" "$info"; }

# Windows has the uninstall key before anything is installed; Wine makes it
# with the first entry.
wine reg add "$uninstall_key" /f >/dev/null 2>&1
snapshot before

install_silently "$old_setup" || fail "the installer of $old_version ended with status $?"
entry=$(registry "$uninstall_key\\Butterfly")
grep -qx '"DisplayVersion"="'"$old_version"'"' <<<"$entry" && [[ -f $WINEPREFIX/$folder/old-notes.txt ]] \
  && pass "$old_version installed" || fail "$old_version did not install: $entry"

install_silently "$setup" || fail "the installer ended with status $?"
snapshot installed

# One uninstall entry, this version's.
entries=$(registry "$uninstall_key" | grep -c '^"DisplayName"="Анимация"$')
entry=$(registry "$uninstall_key\\Butterfly")
((entries == 1)) && grep -qx '"DisplayVersion"="'"$version"'"' <<<"$entry" \
  && pass "over $old_version: one uninstall entry, $version" \
  || fail "over $old_version: $entries uninstall entries; Butterfly's: $entry"
[[ ! -e $WINEPREFIX/$folder/old-notes.txt ]] && pass "none of $old_version's files left" \
  || fail "$old_version's old-notes.txt is still installed"

# The files: the program's, each as packed, and the uninstaller.
expected=$( (cd "$staged" && find . -type f -printf '%P\n'; echo Uninstall.exe) | sort)
found=$(cd "$WINEPREFIX/$folder" && find . -type f -printf '%P\n' | sort)
if [[ $found == "$expected" ]]; then
  differing=
  for file in $(cd "$staged" && find . -type f -printf '%P\n'); do
    cmp -s "$staged/$file" "$WINEPREFIX/$folder/$file" || differing+=" $file"
  done
  [[ -z $differing ]] && pass "installed: $(paste -sd ' ' <<<"$found")" || fail "installed files differ:$differing"
else
  fail "installed files:"; differing_lines "$expected" "$found"
fi
# And nothing else: the folder and the shortcut are all that is new on drive C.
made=$(comm -13 "$work/before.files" "$work/installed.files" | cut -c 3- \
         | grep -v -x -e "${folder#drive_c/}" -e "${folder#drive_c/}/.*" -e "${shortcut#drive_c/}" \
                      -e "$(dirname "${folder#drive_c/}")" | sed 's/^/  /')
[[ -z $made ]] && pass "nothing else on drive C" || { fail "the installation also made:"; echo "$made"; }

# The registry: the uninstall entry and the installed folder, in HKCU only.
kib=$(cd "$WINEPREFIX/$folder" && find . -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
escaped=${folder_windows//\\/\\\\}
expected="[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Butterfly]
\"DisplayIcon\"=\"$escaped\\\\butterfly.exe\"
\"DisplayName\"=\"Анимация\"
\"DisplayVersion\"=\"$version\"
\"EstimatedSize\"=dword:$(printf %08x "$kib")
\"InstallLocation\"=\"$escaped\"
\"NoModify\"=dword:00000001
\"NoRepair\"=dword:00000001
\"Publisher\"=\"The Анимация developers\"
\"UninstallString\"=\"\\\"$escaped\\\\Uninstall.exe\\\"\"
[HKEY_CURRENT_USER\\Software\\The Анимация developers]
[HKEY_CURRENT_USER\\Software\\The Анимация developers\\Butterfly]
@=\"$escaped\""
found=$(registry "$uninstall_key\\Butterfly"; registry "$vendor_key")
found=$(sed -e '/^$/d' -e '/^Windows Registry Editor/d' <<<"$found")
[[ $found == "$expected" ]] && { pass "in HKCU, the uninstall entry and the installed folder:"; sed 's/^/  /' <<<"$found"; } \
  || { fail "in HKCU:"; differing_lines "$expected" "$found"; }
# Nothing else: every line that changed belongs to those keys.
others=$(comm -3 "$work/before.hkcu" "$work/installed.hkcu" | sed 's/^\t//' \
           | grep -v -E -e '^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Butterfly\]' \
                        -e '^\[Software\\\\The \\x410\\x43d\\x438\\x43c\\x430\\x446\\x438\\x44f developers(\\\\Butterfly)?\]')
[[ -z $others ]] && pass "nothing else in HKCU" || { fail "the installation also changed HKCU:"; echo "$others" | head -20; }
cmp -s "$work/before.hklm" "$work/installed.hklm" && pass "nothing in HKLM" \
  || { fail "the installation changed HKLM\\Software:"; comm -3 "$work/before.hklm" "$work/installed.hklm" | head -20; }

# The shortcut as the shell reads it.
expected="Target=$folder_windows\\butterfly.exe
Arguments=
WorkingDirectory=$folder_windows
Icon=$folder_windows\\butterfly.exe,0"
info=$("$wine_run" "$shortcut_reader" "Z:$WINEPREFIX/$shortcut" 2>&1)
[[ $info == "$expected" ]] && pass "the Start Menu's Анимация starts butterfly.exe, with its icon" \
  || { fail "the shortcut:"; differing_lines "$expected" "$info"; }

# Started as the Start Menu starts the shortcut just read: its target in its
# working folder. start /wait ends with the program's status (Wine 10's
# start, given the .lnk itself, ends at once with status 4).
xdotool mousemove 5 5
start_program start /wait /d "$folder_windows" "$folder_windows\\butterfly.exe"
if await_program_window; then
  pass "the window opened from the shortcut"
  check_client_area
  check_empty_scene "$work/empty.png"
  check_flight "$work"
  close_while_flying
else
  fail "no window from the shortcut"; no_window
fi

# The uninstaller as Settings runs it, the UninstallString: it starts its
# copy in %TEMP% and ends; the copy does the work.
uninstaller=$(sed -n 's/^"UninstallString"="\\"\(.*\)\\""$/\1/p' <<<"$entry" | sed 's/\\\\/\\/g')
wine "$uninstaller" /S 2>>"$work/stderr" || fail "the uninstaller ended with status $?"
for _ in $(seq 150); do
  [[ -e $WINEPREFIX/$folder ]] || registry "$uninstall_key\\Butterfly" >/dev/null || break
  sleep 0.2
done
snapshot after
# %TEMP% as Wine has it (Wine 8: C:\users\<user>\Temp; Wine 10: ...\AppData\Local\Temp).
temp=$(WINEDEBUG=-all wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r' | sed 's/^[A-Za-z]:\\//; s/\\/\//g')
temporary="[df] ${temp}/~nsu[0-9A-Z]*\.tmp(/Un\.exe)?$"
left=$(comm -3 "$work/before.files" "$work/after.files" | grep -v -E "^$(printf '\t')$temporary")
copy=$(comm -13 "$work/before.files" "$work/after.files" | grep -E "^$temporary" | cut -c 3- | paste -sd ' ')
[[ -n $copy ]] && copy=", but for the uninstaller's copy of itself in %TEMP%: $copy"
[[ -z $left ]] && pass "uninstalled: every file and folder gone$copy" \
  || { fail "left after the uninstall:"; echo "$left" | sed 's/^/  /'; }
cmp -s "$work/before.hkcu" "$work/after.hkcu" && pass "uninstalled: HKCU as before, the vendor's key gone" \
  || { fail "left in HKCU after the uninstall:"; comm -3 "$work/before.hkcu" "$work/after.hkcu" | sed 's/^/  /'; }
cmp -s "$work/before.hklm" "$work/after.hklm" && pass "uninstalled: HKLM as before" \
  || { fail "HKLM changed:"; comm -3 "$work/before.hklm" "$work/after.hklm" | head -20; }

finish
