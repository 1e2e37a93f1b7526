#!/usr/bin/env python3
"""Makes a sample cabinet: a few household documents with Romanian titles,
some filed with record cards, some on the desk, one brought out, a deposit
and a credit with their figures, one document expiring next month.

    python3 scripts/cabinet_demo.py FOLDER
"""
import datetime
import os
import struct
import sys
import zlib
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from amprenta import amprenta as fnv  # noqa: E402

CAMPURI = ["den", "tip", "emit", "data", "exp", "suma", "moneda", "prima", "per",
           "rate", "cu", "obs", "titular", "principal", "procent", "impozit",
           "constituit", "luni", "scadenta"]


# Helvetica's own glyphs for the Romanian letters WinAnsi lacks, put on
# codes the lines below use; the cedilla forms print as comma-below.
DIFERENTE = ["abreve", "Abreve", "scommaaccent", "Scommaaccent", "tcommaaccent", "Tcommaaccent"]
CODURI = {"ă": 0x80, "Ă": 0x81, "ș": 0x82, "Ș": 0x83, "ț": 0x84, "Ț": 0x85,
          "ş": 0x82, "Ş": 0x83, "ţ": 0x84, "Ţ": 0x85}


def sir_pdf(l):
    """A PDF string of the line in the demo font's encoding."""
    out = ""
    for ch in l:
        c = CODURI.get(ch, ord(ch))
        if ch in "\\()":
            out += "\\" + ch
        elif 32 <= c < 127:
            out += chr(c)
        elif c < 256:
            out += "\\%03o" % c
        else:
            out += "?"
    return "(%s) '" % out


def pdf(lines):
    """A one-page PDF showing the lines (Helvetica, Romanian letters too)."""
    text = "BT /F1 16 Tf 60 760 Td 22 TL " + " ".join(sir_pdf(l) for l in lines) + " ET"
    font = ("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding "
            "/BaseEncoding /WinAnsiEncoding /Differences [128 %s] >> >>"
            % " ".join("/" + d for d in DIFERENTE)).encode()
    objs = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
        b"/Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        font,
        b"<< /Length %d >>\nstream\n%s\nendstream" % (len(text), text.encode()),
    ]
    out = b"%PDF-1.4\n"
    offs = []
    for i, o in enumerate(objs, 1):
        offs.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (i, o)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
    for o in offs:
        out += b"%010d 00000 n \n" % o
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objs) + 1, xref)
    return out


def png(w, h, rgb):
    raw = b"".join(b"\x00" + bytes(rgb) * w for _ in range(h))

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(
            ">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main(root):
    today = datetime.date.today()
    next_month = (today.replace(day=1) + datetime.timedelta(days=40)).replace(day=15)
    cards = []

    def put(rel, data):
        p = os.path.join(root, *rel.split("/"))
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(data)
        return data

    def card(key, **f):
        cards.append(key + "".join("\t" + f.get(c, "") for c in CAMPURI) + "\n")

    for d in ("ACTE", "masa/aduse", "STERS", "tehnic"):
        os.makedirs(os.path.join(root, *d.split("/")), exist_ok=True)

    filed = [
        ("01 Casa/01 - Contract vânzare-cumpărare.pdf", "01.01",
         dict(den="Contract vânzare-cumpărare apartament", tip="act fara termen",
              emit="Notariatul Popescu", data="2015-06-12", titular="Ion Ionescu")),
        ("01 Casa/02 - Asigurare locuință.pdf", "01.02",
         dict(den="Poliță asigurare locuință", tip="asigurare", cu="Asirom",
              data=str(today.replace(day=1)), exp=str(next_month), suma="80000",
              moneda="EUR", prima="320", per="anual", titular="Ion Ionescu")),
        ("02 Acte identitate/01 - Carte identitate Ion.pdf", "02.01",
         dict(den="Carte de identitate Ion", tip="act cu termen", emit="SPCLEP Sector 3",
              data="2019-03-01", exp="2029-03-01", titular="Ion Ionescu")),
        ("03 Bani/2024/01 - Depozit BT 12 luni.pdf", "03.2024.01",
         dict(den="Depozit la termen 12 luni", tip="depozit", cu="Banca Transilvania",
              principal="20000", moneda="lei", procent="6.5", impozit="10",
              constituit="2024-05-10", luni="12", titular="Maria Ionescu")),
        ("03 Bani/2024/02 - Credit ipotecar.pdf", "03.2024.02",
         dict(den="Credit ipotecar casă", tip="credit", cu="BCR", principal="250000",
              moneda="lei", procent="7.9", constituit="2024-02-01", luni="300",
              rate="lunar", titular="Ion Ionescu")),
    ]
    for rel, code, fields in filed:
        title = rel.split(" - ", 1)[1].rsplit(".", 1)[0]
        put("ACTE/" + rel, pdf(["OLVI - document de probă", title, "Cod " + code]))
        card("C:" + code, **fields)
    put("ACTE/01 Casa/03 - Schiță apartament.png", png(120, 80, (200, 220, 240)))
    os.makedirs(os.path.join(root, "ACTE", "04 Sănătate"), exist_ok=True)

    # The desk: one with a card, two still to complete.
    d = put("masa/Factură curent decembrie.pdf", pdf(["Factura energie", "Total 245,30 lei"]))
    card("A:" + fnv(d), den="Factură energie electrică", tip="factura", emit="Enel",
         data=str(today), suma="245.30", moneda="lei",
         scadenta=str(today + datetime.timedelta(days=20)))
    put("masa/Scan 2024-11-03.pdf", pdf(["Document scanat"]))
    put("masa/Bon garanție frigider.png", png(60, 90, (250, 240, 200)))

    # One document brought out onto the desk.
    src = os.path.join(root, "ACTE", "02 Acte identitate", "01 - Carte identitate Ion.pdf")
    with open(src, "rb") as f:
        put("masa/aduse/01 - Carte identitate Ion.pdf", f.read())
    with open(os.path.join(root, "tehnic", "aduse.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("01 - Carte identitate Ion.pdf\tACTE/02 Acte identitate/01 - Carte identitate Ion.pdf\n")

    with open(os.path.join(root, "tehnic", "date.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.writelines(cards)
    # Cards are already keyed by code: the migration has nothing to do.
    open(os.path.join(root, "tehnic", "date_inainte_de_v16.txt"), "wb").close()
    with open(os.path.join(root, "tehnic", "parametri.txt"), "w", newline="\n") as f:
        f.write("curs=4.97\nimpozit=10\nrapid=\n")
    print("cabinet: " + root)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(os.path.abspath(sys.argv[1]))
