#!/usr/bin/env bash
# Makes the Wine prefix of the Windows tests afresh: a new Windows of
# Wine's, then the fonts of fonts.reg. Wine's windows need an X server.
# Usage: prepare-prefix.sh prefix-directory
set -euo pipefail

[[ -n ${DISPLAY:-} ]] || { echo "no X server: run the Windows suite through tools/with-x11 (make check-windows)" >&2; exit 1; }

export WINEPREFIX=$1
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A server of an earlier run may still hold the old prefix.
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
started=$SECONDS
wineboot --init
wine reg import "Z:$here/fonts.reg"
wineserver -w
echo "Wine prefix made in $((SECONDS - started)) s: $(wine --version)"
