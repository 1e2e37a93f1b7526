"""Crash safety: the server is killed (SIGKILL; under wine the process that
runs olvi.exe) at random moments during a run of operations of every route
that changes the cabinet, and restarted each time: card saves, filings,
moves, brought-out batches, copies filed back and dropped (their originals
kept, sent to the trash or deleted for good), deletions to the trash and for
good, structure generation, folder renames and removals, uploads (a dropped
file, the single PDF), putting back from the trash and emptying it, and
parameter saves. After every kill and restart the
cabinet is read from disk:

- every technical file holds whole rows (a complete old or new content),
  and the parameters are the old or the new ones;
- every document is in exactly one place (desk, archive, trash) with its
  card under the key that place gives it, or, when it was being deleted for
  good (the trash emptied too), in none and without a card;
- every brought-out row names a copy and an original that are there;
- no partial upload lies anywhere, and nothing the program did not put there.

OLVI_CRASH_OPS (default 1000, 400 under wine) and OLVI_CRASH_SEED set the
run."""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "api"))
from harness import Olvi, WINE, free_port  # noqa: E402
import cabinet_check as cc  # noqa: E402

OPS = int(os.environ.get("OLVI_CRASH_OPS", "400" if WINE else "1000"))
SEED = int(os.environ.get("OLVI_CRASH_SEED", str(int(time.time()))))
FOLDERS = ["01 Casa", "02 Banca", "03 Auto", "03 Auto/2024"]
FOLDER_CODES = ["01", "02", "03", "03.2024"]
# Folders a rename may touch (the year folder keeps its name: its code
# would change, which renames test elsewhere).
RENAMED = ["01", "02", "03"]
DESK_DOCS = 12      # documents kept on hand; the trash takes some away
KILL_EVERY = 8      # about one operation in this many is cut by a kill
UPLOAD = 1 << 20    # bytes of an upload: long enough to be cut part-way
HEAD = 64           # a document is known by its size and its first bytes


def copy_prefix(src, dst):
    """Copies a wine prefix that other wine tests are using meanwhile.

    Their output (backups under C:\\OLVI_*, temporary files) and the drive
    letters they map for a while are left out, and a file that goes away
    while the copy runs is no error."""
    def ignore(folder, names):
        rel = os.path.relpath(folder, src).replace(os.sep, "/")
        if rel == "drive_c":
            return [n for n in names if n.startswith("OLVI_")]
        if rel == "dosdevices":
            return [n for n in names if n.endswith(":") and n not in ("c:", "z:")]
        if rel.startswith("drive_c/users/") and rel.endswith("/Temp"):
            return names
        return []

    def copy(a, b):
        try:
            shutil.copy2(a, b, follow_symlinks=False)
        except FileNotFoundError:
            pass

    shutil.copytree(src, dst, symlinks=True, ignore=ignore,
                    copy_function=copy)


class CrashSafety(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Under wine, a server killed while a connection waits to be taken
        # leaves its sockets with the wineserver, which keeps the port and
        # spins on them until it ends. A prefix of the test's own (a copy)
        # has a wineserver that ends with the test and takes them along.
        cls.prefix = None
        if WINE:
            cls.prefix = tempfile.mkdtemp(prefix="olvi-crash-wine-")
            shared = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
            shutil.rmtree(cls.prefix)
            copy_prefix(shared, cls.prefix)
            cls.shared_prefix = os.environ.get("WINEPREFIX")
            os.environ["WINEPREFIX"] = cls.prefix

    @classmethod
    def tearDownClass(cls):
        if cls.prefix:
            subprocess.run(["wineserver", "-k"], env=dict(os.environ), timeout=60)
            if cls.shared_prefix is None:
                del os.environ["WINEPREFIX"]
            else:
                os.environ["WINEPREFIX"] = cls.shared_prefix
            shutil.rmtree(cls.prefix, ignore_errors=True)

    def setUp(self):
        self.rnd = random.Random(SEED)
        self.o = Olvi(start=False)
        self.addCleanup(self.o.close)
        for f in FOLDERS:
            self.o.mkdir("ACTE/" + f)
        self.o.start()
        self.docs = {}          # id -> content
        self.fps = {}           # id -> fingerprint
        self.carded = set()     # ids whose card save was answered
        self.gone = set()       # ids deleted for good (answered)
        self.maybe_gone = set()  # ids whose deletion for good a kill cut
        self.uploads = []       # bodies sent, whole or cut
        self.ok_params = {""}   # values parametri.txt may hold now
        self.next_id = 0
        self.names = 0
        self.durations = {}

    # -- the cabinet as it lies on disk ---------------------------------
    def files(self):
        """{relative path: (size, first bytes)} of the desk, the brought-out
        copies, the archive and the trash."""
        out = {}
        root = self.o.root
        for top, rel0, deep in (("masa", "masa/", False), ("masa/aduse", "masa/aduse/", False),
                                ("ACTE", "ACTE/", True), ("STERS", "STERS/", False)):
            base = os.path.join(root, *top.split("/"))
            for d, subs, names in os.walk(base):
                if not deep:
                    subs.clear()
                rel = rel0 + d[len(base):].replace(os.sep, "/").strip("/")
                rel = rel if rel.endswith("/") else rel + "/"
                for n in names:
                    p = os.path.join(d, n)
                    with open(p, "rb") as f:
                        out[rel + n] = (os.path.getsize(p), f.read(HEAD))
        return out

    def where(self):
        """{id: [relative paths]} of the desk, the archive and the trash,
        {id: [copy paths]} of the brought-out folder, and the paths whose
        content is no known document's."""
        by_content = {(len(c), c[:HEAD]): i for i, c in self.docs.items()}
        places, copies, strangers = {}, {}, []
        for rel, sig in self.files().items():
            i = by_content.get(sig)
            if i is None:
                strangers.append((rel, sig))
                continue
            (copies if rel.startswith("masa/aduse/") else places).setdefault(i, []).append(rel)
        return places, copies, strangers

    def fingerprint(self, i):
        if i not in self.fps:
            self.fps[i] = cc.fingerprint(self.docs[i])
        return self.fps[i]

    def check(self, label):
        root = self.o.root
        cards, faults = cc.cards(root)
        rows, f2 = cc.brought_out(root)
        faults += f2 + cc.fingerprints_faults(root)
        p = cc.read(os.path.join(root, "tehnic", "parametri.txt"))
        if p is not None:
            want = ["curs=%s\nimpozit=\nrapid=\n" % v for v in self.ok_params]
            if p.decode() not in want:
                faults.append("parametri.txt is neither the old nor the new: %r" % p)
        places, copies, strangers = self.where()
        for rel, (size, head) in strangers:
            cut = any(u[:HEAD] == head for u in self.uploads)
            faults.append("%s at %s (%d bytes)" % ("a partial upload" if cut else "a file of no document",
                                                   rel, size))
        # Every card belongs to a document that is there: its key is the key
        # of a document's place.
        keys = set()
        for i, at in places.items():
            for rel in at:
                c = cc.code(rel) if rel.startswith("ACTE/") else ""
                keys.add("C:" + c if c else "A:" + self.fingerprint(i))
        # A brought-out copy has its content's card too: one whose original
        # is gone stands alone on the desk, and keeps what the original had.
        for i in copies:
            keys.add("A:" + self.fingerprint(i))
        for k, v in cards.items():
            if k not in keys:
                faults.append("card %s (%s) belongs to no document that is there" % (k, v))
        for i in list(self.docs):
            at = places.get(i, [])
            mine = [k for k, v in cards.items() if v == "D%d" % i]
            if i in self.gone or (i in self.maybe_gone and not at):
                if at:
                    faults.append("document %d, deleted, is still at %r" % (i, at))
                if not at:
                    self.gone.add(i)
                    self.maybe_gone.discard(i)
                continue
            self.maybe_gone.discard(i)
            if len(at) != 1:
                faults.append("document %d is in %d places: %r" % (i, len(at), at))
                continue
            if i not in self.carded:
                continue
            rel = at[0]
            c = cc.code(rel) if rel.startswith("ACTE/") else ""
            key = "C:" + c if c else "A:" + self.fingerprint(i)
            if cards.get(key) != "D%d" % i:
                faults.append("document %d at %s has no card under %s (its card is under %r)"
                              % (i, rel, key, mine))
        parted, f3 = cc.parted(root)
        faults += f3
        for name, orig in rows:
            if not os.path.isfile(self.o.path("masa/aduse/" + name)):
                faults.append("row %s names a copy that is not there" % name)
            if not os.path.isfile(self.o.path(orig)) and name not in parted:
                faults.append("row %s names %s, which is not there" % (name, orig))
        left = [n for n in os.listdir(os.path.join(root, "tehnic"))
                if n in ("jurnal.txt", "incarcare.nou") or n.startswith("de_sters")]
        if left:
            faults.append("left in tehnic after the restart: %r" % left)
        self.assertEqual(faults, [], "after %s (seed %d)" % (label, SEED))

    # -- operations --------------------------------------------------------
    def content(self, i, size=0):
        head = ("%%PDF-1.4 document %d %x\n" % (i, self.rnd.getrandbits(64))).encode()
        return head + bytes(self.rnd.getrandbits(8) for _ in range(min(size, 64))) * (size // 64)

    def new_doc(self):
        i = self.next_id
        self.next_id += 1
        data = self.content(i)
        self.docs[i] = data
        self.o.write("masa/doc%d.pdf" % i, data)
        return i

    def new_upload(self):
        """An id and a content for a document that arrives by upload; until
        the answer comes it may arrive whole or not at all."""
        i = self.next_id
        self.next_id += 1
        data = self.content(i, UPLOAD)
        self.docs[i] = data
        self.uploads.append(data)
        self.maybe_gone.add(i)
        return i, data

    def folders(self):
        """(code, relative path, empty) of every archive folder with a code."""
        out = []
        acte = self.o.path("ACTE")
        for d, subs, files in os.walk(acte):
            for s in subs:
                rel = "ACTE" + os.path.join(d, s)[len(acte):].replace(os.sep, "/")
                c = cc.code(rel + "/01 - x")
                if c:
                    empty = not os.listdir(os.path.join(d, s))
                    out.append((c.rsplit(".", 1)[0], rel, empty))
        return out

    def pick_op(self):
        places, copies, _ = self.where()
        live = {i: p for i, p in places.items() if i not in self.gone and len(p) == 1}
        desk = [(i, p[0]) for i, p in live.items() if p[0].startswith("masa/")]
        arch = [(i, p[0]) for i, p in live.items() if p[0].startswith("ACTE/")]
        rows, _ = cc.brought_out(self.o.root)
        out_orig = {o for _, o in rows}
        live_rows = [(n, o) for n, o in rows if os.path.exists(self.o.path("masa/aduse/" + n))]
        free_arch = [(i, p) for i, p in arch if p not in out_orig]
        uncarded = [(i, p) for i, p in desk + arch if i not in self.carded]
        r = self.rnd
        choices = []
        if uncarded:
            i, p = r.choice(uncarded)
            choices.append(("card", i, p))
        if len(desk) + len(arch) < DESK_DOCS:
            choices += [("drop",)] * 2 + [("import",)]
        if desk:
            choices += [("file",) + r.choice(desk)] * 3
        if free_arch:
            choices += [("move",) + r.choice(free_arch)] * 2
            choices.append(("bring", r.sample(free_arch, min(len(free_arch), r.randint(1, 3)))))
            choices.append(("trash",) + r.choice(free_arch))
            choices.append(("delete",) + r.choice(free_arch))
        if live_rows:
            choices += [("file_back",) + r.choice(live_rows)] * 2
            choices.append(("drop_copy",) + r.choice(live_rows))
            choices.append(("drop_copy_trash",) + r.choice(live_rows))
            choices.append(("drop_copy_delete",) + r.choice(live_rows))
        if desk:
            choices.append(("trash",) + r.choice(desk))
            choices.append(("delete",) + r.choice(desk))
        if len(desk) >= 2:
            choices.append(("single", r.sample(desk, 2)))
        trash = [(i, p[0]) for i, p in live.items() if p[0].startswith("STERS/")]
        if trash:
            choices.append(("trash_back",) + r.choice(trash))
            if self.rnd.randrange(4) == 0:
                choices.append(("trash_empty", trash))
        if desk or arch:
            i, p = r.choice(desk + arch)
            choices.append(("card", i, p))
        choices.append(("params",))
        choices.append(("rename", r.choice(RENAMED)))
        choices.append(("generate", r.choice(FOLDER_CODES)))
        empty = [c for c, _, e in self.folders() if e and c not in FOLDER_CODES]
        if empty:
            choices.append(("remove", r.choice(empty)))
        return r.choice(choices)

    def name(self):
        self.names += 1
        return "N%d" % self.names

    def run_op(self, op):
        """Sends one operation; returns the answer (an exception when the
        server was killed under it)."""
        o, r = self.o, self.rnd
        kind = op[0]
        self.pending = []
        if kind == "drop":
            i = self.new_doc()
            a = o.j("/api/fisa/salveaza", cale="masa/doc%d.pdf" % i, den="D%d" % i)
            if a.get("ok"):
                self.carded.add(i)
            return a
        if kind == "import":
            i, data = self.new_upload()
            return self.arrived(i, o.pj("/api/importa", data, nume="up%d.pdf" % i))
        if kind == "single":
            (a, pa), (b, pb) = op[1]
            i, data = self.new_upload()
            return self.arrived(i, o.pj("/api/pdfunic", data, nume="unic%d" % i,
                                        bucati=pa + "\n" + pb))
        if kind == "card":
            a = o.j("/api/fisa/salveaza", cale=op[2], den="D%d" % op[1], obs=str(r.random()))
            if a.get("ok"):
                self.carded.add(op[1])
            return a
        if kind == "file":
            return o.j("/api/salveaza", cale=op[2], sub=r.choice(FOLDER_CODES))
        if kind == "move":
            return o.j("/api/muta", cai=op[2], sub=r.choice(FOLDER_CODES))
        if kind == "bring":
            return o.j("/api/adu", cai="\n".join(p for _, p in op[1]))
        if kind == "file_back":
            return o.j("/api/salveaza", cale="masa/aduse/" + op[1], sub=r.choice(FOLDER_CODES))
        if kind in ("drop_copy", "drop_copy_trash", "drop_copy_delete"):
            pastrez = {"drop_copy": "2", "drop_copy_trash": "1", "drop_copy_delete": "0"}[kind]
            if kind == "drop_copy_delete":
                self.deleting(op[2])
            return self.deleted(o.j("/api/sterge", cale="masa/aduse/" + op[1], pastrez=pastrez))
        if kind == "trash":
            return o.j("/api/sterge", cale=op[2], pastrez="1")
        if kind == "delete":
            self.deleting(op[2])
            return self.deleted(o.j("/api/sterge", cale=op[2], pastrez=r.choice(["", "0"])))
        if kind == "params":
            v = "%x" % r.getrandbits(48)
            self.ok_params.add(v)
            a = o.j("/api/parametri/salveaza", curs=v)
            self.ok_params = {v}
            return a
        if kind == "trash_back":
            return o.j("/api/sters/inapoi", nume=op[2][len("STERS/"):])
        if kind == "trash_empty":
            self.pending = [i for i, _ in op[1]]
            self.maybe_gone.update(self.pending)
            return self.deleted(o.j("/api/sters/goleste"))
        if kind == "rename":
            return o.j("/api/structura/redenumeste", cod=op[1], nume=self.name())
        if kind == "generate":
            return o.j("/api/structura/genereaza", sub=op[1], cai="%s/2025" % self.name())
        if kind == "remove":
            return o.j("/api/structura/sterge_folder", cod=op[1])
        raise AssertionError(kind)

    def arrived(self, i, a):
        """An upload answered: it arrived (or was refused, and is nowhere)."""
        if a.get("ok"):
            self.maybe_gone.discard(i)
        return a

    def deleting(self, rel):
        """The document at `rel` is about to be deleted for good."""
        data = cc.read(self.o.path(rel)) or b""
        self.pending = [i for i, c in self.docs.items() if c[:HEAD] == data[:HEAD]]
        self.maybe_gone.update(self.pending)

    def deleted(self, a):
        if a.get("ok"):
            self.gone.update(self.pending)
        elif "ramase" not in a:
            self.maybe_gone.difference_update(self.pending)
        # Emptying the trash in part: the check tells which went.
        self.pending = []
        return a

    def kill_during(self, op):
        """Runs the operation in a thread and kills the server part-way. The
        kill comes once the request's connection is made, so that the
        request cannot reach the restarted server."""
        done = []
        connected = threading.Event()
        connect = self.o.connect

        def connect_and_say(*a, **k):
            s = connect(*a, **k)
            # Wine may keep a killed server's sockets open for minutes (its
            # wineserver holds them): the client gives up well before the
            # join below, as a user's browser would.
            if WINE:
                s.settimeout(60)
            connected.set()
            return s
        self.o.connect = connect_and_say
        t = threading.Thread(target=lambda: done.append(self.try_op(op)))
        d = sorted(self.durations.get(op[0], [0.005]))
        delay = self.rnd.uniform(0, 1.5 * d[len(d) // 2])
        t.start()
        connected.wait(10)
        time.sleep(delay)
        os.kill(self.o.proc.pid, signal.SIGKILL)
        self.o.proc.wait()
        t.join(90 if WINE else 30)
        self.o.connect = connect
        self.assertFalse(t.is_alive(), "client hung after the kill during %r" % (op[0],))

    def try_op(self, op):
        try:
            return self.run_op(op)
        except (OSError, ValueError, AssertionError):
            return None

    def restart(self):
        if self.o.proc.stdout:
            self.o.proc.stdout.close()
        # The same port: a user restarts OLVI as it was. Under wine the
        # killed process's port may stay taken (see setUpClass): the user
        # would be told so and start on another.
        for n in range(5 if WINE else 1):
            try:
                self.o.start()
                return
            except RuntimeError as e:
                if not WINE or "nu poate fi folosit" not in str(e) or n == 4:
                    raise
                self.o.port = free_port()

    def test_kills_during_every_changing_route_lose_nothing(self):
        self.pending = []
        for _ in range(DESK_DOCS):
            i = self.new_doc()
            self.assertTrue(self.o.j("/api/fisa/salveaza", cale="masa/doc%d.pdf" % i,
                                     den="D%d" % i)["ok"])
            self.carded.add(i)
        kills, killed = 0, set()
        for n in range(OPS):
            op = self.pick_op()
            if self.rnd.randrange(KILL_EVERY) == 0:
                self.kill_during(op)
                kills += 1
                killed.add(op[0])
                # A restart finishes what the kill cut (the journal); the
                # cabinet must be whole from then on.
                self.restart()
                self.check("kill %d during %r" % (kills, op[0]))
            else:
                t0 = time.monotonic()
                a = self.run_op(op)
                self.durations[op[0]] = (self.durations.get(op[0], []) +
                                         [time.monotonic() - t0])[-50:]
                self.assertIn("ok", a)
        self.check("the last operation")
        self.assertGreater(kills, OPS // (4 * KILL_EVERY))
        sys.stderr.write("\n%d operations, %d kills, during %s\n"
                         % (OPS, kills, ", ".join(sorted(killed))))


if __name__ == "__main__":
    unittest.main()
