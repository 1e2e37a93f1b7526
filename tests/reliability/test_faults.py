"""Fault sweep: every route that changes the cabinet runs on a small fixture
cabinet once for each platform call it makes and each failure that call can
meet: the Nth call of one kind fails (OLVI_DEFECTE), nothing else does.
After every run:

- the answer says what happened: the fault-free answer only when the
  cabinet is the fault-free run's cabinet, a refusal only when the cabinet
  is as it was, a partial answer exactly what was done;
- every document is in exactly one place (desk, archive, trash) and its
  card lies under the key that place gives it; no card stays for a
  document or folder that is gone; no register row names an original that
  does not exist;
- every technical file is whole;
- after a restart no journal is left: every journaled step was done.

A second test cuts each route whose steps the journal notes after its
step (its saves fail and the server is killed, as a power cut would leave
it) and starts on that cabinet with each call of the start failing in
turn; after one more start the cabinet must be the one a fault-free start
makes of it. A third does the same for the start that migrates an earlier
version's cards (fingerprint keys, no register of fingerprints).

Two failing calls in one operation: every pair of the calls a route makes
when it makes at most PAIRS_ALL, else PAIRS_SAMPLE pairs drawn with the
seed PAIRS_SEED; each call of a pair fails with one of its kinds, drawn
with the same seed (under wine only failures that stay; OLVI_SWEEP_SEED draws
others). The second call of
a pair may not be reached once the first one failed: the run still counts,
the cabinet must still be whole. OLVI_SWEEP_PAIRS and OLVI_SWEEP_PAIRS_ALL
set the two numbers (bench/perechi.sh runs a larger sample). And the three
failures of a deletion for good that once lost its card.

A trace run first lists the calls each route makes (a plan of kind "bine"
says them on stderr and fails none). Under wine busy and denied failures
are retried by the program, so one such failure is a lock that goes away
and the run must equal the fault-free run; the failures that stay are given
one kind per call there, and the routes that open a picker or a program
run natively only.

OLVI_SWEEP_ROUTES (names, comma-separated) narrows the sweep and
OLVI_SWEEP_JOBS sets how many servers run at once."""
import concurrent.futures
import contextlib
import itertools
import json
import os
import random
import re
import shutil
import socket
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "api"))
from harness import WINE, Proces, eroare_pentru, new_key, query, with_cookie  # noqa: E402
import cabinet_check as cc  # noqa: E402
import program  # noqa: E402

# What each call meets on files that exist: locks, rights, a full disk, a
# target that appeared meanwhile, an I/O error. "lipsa" is left out: told
# that an existing file is missing, the program cannot know better. The
# calls themselves are the program's (`olvi --apeluri`); a call it names
# that is neither here nor in NOT_SWEPT fails test_the_sweep_covers_every_call.
KINDS = {
    "fa_folder": ["interzis", "plin"],
    "deschide": ["ocupat", "interzis", "plin"],
    "scrie": ["plin", "alta"],
    "sync": ["plin", "alta"],
    "muta": ["ocupat", "interzis", "exista"],
    "copiaza": ["ocupat", "plin", "exista"],
    "inlocuieste": ["ocupat", "interzis"],
    "sterge": ["ocupat", "interzis"],
    "sterge_folder": ["ocupat", "alta"],
    "info": ["interzis", "alta"],
    "listeaza": ["interzis", "alta"],
    "citeste": ["alta"],
}
# Calls no changing route makes, and where their failures are tested instead.
NOT_SWEPT = {"asculta": "the listener's bind, once at start-up: tests/api/test_platforma.py",
             "trimite_fisier": "serving a large document, which changes nothing: "
                               "tests/api/test_platforma.py"}
# Under wine: a lock that goes away where the program retries, and one
# failure that stays.
RETRIED = {"deschide", "muta", "copiaza", "inlocuieste", "sterge", "sterge_folder"}
WINE_KINDS = {
    "fa_folder": ["plin"], "deschide": ["ocupat", "alta"], "scrie": ["plin"],
    "sync": ["alta"], "muta": ["ocupat", "exista"], "copiaza": ["ocupat", "plin"],
    "inlocuieste": ["ocupat", "alta"], "sterge": ["ocupat", "alta"],
    "sterge_folder": ["ocupat", "alta"], "info": ["alta"], "listeaza": ["alta"],
    "citeste": ["alta"],
}
PROGRAM_CALLS = program.calls()
CALLS = [c for c in PROGRAM_CALLS if c in KINDS]
TRACE = ",".join(c + ":1+:bine" for c in CALLS)

JOBS = int(os.environ.get("OLVI_SWEEP_JOBS", "4" if WINE else "6"))
PAIRS_ALL = int(os.environ.get("OLVI_SWEEP_PAIRS_ALL", "0" if WINE else "10"))
PAIRS_SAMPLE = int(os.environ.get("OLVI_SWEEP_PAIRS", "3" if WINE else "12"))
PAIRS_SEED = int(os.environ.get("OLVI_SWEEP_SEED", "26"))
ONLY = {r for r in os.environ.get("OLVI_SWEEP_ROUTES", "").split(",") if r}
PDF = b"%PDF-1.7\n% the sweep's upload\n"
IMPORT = b"an imported file"

# ------------------------------------------------------------------ fixture

# id -> place; the content is "%PDF-1.4 <id>" and the card's den the id.
DOCS = {
    "contract": "ACTE/01 Casa/01 - Contract.pdf",
    "factura": "ACTE/01 Casa/02 - Factura.pdf",
    "impozit": "ACTE/01 Casa/2024/01 - Impozit.pdf",
    "credit": "ACTE/02 Banca/01 - Credit.pdf",
    "scan": "masa/Scan.pdf",
    "poza": "masa/Poza.jpg",
}
COPIES = {"01 - Credit.pdf": "ACTE/02 Banca/01 - Credit.pdf"}
# In the trash since an earlier day, keyed by its content.
TRASH = {"vechi": "STERS/20240101-120000 03 - Vechi.pdf"}
# Where it lay before the trash: position 03 of "01 Casa" is free again.
PLACES = {"vechi": "ACTE/01 Casa/03 - Vechi.pdf"}
# The words read from a document, keyed by its content.
TEXTS = {"scan": "strat\tcuvinte din scan"}
EMPTY = ["ACTE/03 Gol"]
FOLDER_CARDS = {"F:03": "gol"}


def content(i):
    return ("%%PDF-1.4 %s\n" % i).encode()


def card_line(key, den, obs=""):
    vals = [den] + [""] * 10 + [obs] + [""] * 7
    return key + "".join("\t" + v for v in vals) + "\n"


def key_of(rel, data):
    c = cc.code(rel) if rel.startswith("ACTE/") else ""
    return "C:" + c if c else "A:" + cc.fingerprint(data)


def make_fixture(root):
    for f in EMPTY:
        os.makedirs(os.path.join(root, *f.split("/")))
    os.makedirs(os.path.join(root, "masa", "aduse"))
    for d in ("STERS", "tehnic"):
        os.makedirs(os.path.join(root, d), exist_ok=True)
    cards = ""
    for i, rel in list(DOCS.items()) + list(TRASH.items()):
        p = os.path.join(root, *rel.split("/"))
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(content(i))
        cards += card_line(key_of(rel, content(i)), i)
    for k, den in FOLDER_CARDS.items():
        cards += card_line(k, den)
    rows = ""
    for name, orig in COPIES.items():
        shutil.copyfile(os.path.join(root, *orig.split("/")),
                        os.path.join(root, "masa", "aduse", name))
        rows += "%s\t%s\n" % (name, orig)
    places = "".join("%s\t%s\n" % (TRASH[i][len("STERS/"):], rel) for i, rel in PLACES.items())
    for name, text in (("date.txt", cards), ("aduse.txt", rows), ("cos_locuri.txt", places),
                       ("parametri.txt", "curs=4.9\nimpozit=10\nrapid=\n")):
        with open(os.path.join(root, "tehnic", name), "w") as f:
            f.write(text)
    os.makedirs(os.path.join(root, "tehnic", "texte"))
    for i, t in TEXTS.items():
        fp = cc.fingerprint(content(i))
        with open(os.path.join(root, "tehnic", "texte", fp[:2] + ".txt"), "a") as f:
            f.write("%s\t%s\n" % (fp, t))


# ------------------------------------------------------------------ servers

def stub(path, body):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, 0o755)
    return path


class Wine:
    """Under wine: a drive letter for the sweep's folder, so that the phone
    folder at the root of the cabinet's drive is the sweep's own, and the
    backup disk C: (wine notices no disk added while it runs). Routes that
    write there run one at a time."""
    letter = None     # "L:", mapped to `top`
    top = None
    link = None
    locks = {"phone": threading.Lock(), "backup": threading.Lock()}

    @classmethod
    def map(cls, top):
        prefix = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
        dev = os.path.join(prefix, "dosdevices")
        used = {n[0].upper() for n in os.listdir(dev) if n.endswith(":")}
        # From the end: the API tests take theirs from Q on.
        free = [c for c in "YXWVUTSRQ" if c not in used]
        if not free:
            raise unittest.SkipTest("no free drive letter in the wine prefix")
        cls.letter, cls.top = free[0] + ":", top
        cls.link = os.path.join(dev, free[0].lower() + ":")
        os.symlink(top, cls.link)
        cls.c_drive = os.path.join(prefix, "drive_c")

    @classmethod
    def unmap(cls):
        if cls.link and os.path.islink(cls.link):
            os.unlink(cls.link)

    @classmethod
    def path(cls, p):
        return cls.letter + p[len(cls.top):].replace("/", "\\")

    @classmethod
    def shared(cls, what):
        """The host folder a shared route writes to."""
        if what == "phone":
            return os.path.join(cls.top, "Pentru telefon")
        return os.path.join(cls.c_drive, "OLVI_salvare")


class Run:
    """One server on its own copy of a cabinet, with its own outside
    folders: the backup disk, the export folder, the temporary folder and
    the opener's log (under wine the phone folder and the backup disk are
    shared, see Wine)."""

    def __init__(self, fixture, top):
        self.top = tempfile.mkdtemp(prefix="run-", dir=top)
        self.root = os.path.join(self.top, "cabinet")
        self.server_top = Wine.path(self.top) if WINE else self.top
        shutil.copytree(fixture, self.root, symlinks=True)
        self.outside = {}
        for n in ("disc", "export", "tmp"):
            self.outside[n] = os.path.join(self.top, n)
            os.makedirs(self.outside[n])
        self.log = os.path.join(self.top, "deschise.txt")
        # The launch key every request carries, and a private folder of
        # the run's own for the note of its address.
        self.key = new_key()
        self.cookie = "olvi=" + self.key
        self.run = os.path.join(self.top, "run")
        os.mkdir(self.run, 0o700)
        # What this run's servers get beside tools/proces's settings.
        self.env = {
            "OLVI_DISCURI": "E|USB|STICK|" + self.outside["disc"],
            "OLVI_ALEGE": stub(os.path.join(self.top, "alege"),
                               "echo '%s'\n" % self.outside["export"]),
            "OLVI_DESCHIDE": stub(os.path.join(self.top, "deschide"),
                                  'echo "$1" >> \'%s\'\n' % self.log),
        }
        # Natively the lists go there; wine starts slowly with a TMPDIR of
        # its own, and its lists are not swept.
        if not WINE:
            self.env["TMPDIR"] = self.outside["tmp"]
        self.proc = None

    def start(self, plan=None):
        env = dict(self.env)
        env["OLVI_DEFECTE"] = plan or None
        # Files, not pipes: under wine a helper process may hold a pipe
        # open well after the program has ended. Another copy on the port,
        # or (under wine, on a loaded machine) a start that came to nothing:
        # tried again on a new port.
        self.server = Proces(self.root, env=env, key=self.key, run=self.run,
                             out=os.path.join(self.top, "consola.txt"),
                             err=os.path.join(self.top, "stderr.txt"), retry=True,
                             win_path=Wine.path)
        self.server.start()
        self.port = self.server.port
        self.proc = self.server.proc

    def ask(self, path):
        return self.request(Route("", path))

    def request(self, route):
        target = route.path + ("?" + query(route.params) if route.params else "")
        head = "%s %s HTTP/1.1\r\n" % ("POST" if route.body is not None else "GET", target)
        if route.body is not None:
            head += "Content-Length: %d\r\n" % len(route.body)
        data = with_cookie(head.encode() + b"\r\n", self.cookie) + (route.body or b"")
        s = socket.create_connection(("127.0.0.1", self.port), timeout=60)
        try:
            s.sendall(data)
            chunks = []
            while True:
                b = s.recv(1 << 16)
                if not b:
                    break
                chunks.append(b)
        finally:
            s.close()
        raw = b"".join(chunks)
        head, _, body = raw.partition(b"\r\n\r\n")
        if not head.startswith(b"HTTP/1.1 200"):
            raise RuntimeError("answer %r" % raw[:200])
        return json.loads(body.decode("utf-8"))

    def stop(self):
        """Ends the server; its console output and stderr."""
        self.server.stop(timeout=60)
        texts = []
        for n in ("consola.txt", "stderr.txt"):
            with open(os.path.join(self.top, n), "rb") as f:
                texts.append(f.read().decode("utf-8", "replace"))
        return texts[0], texts[1]

    def kill(self):
        """Ends the server at once, as a power cut would."""
        self.server.kill()

    def close(self):
        shutil.rmtree(self.top, ignore_errors=True)


@contextlib.contextmanager
def alone(route):
    """Under wine a route that writes where other runs do runs alone, on a
    clean shared folder."""
    if not (WINE and route.shared):
        yield
        return
    with Wine.locks[route.shared]:
        shutil.rmtree(Wine.shared(route.shared), ignore_errors=True)
        try:
            yield
        finally:
            shutil.rmtree(Wine.shared(route.shared), ignore_errors=True)


def said(err):
    """The calls a plan named, as (call, number, kind, path), in order."""
    out = []
    for line in err.splitlines():
        if line.startswith("OLVI_DEFECTE: "):
            c, n, k, *p = line[len("OLVI_DEFECTE: "):].split(" ", 3)
            out.append((c, int(n), k, p[0] if p else ""))
    return out


# ------------------------------------------------------------ the cabinet

def read_tree(top, prefix):
    out = {}
    if not os.path.isdir(top):
        return out
    for d, _, files in os.walk(top):
        rel = d[len(top):].replace(os.sep, "/").strip("/")
        for n in files:
            out[prefix + (rel + "/" if rel else "") + n] = cc.read(os.path.join(d, n))
    return out


class State:
    """A cabinet read from disk, in the terms a user sees: where each
    document lies (trash names without their time stamp), the folders of
    the archive, the cards, the listed brought-out copies, the parameters
    and the remembered export folder, and what lies outside the cabinet
    (phone folder, backups without their dated names, exports, lists)."""

    def __init__(self, run, route=None):
        root = run.root
        self.faults = []
        self.docs = {}
        masa = os.path.join(root, "masa")
        for n in os.listdir(masa):
            if os.path.isfile(os.path.join(masa, n)):
                self.docs["masa/" + n] = cc.read(os.path.join(masa, n))
        self.docs.update(read_tree(os.path.join(root, "ACTE"), "ACTE/"))
        for n in os.listdir(os.path.join(root, "STERS")):
            self.docs["STERS/" + n[16:]] = cc.read(os.path.join(root, "STERS", n))
        self.folders = set()
        for d, subs, _ in os.walk(os.path.join(root, "ACTE")):
            rel = "ACTE" + d[len(os.path.join(root, "ACTE")):].replace(os.sep, "/")
            self.folders.update(rel + "/" + s for s in subs)
        r, f = cc.rows(os.path.join(root, "tehnic", "date.txt"), cc.NCAMPURI, cc.NCAMPURI)
        self.faults += f
        self.cards = {}
        for row in r:
            k = row[0].decode("utf-8", "replace")
            if k and k not in self.cards:
                self.cards[k] = tuple(v.decode("utf-8", "replace") for v in row[1:])
        rows, f = cc.brought_out(root)
        self.parted, f2 = cc.parted(root)
        self.faults += f + f2 + cc.fingerprints_faults(root)
        self.rows = sorted(rows)
        # The trash entries' places, by name without the time stamp.
        r, f = cc.rows(os.path.join(root, "tehnic", "cos_locuri.txt"), 1, 1)
        self.faults += f
        self.places = {row[0].decode()[16:]: row[1].decode() for row in r if len(row) == 2}
        self.copies = {}
        for name, orig in rows:
            p = os.path.join(masa, "aduse", name)
            if os.path.isfile(p):
                self.copies[name] = (orig, cc.read(p))
        # Copies no row lists (not those in the making).
        listed = {n for n, _ in rows}
        self.unlisted = {n: cc.read(os.path.join(masa, "aduse", n))
                         for n in os.listdir(os.path.join(masa, "aduse"))
                         if n not in listed and not (n.startswith("~") and n.endswith(".nou"))}
        # The cards as they were before the start-up migration, kept by it.
        self.old_cards = cc.read(os.path.join(root, "tehnic", "date_inainte_de_v16.txt"))
        self.params = cc.read(os.path.join(root, "tehnic", "parametri.txt"))
        if self.params is not None and not self.params.endswith(b"\n"):
            self.faults.append("parametri.txt is cut: %r" % self.params)
        # A copy standing alone is a desk document of its own content.
        self.alone = {n: d for n, (_, d) in self.copies.items() if n in self.parted}
        self.fingerprints = {cc.fingerprint(d).encode()
                             for d in list(self.docs.values()) + list(self.alone.values())}
        self.texts = {}
        folder = os.path.join(root, "tehnic", "texte")
        for n in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if not n.endswith(".txt"):
                continue
            r, f = cc.rows(os.path.join(folder, n), 2, 2)
            self.faults += f
            for row in r:
                self.texts.setdefault(row[0], tuple(row[1:]))
        self.export = cc.read(os.path.join(root, "tehnic", "export.txt"))
        if self.export is not None:
            if not self.export.endswith(b"\n"):
                self.faults.append("export.txt is cut: %r" % self.export)
            self.export = self.export.replace(run.top.encode(), b"<run>")
        for n in os.listdir(os.path.join(root, "tehnic")):
            if n in ("jurnal.txt", "incarcare.nou") or n.startswith("de_sters"):
                self.faults.append("tehnic/%s is left after the restart" % n)
        # Under wine a shared folder is the run's only while its route runs
        # alone (see alone()).
        mine = {"phone", "backup"} if not WINE else {route.shared} if route else set()
        phone = Wine.shared("phone") if WINE else os.path.join(root, "Pentru telefon")
        self.outside = read_tree(phone, "telefon/") if "phone" in mine else {}
        self.outside.update(read_tree(run.outside["export"], "export/"))
        self.outside.update(read_tree(os.path.join(run.outside["tmp"], "OLVI liste"), "liste/"))
        backups = (Wine.shared("backup") if WINE
                   else os.path.join(run.outside["disc"], "OLVI_salvare"))
        for b in sorted(os.listdir(backups)) if "backup" in mine and os.path.isdir(backups) else []:
            self.outside.update(read_tree(os.path.join(backups, b), "salvare/"))
        # The read-me names the backup's minute; it may be missing (a
        # failure to write it is not said), never cut.
        readme = self.outside.pop("salvare/CITESTE.txt", None)
        if readme is not None and not readme.endswith(b"  3. porneste OLVI.\r\n"):
            self.faults.append("CITESTE.txt is cut: %r" % readme[-40:])

    def view(self):
        return {"docs": self.docs, "folders": self.folders, "cards": self.cards,
                "old_cards": self.old_cards,
                "copies": self.copies, "params": self.params, "export": self.export,
                "places": self.places,
                "texts": self.texts, "outside": self.outside}

    def invariants(self, known):
        """Faults of the cabinet on its own: places, cards, rows."""
        faults = list(self.faults)
        where = {}
        for rel, data in self.docs.items():
            where.setdefault(data, []).append(rel)
        for i, data in known.items():
            at = where.get(data, [])
            cards = [k for k, v in self.cards.items() if v and v[0] == i]
            if len(at) > 1:
                faults.append("%s is in %d places: %r" % (i, len(at), at))
            elif not at and cards:
                if data not in self.alone.values() or cards != [key_of("masa/x", data)]:
                    faults.append("%s is gone but its card stays under %r" % (i, cards))
            elif at and cards and key_of(at[0], data) not in cards:
                faults.append("%s at %s has its card under %r, not %s"
                              % (i, at[0], cards, key_of(at[0], data)))
        codes = {cc.code(r) for r in self.docs if r.startswith("ACTE/")}
        fps = {cc.fingerprint(d) for d in list(self.docs.values()) + list(self.alone.values())}
        folder_codes = {cc.code(f + "/01 - x") .rsplit(".", 1)[0] for f in self.folders}
        for k in self.cards:
            gone = ((k.startswith("C:") and k[2:] not in codes)
                    or (k.startswith("A:") and k[2:] not in fps)
                    or (k.startswith("F:") and k[2:] not in folder_codes))
            if gone:
                faults.append("card %s names nothing in the cabinet" % k)
        for name, orig in self.rows:
            if orig not in self.docs and name not in self.parted:
                faults.append("row %s names %s, which is not there" % (name, orig))
        # A copy may lack its row only while its original is in the archive.
        archived = {d for r, d in self.docs.items() if r.startswith("ACTE/")}
        for name, data in self.unlisted.items():
            if data not in archived:
                faults.append("copy %s is not listed and its original left" % name)
        return faults


def differences(a, b, allow=()):
    """What differs between two views, but the parts `allow` names ("card
    K": the card under K only)."""
    out = []
    va, vb = a.view(), b.view()
    for part in allow:
        if part.startswith("card "):
            k = part[5:]
            va["cards"] = {c: v for c, v in va["cards"].items() if c != k}
            vb["cards"] = {c: v for c, v in vb["cards"].items() if c != k}
    # A text outlives its document when forgetting it fails: the words of
    # a deleted document, found by no document (texts are not announced).
    va["texts"] = {k: v for k, v in va["texts"].items() if k in vb["texts"] or
                   k in a.fingerprints}
    for part in va:
        if part in allow or va[part] == vb[part]:
            continue
        x, y = va[part], vb[part]
        if isinstance(x, dict):
            for k in sorted(set(x) | set(y)):
                if x.get(k) != y.get(k):
                    out.append("%s %s: %r, expected %r" % (part, k, short(x.get(k)), short(y.get(k))))
        elif isinstance(x, set):
            out.append("%s: %r more, %r fewer" % (part, sorted(x - y), sorted(y - x)))
        else:
            out.append("%s: %r, expected %r" % (part, short(x), short(y)))
    return out


def short(v):
    return v[:60] if isinstance(v, bytes) else v


# ----------------------------------------------------------------- routes

class Route:
    def __init__(self, name, path, body=None, native=False, partial=None,
                 refused_may=(), reads=False, may=(), shared=None, wine=None, **params):
        self.name, self.path, self.body, self.params = name, path, body, params
        self.native = native          # a picker or a program: not under wine
        self.partial = partial        # checks an answer neither whole nor refused
        self.refused_may = refused_may  # parts a refusal may still change
        self.reads = reads            # a listing: it shows what it could read
        self.may = may                # parts it may leave undone without saying so
        self.shared = shared          # under wine: writes where other runs do
        if WINE and wine:
            self.params = dict(params, **wine)


def moved(before, after, answer, free):
    """A batch move: exactly the listed documents moved, with their cards."""
    want = {"docs": dict(before.docs), "cards": dict(before.cards)}
    for item in answer["mutate"]:
        data = want["docs"].pop(item["din"])
        want["docs"][item["la"]] = data
        old, new = "C:" + cc.code(item["din"]), "C:" + cc.code(item["la"])
        card = want["cards"].pop(old, None)
        want["cards"].pop(new, None)
        if card:
            want["cards"][new] = card
    out = []
    if after.docs != want["docs"]:
        out.append("the documents are not as the answer says: %r" % sorted(after.docs))
    if after.cards != want["cards"]:
        out.append("the cards are not as the answer says: %r" % sorted(after.cards))
    return out + differences(after, before, ("docs", "cards"))


def brought(before, after, answer, free):
    """A batch brought out: as many new listed copies as the answer says."""
    new = {n: v for n, v in after.copies.items() if n not in before.copies}
    out = []
    if len(new) != answer["aduse"]:
        out.append("%d copies listed, the answer says %d" % (len(new), answer["aduse"]))
    for n, (orig, data) in new.items():
        if before.docs.get(orig) != data:
            out.append("copy %s is not its original %s" % (n, orig))
    return out + differences(after, before, ("copies",))


def dropped(before, after, answer, free):
    """A copy dropped with its original: the original went as it would
    have, the copy named by the answer stayed, listed on its own."""
    name = answer["ramasa"][len("masa/aduse/"):]
    out = []
    if name not in after.copies or name not in after.parted:
        out.append("copy %s is not listed on its own" % name)
    elif after.copies[name][1] != before.copies[name][1]:
        out.append("copy %s changed" % name)
    want = dict(free.copies, **{name: after.copies.get(name)})
    if after.copies != want:
        out.append("the copies are not as the answer says: %r" % sorted(after.copies))
    # It keeps the card its original had, under its own content.
    allow = ("copies", "places")
    if name in after.copies:
        orig, data = before.copies[name]
        k = key_of("masa/x", data)
        if after.cards.get(k) != before.cards.get(key_of(orig, data), free.cards.get(k)):
            out.append("copy %s has the card %r" % (name, after.cards.get(k)))
        allow += ("card " + k,)
    # The trash's places: as the route may leave them.
    return out + differences(after, free, allow)


def generated(before, after, answer, free):
    new = after.folders - before.folders
    out = []
    if len(new) != answer["facute"] or not answer["motiv"]:
        out.append("%d folders made, the answer says %d" % (len(new), answer["facute"]))
    return out + differences(after, before, ("folders",))


def joined(before, after, answer, free):
    """The single PDF: it lies on the desk whole, and as many tray documents
    as the answer says stayed on the desk."""
    out = []
    if after.docs.get(answer["cale"]) != PDF:
        out.append("%s is not the uploaded PDF" % answer["cale"])
    stayed = [t for t in ("masa/Scan.pdf", "masa/Poza.jpg") if t in after.docs]
    if len(stayed) != answer["nemutate"]:
        out.append("%d tray documents stayed, the answer says %d" % (len(stayed), answer["nemutate"]))
    return out


def emptied(before, after, answer, free):
    """The trash emptied but for the files the answer says stayed; the rest
    of the cabinet as it was (the cards and texts of what went are the
    invariants' to check)."""
    trash = [r for r in before.docs if r.startswith("STERS/")]
    left = [r for r in after.docs if r.startswith("STERS/")]
    out = []
    if (answer.get("ok") is not False or len(left) != answer["ramase"]
            or answer["sterse"] + answer["ramase"] != len(trash)):
        out.append("%d of %d files stayed in the trash" % (len(left), len(trash)))
    rest = {r: d for r, d in before.docs.items() if not r.startswith("STERS/")}
    if {r: d for r, d in after.docs.items() if not r.startswith("STERS/")} != rest:
        out.append("documents outside the trash changed")
    return out + differences(after, before, ("docs", "cards", "texts", "places"))


def backed_up(before, after, answer, free):
    """A backup: the answer's count of files lies in the backup, each a
    whole copy of its original; a partial one misses some."""
    def files(s):
        # A copy in the making that could be neither finished nor deleted
        # (two failures) stays under its temporary name, which no listing
        # shows; it is no file of the backup.
        return {k: v for k, v in s.outside.items() if k.startswith("salvare/") and not
                (k.rsplit("/", 1)[-1].startswith("~") and k.endswith(".nou"))}
    got, whole = files(after), files(free)
    out = []
    if len(got) != answer["fisiere"]:
        out.append("%d files in the backup, the answer says %d" % (len(got), answer["fisiere"]))
    for k, v in got.items():
        if whole.get(k) != v:
            out.append("backup %s is not its original" % k)
    if not answer.get("partial"):
        out.append("a failed backup answered as whole")
    return out + differences(after, before, ("outside",))


ROUTES = [
    Route("file", "/api/salveaza", cale="masa/Scan.pdf", sub="02"),
    Route("put_back", "/api/salveaza", cale="masa/aduse/01 - Credit.pdf", sub="02"),
    Route("put_back_elsewhere", "/api/salveaza", cale="masa/aduse/01 - Credit.pdf", sub="01"),
    Route("move", "/api/muta", partial=moved, sub="02",
          cai="ACTE/01 Casa/01 - Contract.pdf\nACTE/01 Casa/2024/01 - Impozit.pdf"),
    Route("move_back", "/api/muta", partial=moved, inapoi="1",
          cai="ACTE/01 Casa/01 - Contract.pdf\tACTE/02 Banca/05 - Contract.pdf\n"
              "ACTE/01 Casa/02 - Factura.pdf\tACTE/03 Gol/01 - Factura.pdf"),
    # A place that cannot be written is lost without a word: the entry then
    # goes back to the desk only.
    Route("trash_archive", "/api/sterge", cale="ACTE/01 Casa/02 - Factura.pdf", pastrez="1",
          may=("places",)),
    Route("trash_desk", "/api/sterge", cale="masa/Poza.jpg", pastrez="1"),
    Route("delete_archive", "/api/sterge", cale="ACTE/01 Casa/01 - Contract.pdf", pastrez="0"),
    Route("delete_desk", "/api/sterge", cale="masa/Scan.pdf"),
    Route("trash_original", "/api/sterge", cale="ACTE/02 Banca/01 - Credit.pdf", pastrez="1",
          may=("places",)),
    Route("delete_original", "/api/sterge", cale="ACTE/02 Banca/01 - Credit.pdf", pastrez="0"),
    Route("drop_copy", "/api/sterge", cale="masa/aduse/01 - Credit.pdf", pastrez="2"),
    Route("drop_copy_trash_original", "/api/sterge", cale="masa/aduse/01 - Credit.pdf",
          pastrez="1", partial=dropped, may=("places",)),
    Route("drop_copy_delete_original", "/api/sterge", cale="masa/aduse/01 - Credit.pdf",
          pastrez="0", partial=dropped),
    Route("bring_out", "/api/adu", partial=brought,
          cai="ACTE/01 Casa/01 - Contract.pdf\nACTE/01 Casa/2024/01 - Impozit.pdf"),
    Route("card_save", "/api/fisa/salveaza", cale="ACTE/01 Casa/01 - Contract.pdf",
          den="contract", obs="nou"),
    Route("card_clear", "/api/fisa/salveaza", cale="masa/Poza.jpg"),
    Route("generate", "/api/structura/genereaza", partial=generated, sub="01",
          cai="Acte/2025\nNoi"),
    Route("rename", "/api/structura/redenumeste", cod="02", nume="Banci"),
    Route("rename_year", "/api/structura/redenumeste", cod="01.2024", nume="2025"),
    Route("remove_folder", "/api/structura/sterge_folder", cod="03"),
    Route("backup", "/api/salvare", partial=backed_up, shared="backup", disc="E",
          wine={"disc": "C"}),
    Route("phone", "/api/telefon", shared="phone", cale="ACTE/01 Casa/01 - Contract.pdf"),
    # The card passed on to the single PDF: "failures to write date.txt
    # while passing the card on are not reported"; the joined documents keep
    # theirs in the trash.
    Route("single_pdf", "/api/pdfunic", body=PDF, partial=joined, nume="Unit",
          may=("card A:" + cc.fingerprint(PDF),), bucati="masa/Scan.pdf\nmasa/Poza.jpg"),
    Route("import", "/api/importa", body=IMPORT, nume="Nou.pdf"),
    Route("list_pdf", "/api/pdflista", body=PDF, native=True, nume="Lista"),
    # The remembered folder: "a failure to write is not reported".
    Route("export", "/api/exporta", native=True, may=("export",),
          cale="ACTE/01 Casa/01 - Contract.pdf"),
    # Only one value: the others must stay as the file holds them.
    Route("params", "/api/parametri/salveaza", curs="5"),
    Route("desk", "/api/masa", reads=True),
    Route("trash_list", "/api/sters", reads=True),
    Route("trash_back", "/api/sters/inapoi", may=("places",), nume=TRASH["vechi"][len("STERS/"):]),
    Route("trash_home", "/api/sters/la_loc", may=("places",), nume=TRASH["vechi"][len("STERS/"):]),
    Route("trash_empty", "/api/sters/goleste", partial=emptied, may=("places",)),
    Route("text_save", "/api/texte/salveaza", body=b"cuvinte din poza", cale="masa/Poza.jpg",
          amprenta=cc.fingerprint(content("poza")), fel="strat"),
]

KNOWN = {i: content(i) for i in list(DOCS) + list(TRASH)}
KNOWN.update({"single PDF": PDF, "import": IMPORT})


def refusal(a):
    """A whole refusal: its reason and that reason's identifier, nothing
    else (a wrong identifier is no refusal, so the sweep reports it)."""
    return (a.get("ok") is False and set(a) == {"ok", "motiv", "eroare"}
            and a["eroare"] == eroare_pentru(a["motiv"]))


def comparable(route, a, run):
    """The answer without what changes from run to run: the run's folder,
    the backup's dated folder."""
    a = dict(a)
    if route.name == "backup" and "unde" in a:
        a["unde"] = a["unde"][:max(a["unde"].rfind("/"), a["unde"].rfind("\\"))]
    text = json.dumps(a)
    return text.replace(json.dumps(run.server_top)[1:-1], "<run>")


# ------------------------------------------------------------------ sweep

class Sweep(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="olvi-sweep-")
        if WINE:
            Wine.map(cls.top)
        cls.fixture = os.path.join(cls.top, "fixture")
        make_fixture(cls.fixture)
        # One start settles what a first start writes (the migration's
        # marker, fingerprints), so that every run starts alike.
        r = Run(cls.fixture, cls.top)
        r.start()
        r.request(Route("desk", "/api/masa"))
        r.stop()
        shutil.rmtree(cls.fixture)
        shutil.copytree(r.root, cls.fixture, symlinks=True)
        r.close()
        r = Run(cls.fixture, cls.top)
        r.start(TRACE)
        cls.at_start = {}
        for c, n, _, _ in said(r.stop()[1]):
            cls.at_start[c] = n
        cls.before = State(r)
        r.close()

    @classmethod
    def tearDownClass(cls):
        Wine.unmap()
        shutil.rmtree(cls.top, ignore_errors=True)

    def plans(self, route):
        """The fault-free run of a route, and a plan for each of its calls
        and kinds."""
        r = Run(self.fixture, self.top)
        try:
            with alone(route):
                r.start(TRACE)
                answer = comparable(route, r.request(route), r)
                calls = said(r.stop()[1])
                free = State(r, route)
        finally:
            r.close()
        self.assertEqual(self.before.invariants(KNOWN), [])
        self.assertEqual(free.invariants(KNOWN), [], route.name)
        plans = []
        for c, n, _, path in calls:
            k = n - self.at_start.get(c, 0)
            if k < 1:
                continue
            for kind in (WINE_KINDS if WINE else KINDS)[c]:
                plans.append(("%s:%d:%s" % (c, n, kind), (c, n, kind, path)))
        return answer, free, plans

    def one(self, route, plan, want, answer0, free, reached=None):
        """Runs one planned fault (or several: `want` None, and the calls
        of the plan that were reached appended to `reached`); the faults
        found."""
        with alone(route):
            return self.one_alone(route, plan, want, answer0, free, reached)

    def one_alone(self, route, plan, want, answer0, free, reached=None):
        r = Run(self.fixture, self.top)
        try:
            r.start(plan)
            try:
                answer = r.request(route)
            except (OSError, ValueError, RuntimeError) as e:
                return ["no answer: %s" % e]
            out, err = r.stop()
            faults = []
            if want is None:
                items = [i.split(":") for i in plan.split(",")]
                hit = {(c, str(n)) for c, n, k, _ in said(err) if k != "bine"}
                reached.append(sum((c, n.rstrip("+")) in hit for c, n, _ in items))
            elif want[:3] not in [x[:3] for x in said(err)]:
                faults.append("the planned fault was not reached")
            # A restart finishes what the journal holds.
            r.start()
            r.stop()
            after = State(r, route)
            faults += after.invariants(KNOWN)
            # Whole or partial, a refusal names its reason by the table's
            # identifier (the network's and the cloud's too, which replace
            # the handler's).
            if (answer.get("ok") is False and "motiv" in answer
                    and answer.get("eroare") != eroare_pentru(answer["motiv"])):
                faults.append("the reason's identifier is not the table's")
            transient = WINE and want and want[0] in RETRIED and want[2] == "ocupat"
            if route.reads or comparable(route, answer, r) == answer0:
                faults += differences(after, free, route.may)
            elif transient:
                faults.append("a lock that went away changed the answer: %r" % answer)
            elif refusal(answer):
                faults += differences(after, self.before, route.refused_may + route.may)
            elif route.partial:
                faults += route.partial(self.before, after, answer, free)
            else:
                faults.append("an answer neither whole nor refused: %r" % answer)
            return ["%r: %s" % (answer, f) for f in faults]
        finally:
            r.close()

    def test_the_sweep_covers_every_call(self):
        """Every call the program can fail is swept or said why not, and
        every kind the sweep plans is one the program takes."""
        self.assertEqual(sorted(PROGRAM_CALLS), sorted(set(KINDS) | set(NOT_SWEPT)))
        self.assertEqual(set(WINE_KINDS), set(KINDS))
        self.assertEqual(RETRIED - set(KINDS), set())
        planned = {k for t in (KINDS, WINE_KINDS) for ks in t.values() for k in ks}
        self.assertEqual(planned - set(program.kinds()), set())

    def test_every_changing_route_is_swept(self):
        """Each route the route table marks as changing the cabinet has a
        run here (read from server/rute.cpp, so a new one cannot be left
        out unseen)."""
        with open(os.path.join(os.path.dirname(__file__), "..", "..", "server", "rute.cpp")) as f:
            table = f.read()
        changing = set(re.findall(r'\{"(/api/[^"]+)",\s*\w+,\s*SCHIMBA\}', table))
        self.assertIn("/api/sters/la_loc", changing)
        self.assertEqual(sorted(changing - {r.path for r in ROUTES}), [])

    def test_every_call_of_every_changing_route_fails_in_turn(self):
        routes = [r for r in ROUTES if (not ONLY or r.name in ONLY) and not (WINE and r.native)]
        found, runs = [], 0
        started = time.time()
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            futures = {}
            for route in routes:
                answer0, free, plans = self.plans(route)
                for plan, want in plans:
                    f = pool.submit(self.one, route, plan, want, answer0, free)
                    futures[f] = (route.name, plan, os.path.basename(want[3]))
            for f in concurrent.futures.as_completed(futures):
                runs += 1
                for fault in f.result():
                    found.append("%s with %s (%s): %s" % (futures[f] + (fault,)))
        sys.stderr.write("\n%d runs over %d routes in %.0f s\n"
                         % (runs, len(routes), time.time() - started))
        self.assertEqual(sorted(found), [], "\n" + "\n".join(sorted(found)))

    def pairs(self, route, rnd):
        """The fault-free run of a route and its pair plans."""
        answer0, free, plans = self.plans(route)
        calls = []
        for _, (c, n, _, path) in plans:
            if (c, n, path) not in calls:
                calls.append((c, n, path))
        pairs = list(itertools.combinations(calls, 2))
        if len(calls) > PAIRS_ALL:
            pairs = rnd.sample(pairs, min(PAIRS_SAMPLE, len(pairs)))
        out = []
        for two in pairs:
            items = []
            for c, n, _ in two:
                kinds = WINE_KINDS[c] if WINE else KINDS[c]
                if WINE and c in RETRIED:
                    kinds = [k for k in kinds if k != "ocupat"]
                items.append("%s:%d:%s" % (c, n, rnd.choice(kinds)))
            out.append((",".join(items), " + ".join(os.path.basename(p) for _, _, p in two)))
        return answer0, free, out

    def test_two_calls_of_one_operation_fail(self):
        """Pairs of failing calls in one route (the docstring says which):
        the answer still says what happened and the cabinet is whole."""
        rnd = random.Random(PAIRS_SEED)
        routes = [r for r in ROUTES if (not ONLY or r.name in ONLY) and not (WINE and r.native)]
        found, reached = [], []
        started = time.time()
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            futures = {}
            for route in routes:
                answer0, free, plans = self.pairs(route, rnd)
                for plan, where in plans:
                    f = pool.submit(self.one, route, plan, None, answer0, free, reached)
                    futures[f] = (route.name, plan, where)
            for f in concurrent.futures.as_completed(futures):
                for fault in f.result():
                    found.append("%s with %s (%s): %s" % (futures[f] + (fault,)))
        sys.stderr.write("\n%d pairs over %d routes (%d with both failures reached) in %.0f s\n"
                         % (len(futures), len(routes), reached.count(2), time.time() - started))
        self.assertEqual(sorted(found), [], "\n" + "\n".join(sorted(found)))

    def test_a_copy_that_can_be_neither_deleted_nor_unlisted(self):
        """Pairs a larger sample found: the copy cannot be deleted, and its
        row cannot be saved (the register's opening or its replacement
        failing)."""
        found = []
        for name in ("drop_copy", "put_back", "put_back_elsewhere"):
            route = next(r for r in ROUTES if r.name == name)
            answer0, free, plans = self.plans(route)
            calls = [w for _, w in plans]
            copy = [n for c, n, _, p in calls if c == "sterge" and p.endswith("01 - Credit.pdf")]
            for call, end in (("deschide", "aduse.nou"), ("inlocuieste", "aduse.txt")):
                save = [n for c, n, _, p in calls if c == call and p.endswith(end)]
                plan = "sterge:%d:interzis,%s:%d:interzis" % (copy[0], call, save[0])
                found += ["%s with %s: %s" % (name, plan, f) for f in
                          self.one(route, plan, None, answer0, free, [])]
        self.assertEqual(found, [])

    def test_a_deletion_for_good_failing_three_times_keeps_its_card(self):
        """The set-aside file cannot be deleted once the cards were saved
        without it, the cards cannot be saved back, nor can the document
        be set aside again after going back: the document must end with
        its card or deleted, never in place without it."""
        route = next(r for r in ROUTES if r.name == "delete_desk")
        r = Run(self.fixture, self.top)
        try:
            r.start(TRACE)
            r.request(route)
            calls = said(r.stop()[1])
            free = State(r, route)
        finally:
            r.close()
        aside = [n for c, n, _, p in calls if c == "muta" and p.endswith("Scan.pdf")][0]
        saved = [n for c, n, _, p in calls if c == "inlocuieste" and p.endswith("date.txt")][0]
        gone = [n for c, n, _, p in calls if c == "sterge" and p.endswith("de_sters.nou")][-1]
        plan = "sterge:%d+:ocupat,inlocuieste:%d+:plin,muta:%d+:ocupat" % (gone, saved + 1,
                                                                          aside + 2)
        answer0 = comparable(route, {"ok": True}, r)
        reached = []
        faults = self.one(route, plan, None, answer0, free, reached)
        self.assertEqual(faults, [])
        self.assertGreaterEqual(reached[0], 2)

    # Routes whose steps the journal notes: cut after the step, before its
    # save, each leaves a journal for the next start. A deletion for good
    # would put its document back when the save fails: its way back fails
    # too, leaving the document set aside.
    CUT = ["file", "put_back", "move", "trash_archive", "drop_copy", "rename", "rename_year",
           "remove_folder", "trash_home"]
    CUT_ASIDE = ["delete_desk", "delete_archive", "drop_copy_delete_original", "trash_empty"]

    def cut(self, route):
        """The cabinet a power cut leaves after the route's step: its saves
        fail (so the journal stays) and the server is killed. None when the
        route noted nothing."""
        r = Run(self.fixture, self.top)
        try:
            r.start(TRACE)
            r.request(route)
            calls = said(r.stop()[1])
        finally:
            r.close()
        noted = [i for i, (c, _, _, p) in enumerate(calls)
                 if c == "inlocuieste" and p.endswith("jurnal.txt")]
        later = calls[noted[0] + 1:] if noted else []
        saves = [n for c, n, _, p in later if c == "inlocuieste" and
                 (p.endswith("date.txt") or p.endswith("aduse.txt"))]
        if not saves:
            return None
        plan = "inlocuieste:%d+:plin" % saves[0]
        if route.name in self.CUT_ASIDE:
            moves = [n for c, n, _, _ in calls if c == "muta"]
            plan += ",muta:%d+:ocupat" % ((moves[-1] if moves else 0) + 1)
        r = Run(self.fixture, self.top)
        r.start(plan)
        r.request(route)
        r.kill()
        if not os.path.exists(os.path.join(r.root, "tehnic", "jurnal.txt")):
            r.close()
            return None
        return r

    def start_once(self, fixture, plan):
        """A start on a copy of `fixture` with `plan`, then a fault-free
        one; the cabinet after, and whether the planned fault was reached."""
        r = Run(fixture, self.top)
        try:
            reached, err = True, ""
            try:
                r.start(plan)
                err = r.stop()[1]
                if plan != TRACE:
                    reached = plan.split(":")[:2] in [[c, str(n)] for c, n, _, _ in said(err)]
            except RuntimeError:
                pass  # a start that gave up: the next one must make up for it
            r.start()
            r.stop()
            return State(r), reached, err
        finally:
            r.close()

    def submit_starts(self, pool, fixture, err, free, label):
        """A start on `fixture` for each call the fault-free start (its
        stderr `err`) made and each failure of that call; the futures."""
        futures = {}
        for call, n, _, _ in said(err):
            for kind in (WINE_KINDS if WINE else KINDS)[call]:
                plan = "%s:%d:%s" % (call, n, kind)
                futures[pool.submit(self.start_once, fixture, plan)] = (label, plan, free)
        return futures

    @staticmethod
    def starts_faults(futures, known):
        """What the starts left that a fault-free start does not."""
        found = []
        for f in concurrent.futures.as_completed(futures):
            label, plan, free = futures[f]
            after, reached, _ = f.result()
            faults = after.invariants(known) + differences(after, free)
            if not reached:
                faults.append("the planned fault was not reached")
            found += ["%s start with %s: %s" % (label, plan, x) for x in faults]
        return found

    def test_every_call_of_a_start_after_a_cut_fails_in_turn(self):
        """A start that finds a journal (a cut after a step, before its
        save) with each of its calls failing in turn; after one more start
        the cabinet is the one a fault-free start makes of it."""
        routes = [r for r in ROUTES if r.name in self.CUT + self.CUT_ASIDE
                  and (not ONLY or r.name in ONLY)]
        cut = 0
        started = time.time()
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            futures = {}
            for route in routes:
                c = self.cut(route)
                if c is None:
                    continue
                cut += 1
                pending = os.path.join(self.top, "cut-" + route.name)
                shutil.copytree(c.root, pending, symlinks=True)
                c.close()
                free, _, err = self.start_once(pending, TRACE)
                self.assertEqual(free.invariants(KNOWN), [], route.name)
                # The calls of the start itself (the exit request's come
                # after the listening, which is said first).
                futures.update(self.submit_starts(pool, pending, err, free, route.name + ","))
            found = self.starts_faults(futures, KNOWN)
        sys.stderr.write("\n%d starts after %d cuts in %.0f s\n"
                         % (len(futures), cut, time.time() - started))
        self.assertEqual(cut, len(routes))
        self.assertEqual(sorted(found), [], "\n" + "\n".join(sorted(found)))

    def test_every_call_of_a_migrating_start_fails_in_turn(self):
        """A cabinet of an earlier version, its cards under fingerprint keys
        and no fingerprint register, started with each call of the start
        failing in turn: after one more start its cards are under their
        codes and the old card file is kept whole, as after a fault-free
        start."""
        old = os.path.join(self.top, "old-version")
        shutil.copytree(self.fixture, old, symlinks=True)
        tehnic = os.path.join(old, "tehnic")
        os.remove(os.path.join(tehnic, "date_inainte_de_v16.txt"))
        os.remove(os.path.join(tehnic, "amprente.txt"))
        by_code = {key_of(rel, content(i)): "A:" + cc.fingerprint(content(i))
                   for i, rel in DOCS.items() if rel.startswith("ACTE/")}
        with open(os.path.join(tehnic, "date.txt"), "rb") as f:
            lines = f.read().decode("utf-8").splitlines(keepends=True)
        cards = ""
        for line in lines:
            key, rest = line.split("\t", 1)
            cards += by_code.get(key, key) + "\t" + rest
        self.assertNotEqual(cards, "".join(lines))
        # And one the walk numbers first.
        with open(os.path.join(old, "ACTE", "02 Banca", "Extras.pdf"), "wb") as f:
            f.write(content("extras"))
        cards += card_line("A:" + cc.fingerprint(content("extras")), "extras")
        known = dict(KNOWN, extras=content("extras"))
        with open(os.path.join(tehnic, "date.txt"), "wb") as f:
            f.write(cards.encode("utf-8"))

        free, _, err = self.start_once(old, TRACE)
        self.assertEqual(free.invariants(known), [])
        self.assertEqual(free.cards, dict(self.before.cards, **{
            "C:02.02": ("extras",) + ("",) * 18}))
        self.assertEqual(free.old_cards, cards.encode("utf-8"))
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            futures = self.submit_starts(pool, old, err, free, "migrating")
            found = self.starts_faults(futures, known)
        sys.stderr.write("\n%d migrating starts\n" % len(futures))
        self.assertEqual(sorted(found), [], "\n" + "\n".join(sorted(found)))


if __name__ == "__main__":
    unittest.main()
