#!/usr/bin/env python3
"""Differential tester: two builds of OLVI must behave byte for byte alike.

Builds one small realistic cabinet, copies it twice, starts server A on the
first copy and server B on the second (each with its own stub opener, stub
folder picker, stub disks and temporary folder), sends both the same long
scripted session of requests, and compares every answer, then the two
cabinets, the stub disks, the temporary folders, the stubs' logs and the
console output. What belongs to one server's run only is replaced by a
placeholder first: its area's paths (<ROOT>, <TMP>, <BAZA>; the two areas
have paths of equal length), its port, the local-time stamps of backup
folders and trash names that fall inside this run (<DATA>), free disk space,
the last-write times that files made during the run carry (in amprente.txt
and on disk: "nou"), and the Content-Length value, kept as its difference
from the body actually received (a body sent in chunks is compared by its
bytes, its framing read as such a length).

Usage: compara.py A B [--wine] [--n N] [--seed S] [--pastreaza] [-v]
                      [--jurnal FILE] [--nou MEMBRU]...

A and B are server binaries with olvi.html beside them (olvi.exe with
--wine). Prints one line per difference and exits 1, or prints
"N cereri, identice" and exits 0. `--nou MEMBRU` names a JSON member with
a string value that B adds on purpose: it is taken out of B's answers
before they are compared, and how many answers carried it (and how many of
B's refusals did not) is said at the end.
"""
import argparse
import importlib.util
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse

AICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AICI, "..", "tools"))
from proces import Proces, dechunk, exchange, free_port, win_path  # noqa: E402

# Every route of the two tables; the session must reach each one.
RUTE_GET = [
    "/", "/olvi.html", "/api/structura", "/api/structura/genereaza",
    "/api/structura/sterge_folder", "/api/structura/redenumeste",
    "/api/discuri", "/api/salvare", "/api/masa", "/api/fisa",
    "/api/fisa/salveaza", "/api/deschide", "/api/telefon", "/api/exporta",
    "/api/parametri", "/api/parametri/salveaza", "/api/iesire",
    "/api/salveaza", "/api/sterge", "/api/muta", "/api/adu", "/api/fisier",
    "/api/versiune"]
RUTE_POST = ["/api/pdfunic", "/api/importa", "/api/pdflista"]

N_IMPLICIT = 120
PDF = b"%PDF-1.4\n"
# Fixed last-write times for the files the session drops into the cabinets,
# so that both fingerprint registers record the same times.
T_FIX = 1700003000
# Windows file time of the Unix epoch, in 100 ns ticks.
EPOCA_FILETIME = 116444736000000000

# Local-time stamps the server writes: backup folders (to the minute) and
# trash names (to the second). One that falls inside this run becomes
# "<DATA>"; any other stays, so a wrong clock or format still shows.
STAMP_SALVARE = re.compile(rb"\d{4}-\d\d-\d\d \d\d\.\d\d")
STAMP_STERS = re.compile(rb"\d{8}-\d{6}(?= )")
INCEPUT = [time.time()]
# Free space moves with whatever else the machine writes meanwhile.
LIBER_MB = re.compile(rb'"liber_mb":\d+')
LUNGIME = re.compile(rb"(?im)^(content-length:[ \t]*)(\d+)")
IN_BUCATI = re.compile(rb"(?im)^transfer-encoding:[ \t]*chunked(?=[ \t]*\r?$)")


def fara_stamp(date, tipar=STAMP_SALVARE, fmt="%Y-%m-%d %H.%M"):
    """Replaces the stamps of this run in bytes (or text)."""
    text = isinstance(date, str)
    b = date.encode("utf-8", "surrogateescape") if text else date

    def inlocuieste(m):
        try:
            t = time.mktime(time.strptime(m.group(0).decode(), fmt))
        except (ValueError, OverflowError):
            return m.group(0)
        return b"<DATA>" if INCEPUT[0] - 120 <= t <= time.time() + 120 else m.group(0)
    b = tipar.sub(inlocuieste, b)
    return b.decode("utf-8", "surrogateescape") if text else b


def incarca_generatorul():
    spec = importlib.util.spec_from_file_location(
        "genereaza", os.path.join(AICI, "genereaza.py"))
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


GEN = incarca_generatorul()


def port_liber(luate):
    # Same number of digits for both servers keeps console lines alike.
    return free_port(luate, 10000)


# ------------------------------------------------------------------ cabinet

def scrie(root, rel, date, mtime=T_FIX):
    p = os.path.join(root, *rel.split("/"))
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "wb") as f:
        f.write(date if isinstance(date, bytes) else date.encode("utf-8"))
    os.utime(p, (mtime, mtime))
    return p


def continut(nume, marime=600):
    """A small PDF-looking body of its own for every name."""
    cap = PDF + ("%% %s\n" % nume).encode("utf-8")
    umplutura = (nume.encode("utf-8") * (marime // max(1, len(nume)) + 1))
    return (cap + umplutura)[:max(marime, len(cap))]


def fisa(*valori):
    v = list(valori) + [""] * (GEN.NCAMPURI - len(valori))
    return v[:GEN.NCAMPURI]


def adauga_extra(root):
    """What the generator does not make: non-ASCII names, a full folder, a
    deep corner, unnumbered entries, odd desk files, help files, old-format
    cards, and cards keyed by fingerprint so that the migration has work."""
    carduri = []

    def act(rel, card=None, date=None):
        """A document; its card, if any, under its fingerprint key."""
        b = date if date is not None else continut(rel)
        scrie(root, rel, b)
        if card is not None:
            carduri.append(GEN.linie("A:" + GEN.fnv(b), card))
        return b

    inv = "ACTE/13 Învățământ"
    act(inv + "/01 Școală generală/2019/01 - Adeverință școlară.pdf")
    carduri.append(GEN.linie("C:13.01.2019.01", fisa("Adeverință școlară 2019", "act fara termen",
                                                     "Școala nr. 5", "2019-06-20")))
    act(inv + "/01 Școală generală/02 - Foaie matricolă.pdf")
    act(inv + "/02 Facultate/01 - Diplomă licență.pdf",
        fisa("Diplomă (cheie veche)"))  # stays: a code card exists
    carduri.append(GEN.linie("C:13.02.01", fisa("Diplomă licență", "certificat", "Universitatea")))
    act(inv + "/02 Facultate/02 - Supliment diplomă.PDF")
    carduri.append(GEN.linie("C:13.02.02", fisa("Supliment", "contract", "", "", "2030-01-01")))
    act(inv + "/02 Facultate/03 - Carnet student.pdf", fisa("Carnet de student", "act identitate"))
    act(inv + "/02 Facultate/04 - Legitimație", fisa("Legitimație fără punct"))
    os.makedirs(os.path.join(root, "ACTE", "13 Învățământ", "03 Burse țară"))
    carduri.append(GEN.linie("F:ACTE/13 Învățământ/03 Burse țară", fisa("Burse", "altele")))
    os.makedirs(os.path.join(root, "ACTE", "13 Învățământ", "05 Goală"))
    carduri.append(GEN.linie("F:13.05", fisa("Folder gol")))

    plin = "ACTE/14 Plin până la 99"
    act(plin + "/01 - Primul.pdf")
    act(plin + "/99 - Ultimul.pdf")
    carduri.append(GEN.linie("C:14.99", fisa("Ultimul", "", "", "", "2031-12-31")))

    # Fourteen levels: the deepest ones lie past what the listings walk.
    cale = "ACTE/15 Adânc"
    for k in range(2, 15):
        cale += "/01 Nivel %d" % k
        if k in (12, 13, 14):
            act(cale + "/Fără număr %d.pdf" % k)
        if k == 11:
            act(cale + "/01 - Act la nivelul 11.pdf")
            carduri.append(GEN.linie("C:15" + ".01" * 10 + ".01", fisa("Adânc")))

    # Dropped in without numbers: the first listing numbers them.
    act("ACTE/02 Masina/Asigurare RCA ștampilată.pdf", fisa("RCA 2024", "act cu termen", "Allianz"))
    act("ACTE/Dosar țărănesc/Contract arendă.pdf")
    act("ACTE/Dosar țărănesc/Hărți/Plan.pdf")
    act("ACTE/03 Sanatate/01 Facturi/2020/Rețetă veche.pdf")
    os.makedirs(os.path.join(root, "ACTE", "12 Diverse", "06 Doar thumbs"))
    scrie(root, "ACTE/12 Diverse/06 Doar thumbs/Thumbs.db", b"thumbs")
    scrie(root, "ACTE/12 Diverse/07 Ascuns/.ascuns", b"ascuns")

    # The desk.
    act("masa/Chitanță ăâîșț.pdf")
    act("masa/Factură gaz.jpg", fisa("Factură gaz: 2024/05", "factura", "Engie", "2024-05-03",
                                     "", "312,40", "RON"))
    act("masa/Poză buletin.png", fisa("...", "act cu termen"))
    act("masa/scan.gif", fisa("???"))
    act("masa/desen.bmp", fisa())
    act("masa/imagine.webp", fisa("", "factura", "Digi"))
    act("masa/notă.txt", date="o notă\r\n".encode("utf-8"))
    act("masa/fara extensie", fisa("Fără extensie"))
    act("masa/a.tiff")
    act("masa/gol.pdf", date=b"")
    dublura = continut("dublura")
    act("masa/Dublura 1.pdf", fisa("Dublură", "", "", "2023-01-01"), date=dublura)
    act("masa/Dublura 2.pdf", date=dublura)
    act("masa/Tava 1.pdf")
    act("masa/Tava 2.jpg", fisa("Din tavă", "factura", "Orange"))
    act("masa/Tava 3.pdf", fisa("A treia din tavă"))
    act("masa/Tava 4.pdf")
    act("masa/sub/ascuns.pdf", fisa("Din subfolder"))
    for n in (".ascuns", "~$lock.docx", "Thumbs.db", "desktop.ini"):
        scrie(root, "masa/" + n, b"x")

    scrie(root, "GHID.pdf", continut("ghid"))
    scrie(root, "PRIMUL_PAS.txt", "Primul pas în OLVI\n")
    scrie(root, "OLVI_film.html", "<html>film</html>")

    # Old and odd card lines: the load conversions rewrite them.
    carduri.append("C:99.98\tdoar doua\tcampuri\n")
    carduri.append("C:99.97\n")
    carduri.append("C:99.96" + "".join("\tv%d" % i for i in range(25)) + "\n")
    with open(os.path.join(root, "tehnic", "date.txt"), "a", newline="\n",
              encoding="utf-8") as f:
        f.writelines(carduri)
    with open(os.path.join(root, "tehnic", "aduse.txt"), "a", newline="\n",
              encoding="utf-8") as f:
        f.write("Fantomă.pdf\tACTE/01 Casa/01 Facturi/01 - Fantomă.pdf\n")
    # Without the marker the start-up migration runs.
    os.unlink(os.path.join(root, "tehnic", "date_inainte_de_v16.txt"))


def fa_cabinetul(dest, n, seed):
    GEN.genereaza(dest, n, seed)
    adauga_extra(dest)


# ------------------------------------------------------------------- server

# Under wine each server has a prefix of its own, with the drive P: mapped to
# its area: the cabinet is P:\cabinet for both, and the phone folder, the
# backups, C: and the temporary folder stay apart.
LITERA_WINE = "P"


def pregateste_wine(lucru):
    """Two wine prefixes, one per server, made by one wineboot."""
    env = dict(os.environ, WINEDEBUG="-all")
    prima = os.path.join(lucru, "wine-A")
    env["WINEPREFIX"] = prima
    subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    subprocess.run(["wineserver", "-w"], env=env, check=False)
    end = time.time() + 300
    while not os.path.exists(os.path.join(prima, "system.reg")) and time.time() < end:
        time.sleep(0.5)
    if not os.path.exists(os.path.join(prima, "system.reg")):
        raise RuntimeError("wineboot nu a facut prefixul")
    a_doua = os.path.join(lucru, "wine-B")
    subprocess.run(["cp", "-a", prima, a_doua], check=True)
    return {"A": prima, "B": a_doua}


def opreste_wine(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)


class Server:
    """One server with its own area: cabinet, temporary folder, stub disks,
    stub opener and picker, console files."""

    def __init__(self, eticheta, binar, baza, wine, port, prefix=None):
        self.eticheta = eticheta
        self.binar = os.path.abspath(binar)
        self.baza = baza
        self.wine = wine
        self.port = port
        self.root = os.path.join(baza, "cabinet")
        self.tmp = os.path.join(baza, "tmp")
        self.stub = os.path.join(baza, "stub")
        self.export = os.path.join(baza, "export")
        self.discuri = {l: os.path.join(baza, "disc-" + l) for l in "EFG"}
        self.prefix = prefix
        # Folders outside the area that the comparison also looks at.
        self.alte = {}
        # The process (tools/proces): its launch key, whose cookie every
        # request carries (a build from before the key ignores both), and a
        # private folder for the note of its address, outside the compared
        # area. The command names the cabinet as this area's drive sees it.
        run = os.path.join(os.path.dirname(baza), "run-" + eticheta)
        os.makedirs(run, mode=0o700, exist_ok=True)
        self.p = Proces(self.root, port=port, run=run, bin=self.binar,
                        wine=os.environ.get("OLVI_WINE", "wine") if wine else "",
                        out=os.path.join(baza, "consola.txt"), err=os.path.join(baza, "erori.txt"))
        self.cheie = self.p.key
        self.env = self.p.env
        for d in [self.tmp, self.stub, self.export] + list(self.discuri.values()):
            os.makedirs(d, exist_ok=True)
        # Disk G cannot take a backup root: a file holds its name.
        with open(os.path.join(self.discuri["G"], "OLVI_salvare"), "w") as f:
            f.write("nu e folder\n")
        if not wine:
            self.env["TMPDIR"] = self.tmp
            self.env["OLVI_DESCHIDE"] = self.stub_script(
                "deschide", 'printf "%%s\\n" "$*" >> %s/deschis.log\n'
                'exit $(cat %s/deschide.rc 2>/dev/null || echo 0)\n' % (self.stub, self.stub))
            self.env["OLVI_ALEGE"] = self.stub_script(
                "alege", 'printf "%%s|%%s\\n" "$1" "$2" >> %s/ales.log\n'
                'cat %s/alege.raspuns 2>/dev/null\n' % (self.stub, self.stub))
            self.env["OLVI_DISCURI"] = ";".join([
                "E|USB|STICK ăî|" + self.discuri["E"],
                "F|disc||" + self.discuri["F"],
                "G|disc|blocat|" + self.discuri["G"],
                "H|retea|lipsa|" + os.path.join(baza, "disc-lipsa"),
                "C|disc|sistem|" + baza])
        else:
            self.env["WINEPREFIX"] = prefix
            self.env["WINEDEBUG"] = "-all"
            # Printable lists: no PDF program, so the shell refuses them.
            self.env["WINEDLLOVERRIDES"] = "winebrowser.exe=d"
            os.symlink(baza, os.path.join(prefix, "dosdevices", LITERA_WINE.lower() + ":"))
            users = os.path.join(prefix, "drive_c", "users")
            user = os.environ.get("USER", "root")
            if not os.path.isdir(os.path.join(users, user)):
                user = sorted(os.listdir(users))[-1]
            self.alte = {"wine-temp": os.path.join(users, user, "Temp", "OLVI liste"),
                         "wine-C/OLVI_salvare": os.path.join(prefix, "drive_c", "OLVI_salvare")}
            subprocess.run(["wineserver", "-p"], env=self.env, check=False)

    def stub_script(self, nume, corp):
        p = os.path.join(self.stub, nume)
        with open(p, "w") as f:
            f.write("#!/bin/sh\n" + corp)
        os.chmod(p, 0o755)
        return p

    # What the server is told and writes back.
    def cale_server(self, p):
        if not self.wine:
            return p
        if p == self.baza or p.startswith(self.baza + "/"):
            return LITERA_WINE + ":" + p[len(self.baza):].replace("/", "\\")
        return win_path(p)

    @property
    def proc(self):
        return self.p.proc

    def comanda(self, args):
        return self.p.command(args)

    def porneste(self):
        self.p.args = [self.cale_server(self.root), str(self.port)]
        self.p.spawn()

    def asteapta(self, timeout=120):
        try:
            self.p.wait_up(timeout)
        except RuntimeError as e:
            raise RuntimeError("serverul %s nu a pornit (%s, cod %s)"
                               % (self.eticheta, e, self.proc.poll()))

    def cere(self, date, inchide=False):
        """One request of the session. A server that has died or hangs gives
        a marker from then on, so that the session goes on and reports."""
        if getattr(self, "mort", None):
            return self.mort
        try:
            return self.trimite(date, inchide, timeout=60)
        except OSError as e:
            self.mort = ("<fara raspuns: %s>" % type(e).__name__).encode()
            return self.mort

    def cu_cheie(self, date):
        """The request with the key's cookie after its request line."""
        i = date.find(b"\r\n")
        if i < 0:
            return date
        return date[:i + 2] + b"Cookie: olvi=" + self.cheie.encode() + b"\r\n" + date[i + 2:]

    def trimite(self, date, inchide=False, timeout=120):
        return exchange(self.port, self.cu_cheie(date), timeout, reset_mark=b"<RST>",
                        shut=inchide)

    def opreste(self, timeout=60):
        """Waits for the end that /api/iesire asked for; kills a server that
        does not end. Returns the exit code."""
        if self.proc is None:
            return None
        rc = self.p.stop(ask=False, timeout=timeout)
        return "ucis" if rc is None else rc

    def ruleaza_separat(self, args, timeout=120):
        """A short second process of the same binary (start-up cases)."""
        p = subprocess.run(self.comanda(args), env=self.env, capture_output=True,
                           timeout=timeout, stdin=subprocess.DEVNULL)
        return p.returncode, p.stdout, p.stderr

    # Placeholders: this run's own paths and port.
    def inlocuiri(self):
        perechi = []
        for cale, semn in ((self.root, "<ROOT>"), (self.tmp, "<TMP>"), (self.baza, "<BAZA>")):
            forme = {cale}
            if self.wine:
                forme.add(win_path(cale))
                if cale == self.root:
                    forme.add(self.cale_server(cale))
            for f in list(forme):
                forme.add(json.dumps(f, ensure_ascii=False)[1:-1])
            for f in forme:
                perechi.append((f.encode("utf-8"), semn.encode()))
        perechi.append((self.cheie.encode(), b"<CHEIE>"))
        for gazda in ("127.0.0.1", "localhost"):
            perechi.append((("%s:%d" % (gazda, self.port)).encode(),
                            ("%s:<PORT>" % gazda).encode()))
        perechi.sort(key=lambda p: -len(p[0]))
        return perechi

    def normalizeaza_consola(self, date):
        """Console text: the port also stands alone there."""
        date = self.normalizeaza(date)
        for p in (self.port, self.port + 1):
            date = re.sub(rb"(?<!\d)%d(?!\d)" % p, b"<PORT>", date)
        return date

    def normalizeaza(self, date):
        if not hasattr(self, "_inlocuiri"):
            self._inlocuiri = self.inlocuiri()
        for vechi, nou in self._inlocuiri:
            date = date.replace(vechi, nou)
        return date


# ----------------------------------------------------------------- requests

class Raspuns:
    def __init__(self, brut):
        self.brut = brut
        cap, _, self.corp = brut.partition(b"\r\n\r\n")
        self.cap = cap
        linie = cap.split(b"\r\n", 1)[0].decode("latin-1")
        parti = linie.split(" ")
        self.stare = int(parti[1]) if len(parti) > 1 and parti[1].isdigit() else 0
        self._j = False

    def json(self):
        if self._j is False:
            try:
                # A value cut at its byte limit may end inside a character.
                self._j = json.loads(self.corp.decode("utf-8", "surrogateescape"))
            except (ValueError, UnicodeDecodeError):
                self._j = None
        return self._j if isinstance(self._j, dict) else {}


class Cerere:
    """One request of the session. The head is built per server: "{HOST}"
    and "{ORIGIN}" in header values and raw text are that server's own."""

    def __init__(self, metoda, cale, query=None, corp=None, antete=None, gazda=True,
                 brut=None, inchide=False, ruta=None):
        self.metoda, self.cale, self.query = metoda, cale, query
        self.corp, self.antete, self.gazda = corp, antete or [], gazda
        self.brut, self.inchide = brut, inchide
        self.ruta = ruta or ("%s %s" % (metoda or "-", cale))

    def octeti(self, srv):
        gazda = "127.0.0.1:%d" % srv.port
        sub = lambda t: (t.replace("{HOST}", gazda).replace("{ORIGIN}", "http://" + gazda)
                         .replace("{PORT}", str(srv.port)))
        if self.brut is not None:
            b = self.brut
            return sub(b).encode("utf-8") if isinstance(b, str) else b
        tinta = self.cale + ("?" + self.query if self.query is not None else "")
        cap = "%s %s HTTP/1.1\r\n" % (self.metoda, tinta)
        if self.gazda:
            cap += "Host: %s\r\n" % gazda
        for k, v in self.antete:
            cap += "%s: %s\r\n" % (k, sub(v))
        if self.corp is not None:
            cap += "Content-Length: %d\r\n" % len(self.corp)
        return cap.encode("utf-8") + b"\r\n" + (self.corp or b"")


class Special:
    """A step that is not one plain request: `fn(srv)` gives the bytes to
    compare (already normalised where needed)."""

    def __init__(self, fn, ruta):
        self.fn, self.ruta = fn, ruta
        self.query = None
        self.brut = None


def pas_special(pas, srv):
    if getattr(srv, "mort", None):
        return srv.mort
    try:
        return pas.fn(srv)
    except OSError as e:
        return ("<esuat: %s>" % type(e).__name__).encode()


def sloturi_pline(srv):
    """33 silent connections: the first one is closed unanswered, the other
    32 are served once they send their request."""
    cs = [socket.create_connection(("127.0.0.1", srv.port), timeout=30) for _ in range(33)]
    try:
        rez = []
        try:
            rez.append(b"prima: " + (cs[0].recv(100) or b"inchisa"))
        except OSError as e:
            rez.append(b"prima: " + type(e).__name__.encode())
        for c in cs[1:]:
            c.sendall(srv.cu_cheie(b"GET /api/versiune HTTP/1.1\r\n\r\n"))
        for c in cs[1:]:
            parti = []
            while True:
                b = c.recv(1 << 16)
                if not b:
                    break
                parti.append(b)
            rez.append(srv.normalizeaza(b"".join(parti)))
        return b"\n".join(rez)
    finally:
        for c in cs:
            c.close()


class Fapta:
    """A change made by hand to each server's own files between requests."""

    def __init__(self, fn, descriere):
        self.fn, self.descriere = fn, descriere


def q(*perechi, **params):
    """Query text: pairs in order (names may repeat), then keyword pairs."""
    toate = list(perechi) + list(params.items())
    return "&".join(k + "=" + urllib.parse.quote(str(v), safe="") for k, v in toate)


def G(cale, /, *perechi, **params):
    return Cerere("GET", cale, q(*perechi, **params) if perechi or params else None)


def GQ(cale, query):
    return Cerere("GET", cale, query)


def P(cale, corp, /, *perechi, **params):
    return Cerere("POST", cale, q(*perechi, **params) if perechi or params else None, corp)


def B(text, inchide=False, ruta=None):
    return Cerere(None, "", brut=text, inchide=inchide, ruta=ruta or "brut")


# ------------------------------------------------ reading the answers of A

def noduri(arb):
    for n in arb or []:
        yield n
        yield from noduri(n.get("c"))


def folder(r, cale=None, cod=None):
    for n in noduri(r.json().get("arbore")):
        if (cale is not None and n.get("cale") == cale) or (cod is not None and n.get("cod") == cod):
            return n
    return {}


def acte_din(r):
    return [a for n in noduri(r.json().get("arbore")) for a in n.get("a", [])]


def parinte(cale):
    return cale.rsplit("/", 1)[0]


# ------------------------------------------------------------------ session

def scenariu(wine):
    """The scripted session. Each `yield` of a Cerere gets back server A's
    answer; both servers receive exactly the same request."""
    CAMPURI = ["den", "tip", "emit", "data", "exp", "suma", "moneda", "prima", "per", "rate",
               "cu", "obs", "titular", "principal", "procent", "impozit", "constituit",
               "luni", "scadenta"]

    # -- the shell: page, version, fixed answers, framing, the gate
    yield G("/api/versiune")
    yield Cerere("HEAD", "/api/versiune")
    yield Cerere("PUT", "/api/versiune")
    yield Cerere("DELETE", "/api/parametri")
    yield G("/")
    yield G("/olvi.html")
    yield GQ("/", "x=1&y")
    yield GQ("/olvi.html", "")
    for c in ("/OLVI.HTML", "/api/versiune/", "/api/nu-exista", "/api/pdfunic", "/api/Masa",
              "/api", "/api/masa/", "//api/masa", "/api/%6dasa", "/api/fisier/../masa"):
        yield G(c)
    yield P("/api/versiune", b"abc")
    yield P("/api/masa", b"")
    yield P("/api/nu-exista", b"x" * 10)
    yield P("/api/structura", PDF + b"x")
    yield B("POST /api/importa?nume=fara-lungime.pdf HTTP/1.1\r\nHost: {HOST}\r\n\r\n")
    yield B("POST /api/importa?nume=gol%20mic.txt HTTP/1.1\r\nHost: {HOST}\r\n"
            "content-LENGTH:   0\r\n\r\n")
    yield B("POST /api/importa?nume=mare.pdf HTTP/1.1\r\nHost: {HOST}\r\n"
            "Content-Length: 314572801\r\n\r\n")
    yield B("POST /api/importa?nume=minus.pdf HTTP/1.1\r\nHost: {HOST}\r\n"
            "Content-Length: -5\r\n\r\n")
    yield B("POST /api/importa?nume=urias.pdf HTTP/1.1\r\nHost: {HOST}\r\n"
            "Content-Length: 99999999999999999999\r\n\r\n")
    yield B("POST /api/importa?nume=doua.pdf HTTP/1.1\r\nHost: {HOST}\r\n"
            "Content-Length: 3\r\nContent-Length: 5\r\n\r\nabcde")
    yield B("POST /api/importa?nume=scurt.pdf HTTP/1.1\r\nHost: {HOST}\r\n"
            "Content-Length: 100\r\n\r\nabc", inchide=True)
    yield B("POST /api/importa?nume=lipit.pdf HTTP/1.1\r\nHost: {HOST}\r\n"
            "Content-Length: 4\r\n\r\n%PDFcoada-ignorata")
    yield B("\r\n\r\n")
    yield B("GET\r\n\r\n")
    yield B("GET /api/versiune\r\n\r\n")
    yield B("get /api/versiune HTTP/1.1\r\n\r\n")
    yield B("GETTINGLONG /api/versiune HTTP/1.1\r\n\r\n")
    yield B("GET /api/versiune HTTP/1.1\r\nX-Lung: " + "y" * 30000 + "\r\n\r\n")
    yield B("GET /api/fisa?cale=" + "a" * 30000 + " HTTP/1.1\r\n\r\n")
    yield B("", inchide=True, ruta="conexiune goala")
    yield B("GET /api/versiune HTTP/1.1\r\nHost: {HOST}", inchide=True, ruta="cap neterminat")
    gate = [
        [("Origin", "http://evil.example")],
        [("Origin", "null")],
        [("Origin", "{ORIGIN}")],
        [("Origin", "http://localhost:1")],
        [("Sec-Fetch-Site", "cross-site")],
        [("Sec-Fetch-Site", "same-origin")],
        [("Sec-Fetch-Site", "none")],
        [("Sec-Fetch-Site", "same-site"), ("Sec-Fetch-Mode", "navigate")],
    ]
    for antete in gate:
        yield Cerere("GET", "/api/masa", antete=antete)
    yield Cerere("GET", "/", antete=[("Sec-Fetch-Site", "cross-site"),
                                     ("Sec-Fetch-Mode", "navigate")])
    yield Cerere("GET", "/api/versiune", antete=[("Host", "evil.example")], gazda=False)
    yield Cerere("GET", "/api/versiune", antete=[("Host", "127.0.0.1:1")], gazda=False)
    yield Cerere("GET", "/api/versiune", antete=[("host", "LOCALHOST:{PORT}")],
                 gazda=False)
    yield Cerere("GET", "/api/versiune", gazda=False)
    yield Cerere("POST", "/api/importa", q(nume="poarta.pdf"), PDF + b"x",
                 antete=[("Origin", "http://evil.example")])
    yield Cerere("GET", "/api/sterge", q(cale="masa/gol.pdf"),
                 antete=[("Origin", "http://evil.example")])

    yield Special(sloturi_pline, "33 de conexiuni")

    # -- first look: desk, tree in every mode, disks, parameters
    masa = yield G("/api/masa")
    yield G("/api/masa")  # a second listing reads no content and changes nothing
    for a in (None, "0", "1", "2", "x", "22", "", "%32"):
        yield G("/api/structura") if a is None else GQ("/api/structura", "acte=" + a)
    arb = yield G("/api/structura", acte="2")
    yield G("/api/discuri")
    yield G("/api/parametri")
    yield G("/api/parametri", curs="9")

    # -- file serving and cards of what the answers name
    m = masa.json()
    cai_masa = [d["cale"] for k in ("completare", "noi", "aduse") for d in m.get(k, [])]
    acte = acte_din(arb)
    cai_acte = [a["cale"] for a in acte]
    alese = cai_acte[:6] + [c for c in cai_acte if "13 " in c or "14 " in c or "15 " in c]
    for c in cai_masa + alese:
        yield G("/api/fisier", cale=c)
    for c in ("GHID.pdf", "PRIMUL_PAS.txt", "OLVI_film.mp4", "OLVI_film.html", "ACTE", "ACTE/",
              "masa/", "masa", "", "ACTE/01 Casa", "masa/../tehnic/date.txt", "ACTE/../GHID.pdf",
              "tehnic/date.txt", "acte/01 Casa", "Masa/notă.txt", "ACTEX/a", "masa\\notă.txt",
              "masa/C:x", "/etc/passwd", "ACTE/GHID.pdf", "masa/a.tiff", "masa/fara extensie",
              "masa/gol.pdf", "masa/Contract..pdf", "masa/notă.txt\x00.pdf", "masa/lipsa.pdf",
              "masa/.ascuns", "masa/Thumbs.db", "masa/sub/ascuns.pdf", "masa/aduse"):
        yield G("/api/fisier", cale=c)
    yield G("/api/fisier")
    yield GQ("/api/fisier", "cale=ACTE%2F..%2Ftehnic%2Fdate.txt")
    yield GQ("/api/fisier", "cale=masa%2Fnot%C4%83.txt&cale=GHID.pdf")
    yield GQ("/api/fisier", "Cale=GHID.pdf")
    yield GQ("/api/fisier", "xcale=GHID.pdf")
    yield GQ("/api/fisier", "cale")
    yield GQ("/api/fisier", "%63ale=GHID.pdf")
    yield GQ("/api/fisier", "cale=PRIMUL_PAS%2etxt")
    yield GQ("/api/fisier", "cale=GHID.pdf%zz")
    yield GQ("/api/fisier", "cale=masa/a+b.pdf")
    for c in cai_masa + alese[:8]:
        yield G("/api/fisa", cale=c)
    for c in ("ACTE", "ACTE/01 Casa", "masa/lipsa.pdf", "masa/../x", "", "ACTE/99 Nimic/05 - nu e.pdf",
              "masa/aduse/Fantomă.pdf", "masa/sub", "GHID.pdf"):
        yield G("/api/fisa", cale=c)
    yield G("/api/fisa")

    # -- renumbering: entries dropped in by hand while the program runs
    def drop1(s):
        scrie(s.root, "ACTE/01 Casa/Factură nouă.pdf", continut("factura noua"))
        scrie(s.root, "ACTE/Călătorii/Bilet tren.pdf", continut("bilet"))
        scrie(s.root, "ACTE/Călătorii/Cazare/Rezervare.pdf", continut("rezervare"))
        scrie(s.root, "ACTE/04 Banca/02 Contracte/Extras ianuarie.pdf", continut("extras"))
        scrie(s.root, "ACTE/Notă liberă.pdf", continut("nota libera"))
        scrie(s.root, "ACTE/14 Plin până la 99/Nenumerotat.pdf", continut("nenumerotat"))
    yield Fapta(drop1, "acte fara numar")
    yield G("/api/masa")
    yield G("/api/structura", acte="1")

    def drop2(s):
        scrie(s.root, "ACTE/05 Acte personale/Pașaport.pdf", continut("pasaport"))
        os.makedirs(os.path.join(s.root, "ACTE", "06 Scoala", "Diplome"), exist_ok=True)
        scrie(s.root, "ACTE/07 Munca/Contract muncă.pdf", continut("contract munca"))
        # Same size and time, other content: the cached fingerprint stays.
        scrie(s.root, "masa/Dublura 2.pdf", continut("dublurx"))
    yield Fapta(drop2, "alte acte fara numar")
    arb = yield G("/api/structura", acte="2")
    yield G("/api/masa")

    # -- record cards
    chit = "masa/Chitanță ăâîșț.pdf"
    yield G("/api/fisa/salveaza", cale=chit, den="Chitanță: ăâîșț 2024/05", tip="factura",
            emit=" Enel\tMuntenia ", data="2024-05-01", obs="rând 1\nrând 2\r", suma="1.234,56",
            moneda="RON", titular="   ")
    yield G("/api/fisa", cale=chit)
    m2 = (yield G("/api/masa")).json()
    compl_acte = [d for d in m2.get("completare", []) if d["cale"].startswith("ACTE/")]
    if compl_acte:
        c = compl_acte[0]["cale"]
        yield G("/api/fisa/salveaza", cale=c, den="x" * 400, emit="ă" * 200, luni="12")
        yield G("/api/fisa", cale=c)
    cu_fisa = [a for a in acte_din(arb) if a.get("den") and a["cale"].count("/") >= 3]
    if cu_fisa:
        c = cu_fisa[0]["cale"]
        yield G("/api/fisa/salveaza", cale=c, den="Doar denumirea")
        yield G("/api/fisa", cale=c)
    if len(cu_fisa) > 1:
        c = cu_fisa[1]["cale"]
        yield G("/api/fisa/salveaza", cale=c)  # every field empty: the card goes
        yield G("/api/fisa", cale=c)
    yield G("/api/fisa/salveaza", cale="masa/desen.bmp", den="", tip="")
    yield GQ("/api/fisa/salveaza", q(("scadenta", "15"), ("cale", "masa/imagine.webp"),
                                     ("den", "Întâi"), ("den", "Apoi"), ("Den", "Nu"),
                                     ("tip", "factura")))
    yield G("/api/fisa", cale="masa/imagine.webp")
    yield GQ("/api/fisa/salveaza", "cale=masa%2Fnot%C4%83.txt&den=Not%C4%83+cu+plus%2b&emit=%4&obs=%zz")
    yield G("/api/fisa", cale="masa/notă.txt")
    for c in ("ACTE", "masa/../x", "", "ACTE/01 Casa", "masa/lipsa.pdf", "masa/sub"):
        yield G("/api/fisa/salveaza", cale=c, den="refuzat")
    yield G("/api/fisa/salveaza", den="fara cale")
    yield G("/api/fisa/salveaza", cale="ACTE/99 Nimic/05 - nu e.pdf", den="Card fără act")
    yield G("/api/fisa", cale="ACTE/99 Nimic/05 - nu e.pdf")
    yield G("/api/fisa/salveaza", cale="ACTE/13 Învățământ/02 Facultate/04 - Legitimație",
            **{k: "v " + k for k in CAMPURI})
    aduse = m2.get("aduse", [])
    for d in aduse:
        yield G("/api/fisa", cale=d["cale"])
    vii = [d for d in aduse if not d.get("lipsa")]
    pierdute = [d for d in aduse if d.get("lipsa")]
    if vii:
        yield G("/api/fisa/salveaza", cale=vii[0]["cale"], den="Editat prin copie", exp="2030-01-01")
        yield G("/api/fisa", cale=vii[0]["orig"])
    if len(pierdute) > 1:
        yield G("/api/fisa/salveaza", cale=pierdute[1]["cale"], den="Copie fără original")
        yield G("/api/fisa", cale=pierdute[1]["cale"])

    # -- filing desk documents
    odd = "masa/Scan 00006.pdf"
    for cale, sub in (("ACTE/01 Casa/01 Facturi/01 - x.pdf", "01"), ("masa/../tehnic/date.txt", "01"),
                      ("Masa/notă.txt", "01"), ("masa", "01"), ("", "01"), (odd, ""),
                      (odd, "99"), (odd, "-1"), (odd, "01.99"), (odd, "x"), (odd, "01..01"),
                      ("masa/Scan 00007.pdf", "01.01.2011."), ("masa/Scan 00008.pdf", " 01"),
                      ("masa/lipsa.pdf", "01"), ("masa/scan.gif", "14"),
                      ("masa/sub", "13.01")):
        yield G("/api/salveaza", cale=cale, sub=sub)
    yield G("/api/salveaza", cale=chit)
    yield G("/api/salveaza", sub="01")
    yield G("/api/salveaza", cale=chit, sub="07")  # renumbers the dropped contract first
    yield G("/api/salveaza", cale="masa/Factură gaz.jpg", sub="01.01")
    yield G("/api/salveaza", cale="masa/Poză buletin.png", sub="13.01")
    yield G("/api/salveaza", cale="masa/scan.gif", sub="13.02")
    yield G("/api/salveaza", cale="masa/fara extensie", sub="13.02")
    yield G("/api/salveaza", cale="masa/notă.txt", sub="1")
    yield G("/api/salveaza", cale="masa/sub/ascuns.pdf", sub="13.01")
    yield G("/api/salveaza", cale="masa/imagine.webp", sub="13.01.2019")
    yield G("/api/salveaza", cale="masa/Scan 00001.pdf", sub="02.03.2015")
    yield G("/api/salveaza", cale="masa/Scan 00002.pdf", sub="02.003")
    yield G("/api/salveaza", cale="masa/gol.pdf", sub="13")
    if pierdute:
        yield G("/api/salveaza", cale=pierdute[0]["cale"], sub="01.01")
    arb = yield G("/api/structura", acte="2")
    yield G("/api/masa")

    # -- bringing documents out
    libere = [a for a in acte_din(arb) if not a.get("masa") and a.get("cod")
              and a["cale"].count("/") >= 3 and " 13 " not in a["cale"]]
    # One document from each of four different folders.
    d, vazute = [], set()
    for a in libere:
        if parinte(a["cale"]) not in vazute:
            vazute.add(parinte(a["cale"]))
            d.append(a["cale"])
        if len(d) == 4:
            break
    while len(d) < 4:
        d.append("ACTE/lipsa/01 - %d.pdf" % len(d))
    yield G("/api/adu", cai="\n".join([d[0], d[1], d[0], "masa/Tava 4.pdf", "ACTE/01 Casa",
                                       "ACTE/lipsa.pdf", "ACTE/../tehnic/date.txt", "ACTE"]))
    yield G("/api/adu", cai=d[2] + "\n\n" + d[3])
    yield G("/api/adu", cai="")
    yield G("/api/adu")
    yield G("/api/adu", cai=d[1] + "\n")

    def ocupa(s):
        scrie(s.root, "masa/aduse/" + d[3].rsplit("/", 1)[1], b"ocupat")
        scrie(s.root, "masa/aduse/04 - Legitimație", b"ocupat")
    yield Fapta(ocupa, "nume ocupate in aduse")
    yield G("/api/adu", cai=d[3] + "\nACTE/13 Învățământ/02 Facultate/04 - Legitimație")
    m3 = (yield G("/api/masa")).json()
    yield G("/api/structura", acte="1")
    copii = {x["orig"]: x["cale"] for x in m3.get("aduse", [])}
    yield G("/api/muta", cai=d[0], sub="13.02")  # the original is out: refused
    if d[0] in copii:
        yield G("/api/fisa/salveaza", cale=copii[d[0]], den="Card prin copie", tip="contract")
        yield G("/api/fisa", cale=d[0])
        yield G("/api/fisa", cale=copii[d[0]])
    # A rename of the folder of a brought-out original rewrites the register.
    f0 = folder(arb, cale=parinte(d[0]))
    if f0:
        yield G("/api/structura/redenumeste", cod=f0["cod"], nume=f0["nume"] + " redenumit")
        m3 = (yield G("/api/masa")).json()
        copii = {x["orig"]: x["cale"] for x in m3.get("aduse", [])}
        d[0] = next((o for o in copii if o.endswith("/" + d[0].rsplit("/", 1)[1])), d[0])

    # -- moving documents, and moving them back
    arb = yield G("/api/structura", acte="2")
    ints = [a for a in acte_din(arb) if not a.get("masa") and a.get("cod")
            and a["cale"].count("/") >= 3 and a["cale"] not in d]
    trei = [a["cale"] for a in ints[4:7]]
    r = yield G("/api/muta", cai="\n".join(trei), sub="12.05")
    mutate = r.json().get("mutate", [])
    yield G("/api/structura", acte="2")
    yield G("/api/muta", cai="\n".join("%s\t%s" % (x["la"], x["din"]) for x in mutate), inapoi="1")
    if ints:
        yield G("/api/muta", cai=ints[0]["cale"], sub=folder_cod(arb, parinte(ints[0]["cale"])))
        r = yield G("/api/muta", cai=ints[0]["cale"], sub="")
        for x in r.json().get("mutate", []):
            yield G("/api/muta", cai="%s\t%s" % (x["la"], x["din"]), inapoi="1")
    yield G("/api/muta", cai=ints[1]["cale"] if len(ints) > 1 else "ACTE/x", sub="99.99")
    yield G("/api/muta", cai=ints[1]["cale"] if len(ints) > 1 else "ACTE/x", sub="14")
    yield G("/api/muta", cai="\n".join(["masa/Tava 4.pdf", "ACTE/01 Casa", "ACTE/lipsa.pdf",
                                        "ACTE/../tehnic/date.txt", "ACTE"]), sub="13.02")
    if len(ints) > 3:
        yield G("/api/muta", cai=ints[2]["cale"] + "\n\n" + ints[3]["cale"], sub="13.02")
        yield G("/api/muta", inapoi="1", cai="\n".join([
            ints[3]["cale"],  # no tab
            ints[3]["cale"] + "\t" + ints[3]["cale"],  # the destination exists
            ints[3]["cale"] + "\tACTE/nu exista/01 - x.pdf",
            ints[3]["cale"] + "\tmasa/x.pdf",
            ints[3]["cale"] + "\tACTE/../x.pdf",
            "masa/Tava 4.pdf\tACTE/01 - x.pdf"]))
        yield G("/api/muta", inapoi="1", cai=ints[3]["cale"] + "\tACTE/13 Învățământ/Mutat înapoi.pdf")
        yield G("/api/muta", inapoi="yes", cai=ints[3]["cale"], sub="1")
    yield G("/api/muta", cai=next((a["cale"] for a in acte_din(arb) if not a.get("cod")
                                   and "Nivel 13" in a["cale"]), "ACTE/x"), sub="15")
    yield G("/api/muta")
    yield G("/api/structura", acte="2")

    # -- deleting documents in every mode
    for cale, p in (("ACTE", "1"), ("ACTE/01 Casa", "1"), ("masa/lipsa.pdf", "1"), ("", "1"),
                    ("masa/../GHID.pdf", "0"), ("GHID.pdf", "0"), ("masa/aduse", "0"),
                    ("masa/Tava 4.pdf", "2"), ("ACTE/", "1")):
        yield G("/api/sterge", cale=cale, pastrez=p)
    arb = yield G("/api/structura", acte="2")
    cand = [a for a in acte_din(arb) if not a.get("masa") and a.get("cod") and a.get("den")
            and a["cale"] not in d]
    nume_vazute = set()
    unice = []
    for a in cand:  # distinct file names: two alike in one second collide in the trash
        n = a["cale"].rsplit("/", 1)[1]
        if n not in nume_vazute:
            nume_vazute.add(n)
            unice.append(a["cale"])
    for cale, p in zip(unice[:4], ("1", "0", None, "10")):
        yield G("/api/sterge", cale=cale) if p is None else G("/api/sterge", cale=cale, pastrez=p)
    yield G("/api/sterge", cale="masa/Dublura 1.pdf", pastrez="1")
    yield G("/api/sterge", cale="masa/Scan 00003.pdf")
    yield G("/api/sterge", cale="masa/Scan 00004.pdf", pastrez="0")
    m4 = (yield G("/api/masa")).json()
    # Copies with their original: keep it, trash it, delete it, keep it;
    # copies whose original is gone: with and without their own card.
    moduri = {False: ["2", "1", "0", None, "3"], True: ["0", "1", "2"]}
    for x in m4.get("aduse", []):
        rest = moduri[bool(x.get("lipsa"))]
        p = rest.pop(0) if rest else "1"
        yield G("/api/sterge", cale=x["cale"]) if p is None else \
            G("/api/sterge", cale=x["cale"], pastrez=p)
        yield G("/api/fisa", cale=x["orig"])
        yield G("/api/fisa", cale=x["cale"])
    yield G("/api/masa")
    yield G("/api/structura", acte="2")

    # -- structure: generation, rename, removal
    for sub, cai in (("", "Casa/Facturi/2023"), ("", "casa/FACTURI"),
                     ("", "Călătorii noi/Bilete/2024\nCălătorii noi/Cazare\n\n"
                          "  Călătorii noi / Cazare / Hoteluri  \n"),
                     ("", "Casa//  Acte /"), ("", "Casa/a:b/X"), ("", "y" * 121),
                     ("", "Linia1\r\nLinia2"), ("", "Nume."), ("", "Nume "), ("", " /\n/ "),
                     ("13", "școală generală"), ("13", "Școală generală/2020"),
                     ("14", "Nou"), ("14", "2024"), ("99.99", "X"), ("-1", "X"),
                     ("1", "Sub prin cod scurt"), ("13.01.2019", "Sub an"),
                     ("15" + ".01" * 12, "Prea adânc/Și mai adânc")):
        yield G("/api/structura/genereaza", sub=sub, cai=cai)
    yield G("/api/structura/genereaza")
    yield Fapta(lambda s: os.makedirs(os.path.join(s.root, "ACTE", "13 Învățământ", "Cursuri"),
                                      exist_ok=True), "folder fara numar")
    yield G("/api/structura/genereaza", sub="13", cai="Cursuri/Engleză\ncursuri/Germană")
    arb = yield G("/api/structura")
    n13 = folder(arb, cod="13")
    copii13 = {c["nume"]: c["cod"] for c in n13.get("c", [])}
    scoala = copii13.get("școală generală", "13.99")
    yield G("/api/structura/redenumeste", cod=scoala, nume="Școală de vară")
    yield G("/api/structura/redenumeste", cod=scoala, nume="Școală de vară")
    yield G("/api/structura/redenumeste", cod=scoala, nume="ȘCOALĂ DE VARĂ")
    yield G("/api/structura/redenumeste", cod=scoala, nume="  școală de VARĂ  ")
    for nume in ("a/b", "a.", "", " ", "x" * 121, "a\\b", "a:b", "a*b", "a?b", 'a"b', "a<b",
                 "a|b", "tab\there", "bine"):
        yield G("/api/structura/redenumeste", cod="99.99", nume=nume)
    yield G("/api/structura/redenumeste", cod="", nume="Gol")
    yield G("/api/structura/redenumeste", nume="Gol")
    yield G("/api/structura/redenumeste", cod="13.01.2019", nume="2020")
    yield G("/api/structura/redenumeste", cod="13.01.2019", nume="2018")
    yield G("/api/structura/redenumeste", cod="13.01.2020", nume="Anul trecut")
    yield G("/api/fisa", cale="ACTE/13 Învățământ/01 Școală generală/2018/01 - Adeverință școlară.pdf")
    yield G("/api/structura", acte="2")
    yield G("/api/structura/redenumeste", cod="13", nume="Învățământ și cursuri")
    yield G("/api/structura/redenumeste", cod="13.1", nume="Școală primară")
    arb = yield G("/api/structura", acte="1")
    n13 = folder(arb, cod="13")
    copii13 = {c["nume"]: c["cod"] for c in n13.get("c", [])}
    for cod in ("13", copii13.get("Burse țară", "13.03"), "13.5", copii13.get("Cursuri", "13.9"),
                "12.06", "12.07", "", "99", "-1", "13.03"):
        yield G("/api/structura/sterge_folder", cod=cod)
    yield G("/api/structura/sterge_folder")
    yield G("/api/structura/genereaza", sub="13", cai="După ștergere")
    yield G("/api/structura", acte="2")

    # -- backup, the phone copy
    # Linux: stub disks E and F, G whose backup root is a file, H missing,
    # Z not in the table. Wine: P (the area), C (the prefix), Q missing.
    for disc in (("", "1", "q", "p", "C:") if wine else ("", "1", "z", "G", "H", "e", "F:")):
        yield G("/api/salvare", disc=disc)
    yield G("/api/salvare")
    yield G("/api/discuri")
    arb = yield G("/api/structura", acte="2")
    toate = [a["cale"] for a in acte_din(arb)]
    for c in toate[:2] + toate[:1] + ["masa/Tava 4.pdf", "ACTE/01 Casa", "masa/../x.pdf", "",
                                      "masa/lipsa.pdf", "GHID.pdf"]:
        yield G("/api/telefon", cale=c)
    fara_cod = next((a["cale"] for a in acte_din(arb) if not a.get("cod")), None)
    if fara_cod:
        yield G("/api/telefon", cale=fara_cod)

    # -- uploads
    for corp, nume, bucati in ((b"%PDF-1.", "x", "masa/Tava 1.pdf"),
                               (b"GIF89a....", "x", "masa/Tava 1.pdf"),
                               (PDF + b"x", "x", ""),
                               (PDF + b"x", "x", "masa/aduse/x.pdf"),
                               (PDF + b"x", "x", "ACTE/01 Casa/01 - x.pdf"),
                               (PDF + b"x", "x", "masa/../x.pdf"),
                               (PDF + b"x", "x", "masa/Tava 1.pdf\n\nmasa/Tava 2.jpg"),
                               (PDF + b"x", "x", "masa/Tava 1.pdf\nmasa/lipsa.pdf"),
                               (PDF + b"x", "x", "masa/sub/ascuns.pdf")):
        yield P("/api/pdfunic", corp, nume=nume, bucati=bucati)
    yield P("/api/pdfunic", PDF + b"fara parametri")
    yield P("/api/pdfunic", PDF + b" unic 1", nume="Contract: casă", bucati="masa/Tava 1.pdf\n"
            "masa/Tava 2.jpg\nmasa/Tava 3.pdf\n")
    yield P("/api/pdfunic", PDF + b" unic 2", nume="...", bucati="masa/Tava 4.pdf")
    yield P("/api/pdfunic", PDF + b" unic 3", nume="", bucati="masa/Dublura 2.pdf")
    yield P("/api/pdfunic", PDF + b" unic 4", nume="  \x01tab\t/", bucati="masa/a.tiff")
    for corp, nume in ((PDF + b"import", "Scan 00005.pdf"), (PDF + b"import", "Scan 00005.pdf"),
                       (b"", "gol.bin"), (b"x" * 5, ""), (b"x", "..."), (b"x", "a:b*c?.txt"),
                       (b"png", "ăîș ț.png"), (b"x", "../evadare.txt"), (b"x", "masa/sub.txt"),
                       (b"x", "  spatii  .txt  "), (b"y", "x" * 300)):
        yield P("/api/importa", corp, nume=nume)
    yield P("/api/importa", b"fara nume")
    # Under wine the list is saved and then refused: no PDF program.
    for corp, nume in ((PDF + b"lista 1", "Lista acte.PDF"), (PDF + b"lista 2", "Lista acte"),
                       (PDF + b"lista 3", "Lista.txt"), (PDF + b"lista 4", "Lista acte"),
                       (b"%PDF-1.", "x"), (b"GIF89a....", "x"), (PDF, "..."), (PDF, ""),
                       (PDF + b"5", "Listă ăîș: 1/2")):
        yield P("/api/pdflista", corp, nume=nume)
    yield G("/api/masa")

    # -- export with the stub picker, opening with the system
    def alege(text):
        def fn(s):
            with open(os.path.join(s.stub, "alege.raspuns"), "w") as f:
                f.write(text(s) + "\n" if text(s) else "")
        return fn
    ex = toate[0] if toate else "masa/Tava 4.pdf"
    for cale in ("masa/../x.pdf", "masa/lipsa.pdf", "ACTE/01 Casa", "", "tehnic/date.txt"):
        yield G("/api/exporta", cale=cale, nume="x.pdf")
    if not wine:
        yield Fapta(alege(lambda s: s.export), "picker alege export")
        yield G("/api/exporta", cale=ex, nume="Copie ăîș.pdf")
        yield G("/api/exporta", cale=ex, nume="Copie ăîș.pdf")
        yield G("/api/exporta", cale=ex, nume=" :. ")
        yield G("/api/exporta", cale=ex, nume="...")
        yield G("/api/exporta", cale="masa/Tava 4.pdf")
        yield Fapta(alege(lambda s: ""), "picker anulat")
        yield G("/api/exporta", cale=ex)
        yield Fapta(alege(lambda s: "computer:///"), "picker fara cale")
        yield G("/api/exporta", cale=ex)
        yield Fapta(alege(lambda s: os.path.join(s.baza, "sters-intre-timp")), "picker lipsa")
        yield G("/api/exporta", cale=ex)
        for cale in (ex, "ACTE", "masa/lipsa", "masa/Tava 4.pdf", "ACTE/13 Învățământ"):
            yield G("/api/deschide", cale=cale)
    for cale in ("masa/../x", "", "C:\\Windows", "/etc", "tehnic"):
        yield G("/api/deschide", cale=cale)
    if not wine:
        def rc(v):
            def fn(s):
                with open(os.path.join(s.stub, "deschide.rc"), "w") as f:
                    f.write("%d\n" % v)
            return fn
        yield Fapta(rc(3), "deschizatorul da gres")
        yield G("/api/deschide", cale="ACTE")
        yield P("/api/pdflista", PDF + b"nedeschis", nume="Nedeschis")
        yield Fapta(rc(0), "deschizatorul merge")

    # -- parameters
    yield G("/api/parametri/salveaza", curs="4,97", impozit="10\n%", rapid="=5")
    yield G("/api/parametri")
    yield G("/api/parametri/salveaza", curs="5,01")
    yield GQ("/api/parametri/salveaza", "curs=&rapid=a%3Db%0D%0Ac&impozit=%20%20x%20")
    yield G("/api/parametri/salveaza", rapid="r" * 300)
    yield G("/api/parametri/salveaza")
    yield GQ("/api/parametri/salveaza", "Curs=1&xcurs=2&curs")
    yield G("/api/parametri", curs="ignorat")

    def parametri_de_mana(s):
        with open(os.path.join(s.root, "tehnic", "parametri.txt"), "wb") as f:
            f.write(b"curs=1\nalt=2\nfara egal\ncurs=3\r\nrapid=a=b\n")
    yield Fapta(parametri_de_mana, "parametri scrisi de mana")
    yield G("/api/parametri")
    yield G("/api/parametri/salveaza", impozit="16")

    # -- the end
    yield G("/api/masa")
    yield G("/api/structura", acte="2")
    yield G("/api/versiune")


def folder_cod(arb, cale):
    return folder(arb, cale=cale).get("cod", "")


# -------------------------------------------------------------- comparing

def normalizeaza_raspuns(srv, brut):
    """Placeholders for this run's paths, port and time stamps; the length
    header is kept as its difference from the body actually sent. A body
    sent in chunks is compared by its bytes: its framing line reads as a
    length that matches them when the last chunk came."""
    cap, sep, corp = brut.partition(b"\r\n\r\n")
    if IN_BUCATI.search(cap):
        corp, intreg = dechunk(corp)
        cap = IN_BUCATI.sub(b"Content-Length: %d" % (len(corp) if intreg else -1), cap)
    corp_n = srv.normalizeaza(corp)
    corp_n = fara_stamp(corp_n)
    corp_n = LIBER_MB.sub(b'"liber_mb":<N>', corp_n)

    def lung(m):
        return m.group(1) + b"<corp%+d>" % (int(m.group(2)) - len(corp))
    cap_n = LUNGIME.sub(lung, srv.normalizeaza(cap))
    return cap_n + sep + corp_n


def fara_membru(corp, nume):
    """`corp` without the member `nume` (a string value) wherever it is; and
    how many times it was there."""
    return re.subn(rb',"%s":"(?:[^"\\]|\\.)*"' % re.escape(nume.encode()), b"", corp)


def scurt(b, n=90):
    t = b.decode("utf-8", "backslashreplace")
    return t if len(t) <= n else t[:n] + "..."


def diferenta(a, b):
    """A short description of where two byte strings part."""
    if a == b:
        return ""
    i = 0
    m = min(len(a), len(b))
    while i < m and a[i] == b[i]:
        i += 1
    lo = max(0, i - 40)
    return "de la octetul %d: A=%r B=%r (lungimi %d/%d)" % (
        i, scurt(a[lo:i + 60]), scurt(b[lo:i + 60]), len(a), len(b))


def ft(ns):
    return ns // 100 + EPOCA_FILETIME


class Fotografie:
    """Every entry below a server's area, relative and normalised."""

    def __init__(self, srv, t0_ns):
        self.intrari = {}
        self.adauga(srv, srv.baza, "", t0_ns)
        for eticheta, cale in sorted(srv.alte.items()):
            if os.path.exists(cale):
                self.intrari[eticheta] = ("d", None, None)
                self.adauga(srv, cale, eticheta, t0_ns)

    def adauga(self, srv, baza, eticheta, t0_ns):
        for d, dirs, files in os.walk(baza):
            dirs.sort()
            rel_d = os.path.join(eticheta, os.path.relpath(d, baza))
            for n in dirs:
                self.intrari[self.cheie(os.path.join(rel_d, n))] = ("d", None, None)
            for n in sorted(files):
                p = os.path.join(d, n)
                rel = os.path.join(rel_d, n)
                if os.path.islink(p):
                    self.intrari[self.cheie(rel)] = ("l", os.readlink(p).encode(), None)
                    continue
                with open(p, "rb") as f:
                    date = f.read()
                st = os.stat(p)
                cheie = self.cheie(rel)
                if self.text(cheie):
                    date = self.normalizeaza_text(srv, cheie, date, t0_ns)
                timp = "nou" if st.st_mtime_ns >= t0_ns else st.st_mtime_ns
                self.intrari[cheie] = ("f", date, timp)

    @staticmethod
    def cheie(rel):
        parti = os.path.normpath(rel).split(os.sep)
        parti = [p for p in parti if p != "."]
        if len(parti) >= 3 and parti[0] == "cabinet" and parti[1] == "STERS":
            parti[2] = fara_stamp(parti[2], STAMP_STERS, "%Y%m%d-%H%M%S")
        if "OLVI_salvare" in parti[:-1]:
            i = parti.index("OLVI_salvare") + 1
            parti[i] = fara_stamp(parti[i])
        return "/".join(parti)

    @staticmethod
    def text(cheie):
        return ("/tehnic/" in "/" + cheie or cheie.endswith("CITESTE.txt")
                or cheie.startswith("stub/") or cheie in ("consola.txt", "erori.txt"))

    @staticmethod
    def normalizeaza_text(srv, cheie, date, t0_ns):
        date = (srv.normalizeaza_consola(date) if cheie in ("consola.txt", "erori.txt")
                else srv.normalizeaza(date))
        if cheie.endswith("CITESTE.txt"):
            date = fara_stamp(date)
        if cheie.endswith("amprente.txt"):
            linii = []
            prag = ft(t0_ns)
            for l in date.split(b"\n"):
                c = l.split(b"\t")
                if len(c) >= 4 and c[2].lstrip(b"-").isdigit() and int(c[2]) >= prag:
                    c[2] = b"<nou>"
                linii.append(b"\t".join(c))
            date = b"\n".join(linii)
        return date


def compara_fotografii(fa, fb, raport):
    for k in sorted(set(fa.intrari) | set(fb.intrari)):
        a, b = fa.intrari.get(k), fb.intrari.get(k)
        if a is None or b is None:
            raport("fisier %s: exista doar la %s" % (k, "A" if b is None else "B"))
        elif a[0] != b[0]:
            raport("fisier %s: fel diferit %s/%s" % (k, a[0], b[0]))
        elif a[1] != b[1]:
            raport("fisier %s: continut %s" % (k, diferenta(a[1], b[1])))
        elif a[2] != b[2]:
            raport("fisier %s: ora modificarii %s/%s" % (k, a[2], b[2]))


# ------------------------------------------------------------------- main

def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("a", help="server binary A (olvi.html beside it)")
    p.add_argument("b", help="server binary B (olvi.html beside it)")
    p.add_argument("--wine", action="store_true", help="run olvi.exe under wine")
    p.add_argument("--n", type=int, default=N_IMPLICIT, help="documents in the cabinet")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--pastreaza", action="store_true", help="keep the work folder")
    p.add_argument("-v", action="store_true", help="print every request on stderr")
    p.add_argument("--jurnal", metavar="FILE",
                   help="write every request and A's answer (normalised) to FILE")
    p.add_argument("--nou", metavar="MEMBRU", action="append", default=[],
                   help="a JSON member B adds: left out of B's answers when comparing")
    arg = p.parse_args()
    for b in (arg.a, arg.b):
        if not os.path.isfile(b):
            sys.exit("nu gasesc %s" % b)

    lucru = tempfile.mkdtemp(prefix="olvi-compara-")
    diferente = []
    MAX_RAND = 300

    def raport(text, mereu=False):
        diferente.append(text)
        if len(diferente) <= MAX_RAND or mereu:
            print(text, flush=True)

    servere = []
    try:
        prefixe = pregateste_wine(lucru) if arg.wine else {}
        gen = os.path.join(lucru, "generat")
        fa_cabinetul(gen, arg.n, arg.seed)
        # Everything made from here on counts as new; the copies keep the
        # generated files' times.
        t0_ns = time.time_ns()
        INCEPUT[0] = t0_ns / 1e9
        luate = set()
        for eticheta, binar in (("A", arg.a), ("B", arg.b)):
            port = port_liber(luate)
            luate.add(port)
            s = Server(eticheta, binar, os.path.join(lucru, eticheta), arg.wine, port,
                       prefixe.get(eticheta))
            shutil.copytree(gen, s.root, copy_function=shutil.copy2)
            servere.append(s)
        A = servere[0]
        jurnal = open(arg.jurnal, "wb") if arg.jurnal else None
        for s in servere:
            s.porneste()
        for s in servere:
            s.asteapta()

        n = 0
        atinse = set()
        cu_nou = {m: 0 for m in arg.nou}
        refuzuri_b = [0]
        sesiune = scenariu(arg.wine)
        raspuns = None
        while True:
            try:
                pas = sesiune.send(raspuns)
            except StopIteration:
                break
            if isinstance(pas, Fapta):
                for s in servere:
                    pas.fn(s)
                raspuns = None
                continue
            n += 1
            if isinstance(pas, Special):
                na, nb = (pas_special(pas, s) for s in servere)
                if na != nb:
                    raport("#%d %s: %s" % (n, pas.ruta, diferenta(na, nb)))
                raspuns = None
                continue
            brute = []
            for s in servere:
                brute.append(s.cere(pas.octeti(s), inchide=pas.inchide))
            if pas.brut is None:
                atinse.add((pas.metoda == "POST", pas.cale))
            na, nb = (normalizeaza_raspuns(s, r) for s, r in zip(servere, brute))
            if arg.nou:
                cb, sep_b, corp_b = nb.partition(b"\r\n\r\n")
                refuz = corp_b.startswith(b'{"ok":false,') and b'"motiv":' in corp_b
                refuzuri_b[0] += refuz
                for m in arg.nou:
                    corp_b, k = fara_membru(corp_b, m)
                    cu_nou[m] += k > 0
                    if refuz and not k:
                        raport("#%d %s: refuzul lui B nu are %s" % (n, pas.ruta, m))
                nb = cb + sep_b + corp_b
            if arg.v:
                print("#%d %s %s" % (n, pas.ruta, scurt(brute[0].split(b"\r\n", 1)[0], 40)),
                      file=sys.stderr)
            if jurnal:
                jurnal.write(b"#%d " % n + A.normalizeaza(pas.octeti(A))[:2000] +
                             b"\n=> " + na[:4000] + b"\n\n")
            if na != nb:
                ca, _, corp_a = na.partition(b"\r\n\r\n")
                cb, _, corp_b = nb.partition(b"\r\n\r\n")
                q_ = ("?" + pas.query) if pas.query else ""
                if ca != cb:
                    ce = "antet " + diferenta(ca, cb)
                else:
                    ce = "corp " + diferenta(corp_a, corp_b)
                raport("#%d %s%s: %s" % (n, pas.ruta, scurt(q_.encode(), 60), ce))
            raspuns = Raspuns(brute[0])

        # Start-up cases, each a short second process of the same binary.
        for nume, args in (
                ("pornire pe portul ocupat", lambda s: [s.cale_server(s.root), str(s.port)]),
                ("pornire fara parinte", lambda s: [s.cale_server(os.path.join(
                    s.baza, "nu", "exista")), str(s.port + 1)]),
                ("pornire cu port gresit", lambda s: [s.cale_server(s.root), "70000"]),
                ("pornire cu port text", lambda s: [s.cale_server(s.root), "opt"])):
            n += 1
            rez = []
            for s in servere:
                try:
                    rc, out, err = s.ruleaza_separat(args(s))
                except subprocess.TimeoutExpired:
                    rc, out, err = "nu s-a oprit", b"", b""
                rez.append((rc, s.normalizeaza_consola(out), s.normalizeaza_consola(err)))
            if rez[0] != rez[1]:
                raport("#%d %s: A=%r B=%r" % (n, nume, rez[0], rez[1]))

        n += 1
        brute = [s.cere(G("/api/iesire").octeti(s)) for s in servere]
        atinse.add((False, "/api/iesire"))
        na, nb = (normalizeaza_raspuns(s, r) for s, r in zip(servere, brute))
        if na != nb:
            raport("#%d GET /api/iesire: %s" % (n, diferenta(na, nb)))
        coduri = [s.opreste() for s in servere]
        if coduri[0] != coduri[1]:
            raport("iesire: codul de iesire A=%s B=%s" % tuple(coduri), mereu=True)

        fa, fb = (Fotografie(s, t0_ns) for s in servere)
        compara_fotografii(fa, fb, raport)

        for m in arg.nou:
            print("membrul nou %s: in %d raspunsuri ale lui B (%d refuzuri)"
                  % (m, cu_nou[m], refuzuri_b[0]), flush=True)
        lipsa = [c for c in RUTE_GET if (False, c) not in atinse] + \
                [c for c in RUTE_POST if (True, c) not in atinse]
        if lipsa:
            raport("rute neatinse de sesiune: %s" % " ".join(lipsa))
    finally:
        for s in servere:
            if s.proc and s.proc.poll() is None:
                s.proc.kill()
                s.proc.wait()
            if s.prefix:
                opreste_wine(s.prefix)
        if arg.pastreaza:
            print("folderul de lucru: %s" % lucru, file=sys.stderr)
        else:
            shutil.rmtree(lucru, ignore_errors=True)

    if diferente:
        if len(diferente) > MAX_RAND:
            print("... si inca %d diferente" % (len(diferente) - MAX_RAND))
        print("%d cereri, %d diferente" % (n, len(diferente)))
        return 1
    print("%d cereri, identice" % n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
