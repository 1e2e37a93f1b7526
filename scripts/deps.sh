#!/usr/bin/env bash
# Installs what building and testing OLVI needs on a fresh Debian machine
# (libheif-examples: heif-enc, which the page tests make a HEIC photo with).
# Safe to run again: it installs only what is missing.
set -eu
cd "$(dirname "$0")/.."

PKGS="cmake ninja-build g++ libgtest-dev libgmock-dev googletest python3 curl
      g++-mingw-w64-x86-64-posix wine wine64 chromium qpdf clang libclang-rt-dev
      libheif-examples"
# Node may come from elsewhere than Debian: only a missing npm is installed.
command -v npm >/dev/null 2>&1 || PKGS="$PKGS nodejs npm"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq $missing >/dev/null
fi
# The Romanian OCR data that the page's text reading ships (page/build-ocr.mjs);
# the language files alone, without Tesseract's own program.
if ! dpkg -s tesseract-ocr-ron >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends tesseract-ocr-ron >/dev/null
fi
# Installed again when the lock file changed since the last install.
if [ -f page/package-lock.json ] &&
   { [ ! -f page/node_modules/.package-lock.json ] ||
     [ page/package-lock.json -nt page/node_modules/.package-lock.json ]; }; then
  (cd page && npm ci --no-audit --no-fund --loglevel=error)
fi
