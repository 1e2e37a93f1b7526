"""The launch key. A request that does not carry the cookie olvi=KEY gets
403 on every route and is served nothing and changes nothing; the
window's first address /?cheie=KEY is answered 303 with the cookie; the
page cannot be framed; the key comes from OLVI_CHEIE or is drawn, is
printed in the banner and is left, readable by the user only, for a
second start on the same port."""
import glob
import os
import re
import stat
import subprocess
import unittest

from harness import WINE, Answer, ApiTest, Olvi, new_key, snapshot

PDF = b"%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n"
SECRET = b"hartie secreta din fiset"

REFUSAL = {"ok": False,
           "motiv": "cheia de pornire lipseste sau nu e buna: deschide OLVI din iconita lui",
           "eroare": "fara_cheie"}
FRAMING = {"x-frame-options": "DENY",
           "content-security-policy": "frame-ancestors 'none'"}
SET_COOKIE = "olvi={}; HttpOnly; SameSite=Strict; Path=/"

# Every route of both tables, the page, the engine folder and an unknown
# path, each with parameters that make it read or change the cabinet as
# far as it can when it runs.
ROUTES = [
    ("GET", "/", {}),
    ("GET", "/olvi.html", {}),
    ("GET", "/ocr/motor.mjs", {}),
    ("GET", "/ocr/ron.traineddata", {}),
    ("GET", "/nimic", {}),
    ("GET", "/api/nimic", {}),
    ("GET", "/api/structura", {"acte": "2"}),
    ("GET", "/api/structura/genereaza", {"cod": "", "nume": "Nou"}),
    ("GET", "/api/structura/sterge_folder", {"cod": "02"}),
    ("GET", "/api/structura/redenumeste", {"cod": "01", "nume": "Alt"}),
    ("GET", "/api/discuri", {}),
    ("GET", "/api/salvare", {"disc": "C"}),
    ("GET", "/api/masa", {}),
    ("GET", "/api/fisa", {"cale": "masa/b.pdf"}),
    ("GET", "/api/fisa/salveaza", {"cale": "masa/b.pdf", "den": "X"}),
    ("GET", "/api/deschide", {"cale": "masa/b.pdf"}),
    ("GET", "/api/telefon", {"cale": "masa/b.pdf"}),
    ("GET", "/api/exporta", {"cale": "masa/b.pdf", "nume": "x.pdf"}),
    ("GET", "/api/parametri", {}),
    ("GET", "/api/parametri/salveaza", {"curs": "5"}),
    ("GET", "/api/iesire", {}),
    ("GET", "/api/salveaza", {"cale": "masa/b.pdf", "sub": "01"}),
    ("GET", "/api/sterge", {"cale": "masa/b.pdf", "pastrez": "0"}),
    ("GET", "/api/muta", {"cai": "ACTE/01 Casa/01 - a.pdf", "sub": "02"}),
    ("GET", "/api/adu", {"cai": "ACTE/01 Casa/01 - a.pdf"}),
    ("GET", "/api/sters", {}),
    ("GET", "/api/sters/inapoi", {"nume": "20240101-000000 t.pdf"}),
    ("GET", "/api/sters/goleste", {}),
    ("GET", "/api/fisier", {"cale": "masa/b.pdf"}),
    ("GET", "/api/versiune", {}),
    ("GET", "/api/texte", {}),
    ("GET", "/api/texte/acte", {}),
    ("GET", "/api/stare", {}),
    ("GET", "/api/conflict", {"cale": "tehnic/date (1).txt"}),
    ("GET", "/api/conflict/preia", {"cale": "tehnic/date (1).txt", "chei": "C:01.01"}),
    ("POST", "/api/pdfunic", {"nume": "d"}),
    ("POST", "/api/importa", {"nume": "c.pdf"}),
    ("POST", "/api/pdflista", {"nume": "l"}),
    ("POST", "/api/texte/salveaza", {"cale": "masa/b.pdf", "fel": "pdf", "amprenta": "0" * 16}),
    ("POST", "/api/nimic", {}),
]


def wine_notes():
    """The notes olvi.exe leaves in the wine prefix's local application
    data folder."""
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    return os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", "OLVI")


class WithoutTheKey(ApiTest):
    def setUp(self):
        super().setUp()
        o = self.o
        o.mkdir("ACTE/01 Casa")
        o.mkdir("ACTE/02 Auto")
        o.write("ACTE/01 Casa/01 - a.pdf", PDF + SECRET)
        o.write("masa/b.pdf", PDF + SECRET)
        o.write("STERS/20240101-000000 t.pdf", PDF + SECRET)
        # A sync tool's copy of the cards, whose card a take-in would add.
        o.write("tehnic/date (1).txt", "C:01.01\t" + SECRET.decode() + "\t" * 18 + "\n")
        own = "127.0.0.1:%d" % o.port
        # What the old gate lets through: a plain client, and the page's
        # own headers.
        self.headers = [{}, {"Host": own, "Origin": "http://" + own,
                             "Sec-Fetch-Site": "same-origin", "Sec-Fetch-Mode": "cors"}]
        self.cookies = [None, "olvi=" + new_key(), "olvi=" + o.key[:-1],
                        "olvi=" + o.key + "0", "OLVI=" + o.key, "x=" + o.key,
                        "olvi=", o.key]

    def test_every_route_is_refused_serves_nothing_and_changes_nothing(self):
        o = self.o
        before = snapshot(o.root)
        for method, path, params in ROUTES:
            for cookie in self.cookies:
                for headers in self.headers:
                    with self.subTest(route=path, cookie=cookie, headers=headers):
                        body = PDF + SECRET if method == "POST" else None
                        a = o.request(method, path, params, body, headers, cookie=cookie)
                        self.assertEqual(a.status, 403)
                        self.assertNotIn(SECRET, a.body)
                        self.assertNotIn("set-cookie", a.headers)
                        if path.startswith("/api/"):
                            self.assertEqual(a.headers["content-type"],
                                             "application/json; charset=utf-8")
                            self.assertEqual(a.json(), REFUSAL)
                        else:
                            self.assertEqual(a.headers["content-type"], "text/html; charset=utf-8")
                            self.assertIn("Deschide OLVI din iconița lui", a.text)
                            for k, v in FRAMING.items():
                                self.assertEqual(a.headers[k], v)
        self.assertEqual(snapshot(o.root), before)
        # /api/iesire without the key did not stop it; with it, it does.
        self.assertEqual(o.j("/api/versiune")["ok"], True)
        self.assertEqual(o.j("/api/iesire"), {"ok": True})
        self.assertEqual(o.proc.wait(60), 0)

    def test_a_wrong_key_in_the_windows_address_gets_no_cookie(self):
        o = self.o
        for target in ("/?cheie=" + new_key(), "/?cheie=" + o.key[:-1], "/?cheie=",
                       "/?cheie=" + o.key + "0", "/?Cheie=" + o.key,
                       "/olvi.html?cheie=" + o.key, "/api/versiune?cheie=" + o.key,
                       "/api/fisier?cale=masa/b.pdf&cheie=" + o.key):
            with self.subTest(target=target):
                a = o.request("GET", target, cookie=None)
                self.assertEqual(a.status, 403)
                self.assertNotIn("set-cookie", a.headers)
                self.assertNotIn(SECRET, a.body)


class TheCookie(ApiTest):
    def test_the_windows_address_is_answered_with_the_cookie(self):
        o = self.o
        want = ("HTTP/1.1 303 See Other\r\nContent-Type: text/plain; charset=utf-8\r\n"
                "Content-Length: 0\r\nCache-Control: no-store\r\nConnection: close\r\n"
                "Location: /\r\nSet-Cookie: " + SET_COOKIE.format(o.key) + "\r\n"
                "X-Frame-Options: DENY\r\nContent-Security-Policy: frame-ancestors 'none'\r\n"
                "\r\n").encode()
        nav = {"Host": "127.0.0.1:%d" % o.port, "Sec-Fetch-Site": "none",
               "Sec-Fetch-Mode": "navigate"}
        for target, cookie, headers in (("/?cheie=" + o.key, None, {}),
                                        ("/?cheie=" + o.key, None, nav),
                                        ("/?x=1&cheie=" + o.key, None, {}),
                                        ("/?cheie=" + o.key, "olvi=" + o.key, {})):
            with self.subTest(target=target, cookie=cookie, headers=headers):
                self.assertEqual(o.request("GET", target, headers=headers, cookie=cookie).raw,
                                 want)

    def test_with_the_cookie_every_answer_of_the_page_forbids_framing(self):
        o = self.o
        page = o.get("/")
        self.assertEqual(page.status, 200)
        self.assertEqual(page.headers["content-type"], "text/html; charset=utf-8")
        for path in ("/", "/olvi.html"):
            for cookie in ("", None):
                with self.subTest(path=path, cookie=cookie):
                    a = o.request("GET", path, cookie=cookie)
                    self.assertEqual(a.status, 200 if cookie == "" else 403)
                    for k, v in FRAMING.items():
                        self.assertEqual(a.headers[k], v)
        # The cookie among others, as a browser sends it.
        a = o.request("GET", "/api/versiune", cookie="a=1; olvi=%s; b=2" % o.key)
        self.assertEqual(a.json()["ok"], True)


class Key(unittest.TestCase):
    def server(self, env=None):
        o = Olvi(start=False, env=env)
        self.addCleanup(o.close)
        return o

    def banner_key(self, o):
        o.start()
        self.assertEqual(o.j("/api/iesire"), {"ok": True})
        self.assertEqual(o.proc.wait(60), 0)
        first = o.output().splitlines()[0]
        m = re.fullmatch(r"OLVI versiunea \d+ - fisetul: .* - http://127\.0\.0\.1:%d/\?cheie=(.*)"
                         % o.port, first)
        self.assertTrue(m, first)
        return m.group(1)

    def test_the_key_is_olvi_cheie_when_set_else_drawn_and_shown_in_the_banner(self):
        o = self.server()
        self.assertEqual(self.banner_key(o), o.key)
        drawn = []
        for _ in range(2):
            o = self.server({"OLVI_CHEIE": None})
            o.key = "nu-e-cheia"
            # Until the banner is read, the server answers only without
            # the cookie: started without waiting for it.
            o.start(wait=False)
            line = o.proc.stdout.readline().decode()
            m = re.search(r"/\?cheie=([0-9a-f]*)\n$", line)
            self.assertTrue(m, line)
            o.key = m.group(1)
            self.assertTrue(o.wait_up())
            self.assertEqual(o.request("GET", "/?cheie=" + o.key, cookie=None).status, 303)
            self.assertEqual(o.j("/api/versiune")["ok"], True)
            drawn.append(o.key)
            o.stop()
        self.assertEqual([len(k) for k in drawn], [64, 64])
        self.assertNotEqual(drawn[0], drawn[1])

    def test_a_key_that_cannot_travel_in_an_address_stops_the_start(self):
        for bad in ("a b", "x;y", "a=b", "cheie&x=1", "ț", "k" * 129):
            with self.subTest(bad=bad):
                o = self.server({"OLVI_CHEIE": bad})
                p = subprocess.run(o.command(), env=o.env, capture_output=True, timeout=120)
                self.assertEqual(p.returncode, 2)
                out = p.stdout.decode("utf-8")
                self.assertEqual(out, "OLVI_CHEIE nu e buna: cel mult 128 litere, cifre "
                                      "sau - . _ ~\n")
                self.assertFalse(os.path.exists(o.root))
        o = self.server({"OLVI_CHEIE": "Ab0-._~" + "k" * 121})
        self.assertEqual(self.banner_key(o), "Ab0-._~" + "k" * 121)

    def notes(self, o):
        if WINE:
            return glob.glob(os.path.join(wine_notes(), "olvi-%d.adresa" % o.port))
        return glob.glob(os.path.join(o.run, "olvi-%d.adresa" % o.port))

    def test_the_address_is_left_for_the_users_second_start_and_taken_at_the_stop(self):
        o = self.server()
        o.start()
        url = "http://127.0.0.1:%d/?cheie=%s" % (o.port, o.key)
        notes = self.notes(o)
        self.assertEqual(len(notes), 1, notes)
        with open(notes[0], "rb") as f:
            self.assertEqual(f.read(), url.encode())
        if not WINE:
            self.assertEqual(stat.S_IMODE(os.stat(notes[0]).st_mode), 0o600)
            self.assertEqual(os.listdir(o.run), ["olvi-%d.adresa" % o.port])
        # A second start on the port ends at once, leaves the note and the
        # first one serving.
        p = subprocess.run(o.command(), env=o.env, capture_output=True, timeout=120)
        self.assertEqual(p.returncode, 0)
        self.assertIn("OLVI este deja pornita (portul %d e ocupat)." % o.port, p.stdout.decode())
        self.assertEqual(self.notes(o), notes)
        self.assertEqual(o.j("/api/versiune")["ok"], True)
        o.stop()
        self.assertEqual(self.notes(o), [])

    @unittest.skipIf(WINE, "the private folder is wine's own")
    def test_without_a_private_runtime_folder_the_users_cache_folder_is_used(self):
        for runtime in ("", "relativ", "loose"):
            with self.subTest(runtime=runtime):
                o = self.server()
                home = os.path.join(o.tmp, "home")
                os.mkdir(home)
                if runtime == "loose":
                    runtime = os.path.join(o.tmp, "loose")
                    os.mkdir(runtime, 0o755)
                o.env.update({"XDG_RUNTIME_DIR": runtime, "HOME": home})
                o.env.pop("XDG_CACHE_HOME", None)
                o.start()
                folder = os.path.join(home, ".cache", "olvi")
                self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700)
                note = os.path.join(folder, "olvi-%d.adresa" % o.port)
                self.assertEqual(stat.S_IMODE(os.stat(note).st_mode), 0o600)
                with open(note) as f:
                    self.assertTrue(f.read().endswith("?cheie=" + o.key))
                o.stop()
                self.assertEqual(os.listdir(folder), [])


if __name__ == "__main__":
    unittest.main()
