"""Black-box harness: a real server on a temporary cabinet and port.

OLVI_BIN names the binary. With OLVI_WINE set (the wine command), the
binary is olvi.exe and is started under wine; the cabinet is then given
as its Z:\\ path and answers carry Windows full paths.

Every server gets a fresh launch key (OLVI_CHEIE) and every request
carries it as the cookie olvi=KEY unless told otherwise.
"""
import hashlib
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from proces import (BIN, WINE, Proces, dechunk, exchange_on, free_port,  # noqa: E402,F401
                    new_key, win_path, with_cookie)

SEP = "\\" if WINE else "/"


_MOTIVE = None


def motive():
    """The program's table of reasons (`olvi --motive`): identifier and
    text per row, in its order; "%s" in a text is a part the refusal fills
    in."""
    global _MOTIVE
    if _MOTIVE is None:
        cmd = ([WINE] if WINE else []) + [BIN, "--motive"]
        out = subprocess.run(cmd, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                             check=True, timeout=180).stdout.decode("utf-8")
        _MOTIVE = [tuple(l.split("\t")) for l in out.replace("\r\n", "\n").splitlines() if l]
    return _MOTIVE


def eroare_pentru(motiv):
    """The identifier of the row whose text `motiv` is, or None."""
    for eroare, text in motive():
        parti = text.split("%s")
        if re.fullmatch(".+".join(map(re.escape, parti)), motiv):
            return eroare
    return None


def snapshot(top, leave_out=()):
    """Every file and folder under `top`, by relative path with "/": a
    file's content digest and time, None for a folder. `leave_out`:
    relative paths not compared (a file another program keeps rewriting)."""
    out = {}
    for d, dirs, files in os.walk(top):
        for n in dirs + files:
            p = os.path.join(d, n)
            rel = os.path.relpath(p, top).replace(os.sep, "/")
            if rel in leave_out:
                continue
            out[rel] = None
            if n in files:
                with open(p, "rb") as f:
                    out[rel] = (hashlib.sha1(f.read()).hexdigest(), os.stat(p).st_mtime_ns)
    return out


class Answer:
    def __init__(self, raw):
        self.raw = raw
        head, _, self.body = raw.partition(b"\r\n\r\n")
        self.head = head
        lines = head.decode("latin-1").split("\r\n")
        self.status_line = lines[0] if lines else ""
        parts = self.status_line.split(" ")
        self.status = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else 0
        self.headers = {}
        for l in lines[1:]:
            k, _, v = l.partition(":")
            self.headers[k.strip().lower()] = v.strip()
        # A body sent as it was made comes in chunks; `whole` says whether
        # its end came (a length-framed one is whole when all of it came).
        self.chunked = self.headers.get("transfer-encoding", "").lower() == "chunked"
        if self.chunked:
            self.body, self.whole = dechunk(self.body)
        else:
            n = self.headers.get("content-length", "")
            self.whole = not n.isdigit() or len(self.body) == int(n)

    def json(self):
        d = json.loads(self.body.decode("utf-8"))
        # Every refusal, whole or partial, names its reason by the table's
        # identifier, right after the text.
        if isinstance(d, dict) and d.get("ok") is False and "motiv" in d:
            keys = list(d)
            i = keys.index("motiv")
            assert keys[i + 1:i + 2] == ["eroare"], ("no eroare after motiv", d)
            assert d["eroare"] == eroare_pentru(d["motiv"]), ("eroare not the table's", d)
        return d

    @property
    def text(self):
        return self.body.decode("utf-8")


def query(params):
    return "&".join(k + "=" + urllib.parse.quote(str(v), safe="")
                    for k, v in params.items())


class Olvi(Proces):
    """A running server. `root` is the cabinet on the host.

    `key` is its launch key (a fresh one unless given; OLVI_CHEIE in `env`
    wins, and None there leaves the variable unset so that the server
    draws its own). Its note for a second start goes into `run`, a private
    folder of its own (XDG_RUNTIME_DIR; under wine the prefix's local
    application data folder). Starting, waiting and stopping are
    tools/proces's."""

    def __init__(self, root=None, port=None, env=None, args=None, start=True, key=None,
                 log=False):
        self.tmp = tempfile.mkdtemp(prefix="olvi-")
        # With `log` the server's stderr (the fault seams' lines) goes to a
        # file that log() reads.
        self.log_path = os.path.join(self.tmp, "stderr.txt") if log else None
        self.run = os.path.join(self.tmp, "run")
        os.mkdir(self.run, 0o700)
        super().__init__(root or os.path.join(self.tmp, "cabinet"), port=port, env=env,
                         key=key, run=self.run, args=args, err=self.log_path, append=True)
        if start:
            self.start()

    # -- process (tools/proces); `bin` may be set to a copy of the program
    # placed beside files of a test's own before start() ---------------------
    def full(self, rel=""):
        """Full path of a cabinet entry as the server writes it."""
        p = self.server_path(self.root)
        if rel:
            p += SEP + rel.replace("/", SEP)
        return p

    def stop(self):
        super().stop()
        self.proc = None

    def output(self, timeout=30):
        """Console output of a server that has ended (or is ending)."""
        out, _ = self.proc.communicate(timeout=timeout)
        return out.decode("utf-8")

    def log(self):
        """What the server wrote on stderr so far (needs `log`)."""
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def close(self):
        self.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)

    # -- HTTP --------------------------------------------------------------
    def connect(self, timeout=60):
        # A long request (a backup of thousands of files) is slower under wine.
        if self.wine:
            timeout *= 5
        s = socket.create_connection(("127.0.0.1", self.port), timeout=timeout)
        return s

    def raw(self, data, timeout=60, cookie=""):
        """Sends `data` and reads the whole answer. The cookie with the key
        goes in after the request line; `cookie` None sends none, any other
        text is sent as the Cookie header instead."""
        # Through connect(), which a test may wrap to see the connection made.
        data = with_cookie(data, self.cookie if cookie == "" else cookie)
        return exchange_on(self.connect(timeout), data)

    def request(self, method, path, params=None, body=None, headers=None, timeout=60,
                cookie=""):
        """One request; `cookie` as for raw()."""
        target = path + ("?" + query(params) if params else "")
        head = "%s %s HTTP/1.1\r\n" % (method, target)
        for k, v in (headers or {}).items():
            head += "%s: %s\r\n" % (k, v)
        if body is not None:
            head += "Content-Length: %d\r\n" % len(body)
        data = head.encode("utf-8") + b"\r\n" + (body or b"")
        return Answer(self.raw(data, timeout, cookie))

    def get(self, path, **params):
        return self.request("GET", path, params)

    def post(self, path, body, **params):
        return self.request("POST", path, params, body)

    def j(self, path, **params):
        a = self.get(path, **params)
        assert a.status == 200, (path, a.status, a.body[:200])
        assert a.whole, (path, "cut short", len(a.body))
        return a.json()

    def pj(self, path, body, **params):
        a = self.post(path, body, **params)
        assert a.status == 200, (path, a.status, a.body[:200])
        return a.json()

    # -- the cabinet on disk -------------------------------------------------
    def path(self, rel=""):
        return os.path.join(self.root, *rel.split("/")) if rel else self.root

    def write(self, rel, data=b"x"):
        p = self.path(rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(data.encode("utf-8") if isinstance(data, str) else data)
        return p

    def mkdir(self, rel):
        os.makedirs(self.path(rel), exist_ok=True)

    def read(self, rel):
        with open(self.path(rel), "rb") as f:
            return f.read()

    def exists(self, rel):
        return os.path.exists(self.path(rel))

    def ls(self, rel=""):
        return sorted(os.listdir(self.path(rel)))


class Refusals:
    """For test cases: a whole refusal, with the table's identifier for its
    reason."""

    def assertRefused(self, answer, motiv):
        eroare = eroare_pentru(motiv)
        self.assertIsNotNone(eroare, "%r is in no row of olvi --motive" % motiv)
        self.assertEqual(answer, {"ok": False, "motiv": motiv, "eroare": eroare})


class ApiTest(Refusals, unittest.TestCase):
    """One fresh server and cabinet per test."""

    env = None

    def setUp(self):
        self.o = Olvi(env=self.env)
        self.addCleanup(self.o.close)
