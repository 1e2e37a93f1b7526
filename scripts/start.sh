#!/usr/bin/env bash
# Builds OLVI for Linux and starts it on a cabinet folder (default:
# ./cabinet-demo, made with sample documents the first time).
set -eu
cd "$(dirname "$0")/.."
bash scripts/deps.sh
OLVI_FARA_WINDOWS=1 bash scripts/build.sh >/dev/null
cab="${1:-$PWD/cabinet-demo}"
if [ ! -e "$cab" ] && [ -f scripts/cabinet_demo.py ]; then
  python3 scripts/cabinet_demo.py "$cab"
fi
exec build/linux/olvi "$cab" "${2:-8795}"
