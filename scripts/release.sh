#!/usr/bin/env bash
# Makes the Windows release: build/release/OLVI/ (olvi.exe, olvi.html, the
# text-reading folder ocr/, CITESTE.txt) and build/release/OLVI.zip.
set -eu
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
out=build/release/OLVI
rm -rf build/release && mkdir -p "$out"
cp build/win/olvi.exe build/win/olvi.html "$out/"
# Reading the documents' text (OCR in Romanian) needs its folder beside
# olvi.exe; a release without it would search the cards only.
[ -f build/win/ocr/motor.mjs ] || { echo "build/win/ocr missing: the page build makes it" >&2; exit 1; }
cp -r build/win/ocr "$out/ocr"
# The read-me in Romanian, for Notepad: UTF-8 with its mark, CR LF lines.
python3 - scripts/CITESTE.txt "$out/CITESTE.txt" <<'PY'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
open(sys.argv[2], "wb").write(b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"))
PY
(cd build/release && python3 -m zipfile -c OLVI.zip OLVI)
echo "build/release/OLVI.zip"
