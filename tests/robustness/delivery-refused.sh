#!/usr/bin/env bash
# suppressions.sh refuses every entry of a file of entries that name Qt's
# delivery of events and signals to the program's handlers
# (fixtures/delivery.supp), each for that reason, though each is written as
# lsan.supp's are, with its stack and why it is not ours.
# Usage: delivery-refused.sh path/to/delivery.supp path/to/src
set -uo pipefail
here=$(dirname "$0")
source "$here/../checks.sh"

file=$1 sources=$2
report=$("$here/suppressions.sh" "$file" "$sources")
entries=$(grep -c '^leak:' "$file")
((entries > 0)) || fail "$file: no entries"
while IFS= read -r entry; do
  verdict=$(grep -F -x -e "PASS: $entry" <<<"$report"; grep -F -e "FAIL: $entry: " <<<"$report")
  case $verdict in
    "FAIL: $entry: delivers events or signals to the program's handlers"*) pass "${verdict#FAIL: }" ;;
    "PASS: $entry") fail "$entry: let through, though it names a way into the program's handlers" ;;
    "") fail "$entry: the checker says nothing of it" ;;
    *) fail "$entry: refused for another reason: ${verdict#FAIL: $entry: }" ;;
  esac
done < <(grep '^leak:' "$file")
finish
