"""Crash safety: the server is killed (SIGKILL) at random moments during
1,000 operations (card saves, filings, moves, brought-out batches, copies
filed back, deletions to the trash, parameter saves) and restarted each
time. After every kill and restart the cabinet is read from disk: every technical file
holds whole rows (a complete old or new content), the parameters are the
old or the new ones, and every document is in exactly one place (desk,
archive, trash) with its card under the key that place gives it.

OLVI_CRASH_OPS (default 1000) and OLVI_CRASH_SEED set the run."""
import os
import random
import signal
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "api"))
from harness import Olvi, WINE  # noqa: E402
import cabinet_check as cc  # noqa: E402

OPS = int(os.environ.get("OLVI_CRASH_OPS", "1000"))
SEED = int(os.environ.get("OLVI_CRASH_SEED", str(int(time.time()))))
FOLDERS = ["01 Casa", "02 Banca", "03 Auto", "03 Auto/2024"]
FOLDER_CODES = ["01", "02", "03", "03.2024"]
DESK_DOCS = 12      # documents kept on hand; the trash takes some away
KILL_EVERY = 8      # about one operation in this many is cut by a kill


@unittest.skipIf(WINE, "SIGKILL of the server process is a Linux test")
class CrashSafety(unittest.TestCase):
    def setUp(self):
        self.rnd = random.Random(SEED)
        self.o = Olvi(start=False)
        self.addCleanup(self.o.close)
        for f in FOLDERS:
            self.o.mkdir("ACTE/" + f)
        self.o.start()
        self.docs = {}          # id -> content
        self.carded = set()     # ids whose card save was answered
        self.ok_params = {""}   # values parametri.txt may hold now
        self.next_id = 0
        self.durations = [0.005]

    # -- the cabinet as it lies on disk ---------------------------------
    def where(self):
        """{id: [relative paths]} of the desk, the archive and the trash,
        and {id: [copy paths]} of the brought-out folder."""
        by_content = {c: i for i, c in self.docs.items()}
        places, copies = {}, {}
        for rel, data in cc.places(self.o.root).items():
            i = by_content.get(data)
            if i is None:
                continue
            (copies if rel.startswith("masa/aduse/") else places).setdefault(i, []).append(rel)
        return places, copies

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
        places, _ = self.where()
        for i in self.docs:
            at = places.get(i, [])
            if len(at) != 1:
                faults.append("document %d is in %d places: %r" % (i, len(at), at))
                continue
            if i not in self.carded:
                continue
            rel = at[0]
            c = cc.code(rel) if rel.startswith("ACTE/") else ""
            key = "C:" + c if c else "A:" + cc.fingerprint(self.docs[i])
            if cards.get(key) != "D%d" % i:
                others = [k for k, v in cards.items() if v == "D%d" % i]
                faults.append("document %d at %s has no card under %s (its card is under %r)"
                              % (i, rel, key, others))
        self.assertEqual(faults, [], "after %s (seed %d)" % (label, SEED))

    # -- operations --------------------------------------------------------
    def new_doc(self):
        i = self.next_id
        self.next_id += 1
        data = ("%%PDF-1.4 document %d %x\n" % (i, self.rnd.getrandbits(64))).encode()
        self.docs[i] = data
        self.o.write("masa/doc%d.pdf" % i, data)
        return i

    def pick_op(self):
        places, copies = self.where()
        desk = [(i, p[0]) for i, p in places.items() if len(p) == 1 and p[0].startswith("masa/")]
        arch = [(i, p[0]) for i, p in places.items() if len(p) == 1 and p[0].startswith("ACTE/")]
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
            choices.append(("drop",))
        if desk:
            choices += [("file",) + r.choice(desk)] * 3
        if free_arch:
            choices += [("move",) + r.choice(free_arch)] * 2
            choices.append(("bring", r.sample(free_arch, min(len(free_arch), r.randint(1, 3)))))
            choices.append(("trash",) + r.choice(free_arch))
        if live_rows:
            choices += [("file_back",) + r.choice(live_rows)] * 2
            choices.append(("drop_copy",) + r.choice(live_rows))
        if desk:
            choices.append(("trash",) + r.choice(desk))
        if desk or arch:
            i, p = r.choice(desk + arch)
            choices.append(("card", i, p))
        choices.append(("params",))
        return r.choice(choices)

    def run_op(self, op):
        """Sends one operation; returns the answer (an exception when the
        server was killed under it)."""
        o, r = self.o, self.rnd
        kind = op[0]
        if kind == "drop":
            i = self.new_doc()
            a = o.j("/api/fisa/salveaza", cale="masa/doc%d.pdf" % i, den="D%d" % i)
            if a.get("ok"):
                self.carded.add(i)
            return a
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
        if kind == "drop_copy":
            return o.j("/api/sterge", cale="masa/aduse/" + op[1], pastrez="2")
        if kind == "trash":
            return o.j("/api/sterge", cale=op[2], pastrez="1")
        if kind == "params":
            v = "%x" % r.getrandbits(48)
            self.ok_params.add(v)
            a = o.j("/api/parametri/salveaza", curs=v)
            self.ok_params = {v}
            return a
        raise AssertionError(kind)

    def kill_during(self, op):
        """Runs the operation in a thread and kills the server part-way."""
        done = []
        t = threading.Thread(target=lambda: done.append(self.try_op(op)))
        delay = self.rnd.uniform(0, 1.5 * sorted(self.durations)[len(self.durations) // 2])
        t.start()
        time.sleep(delay)
        os.kill(self.o.proc.pid, signal.SIGKILL)
        self.o.proc.wait()
        t.join(30)
        self.assertFalse(t.is_alive(), "client hung after the kill")

    def try_op(self, op):
        try:
            return self.run_op(op)
        except (OSError, ValueError, AssertionError):
            return None

    def restart(self):
        if self.o.proc.stdout:
            self.o.proc.stdout.close()
        # The same port: a user restarts OLVI as it was.
        self.o.start()

    def test_kills_during_a_thousand_operations_lose_nothing(self):
        for _ in range(DESK_DOCS):
            i = self.new_doc()
            self.assertTrue(self.o.j("/api/fisa/salveaza", cale="masa/doc%d.pdf" % i,
                                     den="D%d" % i)["ok"])
            self.carded.add(i)
        kills = 0
        for n in range(OPS):
            op = self.pick_op()
            if self.rnd.randrange(KILL_EVERY) == 0:
                self.kill_during(op)
                kills += 1
                # A restart finishes what the kill cut (the re-keying
                # journal); the cabinet must be whole from then on.
                self.restart()
                self.check("kill %d during %r" % (kills, op[0]))
            else:
                t0 = time.monotonic()
                a = self.run_op(op)
                self.durations = (self.durations + [time.monotonic() - t0])[-50:]
                self.assertIn("ok", a)
        self.check("the last operation")
        self.assertGreater(kills, OPS // (4 * KILL_EVERY))


if __name__ == "__main__":
    unittest.main()
