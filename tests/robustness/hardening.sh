#!/usr/bin/env bash
# The installed program is a hardened executable. Installs the build into a
# temporary prefix and reads the installed binary's ELF headers:
#   - a position-independent executable (type DYN, PIE in DT_FLAGS_1),
#   - full RELRO: a GNU_RELRO segment and all symbols bound at start,
#   - a stack that is not executable,
#   - stack protector canaries (__stack_chk_fail imported),
#   - fortified library calls: a *_chk function imported, or, when the
#     program's code calls no function that glibc fortifies, every compile
#     command of the program's code with -D_FORTIFY_SOURCE=2 at -O1 or more.
# Usage: hardening.sh build-dir build-type program-sources-dir
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

build=$1 config=$2 sources=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cmake --install "$build" --config "$config" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install did not succeed"
  exit 1
fi
program=$work/prefix/bin/butterfly
# readelf's words are read below: in English, whatever the suite's locale.
export LC_ALL=C.UTF-8 LANGUAGE=
[[ -f $program ]] || { echo "FAIL: no bin/butterfly under the install prefix"; exit 1; }

type=$(readelf -hW "$program" | sed -n 's/^ *Type: *//p')
[[ $type == DYN* ]] && pass "ELF type $type" || fail "ELF type $type, not DYN"

dynamic=$(readelf -dW "$program")
flags=$(sed -n 's/.*(FLAGS) *//p' <<<"$dynamic")
flags1=$(sed -n 's/.*(FLAGS_1) *Flags: *//p' <<<"$dynamic")
[[ " $flags1 " == *" PIE "* ]] && pass "DT_FLAGS_1 has PIE ($flags1)" || fail "DT_FLAGS_1 without PIE: '$flags1'"
if [[ " $flags " == *" BIND_NOW "* || " $flags1 " == *" NOW "* ]]; then
  pass "bound now (DT_FLAGS '$flags', DT_FLAGS_1 '$flags1')"
else
  fail "not bound now: DT_FLAGS '$flags', DT_FLAGS_1 '$flags1'"
fi

segments=$(readelf -lW "$program")
grep -q '^ *GNU_RELRO ' <<<"$segments" && pass "GNU_RELRO segment" || fail "no GNU_RELRO segment"
# The flags are the second-last field of the segment's line.
stack=$(awk '$1 == "GNU_STACK" { print $(NF - 1) }' <<<"$segments")
[[ $stack == RW ]] && pass "stack $stack" || fail "stack '${stack:-missing}', not RW"

imports=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
grep -qx '__stack_chk_fail' <<<"$imports" && pass "imports __stack_chk_fail" \
  || fail "no __stack_chk_fail imported"

case $config in
  Release | RelWithDebInfo | MinSizeRel)
    fortified=$(grep -E '^__.*_chk$' <<<"$imports" | grep -vx '__stack_chk_fail' | tr '\n' ' ')
    if [[ -n $fortified ]]; then
      pass "fortified calls imported: $fortified"
    else
      # The program's code calls no function glibc fortifies: check how it
      # was compiled instead.
      commands=$build/compile_commands.json
      [[ -f $commands ]] || { echo "FAIL: no fortified call and no $commands"; exit 1; }
      count=0 unfortified=()
      while IFS=$'\t' read -r file command; do
        count=$((count + 1))
        last=$(grep -oE -- '-[UD] ?_FORTIFY_SOURCE(=[0-9]+)?' <<<"$command" | tail -n 1)
        if [[ $last != -D_FORTIFY_SOURCE=2 ]] || ! grep -qE -- '(^| )-O[1-3s]( |$)' <<<"$command"; then
          unfortified+=("$file")
        fi
      done < <(jq -r --arg sources "$sources/" '.[] | select(.file | startswith($sources))
                 | [.file, (.command // (.arguments | join(" ")))] | @tsv' "$commands")
      if ((count == 0)); then
        fail "no compile command of the program's sources in $commands"
      elif ((${#unfortified[@]} == 0)); then
        pass "no *_chk call imported;" \
          "all $count compile commands of the program's sources have -D_FORTIFY_SOURCE=2 and -O"
      else
        fail "compiled without -D_FORTIFY_SOURCE=2 and optimisation: ${unfortified[*]}"
      fi
    fi
    ;;
  *) echo "SKIP: _FORTIFY_SOURCE only works when optimising; this is a '$config' build" ;;
esac

finish
