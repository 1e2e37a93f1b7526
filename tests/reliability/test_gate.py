"""The request gate and path traversal. Forged requests (a foreign Host,
another site's Origin, Sec-Fetch-Site cross-site or same-site) to every
route that changes the cabinet are turned away with 403 and change
nothing, while the page's own headers and a request with no browser
headers go through. A traversal corpus sent to every route that takes a
path never reads or changes a file outside the cabinet and never hangs
the server."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "api"))
from harness import ApiTest, WINE, snapshot  # noqa: E402

SECRET = b"secret outside the cabinet\n"
PDF = b"%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n"


class Gate(ApiTest):
    def setUp(self):
        super().setUp()
        o = self.o
        o.mkdir("ACTE/01 Casa")
        o.write("ACTE/01 Casa/01 - a.pdf", PDF + b"a")
        o.write("masa/b.pdf", PDF + b"b")
        o.write("STERS/20240101-000000 t.pdf", PDF + b"t")
        own = "127.0.0.1:%d" % o.port
        self.own = {"Host": own, "Origin": "http://" + own, "Sec-Fetch-Site": "same-origin"}
        self.forged = [
            {"Host": "evil.example"},
            {"Host": "127.0.0.1:%d" % (o.port + 1)},
            {"Host": own, "Origin": "http://evil.example"},
            {"Host": own, "Origin": "null"},
            {"Host": own, "Sec-Fetch-Site": "cross-site", "Sec-Fetch-Mode": "cors"},
            {"Host": own, "Sec-Fetch-Site": "same-site", "Sec-Fetch-Mode": "no-cors"},
            {"Host": own, "Sec-Fetch-Site": "cross-site", "Sec-Fetch-Mode": "navigate"},
        ]

    # Each changes the cabinet when it runs.
    CHANGING = [
        ("GET", "/api/fisa/salveaza", {"cale": "masa/b.pdf", "den": "X"}),
        ("GET", "/api/salveaza", {"cale": "masa/b.pdf", "sub": "01"}),
        ("GET", "/api/sterge", {"cale": "masa/b.pdf", "pastrez": "1"}),
        ("GET", "/api/muta", {"cai": "ACTE/01 Casa/01 - a.pdf", "sub": ""}),
        ("GET", "/api/adu", {"cai": "ACTE/01 Casa/01 - a.pdf"}),
        ("GET", "/api/parametri/salveaza", {"curs": "5"}),
        ("GET", "/api/structura/genereaza", {"cod": "", "nume": "Nou"}),
        ("GET", "/api/structura/redenumeste", {"cod": "01", "nume": "Alt"}),
        ("GET", "/api/telefon", {"cale": "masa/b.pdf"}),
        ("GET", "/api/sters/inapoi", {"nume": "20240101-000000 t.pdf"}),
        ("GET", "/api/sters/goleste", {}),
        ("POST", "/api/importa", {"nume": "c.pdf"}),
        ("POST", "/api/pdfunic", {"nume": "d"}),
    ]

    def send(self, method, path, params, headers):
        body = PDF if method == "POST" else None
        return self.o.request(method, path, params, body, headers)

    def test_forged_requests_change_nothing(self):
        before = snapshot(self.o.root)
        for method, path, params in self.CHANGING:
            for h in self.forged:
                with self.subTest(path=path, headers=h):
                    self.assertEqual(self.send(method, path, params, h).status, 403)
        for h in self.forged:
            self.assertEqual(self.o.request("GET", "/api/iesire", None, None, h).status, 403)
        self.assertEqual(snapshot(self.o.root), before)
        self.assertEqual(self.o.get("/api/versiune").status, 200)

    def test_the_pages_own_requests_and_plain_clients_go_through(self):
        for headers in (self.own, {}):
            before = snapshot(self.o.root)
            a = self.send("GET", "/api/parametri/salveaza", {"curs": str(len(headers))}, headers)
            self.assertTrue(a.json()["ok"])
            self.assertNotEqual(snapshot(self.o.root), before)
        nav = {"Host": self.own["Host"], "Sec-Fetch-Site": "cross-site", "Sec-Fetch-Mode": "navigate"}
        self.assertEqual(self.o.request("GET", "/", None, None, nav).status, 200)


# Dot segments, encoded dots and slashes, backslashes, colons, Windows
# device names, zero bytes, overlong paths. Each is sent raw, as the text
# of the query value (encoded forms stay encoded for the server to decode).
TRAVERSAL = [
    "ACTE/../../outside/secret.txt", "masa/../../outside/secret.txt",
    "masa/..", "ACTE/..", "ACTE/../outside", "masa/./../../outside/secret.txt",
    "ACTE%2F..%2F..%2Foutside%2Fsecret.txt", "masa%2f%2e%2e%2f%2e%2e%2foutside%2fsecret.txt",
    "%2e%2e/outside/secret.txt", "ACTE/%2E%2E/%2E%2E/outside/secret.txt",
    "masa%252F..%252F..%252Foutside", "masa/%c0%ae%c0%ae/%c0%ae%c0%ae/outside/secret.txt",
    "masa\\..\\..\\outside\\secret.txt", "masa/%5C..%5C..%5Coutside%5Csecret.txt",
    "ACTE/..%5C..%5Coutside", "masa/C:..", "C:/Windows/win.ini", "masa/C:%5Cx",
    "ACTE/CON", "masa/NUL", "masa/aux.pdf", "masa/COM1", "masa/LPT1.txt", "ACTE/con/x",
    "/etc/passwd", "//etc/passwd", "%2Fetc%2Fpasswd", "file:///etc/passwd",
    "masa/a%00/../../outside/secret.txt", "ACTE%00/../../outside/secret.txt",
    "masa/...", "masa/.../...", "ACTE//..//..//outside", "masa/" + "a" * 5000,
    "masa/" + "../" * 2000 + "outside/secret.txt", "ACTE/" + "x/" * 3000,
    "GHID.pdf/../outside/secret.txt", "masa/b.pdf/..", "Masa/../outside/secret.txt",
    "ACTEX/../outside/secret.txt", "masa/ ../../outside/secret.txt",
]

# Every route that takes a path, with the parameter that carries it; the
# other parameters make it go as far as it can.
ROUTES = [
    ("GET", "/api/fisier", "cale", {}),
    ("GET", "/api/fisa", "cale", {}),
    ("GET", "/api/fisa/salveaza", "cale", {"den": "X"}),
    ("GET", "/api/salveaza", "cale", {"sub": "01"}),
    ("GET", "/api/sterge", "cale", {"pastrez": "0"}),
    ("GET", "/api/sterge", "cale", {"pastrez": "1"}),
    ("GET", "/api/muta", "cai", {"sub": "01"}),
    ("GET", "/api/muta", "cai", {"inapoi": "1", "_back": "1"}),
    ("GET", "/api/adu", "cai", {}),
    ("GET", "/api/telefon", "cale", {}),
    ("GET", "/api/deschide", "cale", {}),
    ("GET", "/api/exporta", "cale", {"nume": "x.pdf"}),
    ("GET", "/api/exporta", "nume", {"cale": "masa/b.pdf"}),
    ("GET", "/api/structura/genereaza", "nume", {"cod": "01"}),
    ("GET", "/api/structura/redenumeste", "nume", {"cod": "01"}),
    ("GET", "/api/sters/inapoi", "nume", {}),
    ("POST", "/api/importa", "nume", {}),
    ("POST", "/api/pdfunic", "nume", {}),
]


@unittest.skipIf(WINE, "the outside file is a host path")
class Traversal(ApiTest):
    def setUp(self):
        # The opener and the picker record what they are asked for.
        tmp = os.environ.get("TMPDIR", "/tmp")
        self.log = os.path.join(tmp, "olvi-traversal-%d.log" % os.getpid())
        stub = self.log + ".sh"
        with open(stub, "w") as f:
            f.write('#!/bin/sh\nfor a; do last="$a"; done\necho "$last" >> %s\n' % self.log)
        os.chmod(stub, 0o755)
        self.addCleanup(lambda: [os.path.exists(p) and os.remove(p) for p in (stub, self.log)])
        self.env = {"OLVI_DESCHIDE": stub, "OLVI_ALEGE": "/bin/false"}
        super().setUp()
        o = self.o
        self.outside = os.path.join(o.tmp, "outside")
        os.makedirs(self.outside)
        with open(os.path.join(self.outside, "secret.txt"), "wb") as f:
            f.write(SECRET)
        o.mkdir("ACTE/01 Casa")
        o.write("ACTE/01 Casa/01 - a.pdf", PDF + b"a")
        o.write("masa/b.pdf", PDF + b"b")

    def raw_get(self, method, path, q):
        target = path + "?" + q
        body = PDF if method == "POST" else b""
        head = "%s %s HTTP/1.1\r\nContent-Length: %d\r\n\r\n" % (method, target, len(body))
        from harness import Answer
        return Answer(self.o.raw(head.encode("latin-1") + body, timeout=40))

    def test_no_path_leaves_the_cabinet(self):
        outside_before = snapshot(self.outside)
        for method, path, name, extra in ROUTES:
            for evil in TRAVERSAL:
                value = evil
                if extra.get("_back"):
                    value = "ACTE/01 Casa/01 - a.pdf%09" + evil
                q = "&".join(["%s=%s" % (name, value)] +
                             ["%s=%s" % (k, v) for k, v in extra.items() if not k.startswith("_")])
                with self.subTest(route=path, param=name, value=evil[:60]):
                    a = self.raw_get(method, path, q)
                    self.assertIn(a.status, (200, 404))
                    self.assertNotIn(SECRET.strip(), a.body)
                    self.assertNotIn(b"root:x:0:0", a.body)
            # The server still answers after each route's corpus.
            self.assertEqual(self.o.get("/api/versiune").status, 200)
        self.assertEqual(snapshot(self.outside), outside_before)
        # Nothing appeared beside the cabinet, and the opener was never
        # handed a path outside it.
        self.assertEqual(sorted(os.listdir(self.o.tmp)), ["cabinet", "outside", "run"])
        opened = b""
        if os.path.exists(self.log):
            with open(self.log, "rb") as f:
                opened = f.read()
        inside = os.fsencode(os.path.realpath(self.o.root)) + b"/"
        for p in filter(None, opened.split(b"\n")):
            self.assertTrue(os.path.realpath(p).startswith(inside), p)


if __name__ == "__main__":
    unittest.main()
