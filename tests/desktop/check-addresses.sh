#!/usr/bin/env bash
# The addresses in an installed tree (a prefix such as /usr) and, for a
# package, in its control fields: the home page, bug tracker, screenshot and
# maintainer the build was configured with are where they belong, an element
# or field without an address is left out, and no file holds any address but
# those and a few standard ones. A maintainer given without an e-mail address
# gets one in the reserved .invalid domain, since Debian insists on one.
# Prints PASS/FAIL lines; the status is the number of failures.
# Usage: check-addresses.sh prefix homepage bugtracker screenshot maintainer [control-file]
set -uo pipefail
source "$(dirname "$0")/../checks.sh"

prefix=$1 homepage=$2 bugtracker=$3 screenshot=$4 maintainer=$5 control=${6:-}

if [[ $maintainer == *'<'*'@'*'>' ]]; then
  debian_maintainer=$maintainer
else
  debian_maintainer="$maintainer <no-mailbox@butterfly.invalid>"
fi
mailbox=${debian_maintainer##*<}
mailbox=${mailbox%>}

# The metainfo's elements: one with the configured address, or none.
metainfo=$prefix/share/metainfo/io.github.animacija.Butterfly.metainfo.xml
xpath() { xmllint --xpath "$1" "$metainfo" 2>/dev/null; }
element() {
  local what=$1 path=$2 expected=$3
  local count text
  count=$(xpath "count($path)")
  text=$(xpath "normalize-space($path)")
  if [[ -z $expected ]]; then
    [[ $count == 0 ]] && pass "metainfo: no $what" || fail "metainfo: a $what, '$text', though none was given"
  else
    [[ $count == 1 && $text == "$expected" ]] && pass "metainfo: $what $text" \
      || fail "metainfo: $count ${what}s, '$text', expected $expected"
  fi
}
if [[ -f $metainfo ]]; then
  element "home page" '/component/url[@type="homepage"]' "$homepage"
  element "bug tracker" '/component/url[@type="bugtracker"]' "$bugtracker"
  element "screenshot" '/component/screenshots/screenshot/image' "$screenshot"
  [[ -n $screenshot || $(xpath 'count(/component/screenshots)') == 0 ]] \
    && pass "metainfo: <screenshots> only with a screenshot" || fail "metainfo: <screenshots>, though no screenshot was given"
  other=$(xpath 'count(/component/url[@type!="homepage" and @type!="bugtracker"])')
  [[ $other == 0 ]] && pass "metainfo: no other <url>" || fail "metainfo: $other other <url> elements"
else
  fail "no metainfo $metainfo"
fi

# The changelog is signed by the maintainer.
changelog=$prefix/share/doc/butterfly/changelog.Debian.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if gzip -dc "$changelog" >"$work/changelog" 2>/dev/null; then
  signed=$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer 2>&1)
  [[ $signed == "$debian_maintainer" ]] && pass "changelog signed by $signed" \
    || fail "changelog signed by '$signed', expected '$debian_maintainer'"
else
  fail "no changelog $changelog"
fi

# The package's control fields.
if [[ -n $control ]]; then
  field() { sed -n "s/^$1: //p" "$control"; }
  [[ $(field Maintainer) == "$debian_maintainer" ]] && pass "Maintainer: $debian_maintainer" \
    || fail "Maintainer: '$(field Maintainer)', expected '$debian_maintainer'"
  if [[ -z $homepage ]]; then
    grep -q '^Homepage:' "$control" && fail "a Homepage field, though none was given: $(field Homepage)" \
      || pass "no Homepage field"
  else
    [[ $(field Homepage) == "$homepage" ]] && pass "Homepage: $homepage" \
      || fail "Homepage: '$(field Homepage)', expected $homepage"
  fi
fi

# Every address in the text of every file. Besides the configured ones, only
# the copyright file's format and the icon's XML namespaces may appear.
allowed=(https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
         http://www.w3.org/2000/svg http://www.w3.org/1999/xlink "$mailbox")
for address in "$homepage" "$bugtracker" "$screenshot"; do
  [[ -n $address ]] && allowed+=("$address" "${address//&/&amp;}")
done
text() {
  case $(file -b --mime-type "$1") in
    application/gzip) gzip -dc "$1" ;;
    text/* | image/svg+xml | application/xml) cat "$1" ;;
  esac
}
url='[[:alpha:]][[:alnum:]+.-]*://[^][:space:]"<>()]+'
mail='[[:alnum:]._%+-]+@[[:alnum:]-]+(\.[[:alnum:]-]+)+'
scanned=0 stray=0
while IFS= read -r -d '' file; do
  scanned=$((scanned + 1))
  while IFS= read -r address; do
    address=${address%[.,;:]}
    for known in "${allowed[@]}"; do [[ $address == "$known" ]] && continue 2; done
    fail "${file#"$prefix"/} holds the address $address"
    stray=$((stray + 1))
  done < <(text "$file" | grep -aoE "$url|$mail" | sort -u)
done < <(find "$prefix" -type f -print0; [[ -n $control ]] && printf '%s\0' "$control")
((stray == 0)) && pass "no other address in the $scanned files"

exit "$failures"
