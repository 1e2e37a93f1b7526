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
printf '%s\r\n' \
  "OLVI - fisetul de acte al familiei" \
  "" \
  "1. Pune olvi.exe, olvi.html si folderul ocr intr-un folder nou (de exemplu D:\\OLVI)." \
  "2. Porneste olvi.exe: fisetul (ACTE, masa, STERS, tehnic) se face in acel folder," \
  "   iar pagina OLVI se deschide in Edge." \
  "3. Lucreaza numai din pagina. Butonul Iesire opreste programul." \
  "4. Cat timp pagina e deschisa, OLVI citeste textul actelor (si al scanarilor," \
  "   in limba romana), ca sa le gasesti dupa cuvintele din ele. Totul ramane" \
  "   pe calculatorul tau; folderul ocr face citirea." \
  "" \
  "Copia de siguranta: din pagina, pe un stick sau alt disc." > "$out/CITESTE.txt"
(cd build/release && python3 -m zipfile -c OLVI.zip OLVI)
echo "build/release/OLVI.zip"
