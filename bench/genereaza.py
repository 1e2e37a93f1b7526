#!/usr/bin/env python3
"""Builds a realistic household cabinet of N documents for the benchmarks.

Layout: ACTE with numbered category folders, numbered sub-folders, year
folders below them and numbered documents; one record card per document
under "C:<code>" in tehnic/date.txt; a desk (masa) of N/10 files whose
cards are keyed "A:<fingerprint>"; a few copies brought out into
masa/aduse (tehnic/aduse.txt), two of them with their original gone; and
an empty tehnic/date_inainte_de_v16.txt so that the start-up migration
does not run.

Usage: genereaza.py FOLDER N [--seed S]
The folder must not exist yet. Output is deterministic for a given seed.
"""
import argparse
import os
import random
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from amprenta import amprenta as fnv  # noqa: E402

NCAMPURI = 19

CATEGORII = ["Casa", "Masina", "Sanatate", "Banca", "Acte personale", "Scoala",
             "Munca", "Taxe si impozite", "Asigurari", "Utilitati", "Garantii",
             "Diverse"]
SUBFOLDERE = ["Facturi", "Contracte", "Chitante", "Corespondenta", "Altele"]
ANI = list(range(2011, 2026))
TITLURI = ["Factura", "Contract", "Chitanta", "Adeverinta", "Certificat",
           "Proces verbal", "Extras de cont", "Polita", "Decizie", "Aviz",
           "Garantie", "Bon fiscal", "Scrisoare", "Cerere", "Reteta"]
EMITENTI = ["Enel", "E.ON", "Engie", "Apa Nova", "Digi", "Orange",
            "Primaria Sector 3", "ANAF", "Banca Transilvania", "BCR", "ING",
            "Allianz Tiriac", "Groupama", "Spitalul Judetean", "Dedeman",
            "eMAG", "Scoala Gimnaziala nr. 5", "Notariat Popescu"]
TIPURI = ["act cu termen", "act fara termen", "factura", "credit", ""]
MONEDE = ["RON", "RON", "RON", "EUR", "USD"]

# A shared random block that file contents are cut from; each file starts
# with its own 32-byte header so that no two files have the same content.
BLOC = random.Random(7).randbytes(1 << 20)


def continut(rnd, unic, marime):
    cap = ("%032d" % unic).encode()
    corp = bytearray(cap)
    while len(corp) < marime:
        start = rnd.randrange(0, len(BLOC) - 4096)
        corp += BLOC[start:start + min(len(BLOC) - start, marime - len(corp))]
    return bytes(corp[:marime])


def scrie(cale, date, mtime):
    with open(cale, "wb") as f:
        f.write(date)
    os.utime(cale, (mtime, mtime))


def card(rnd, titlu, an, gol=False):
    v = [""] * NCAMPURI
    if gol:
        return v
    v[0] = titlu
    v[1] = rnd.choice(TIPURI)
    v[2] = rnd.choice(EMITENTI)
    v[3] = "%04d-%02d-%02d" % (an, rnd.randint(1, 12), rnd.randint(1, 28))
    if v[1] == "act cu termen":
        v[4] = "%04d-%02d-%02d" % (an + rnd.randint(1, 10), rnd.randint(1, 12),
                                   rnd.randint(1, 28))
    if rnd.random() < 0.6:
        v[5] = "%d,%02d" % (rnd.randint(10, 5000), rnd.randint(0, 99))
        v[6] = rnd.choice(MONEDE)
    if v[1] == "credit":
        v[7] = "%d" % rnd.randint(1000, 50000)
        v[8] = "%d" % rnd.choice([12, 24, 60, 120, 240])
        v[9] = "%d,%02d" % (rnd.randint(100, 3000), rnd.randint(0, 99))
        v[14] = "%d,%02d" % (rnd.randint(3, 12), rnd.randint(0, 99))
        v[17] = v[8]
        v[18] = "%02d" % rnd.randint(1, 28)
    if rnd.random() < 0.2:
        v[11] = "original in dosarul albastru"
    if rnd.random() < 0.3:
        v[12] = rnd.choice(["Ion Popescu", "Maria Popescu", "Andrei Popescu"])
    return v


def linie(cheie, valori):
    return cheie + "".join("\t" + x for x in valori) + "\n"


def genereaza(radacina, n, seed):
    rnd = random.Random(seed)
    acte = os.path.join(radacina, "ACTE")
    masa = os.path.join(radacina, "masa")
    aduse = os.path.join(masa, "aduse")
    tehnic = os.path.join(radacina, "tehnic")
    for d in (acte, masa, aduse, tehnic, os.path.join(radacina, "STERS")):
        os.makedirs(d)

    # Leaf folders: category / sub-folder / year, plus the sub-folder itself
    # for documents that have no year.
    frunze = []  # (full path, relative path, code, year)
    # Five sub-folders hold 95,139 documents (99 in each of 961 leaves); a
    # larger cabinet gets more, numbered after the deep corner's "06".
    subfoldere = [(j, sub) for j, sub in enumerate(SUBFOLDERE, 1)]
    while (len(CATEGORII) * len(subfoldere) * (len(ANI) + 1) + 1) * 99 < n:
        k = len(subfoldere) - len(SUBFOLDERE)
        subfoldere.append((7 + k, "Arhiva %d" % (k + 1)))
    for i, cat in enumerate(CATEGORII, 1):
        cf = "%02d %s" % (i, cat)
        for j, sub in subfoldere:
            sf = "%02d %s" % (j, sub)
            baza = os.path.join(acte, cf, sf)
            rel = "ACTE/%s/%s" % (cf, sf)
            cod = "%02d.%02d" % (i, j)
            os.makedirs(baza)
            frunze.append((baza, rel, cod, 2010))
            for an in ANI:
                os.makedirs(os.path.join(baza, str(an)))
                frunze.append((os.path.join(baza, str(an)), "%s/%d" % (rel, an),
                               "%s.%d" % (cod, an), an))
    # A deeper corner: a renovation with rooms, as households keep them.
    adanc = os.path.join(acte, "01 Casa", "06 Renovare", "01 Baie", "01 Oferte")
    os.makedirs(adanc)
    frunze.append((adanc, "ACTE/01 Casa/06 Renovare/01 Baie/01 Oferte",
                   "01.06.01.01", 2019))

    carduri = []
    documente = []  # (rel, title)
    pozitii = [0] * len(frunze)
    for k in range(n):
        f = k % len(frunze)
        # Position 99 is the last one; spread over more leaves when full.
        while pozitii[f] >= 99:
            f = (f + 1) % len(frunze)
        pozitii[f] += 1
        baza, rel, cod, an = frunze[f]
        titlu = "%s %s %d-%02d" % (rnd.choice(TITLURI), rnd.choice(EMITENTI),
                                   an, rnd.randint(1, 12))
        nume = "%02d - %s.pdf" % (pozitii[f], titlu)
        mtime = 1293840000 + rnd.randint(0, 15 * 365 * 86400)
        scrie(os.path.join(baza, nume),
              continut(rnd, k, rnd.randint(8 << 10, 120 << 10)), mtime)
        cod_act = "%s.%02d" % (cod, pozitii[f])
        # About 3 in 100 cards are still empty: those documents wait to be
        # completed.
        carduri.append(linie("C:" + cod_act,
                             card(rnd, titlu, an, gol=rnd.random() < 0.03)))
        documente.append(("%s/%s" % (rel, nume), nume[5:]))

    # The desk: N/10 scans, most with a card under their fingerprint.
    for k in range(max(1, n // 10)):
        nume = "Scan %05d.pdf" % (k + 1)
        date = continut(rnd, 10_000_000 + k, rnd.randint(4 << 10, 24 << 10))
        scrie(os.path.join(masa, nume), date, 1700000000 + k)
        if rnd.random() < 0.8:
            carduri.append(linie("A:" + fnv(date),
                                 card(rnd, "Scanare %d" % (k + 1), 2024)))

    # Copies brought out: one in 500 documents, and two whose original left.
    randuri = []
    for rel, nume in rnd.sample(documente, max(1, n // 500)):
        copie = nume
        baza_c, ext = os.path.splitext(nume)
        c = 2
        while os.path.exists(os.path.join(aduse, copie)):
            copie = "%s (%d)%s" % (baza_c, c, ext)
            c += 1
        with open(os.path.join(radacina, *rel.split("/")), "rb") as f:
            scrie(os.path.join(aduse, copie), f.read(), 1700000000)
        randuri.append("%s\t%s\n" % (copie, rel))
    for k in range(2):
        copie = "Pierdut %d.pdf" % (k + 1)
        scrie(os.path.join(aduse, copie), continut(rnd, 20_000_000 + k, 9000),
              1700000000)
        randuri.append("%s\tACTE/01 Casa/01 Facturi/98 - Pierdut %d.pdf\n"
                       % (copie, k + 1))

    with open(os.path.join(tehnic, "date.txt"), "w", newline="\n",
              encoding="utf-8") as f:
        f.writelines(carduri)
    with open(os.path.join(tehnic, "aduse.txt"), "w", newline="\n",
              encoding="utf-8") as f:
        f.writelines(randuri)
    open(os.path.join(tehnic, "date_inainte_de_v16.txt"), "w").close()


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("folder")
    p.add_argument("n", type=int)
    p.add_argument("--seed", type=int, default=1)
    a = p.parse_args()
    if os.path.exists(a.folder):
        sys.exit("%s exists already" % a.folder)
    if a.n < 1:
        sys.exit("N must be at least 1")
    genereaza(a.folder, a.n, a.seed)


if __name__ == "__main__":
    main()
