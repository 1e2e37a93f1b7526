#!/usr/bin/env bash
# Creates the wine prefix once and keeps a wineserver warm for the tests.
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
fi
wineserver -p >/dev/null 2>&1 || true
