"""Power-cut states: a route runs once on the fault sweep's fixture cabinet
with every changing file call recorded (OLVI_INREGISTRARE), then each state
a power cut could leave at each point of the record is built on disk, the
program is started on it, and the cabinet is checked as the sweep checks it.

The model (conservative, as a disk with a write cache and no ordering
beyond what is asked for behaves):

- a write to a file is on disk once that file was flushed after it;
  before, it may be lost or kept, each write on its own (a lost write
  leaves a hole of zeros, or a shorter file);
- a name made, moved or deleted (a file created, a copy, a move, a
  replacement, a deletion, a folder made or removed) is on disk once the
  folders it names were flushed after it; before, it may be lost or kept,
  each one on its own;
- a replacing move cut in the middle on a FAT-style disk may leave both
  names (the temporary one too) or neither of the old file's contents
  (the target's name gone, the temporary one left).

The bound: at each point of the record, the state where everything done
so far is kept (what a kill leaves), the state where every step that is
not yet on disk is lost, each state where one such step alone is lost,
and, when the last step was a replacing move, its two FAT-style states.
Equal states are checked once.

The checks: every document in exactly one place with its card, no card or
row for what is not there, every technical file whole, no journal left
after the restart; and at the point where the answer was given, every
state must restart into the cabinet that the route made (no answered
effect lost)."""
import concurrent.futures
import hashlib
import os
import shutil
import tempfile

import test_faults as tf


def rel_of(root, p):
    """The path relative to the cabinet, or None for one outside it."""
    if p == root:
        return ""
    if not p.startswith(root + "/"):
        return None
    return p[len(root) + 1:]


def fara_litera(line, drive, root):
    """A record line of olvi.exe with its paths in the host's form."""
    f = line.rstrip("\n").split("\t")
    if f[0] in ("scrie", "sync"):
        return line
    out = []
    for x in f:
        if x.lower().startswith(drive.lower()):
            x = root + x[len(drive):].replace("\\", "/")
        out.append(x)
    return "\t".join(out) + "\n"


def parent(p):
    return p.rsplit("/", 1)[0] if "/" in p else ""


def snapshot(root):
    """(tree, contents): {relative path: ("d",) or ("f", inode)} and
    {inode: bytes} of the cabinet as it lies on disk."""
    tree, contents = {}, {}
    for d, subs, files in os.walk(root):
        rel = d[len(root):].strip("/")
        for s in subs:
            tree[(rel + "/" if rel else "") + s] = ("d",)
        for n in files:
            i = len(contents)
            with open(os.path.join(d, n), "rb") as f:
                contents[i] = f.read()
            tree[(rel + "/" if rel else "") + n] = ("f", i)
    return tree, contents


class Record:
    """The record parsed into steps against the cabinet's snapshot. Each
    step is ("data", inode, op) or ("name", folders, op), where a data op
    is ("trunc", inode) or ("write", inode, offset, bytes) and a name op
    ("link", path, inode), ("mkdir", path), ("rename", a, b), ("unlink", p)
    or ("rmdir", p); or ("flush", None, op) with op ("sync", inode) or
    ("syncdir", folder).
    `replace_at[k]`: the replacement that step k is, for the FAT states."""

    def __init__(self, lines, root, tree, contents):
        self.tree0, self.contents0 = tree, contents
        real = dict(tree)
        data = {i: bytearray(c) for i, c in contents.items()}
        streams = {}  # id -> [inode, position]
        self.steps = []
        self.replace_at = {}
        nxt = len(contents)
        for line in lines:
            f = line.rstrip("\n").split("\t")
            kind = f[0]
            if kind == "deschide":
                sid, mode, p = f[1], f[2], rel_of(root, f[3])
                if p is None:
                    continue
                cur = real.get(p)
                if cur and cur[0] == "f":
                    i = cur[1]
                    if mode.startswith("w"):
                        self.steps.append(("data", i, ("trunc", i)))
                        data[i] = bytearray()
                else:
                    i = nxt
                    nxt += 1
                    data[i] = bytearray()
                    real[p] = ("f", i)
                    self.steps.append(("name", [parent(p)], ("link", p, i)))
                pos = len(data[i]) if mode.startswith("a") else 0
                streams[sid] = [i, pos]
            elif kind == "scrie":
                if f[1] not in streams:
                    continue
                s = streams[f[1]]
                b = bytes.fromhex(f[2])
                i, pos = s
                d = data[i]
                if len(d) < pos:
                    d.extend(b"\0" * (pos - len(d)))
                d[pos:pos + len(b)] = b
                self.steps.append(("data", i, ("write", i, pos, b)))
                s[1] = pos + len(b)
            elif kind == "sync":
                if f[1] in streams:
                    self.steps.append(("flush", None, ("sync", streams[f[1]][0])))
            elif kind == "sync_folder":
                p = rel_of(root, f[1])
                if p is not None:
                    self.steps.append(("flush", None, ("syncdir", p)))
            elif kind == "fa_folder":
                p = rel_of(root, f[1])
                if p is not None and p not in real:
                    real[p] = ("d",)
                    self.steps.append(("name", [parent(p)], ("mkdir", p)))
            elif kind in ("muta", "inlocuieste"):
                a, b = rel_of(root, f[1]), rel_of(root, f[2])
                if a is None or b is None:
                    continue
                if kind == "inlocuieste":
                    self.replace_at[len(self.steps)] = (a, b, real.get(a))
                rename(real, a, b)
                self.steps.append(("name", sorted({parent(a), parent(b)}), ("rename", a, b)))
            elif kind == "copiaza":
                a, b = rel_of(root, f[1]), rel_of(root, f[2])
                if b is None:
                    continue
                i = nxt
                nxt += 1
                src = real.get(a) if a is not None else None
                if src and src[0] == "f":
                    content = bytes(data[src[1]])
                else:
                    with open(f[1], "rb") as h:  # from outside the cabinet
                        content = h.read()
                data[i] = bytearray(content)
                real[b] = ("f", i)
                self.steps.append(("name", [parent(b)], ("link", b, i)))
                self.steps.append(("data", i, ("write", i, 0, content)))
            elif kind in ("sterge", "sterge_folder"):
                p = rel_of(root, f[1])
                if p is None:
                    continue
                real.pop(p, None)
                self.steps.append(("name", [parent(p)],
                                   ("unlink" if kind == "sterge" else "rmdir", p)))
        self.final = real

    def unflushed(self, k):
        """The indexes of the steps before point k that a flush before k
        did not put on disk."""
        out = []
        for j in range(k):
            kind, who, op = self.steps[j]
            if kind == "flush":
                continue
            later = self.steps[j + 1:k]
            if kind == "data":
                done = any(s[0] == "flush" and s[2] == ("sync", who) for s in later)
            else:
                done = all(any(s[0] == "flush" and s[2] == ("syncdir", d) for s in later)
                           for d in who)
            if not done:
                out.append(j)
        return out

    def state(self, k, lost=(), fat=None):
        """{relative path: bytes or None for a folder} after the steps
        before k but those in `lost`; `fat`: "both" or "neither" for the
        replacement that step k-1 is, cut in its middle."""
        tree = dict(self.tree0)
        data = {i: bytearray(c) for i, c in self.contents0.items()}
        lost = set(lost)
        for j in range(k):
            kind, _, op = self.steps[j]
            if j in lost or kind == "flush":
                continue
            if fat and j == k - 1:
                a, b, src = self.replace_at[j]
                if src and a in tree:
                    if fat == "neither":
                        tree.pop(b, None)
                    else:
                        tree[b] = tree[a]
                continue
            apply(tree, data, op)
        out = {}
        for p, e in tree.items():
            if not reachable(tree, p):
                continue
            out[p] = None if e[0] == "d" else bytes(data.get(e[1], b""))
        return out


def rename(tree, a, b):
    if a not in tree:
        return
    moved = {p: e for p, e in tree.items() if p == a or p.startswith(a + "/")}
    for p in moved:
        del tree[p]
    for p, e in moved.items():
        tree[b + p[len(a):]] = e


def apply(tree, data, op):
    if op[0] == "trunc":
        data[op[1]] = bytearray()
    elif op[0] == "write":
        _, i, pos, b = op
        d = data.setdefault(i, bytearray())
        if len(d) < pos:
            d.extend(b"\0" * (pos - len(d)))
        d[pos:pos + len(b)] = b
    elif op[0] == "link":
        tree[op[1]] = ("f", op[2])
    elif op[0] == "mkdir":
        tree.setdefault(op[1], ("d",))
    elif op[0] == "rename":
        rename(tree, op[1], op[2])
    elif op[0] == "unlink":
        if tree.get(op[1], ("d",))[0] == "f":
            del tree[op[1]]
    elif op[0] == "rmdir":
        p = op[1]
        if p in tree and not any(q.startswith(p + "/") for q in tree):
            del tree[p]


def reachable(tree, p):
    """A name lies on disk only while every folder above it does."""
    while "/" in p:
        p = parent(p)
        if tree.get(p, ("f",))[0] != "d":
            return False
    return True


def materialize(state, root):
    os.makedirs(root)
    for p in sorted(state, key=lambda x: x.count("/")):
        full = os.path.join(root, *p.split("/"))
        if state[p] is None:
            os.makedirs(full, exist_ok=True)
        else:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "wb") as f:
                f.write(state[p])


def digest(state):
    h = hashlib.sha256()
    for p in sorted(state):
        h.update(p.encode() + b"\0")
        h.update(b"D" if state[p] is None else b"F" + hashlib.sha256(state[p]).digest())
    return h.hexdigest()


def states(rec, first, answered, fat=True):
    """[(point, label, state)] of the bound above for the points `first`
    to `answered` (the point where the answer was given)."""
    out = []
    for k in range(first, answered + 1):
        un = rec.unflushed(k)
        out.append((k, "all kept", rec.state(k)))
        if un:
            out.append((k, "all unflushed lost", rec.state(k, un)))
        for j in un:
            out.append((k, "step %d lost (%s)" % (j, describe(rec.steps[j])),
                        rec.state(k, [j])))
        if fat and (k - 1) in rec.replace_at:
            for how in ("both", "neither"):
                out.append((k, "replacement %s (FAT)" % how, rec.state(k, fat=how)))
    return out


def describe(step):
    op = step[2]
    if op[0] == "write":
        return "write of %d bytes at %d" % (len(op[3]), op[2])
    return " ".join(str(x) for x in op if not isinstance(x, int))


class Explorer:
    """Runs routes with the recorder on the sweep's fixture and checks the
    power-cut states of each."""

    def __init__(self, top, jobs=4, fat=True):
        self.top, self.jobs, self.fat = top, jobs, fat
        self.fixture = os.path.join(top, "fixture")
        tf.make_fixture(self.fixture)
        # One start settles what a first start writes, as in the sweep.
        r = tf.Run(self.fixture, top)
        r.start()
        r.ask("/api/masa")
        r.stop()
        shutil.rmtree(self.fixture)
        shutil.copytree(r.root, self.fixture, symlinks=True)
        r.close()

    def record(self, route):
        """(record, first point, point of the answer, the cabinet the
        route makes after a restart)."""
        r = tf.Run(self.fixture, self.top)
        log = os.path.join(r.top, "inregistrare.txt")
        r.env["OLVI_INREGISTRARE"] = tf.Wine.path(log) if tf.WINE else log
        try:
            r.start()
            tree, contents = snapshot(r.root)
            with open(log) as f:
                first = len(f.readlines())
            r.request(route)
            with open(log) as f:
                lines = f.readlines()
            r.stop()
            r.env.pop("OLVI_INREGISTRARE")
            r.start()
            r.stop()
            done = tf.State(r, route)
            root = r.root
        finally:
            r.close()
        if tf.WINE:
            # The program's paths are the drive's: the record is read in
            # the host's.
            drive = tf.Wine.path(root)
            lines = [fara_litera(l, drive, root) for l in lines]
        rec = Record(lines[first:], root, tree, contents)
        return rec, 0, len(rec.steps), done

    def check(self, route, state, acknowledged, done):
        """The faults of one state after a start (and a second start, as a
        user would make after one that gave up)."""
        run_top = tempfile.mkdtemp(prefix="pana-", dir=self.top)
        try:
            cab = os.path.join(run_top, "c")
            materialize(state, cab)
            r = tf.Run(cab, self.top)
            try:
                try:
                    r.start()
                    r.stop()
                except RuntimeError as e:
                    return ["the start failed: %s" % e]
                after = tf.State(r, route)
                faults = after.invariants(tf.KNOWN)
                if acknowledged:
                    # Outside the cabinet (phone, backup, exports) is no
                    # answered effect of the cabinet's.
                    after.outside = done.outside
                    faults += ["answered, then lost: " + d
                               for d in tf.differences(after, done, route.may)]
                return faults
            finally:
                r.close()
        finally:
            shutil.rmtree(run_top, ignore_errors=True)

    def explore(self, routes):
        """({route: number of states checked}, [fault lines])."""
        counts, found = {}, []
        with concurrent.futures.ThreadPoolExecutor(self.jobs) as pool:
            futures = {}
            for route in routes:
                rec, first, answered, done = self.record(route)
                seen = set()
                n = 0
                for k, label, st in states(rec, first, answered, self.fat):
                    d = (digest(st), k == answered)
                    if d in seen:
                        continue
                    seen.add(d)
                    n += 1
                    f = pool.submit(self.check, route, st, k == answered, done)
                    futures[f] = (route.name, k, answered, label)
                counts[route.name] = n
            for f in concurrent.futures.as_completed(futures):
                name, k, answered, label = futures[f]
                for fault in f.result():
                    found.append("%s, point %d of %d, %s: %s" % (name, k, answered, label, fault))
        return counts, sorted(found)
