#!/usr/bin/env bash
# Makes the Windows release: build/release/OLVI/ (olvi.exe, olvi.html,
# CITESTE.txt) and build/release/OLVI.zip.
set -eu
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
out=build/release/OLVI
rm -rf build/release && mkdir -p "$out"
cp build/win/olvi.exe build/win/olvi.html "$out/"
printf '%s\r\n' \
  "OLVI - fisetul de acte al familiei" \
  "" \
  "1. Pune olvi.exe si olvi.html intr-un folder nou (de exemplu D:\\OLVI)." \
  "2. Porneste olvi.exe: fisetul (ACTE, masa, STERS, tehnic) se face in acel folder," \
  "   iar pagina OLVI se deschide in Edge." \
  "3. Lucreaza numai din pagina. Butonul Iesire opreste programul." \
  "" \
  "Copia de siguranta: din pagina, pe un stick sau alt disc." > "$out/CITESTE.txt"
(cd build/release && python3 -m zipfile -c OLVI.zip OLVI)
echo "build/release/OLVI.zip"
