#!/usr/bin/env python3
"""Soak: random operations from several clients against one server on a
generated cabinet, for a long time, with the cabinet checked every minute.

The clients file, move (and move back), bring out, put back and drop
copies, send to the trash and delete for good, save cards, generate,
rename and remove folders, upload (a dropped file, the single PDF, a list),
copy for the phone, export, back up and save the parameters, put back
from the trash and save a document's text, and read the desk, the tree
and cards in between; the trash is emptied at every minute's pause. Every minute they pause, the requests
in flight end, and the cabinet is read from disk:

- every technical file holds whole rows and no journal or set-aside file
  is left;
- every document is in exactly one place (desk, archive, trash), or none
  once its deletion for good was answered; a document that had a card has
  it under the key its place gives it; every card belongs to a document or
  folder that is there;
- every brought-out row names a copy that is there.

Each minute's line gives the operations done (all and refused), answers
that were no JSON, the latency of the minute (median and 99th
percentile), the server's resident memory, its open descriptors and
threads, the documents and cards, and the faults the check found.

Usage: anduranta.py [--minute 30] [--clienti 4] [--acte 2000] [--seed 1]
                    [--bin build/linux/olvi] [--work /tmp/olvi-anduranta]
Linux only (it reads /proc). Ends with exit code 1 when a check found a
fault; the table is also written to WORK/anduranta.md.
"""
import argparse
import json
import os
import random
import shutil
import socket
import secrets
import statistics
import sys
import threading
import time
import urllib.parse

AICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AICI, "..", "tools"))
sys.path.insert(0, AICI)
from proces import Proces  # noqa: E402
from amprenta import amprenta as fnv  # noqa: E402
import genereaza  # noqa: E402

NCAMPURI = 19
HEAD = 64
PDF = b"%PDF-1.7\n"
# The launch key of the soak's server; every request carries its cookie.
CHEIE = secrets.token_hex(32)


# ------------------------------------------------------------------ server

class Server:
    def __init__(self, binar, root, work):
        self.work = work
        self.disc = os.path.join(work, "disc")
        self.export = os.path.join(work, "export")
        self.tmp = os.path.join(work, "tmp")
        for d in (self.disc, self.export, self.tmp):
            os.makedirs(d, exist_ok=True)
        stub(os.path.join(work, "alege"), "echo '%s'\n" % self.export)
        stub(os.path.join(work, "deschide"), "exit 0\n")
        # Natively always: /proc is read for the measures.
        self.p = Proces(root, key=CHEIE, run=self.tmp, bin=binar, wine="", out=os.devnull, env={
            "TMPDIR": self.tmp, "OLVI_DISCURI": "E|USB|SOAK|" + self.disc,
            "OLVI_ALEGE": os.path.join(work, "alege"),
            "OLVI_DESCHIDE": os.path.join(work, "deschide"), "OLVI_DEFECTE": None})
        try:
            self.p.start()
        except RuntimeError:
            raise SystemExit("the server did not start")
        self.port = self.p.port
        self.proc = self.p.proc

    def masura(self):
        """Resident memory (KiB), open descriptors, threads."""
        st = {}
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                k, _, v = line.partition(":")
                st[k] = v.strip()
        fds = len(os.listdir("/proc/%d/fd" % self.proc.pid))
        return int(st["VmRSS"].split()[0]), int(st["VmHWM"].split()[0]), fds, int(st["Threads"])

    def opreste(self):
        self.p.stop(timeout=60)


def stub(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)


JURNAL = None  # the operations, one line each, for reading a fault back


def cerere(port, metoda, cale, params=None, corp=None):
    """(status, JSON or None) of one request on its own connection."""
    st, a = cerere_simpla(port, metoda, cale, params, corp)
    if JURNAL:
        JURNAL.write("%.3f %s %s %s -> %s\n" % (time.time(), metoda, cale,
                                                 json.dumps(params or {})[:300],
                                                 json.dumps(a)[:300]))
    return st, a


def cerere_simpla(port, metoda, cale, params=None, corp=None):
    q = "&".join(k + "=" + urllib.parse.quote(str(v), safe="") for k, v in (params or {}).items())
    head = "%s %s%s HTTP/1.1\r\nCookie: olvi=%s\r\n" % (metoda, cale, "?" + q if q else "", CHEIE)
    if corp is not None:
        head += "Content-Length: %d\r\n" % len(corp)
    with socket.create_connection(("127.0.0.1", port), timeout=120) as s:
        s.sendall(head.encode() + b"\r\n" + (corp or b""))
        bucati = []
        while True:
            b = s.recv(1 << 16)
            if not b:
                break
            bucati.append(b)
    raw = b"".join(bucati)
    cap, _, body = raw.partition(b"\r\n\r\n")
    status = int(cap.split(b" ")[1]) if cap.startswith(b"HTTP/1.1 ") else 0
    try:
        return status, json.loads(body.decode("utf-8"))
    except ValueError:
        return status, None


# ------------------------------------------------------------- the cabinet

def cod(rel):
    """Document code of an archive relative path, or ""."""
    pasi = []
    parti = rel.split("/")[1:]
    for i, p in enumerate(parti):
        folder = i < len(parti) - 1
        if folder and len(p) == 4 and p.isdigit():
            pasi.append(p)
            continue
        k = 0
        while k < len(p) and k < 4 and p[k].isdigit():
            k += 1
        if k < 2 or (k < len(p) and p[k].isdigit()):
            return ""
        if p[k:k + (1 if folder else 3)] != (" " if folder else " - "):
            return ""
        pasi.append("%02d" % int(p[:k]))
    return ".".join(pasi)


class Fiset:
    """What the clients know of the cabinet: documents by their size and
    first bytes (each content is unique), those that had a card, those
    deleted for good; and the cabinet read from disk."""

    def __init__(self, root):
        self.root = root
        self.lacat = threading.Lock()
        self.cunoscute = set()  # (size, head) of the documents
        self.amprente = {}      # (size, head) -> fingerprint, taken when needed
        self.cu_fisa = set()    # (size, head) of documents with a card
        self.sterse = set()     # (size, head) deleted for good

        chei_cu_date = set()
        for rand in self.randuri("tehnic/date.txt"):
            if any(rand[1:]):
                chei_cu_date.add(rand[0])
        for rel, (marime, cap, cale) in self.fisiere().items():
            if rel.startswith("masa/aduse/"):
                continue
            self.cunoscute.add((marime, cap))
            if self.cheie(rel, (marime, cap), cale) in chei_cu_date:
                self.cu_fisa.add((marime, cap))

    def randuri(self, rel):
        try:
            with open(os.path.join(self.root, *rel.split("/")), "rb") as f:
                data = f.read()
        except FileNotFoundError:
            return []
        return [l.decode("utf-8", "replace").split("\t") for l in data.split(b"\n")[:-1]]

    def fisiere(self):
        """{relative path: (size, first bytes, full path)} of the desk, the
        brought-out copies, the archive and the trash."""
        out = {}
        for top, adanc in (("masa", False), ("masa/aduse", False), ("ACTE", True),
                           ("STERS", False)):
            baza = os.path.join(self.root, *top.split("/"))
            for d, subs, nume in os.walk(baza):
                if not adanc:
                    subs.clear()
                rel = top + d[len(baza):].replace(os.sep, "/")
                for n in nume:
                    p = os.path.join(d, n)
                    try:
                        with open(p, "rb") as f:
                            out[rel + "/" + n] = (os.path.getsize(p), f.read(HEAD), p)
                    except OSError:
                        pass
        return out

    def foldere(self):
        """Relative paths of the archive's folders, the empty ones apart."""
        toate, goale = [], []
        acte = os.path.join(self.root, "ACTE")
        for d, subs, nume in os.walk(acte):
            for s in subs:
                rel = "ACTE" + os.path.join(d, s)[len(acte):].replace(os.sep, "/")
                toate.append(rel)
                try:
                    if not os.listdir(os.path.join(d, s)):
                        goale.append(rel)
                except OSError:
                    pass  # another client renamed or removed it meanwhile
        return toate, goale

    def cheie(self, rel, sig, cale):
        """The key the document of `sig` has at `rel` (full path `cale`)."""
        c = cod(rel) if rel.startswith("ACTE/") else ""
        if c:
            return "C:" + c
        if sig not in self.amprente:
            with open(cale, "rb") as f:
                self.amprente[sig] = fnv(f.read())
        return "A:" + self.amprente[sig]

    def nou(self, data):
        with self.lacat:
            self.cunoscute.add((len(data), data[:HEAD]))

    def verifica(self):
        """The faults of the cabinet as it lies on disk, and (documents,
        cards)."""
        gresite = []
        for nume, campuri in (("date.txt", NCAMPURI + 1), ("aduse.txt", 2), ("amprente.txt", 4)):
            try:
                with open(os.path.join(self.root, "tehnic", nume), "rb") as f:
                    data = f.read()
            except FileNotFoundError:
                continue
            if data and not data.endswith(b"\n"):
                gresite.append("%s does not end with a line feed" % nume)
            for l in data.split(b"\n")[:-1]:
                n = l.count(b"\t") + 1
                if n < campuri or (nume != "aduse.txt" and n != campuri):
                    gresite.append("%s: a cut row %r" % (nume, l[:60]))
        for n in ("jurnal.txt", "de_sters.nou", "incarcare.nou"):
            if os.path.exists(os.path.join(self.root, "tehnic", n)):
                gresite.append("tehnic/%s is left" % n)
        fisiere = self.fisiere()
        locuri = {}
        for rel, (marime, cap, _) in fisiere.items():
            if not rel.startswith("masa/aduse/"):
                locuri.setdefault((marime, cap), []).append(rel)
        fise = {r[0]: r[1:] for r in self.randuri("tehnic/date.txt") if r[0]}
        chei = set()
        for sig, la in locuri.items():
            chei.update(self.cheie(rel, sig, fisiere[rel][2]) for rel in la)
        foldere, _ = self.foldere()
        chei.update("F:" + cod(f + "/01 - x").rsplit(".", 1)[0] for f in foldere)
        with self.lacat:
            for sig in self.cunoscute:
                la = locuri.get(sig, [])
                if sig in self.sterse:
                    if la:
                        gresite.append("deleted, yet at %r" % la)
                    continue
                if len(la) != 1:
                    gresite.append("a document in %d places: %r" % (len(la), la))
                    continue
                k = self.cheie(la[0], sig, fisiere[la[0]][2])
                if sig in self.cu_fisa and not any(fise.get(k, [])):
                    gresite.append("%s has no card under %s" % (la[0], k))
        for k, v in fise.items():
            if any(v) and k not in chei:
                gresite.append("card %s belongs to nothing that is there" % k)
        for r in self.randuri("tehnic/aduse.txt"):
            if r[0] and not os.path.isfile(os.path.join(self.root, "masa", "aduse", r[0])):
                gresite.append("row %s names a copy that is not there" % r[0])
        return gresite, len(locuri), sum(1 for v in fise.values() if any(v))


# ------------------------------------------------------------------ clients

class Client(threading.Thread):
    def __init__(self, n, total, server, fiset, pauza, seed):
        super().__init__(daemon=True)
        self.total = total
        self.s, self.f, self.pauza = server, fiset, pauza
        self.r = random.Random(seed * 1000 + n)
        self.n = n
        self.vedere = {}
        self.pana = 0
        self.mutate = []   # pairs of an earlier move, for the move back
        self.gata = False

    def vezi(self):
        """A fresh view of the cabinet every so often (it goes stale as the
        other clients work: their refusals are part of the run)."""
        if self.pana <= 0:
            self.vedere = self.f.fisiere()
            self.pana = 25
            # Originals of copies are left alone, as the page does: deleted
            # or moved, they would leave their copy as a document of its own.
            self.originale = {r[1] for r in self.f.randuri("tehnic/aduse.txt") if len(r) > 1}
            self.toate, self.goale = self.f.foldere()
        self.pana -= 1
        # Each client works on its own documents (by content), so that two
        # never race on one: what a client knows of its documents is what
        # the server did with them.
        al_meu = [r for r, v in self.vedere.items() if hash(v[:2]) % self.total == self.n]
        desk = [r for r in al_meu if r.startswith("masa/") and r.count("/") == 1]
        arch = [r for r in al_meu if r.startswith("ACTE/") and r not in self.originale]
        copii = [r for r in al_meu if r.startswith("masa/aduse/")]
        self.in_sters = [r for r in al_meu if r.startswith("STERS/")]
        return desk, arch, copii

    def ia(self, lista, k=1):
        """`k` paths of the list that still hold what the view says (the
        client's own moves make it stale); [] when one does not, and the view
        is read again."""
        if len(lista) < k:
            return []
        alese = self.r.sample(lista, k)
        for rel in alese:
            v = self.vedere[rel]
            try:
                with open(v[2], "rb") as f:
                    ok = os.path.getsize(v[2]) == v[0] and f.read(HEAD) == v[1]
            except OSError:
                ok = False
            if not ok:
                self.pana = 0
                return []
        return alese

    def run(self):
        while not self.gata:
            self.pauza.intra()
            try:
                self.pas()
            except (FileNotFoundError, NotADirectoryError):
                # The client's own view raced another client's change: it
                # looks again at its next step.
                self.pana = 0
            finally:
                self.pauza.iese()

    def pas(self):
        r = self.r
        desk, arch, copii = self.vezi()
        goale = self.goale
        coduri = [cod(f + "/01 - x").rsplit(".", 1)[0] for f in self.toate]
        coduri = [c for c in coduri if c]
        alese = [
            (6, "masa"), (3, "structura"), (4, "fisa"), (5, "card"), (4, "file"), (3, "move"),
            (1, "move_back"), (2, "bring"), (2, "file_back"), (2, "drop_copy"), (1, "trash"),
            (1, "delete"), (3, "import"), (1, "single"), (1, "generate"), (1, "rename"),
            (1, "remove"), (1, "params"), (1, "phone"), (1, "export"), (1, "list"),
            (1, "restore"), (1, "text"),
        ]
        fel = r.choices([a for _, a in alese], [w for w, _ in alese])[0]
        p = self.s.port
        t0 = time.monotonic()
        st, a = self.fa(fel, r, desk, arch, copii, coduri, goale, p)
        Statistici.adauga(fel, time.monotonic() - t0, st, a)

    def fa(self, fel, r, desk, arch, copii, coduri, goale, p):
        f = self.f
        unul = self.ia(desk + arch)
        if fel == "masa":
            return cerere(p, "GET", "/api/masa")
        if fel == "structura":
            return cerere(p, "GET", "/api/structura", {"acte": r.choice(["0", "1", "2"])})
        if fel == "fisa" and unul:
            return cerere(p, "GET", "/api/fisa", {"cale": unul[0]})
        if fel == "card" and unul:
            sig = self.semn(unul[0])
            st, a = cerere(p, "GET", "/api/fisa/salveaza",
                           {"cale": unul[0], "den": "Act %d" % r.randrange(10 ** 6),
                            "obs": "client %d" % self.n})
            if a and a.get("ok"):
                with f.lacat:
                    f.cu_fisa.add(sig)
            return st, a
        tinta = self.ia(desk)
        if fel == "file" and tinta and coduri:
            return cerere(p, "GET", "/api/salveaza", {"cale": tinta[0], "sub": r.choice(coduri)})
        linii = self.ia(arch, min(len(arch), r.randint(1, 3)))
        if fel == "move" and linii and coduri:
            st, a = cerere(p, "GET", "/api/muta", {"cai": "\n".join(linii), "sub": r.choice(coduri)})
            if a and a.get("ok"):
                self.mutate = a["mutate"]
            return st, a
        if fel == "move_back" and self.mutate:
            cai = "\n".join(m["la"] + "\t" + m["din"] for m in self.mutate)
            self.mutate = []
            return cerere(p, "GET", "/api/muta", {"cai": cai, "inapoi": "1"})
        if fel == "bring" and linii:
            # Left alone from now on, not only from the next view.
            self.originale.update(linii)
            return cerere(p, "GET", "/api/adu", {"cai": "\n".join(linii)})
        copie = self.ia(copii)
        if fel == "file_back" and copie and coduri:
            st, a = cerere(p, "GET", "/api/salveaza", {"cale": copie[0], "sub": r.choice(coduri)})
            return st, a
        if fel == "drop_copy" and copie:
            return self.sterge(copie[0], r.choice(["2", "2", "1", "0"]), p)
        if fel == "trash" and unul:
            return cerere(p, "GET", "/api/sterge", {"cale": unul[0], "pastrez": "1"})
        if fel == "delete" and unul:
            return self.sterge(unul[0], "0", p)
        if fel == "import":
            data = self.continut(r, r.randint(16 << 10, 1 << 20))
            st, a = cerere(p, "POST", "/api/importa", {"nume": "Primit %d.pdf" % r.randrange(10 ** 6)},
                           data)
            if a and a.get("ok"):
                f.nou(data)
            return st, a
        tava = self.ia(desk, 2)
        if fel == "single" and tava:
            data = self.continut(r, r.randint(16 << 10, 256 << 10))
            st, a = cerere(p, "POST", "/api/pdfunic", {"nume": "Unit %d" % r.randrange(10 ** 6),
                                                      "bucati": "\n".join(tava)}, data)
            if a and a.get("ok"):
                f.nou(data)
            return st, a
        if fel == "list":
            return cerere(p, "POST", "/api/pdflista", {"nume": "Lista %d" % self.n},
                          self.continut(r, 32 << 10))
        if fel == "generate" and coduri:
            return cerere(p, "GET", "/api/structura/genereaza",
                          {"sub": r.choice(coduri[:60]), "cai": "Nou %d/%d" % (r.randrange(99), 2026)})
        if fel == "rename" and coduri:
            # Not a year folder: its code would change under the other
            # clients' documents.
            c = r.choice([c for c in coduri if len(c.split(".")[-1]) == 2] or coduri)
            return cerere(p, "GET", "/api/structura/redenumeste",
                          {"cod": c, "nume": "Numit %d" % r.randrange(999)})
        if fel == "remove" and goale:
            c = cod(r.choice(goale) + "/01 - x").rsplit(".", 1)[0]
            return cerere(p, "GET", "/api/structura/sterge_folder", {"cod": c})
        if fel == "params":
            return cerere(p, "GET", "/api/parametri/salveaza", {"curs": "%.2f" % r.uniform(4, 6)})
        if fel == "phone" and unul:
            return cerere(p, "GET", "/api/telefon", {"cale": unul[0]})
        if fel == "export" and unul:
            return cerere(p, "GET", "/api/exporta", {"cale": unul[0], "nume": ""})
        gunoi = self.ia(self.in_sters)
        if fel == "restore" and gunoi:
            return cerere(p, "GET", "/api/sters/inapoi", {"nume": gunoi[0][len("STERS/"):]})
        if fel == "text" and unul:
            with open(self.vedere[unul[0]][2], "rb") as h:
                amp = fnv(h.read())
            return cerere(p, "POST", "/api/texte/salveaza",
                          {"cale": unul[0], "amprenta": amp, "fel": "strat"},
                          ("cuvinte %d" % r.randrange(10 ** 6)).encode())
        return cerere(p, "GET", "/api/masa")

    def semn(self, rel):
        v = self.vedere.get(rel)
        return (v[0], v[1]) if v else None

    def sterge(self, rel, pastrez, p):
        """A deletion; what it deletes for good is known by its content."""
        f = self.f
        vizate = []
        cale = os.path.join(f.root, *rel.split("/"))
        try:
            with open(cale, "rb") as h:
                cap = h.read(HEAD)
            vizate.append((os.path.getsize(cale), cap))
        except OSError:
            pass
        if rel.startswith("masa/aduse/") and pastrez != "0":
            vizate = []
        st, a = cerere(p, "GET", "/api/sterge", {"cale": rel, "pastrez": pastrez})
        if a and a.get("ok") and pastrez == "0":
            with f.lacat:
                f.sterse.update(s for s in vizate if s in f.cunoscute)
        return st, a

    @staticmethod
    def continut(r, marime):
        cap = PDF + ("%040x\n" % r.getrandbits(160)).encode()
        bloc = r.randbytes(4096)
        return (cap + bloc * (marime // 4096 + 1))[:marime]


class Pauza:
    """The clients stop between operations while the cabinet is checked."""

    def __init__(self):
        self.c = threading.Condition()
        self.oprit = False
        self.in_lucru = 0

    def intra(self):
        with self.c:
            while self.oprit:
                self.c.wait()
            self.in_lucru += 1

    def iese(self):
        with self.c:
            self.in_lucru -= 1
            self.c.notify_all()

    def opreste(self):
        with self.c:
            self.oprit = True
            while self.in_lucru:
                self.c.wait()

    def porneste(self):
        with self.c:
            self.oprit = False
            self.c.notify_all()


class Statistici:
    lacat = threading.Lock()
    minut = []
    total = 0
    refuzate = 0
    stricate = 0
    pe_fel = {}

    @classmethod
    def adauga(cls, fel, durata, status, a):
        with cls.lacat:
            cls.minut.append(durata)
            cls.total += 1
            cls.pe_fel[fel] = cls.pe_fel.get(fel, 0) + 1
            if status != 200 or a is None or "ok" not in a:
                cls.stricate += 1
            elif a.get("ok") is False:
                cls.refuzate += 1

    @classmethod
    def ia_minutul(cls):
        with cls.lacat:
            m, cls.minut = cls.minut, []
            return m


# -------------------------------------------------------------------- main

def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--minute", type=int, default=30)
    ap.add_argument("--clienti", type=int, default=4)
    ap.add_argument("--acte", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--bin", default=os.path.join(AICI, "..", "build", "linux", "olvi"))
    ap.add_argument("--work", default="/tmp/olvi-anduranta")
    a = ap.parse_args()
    if os.path.exists(a.work):
        shutil.rmtree(a.work)
    os.makedirs(a.work)
    global JURNAL
    JURNAL = open(os.path.join(a.work, "operatii.txt"), "w", buffering=1)
    root = os.path.join(a.work, "cabinet")
    genereaza.genereaza(root, a.acte, a.seed)
    fiset = Fiset(root)
    server = Server(a.bin, root, a.work)
    pauza = Pauza()
    clienti = [Client(n, a.clienti, server, fiset, pauza, a.seed) for n in range(a.clienti)]
    linii = ["| minute | operations | refused | not JSON | median ms | p99 ms | RSS MiB | "
             "peak MiB | fds | threads | documents | cards | faults |",
             "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
    gresite_toate = []

    def linie(minut, durate):
        rss, hwm, fds, fire = server.masura()
        gresite, acte, fise = fiset.verifica()
        gresite_toate.extend("minute %d: %s" % (minut, g) for g in gresite)
        med = statistics.median(durate) * 1000 if durate else 0
        p99 = sorted(durate)[int(len(durate) * 0.99)] * 1000 if durate else 0
        l = "| %d | %d | %d | %d | %.1f | %.1f | %.1f | %.1f | %d | %d | %d | %d | %d |" % (
            minut, Statistici.total, Statistici.refuzate, Statistici.stricate, med, p99,
            rss / 1024, hwm / 1024, fds, fire, acte, fise, len(gresite))
        linii.append(l)
        print(l, flush=True)
        for g in gresite[:5]:
            print("    " + g, flush=True)

    print("\n".join(linii), flush=True)
    linie(0, [])
    for c in clienti:
        c.start()
    start = time.monotonic()
    for minut in range(1, a.minute + 1):
        time.sleep(max(0, start + 60 * minut - time.monotonic()))
        pauza.opreste()
        # The backups of the last minute go: they would fill the disk.
        for b in os.listdir(os.path.join(server.disc, "OLVI_salvare")) if os.path.isdir(
                os.path.join(server.disc, "OLVI_salvare")) else []:
            shutil.rmtree(os.path.join(server.disc, "OLVI_salvare", b), ignore_errors=True)
        # The trash is emptied while the clients wait: what it held is then
        # known to be deleted for good.
        golite = {(m, c) for rel, (m, c, _) in fiset.fisiere().items() if rel.startswith("STERS/")}
        st, ans = cerere(server.port, "GET", "/api/sters/goleste")
        Statistici.adauga("empty_trash", 0, st, ans)
        ramase = {(m, c) for rel, (m, c, _) in fiset.fisiere().items() if rel.startswith("STERS/")}
        with fiset.lacat:
            fiset.sterse.update(s for s in golite - ramase if s in fiset.cunoscute)
        if minut % 5 == 0:
            Statistici.adauga("backup", 0, *cerere(server.port, "GET", "/api/salvare", {"disc": "E"}))
        linie(minut, Statistici.ia_minutul())
        pauza.porneste()
    for c in clienti:
        c.gata = True
    pauza.opreste()
    server.opreste()
    with open(os.path.join(a.work, "anduranta.md"), "w") as f:
        f.write("\n".join(linii) + "\n\nOperations by kind: " +
                ", ".join("%s %d" % kv for kv in sorted(Statistici.pe_fel.items())) + "\n")
        for g in gresite_toate:
            f.write("- " + g + "\n")
    print("\nOperations by kind: " + ", ".join("%s %d" % kv for kv in sorted(Statistici.pe_fel.items())))
    if gresite_toate:
        print("%d faults" % len(gresite_toate))
        sys.exit(1)


if __name__ == "__main__":
    main()
