"""The server shell: start-up, the connection loop, framing, routes, files."""
import os
import re
import shutil
import socket
import subprocess
import time
import unittest

from harness import BIN, SEP, ApiTest, Olvi, free_port, with_cookie

HEAD = ("HTTP/1.1 {status}\r\nContent-Type: {ctype}\r\nContent-Length: {n}\r\n"
        "Cache-Control: no-store\r\nConnection: close\r\n{extra}\r\n")


def head(status, ctype, n, extra=""):
    return HEAD.format(status=status, ctype=ctype, n=n, extra=extra).encode()


def inline(simple, exact):
    return "Content-Disposition: inline; filename=\"%s\"; filename*=UTF-8''%s\r\n" % (simple, exact)


class StartUp(unittest.TestCase):
    def run_once(self, o, args, timeout=60):
        p = subprocess.run(o.command(args), env=o.env, capture_output=True,
                           timeout=timeout)
        return p.returncode, p.stdout.decode("utf-8")

    def test_the_reasons_table_is_printed_and_nothing_is_made(self):
        # From a folder of its own, where a start without arguments would
        # make the cabinet: --motive must not be taken for a cabinet either.
        o = Olvi(start=False)
        self.addCleanup(o.close)
        prog = os.path.join(o.tmp, "prog")
        os.makedirs(prog)
        exe = os.path.join(prog, os.path.basename(BIN))
        shutil.copy(BIN, exe)
        cmd = o.command(["--motive"])
        cmd[cmd.index(BIN)] = exe
        p = subprocess.run(cmd, env=o.env, capture_output=True, timeout=180, cwd=prog)
        self.assertEqual(p.returncode, 0)
        self.assertEqual(sorted(os.listdir(prog)), [os.path.basename(BIN)])
        rows = [l.split("\t") for l in p.stdout.decode("utf-8").replace("\r\n", "\n").splitlines()]
        self.assertTrue(all(len(r) == 2 for r in rows), rows)
        ids, texts = [r[0] for r in rows], [r[1] for r in rows]
        self.assertEqual([i for i in ids if not re.fullmatch("[a-z0-9_]+", i)], [])
        self.assertEqual(len(set(ids)), len(ids))
        self.assertEqual(len(set(texts)), len(texts))
        self.assertIn(["act_lipsa", "actul nu mai exista"], rows)
        self.assertIn(["doar_citire", "fisetul e deschis %s: aici doar il poti citi"], rows)

    def test_missing_parent_folder_stops_with_the_archive_path(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        root = os.path.join(o.tmp, "nu", "exista")
        o.root = root
        rc, out = self.run_once(o, [o.server_path(root), str(o.port)])
        self.assertEqual(rc, 1)
        self.assertEqual(out, "Nu pot face folderul %s\n" % o.full("ACTE"))

    def test_invalid_port_is_refused(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        for bad in ("abc", "0", "70000", "-1", "80x"):
            with self.subTest(port=bad):
                rc, out = self.run_once(o, [o.server_path(o.root), bad])
                self.assertNotEqual(rc, 0)
                self.assertIn("nu e bun", out)
                self.assertIn(bad, out)

    def test_cabinet_paths_that_would_be_cut_or_empty_stop_and_create_nothing(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        top = os.path.join(o.tmp, "lung")
        long_root = os.path.join(top, "c" * 200, "d" * 200, "e" * 200)  # over 511 bytes
        # An empty cabinet would be the root of the disk (wine's too is /):
        # whatever a faulty build makes there goes again.
        at_root = ["/ACTE", "/masa", "/STERS", "/tehnic"]
        if any(os.path.exists(p) for p in at_root):
            self.skipTest("the file system's root holds a cabinet folder")
        for p in at_root:
            self.addCleanup(shutil.rmtree, p, True)
        cases = [  # argument, the start of the console line
            ("", "Folderul fisetului e gol"),
            (o.server_path(long_root), "Calea fisetului e prea lunga (%d octeti, cel mult 511)"
             % len(o.server_path(long_root))),
        ]
        for arg, line in cases:
            with self.subTest(arg=arg[:20]):
                rc, out = self.run_once(o, [arg, str(o.port)], timeout=20)
                self.assertEqual(rc, 2)
                self.assertTrue(out.startswith(line), out)
                self.assertEqual(out.count("\n"), 1)
        self.assertFalse(os.path.exists(top))
        self.assertEqual([p for p in at_root if os.path.exists(p)], [])
        # The program's own folder: cut, it would serve another folder's page.
        prog = os.path.join(o.tmp, "p" * 200, "q" * 200, "r" * 200)
        os.makedirs(prog)
        exe = os.path.join(prog, os.path.basename(BIN))
        shutil.copy(BIN, exe)
        cmd = o.command([o.server_path(o.root), str(o.port)])
        cmd[cmd.index(BIN)] = exe
        p = subprocess.run(cmd, env=o.env, capture_output=True, timeout=60)
        out = p.stdout.decode("utf-8")
        if o.wine and not out:
            self.skipTest("wine does not start a program from a path this long")
        self.assertEqual(p.returncode, 2)
        self.assertTrue(out.startswith("Calea programului e prea lunga ("), out)
        self.assertFalse(os.path.exists(o.root))
        # A cabinet path of 511 bytes is served.
        root = os.path.join(o.tmp, "r" * 200, "s" * 200, "t")
        root += "t" * (511 - len(o.server_path(root)))
        os.makedirs(os.path.dirname(root))
        o.root = root
        o.start()
        self.assertEqual(o.j("/api/versiune")["root"], o.full())

    def test_port_with_leading_zeros(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        o.args = [o.server_path(o.root), "00" + str(o.port)]
        o.start()
        self.assertEqual(o.j("/api/iesire"), {"ok": True})
        self.assertEqual(o.proc.wait(30), 0)
        self.assertIn("http://127.0.0.1:%d/?cheie=%s\n" % (o.port, o.key), o.output())

    def test_migration_whose_card_save_fails_runs_again_at_the_next_start(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        o.write("ACTE/05 Casa/03 - x.pdf", b"abc")
        old = "A:e16801510db89efd\tTitlu" + "\t" * 18 + "\n"
        o.write("tehnic/date.txt", old)
        o.mkdir("tehnic/date.nou")  # the card save goes through it: blocked

        def run():
            o.port = free_port()
            o.start()
            self.assertEqual(o.j("/api/iesire"), {"ok": True})
            self.assertEqual(o.proc.wait(30), 0)
            return o.output().splitlines()[1:-1]  # between banner and stop line

        self.assertEqual(run(), ["v16: nu pot scrie tehnic\\date.txt - fisele raman pe "
                                 "amprenta; incerc din nou la pornirea urmatoare."])
        self.assertEqual(o.read("tehnic/date.txt"), old.encode())
        # The copy of the old cards waits for the start that finishes.
        self.assertEqual(sorted(os.listdir(o.path("tehnic"))),
                         ["amprente.txt", "blocare.txt", "date.nou", "date.txt", "date_inainte_de_v16.nou"])
        self.assertEqual(o.read("tehnic/date_inainte_de_v16.nou"), old.encode())
        os.rmdir(o.path("tehnic/date.nou"))
        self.assertEqual(run(), ["v16: 1 fise de acte trecute pe cod (copia veche: "
                                 "tehnic\\date_inainte_de_v16.txt)"])
        self.assertEqual(o.read("tehnic/date.txt"),
                         ("C:05.03\tTitlu" + "\t" * 18 + "\n").encode())
        self.assertEqual(o.read("tehnic/date_inainte_de_v16.txt"), old.encode())
        self.assertFalse(o.exists("tehnic/date_inainte_de_v16.nou"))
        self.assertEqual(run(), [])

    def test_two_arguments_make_the_cabinet_and_banner(self):
        o = Olvi()
        self.addCleanup(o.close)
        for d in ("ACTE", "masa", "masa/aduse", "STERS", "tehnic"):
            self.assertTrue(os.path.isdir(o.path(d)), d)
        v = o.j("/api/versiune")
        self.assertEqual(v, {"ok": True, "versiune": 32, "root": o.full()})
        a = o.get("/api/iesire")
        self.assertEqual(a.json(), {"ok": True})
        self.assertEqual(o.proc.wait(30), 0)
        out = o.output()
        self.assertEqual(out.splitlines()[0],
                         "OLVI versiunea 32 - fisetul: %s - http://127.0.0.1:%d/?cheie=%s"
                         % (o.full("ACTE"), o.port, o.key))
        self.assertTrue(out.endswith("OLVI oprita din EXIT.\n"), out)

    def test_existing_files_are_left_alone(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        o.write("ACTE/01 Casa/01 - a.pdf", b"%PDF-1.4 a")
        o.write("tehnic/parametri.txt", b"curs=5\n")
        o.start()
        self.assertEqual(o.read("ACTE/01 Casa/01 - a.pdf"), b"%PDF-1.4 a")
        self.assertEqual(o.read("tehnic/parametri.txt"), b"curs=5\n")

    def test_second_copy_on_a_taken_port_ends_and_the_first_serves_on(self):
        o = Olvi()
        self.addCleanup(o.close)
        rc, out = self.run_once(o, [o.server_path(o.root), str(o.port)])
        self.assertEqual(rc, 0)
        self.assertEqual(out, "OLVI este deja pornita (portul %d e ocupat).\n" % o.port)
        self.assertTrue(o.j("/api/versiune")["ok"])

    def test_default_cabinet_and_port(self):
        # Without arguments the cabinet is the executable's folder and the
        # port is 8795; one argument gives the cabinet only.
        probe = socket.socket()
        try:
            probe.bind(("127.0.0.1", 8795))
        except OSError:
            self.skipTest("port 8795 is in use on this machine")
        finally:
            probe.close()
        for with_arg in (False, True):
            with self.subTest(one_argument=with_arg):
                o = Olvi(start=False, port=8795)
                self.addCleanup(o.close)
                exe_dir = os.path.join(o.tmp, "prog")
                os.makedirs(exe_dir)
                exe = os.path.join(exe_dir, os.path.basename(BIN))
                shutil.copy(BIN, exe)
                shutil.copy(os.path.join(os.path.dirname(BIN), "olvi.html"), exe_dir)
                o.bin = exe
                if with_arg:
                    o.args = [o.server_path(o.root)]
                else:
                    o.args = []
                    o.root = exe_dir
                o.start()
                self.assertEqual(o.j("/api/versiune")["root"], o.full())
                self.assertTrue(os.path.isdir(os.path.join(o.root, "ACTE")))
                self.assertEqual(o.get("/").status, 200)
                o.stop()


class Loop(ApiTest):
    def test_33rd_connection_evicts_the_first(self):
        conns = []
        self.addCleanup(lambda: [c.close() for c in conns])
        for _ in range(32):
            conns.append(self.o.connect())
            time.sleep(0.02)
        conns.append(self.o.connect())
        conns[0].settimeout(15)
        self.assertEqual(conns[0].recv(10), b"")  # closed unanswered
        conns[-1].sendall(with_cookie(b"GET /api/versiune HTTP/1.1\r\n\r\n", self.o.cookie))
        conns[-1].settimeout(15)
        self.assertTrue(conns[-1].recv(100).startswith(b"HTTP/1.1 200 OK"))
        # The second connection still holds its slot and is served.
        conns[1].sendall(with_cookie(b"GET /api/versiune HTTP/1.1\r\n\r\n", self.o.cookie))
        conns[1].settimeout(15)
        self.assertTrue(conns[1].recv(100).startswith(b"HTTP/1.1 200 OK"))

    def test_peer_that_closes_before_sending_gets_nothing_and_loop_goes_on(self):
        for _ in range(3):
            self.o.connect().close()
        self.assertEqual(self.o.raw(b""), b"")
        self.assertTrue(self.o.j("/api/versiune")["ok"])

    def test_silent_connection_is_closed_after_about_half_a_minute(self):
        c = self.o.connect()
        self.addCleanup(c.close)
        t0 = time.time()
        c.settimeout(60)
        self.assertEqual(c.recv(10), b"")
        waited = time.time() - t0
        self.assertGreaterEqual(waited, 30)
        self.assertLess(waited, 40)


class Framing(ApiTest):
    def test_answer_heads_are_byte_exact(self):
        a = self.o.get("/api/versiune")
        self.assertEqual(a.head + b"\r\n\r\n",
                         head("200 OK", "application/json; charset=utf-8", len(a.body)))
        a = self.o.get("/nimic")
        self.assertEqual(a.raw, head("404 Not Found", "text/plain", 1) + b"?")

    def test_other_methods_use_the_get_table(self):
        for m in ("HEAD", "PUT", "DELETE", "X"):
            with self.subTest(method=m):
                a = self.o.request(m, "/api/versiune")
                self.assertEqual(a.status, 200)
                self.assertEqual(a.json()["versiune"], 32)
        a = Answer_of(self.o.raw(b"\r\n\r\n"))
        self.assertEqual(a.status, 404)

    def test_post_framing_refusals(self):
        bad = "cerere gresita (PDF prea mare?)"
        cases = [
            b"POST /api/importa HTTP/1.1\r\nX-Alt: x\r\n\r\n",
            b"POST /api/importa HTTP/1.1\r\nContent-Length: -3\r\n\r\n",
            b"POST /api/importa HTTP/1.1\r\nContent-Length: 314572801\r\n\r\n",
            b"POST /api/importa HTTP/1.1\r\nContent-Length: 4294967296\r\n\r\n",
        ]
        for data in cases:
            with self.subTest(data=data):
                self.assertRefused(Answer_of(self.o.raw(data)).json(), bad)

    def test_post_body_that_stops_short_is_refused(self):
        s = self.o.connect()
        s.sendall(with_cookie(b"POST /api/importa?nume=a HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc",
                              self.o.cookie))
        s.shutdown(socket.SHUT_WR)
        data = b""
        while True:
            b = s.recv(4096)
            if not b:
                break
            data += b
        s.close()
        self.assertRefused(Answer_of(data).json(), "fisierul nu a ajuns intreg la olvi.exe")

    def test_post_bodies_reach_the_post_table(self):
        unknown = {"ok": False, "motiv": "cerere necunoscuta", "eroare": "cerere_necunoscuta"}
        # Lower-case header, zero bytes.
        a = Answer_of(self.o.raw(b"POST /api/versiune HTTP/1.1\r\ncontent-length: 0\r\n\r\n"))
        self.assertEqual(a.json(), unknown)
        # Body bytes sent with the head count and are not waited for again.
        t0 = time.time()
        a = Answer_of(self.o.raw(
            b"POST /api/masa HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello"))
        self.assertEqual(a.json(), unknown)
        self.assertLess(time.time() - t0, 8)
        # GET to a POST route is a 404.
        self.assertEqual(self.o.get("/api/pdfunic").status, 404)

    def test_overlong_target_is_cut(self):
        t = "/api/versiune" + "a" * 30000
        a = Answer_of(self.o.raw(("GET %s HTTP/1.1\r\n\r\n" % t).encode()))
        self.assertEqual(a.status, 404)
        # The cut happens before the query split, so this query is lost.
        t = "/" + "b" * 23998 + "?x"
        a = Answer_of(self.o.raw(("GET %s HTTP/1.1\r\n\r\n" % t).encode()))
        self.assertEqual(a.raw, head("404 Not Found", "text/plain", 1) + b"?")

    def test_oversize_head_is_parsed_as_received(self):
        data = b"GET /api/versiune HTTP/1.1\r\nX: " + b"a" * 40000
        a = Answer_of(self.o.raw(data))
        self.assertEqual(a.json()["versiune"], 32)


def Answer_of(raw):
    from harness import Answer
    return Answer(raw)


class Routes(ApiTest):
    def test_page_and_its_404(self):
        for p in ("/", "/olvi.html", "/?x=1", "/olvi.html?a"):
            with self.subTest(path=p):
                a = self.o.get(p) if "?" not in p else Answer_of(
                    self.o.raw(("GET %s HTTP/1.1\r\n\r\n" % p).encode()))
                self.assertEqual(a.status, 200)
                self.assertEqual(a.headers["content-type"], "text/html; charset=utf-8")
                self.assertIn(b"<title>OLVI</title>", a.body)
        for p in ("/OLVI.HTML", "/index.html", "/api/versiune/"):
            with self.subTest(path=p):
                self.assertEqual(self.o.get(p).raw,
                                 head("404 Not Found", "text/plain", 1) + b"?")

    def test_missing_page_says_so(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        exe_dir = os.path.join(o.tmp, "prog")
        os.makedirs(exe_dir)
        exe = os.path.join(exe_dir, os.path.basename(BIN))
        shutil.copy(BIN, exe)
        o.bin = exe
        o.start()
        a = o.get("/")
        self.assertEqual(a.status, 404)
        self.assertEqual(a.text, "olvi.html lipseste de langa olvi.exe")
        with open(os.path.join(exe_dir, "olvi.html"), "w") as f:
            f.write("<title>OLVI</title>nou")
        self.assertEqual(o.get("/").text, "<title>OLVI</title>nou")

    def test_exit_answers_then_stops(self):
        idle = self.o.connect()
        self.addCleanup(idle.close)
        a = self.o.get("/api/iesire")
        self.assertEqual(a.raw, head("200 OK", "application/json; charset=utf-8", 11)
                         + b'{"ok":true}')
        self.assertEqual(self.o.proc.wait(30), 0)
        idle.settimeout(10)
        self.assertEqual(idle.recv(10), b"")
        with self.assertRaises(OSError):
            self.o.get("/api/versiune")


class Files(ApiTest):
    def test_content_types(self):
        cases = [
            ("ACTE/01 Casa/01 - Act.PDF", "application/pdf"),
            ("masa/scan.jpeg", "image/jpeg"),
            ("masa/a.JPG", "image/jpeg"),
            ("masa/a.png", "image/png"),
            ("masa/a.gif", "image/gif"),
            ("masa/a.bmp", "image/bmp"),
            ("masa/a.webp", "image/webp"),
            ("masa/a.tiff", "application/octet-stream"),
            ("masa/fara", "application/octet-stream"),
            ("masa/note.txt", "text/plain; charset=utf-8"),
            ("masa/ăîșț.pdf", "application/pdf"),
            ("GHID.pdf", "application/pdf"),
            ("PRIMUL_PAS.txt", "text/plain; charset=utf-8"),
            ("OLVI_film.mp4", "application/octet-stream"),
            ("OLVI_film.html", "application/octet-stream"),
        ]
        for rel, ctype in cases:
            with self.subTest(rel=rel):
                data = ("continut " + rel).encode()
                self.o.write(rel, data)
                a = self.o.get("/api/fisier", cale=rel)
                start = head("200 OK", ctype, len(data))[:-2]  # the name's line follows
                self.assertEqual(a.raw[:len(start)], start)
                self.assertTrue(a.raw.endswith(b"\r\n\r\n" + data))

    def test_the_answer_names_the_document_for_the_viewer_and_a_download(self):
        # A plain ASCII name with every byte the header could misread made
        # "_", and the exact UTF-8 name percent-encoded.
        cases = [
            ("masa/Factura 2024.pdf", "Factura 2024.pdf", "Factura%202024.pdf"),
            ("ACTE/01 Casa/01 - Contract vânzare-cumpărare.pdf",
             "01 - Contract v__nzare-cump__rare.pdf",
             "01%20-%20Contract%20v%C3%A2nzare-cump%C4%83rare.pdf"),
            ("masa/a; filename=x.pdf", "a; filename=x.pdf", "a%3B%20filename%3Dx.pdf"),
            ('masa/a "b".pdf', "a _b_.pdf", "a%20%22b%22.pdf"),
            ("masa/100% sigur.txt", "100% sigur.txt", "100%25%20sigur.txt"),
        ]
        for rel, simple, exact in cases:
            with self.subTest(rel=rel):
                if '"' in rel and self.o.wine:
                    continue  # Windows names hold no quote
                self.o.write(rel, b"x")
                a = self.o.get("/api/fisier", cale=rel)
                tip = "text/plain; charset=utf-8" if rel.endswith(".txt") else "application/pdf"
                self.assertEqual(a.raw, head("200 OK", tip, 1, inline(simple, exact)) + b"x")

    def test_empty_file(self):
        self.o.write("masa/gol.pdf", b"")
        a = self.o.get("/api/fisier", cale="masa/gol.pdf")
        self.assertEqual(a.raw, head("200 OK", "application/pdf", 0, inline("gol.pdf", "gol.pdf")))

    def test_refusals_are_the_same_404(self):
        self.o.write("tehnic/date.txt", b"secret")
        outside = os.path.join(os.path.dirname(self.o.root), "afara.txt")
        with open(outside, "w") as f:
            f.write("afara")
        for cale in ("", "ACTE", "masa/nu.pdf", "masa/../tehnic/date.txt",
                     "tehnic/date.txt", "ACTE/../../afara.txt", "masa\\..\\x",
                     "masa/C:x", "acte/x"):
            with self.subTest(cale=cale):
                self.assertEqual(self.o.get("/api/fisier", cale=cale).raw,
                                 head("404 Not Found", "text/plain", 1) + b"?")
        a = Answer_of(self.o.raw(b"GET /api/fisier HTTP/1.1\r\n\r\n"))
        self.assertEqual(a.status, 404)
        a = Answer_of(self.o.raw(
            b"GET /api/fisier?cale=ACTE%2F..%2F..%2Fafara.txt HTTP/1.1\r\n\r\n"))
        self.assertEqual(a.status, 404)


    def test_a_fifo_is_not_a_file_and_does_not_block(self):
        if self.o.wine:
            self.skipTest("FIFOs are a Linux file-system object")
        os.mkfifo(self.o.path("masa/tub.pdf"))
        a = self.o.get("/api/fisier", cale="masa/tub.pdf")
        self.assertEqual(a.status, 404)
        self.assertTrue(self.o.j("/api/versiune")["ok"])


class Gate(ApiTest):
    def test_foreign_requests_are_refused_before_routing(self):
        p = self.o.port
        forged = [
            {"Host": "evil.example"},
            {"Host": "127.0.0.1:%d.evil.example" % p},
            {"Origin": "http://evil.example"},
            {"Origin": "null"},
            {"Sec-Fetch-Site": "cross-site"},
            {"Sec-Fetch-Site": "same-site"},
        ]
        for h in forged:
            with self.subTest(headers=h):
                a = self.o.request("GET", "/api/iesire", headers=h)
                self.assertEqual(a.status, 403)
                self.assertTrue(a.status_line.startswith("HTTP/1.1 403 Forbidden"))
                self.assertEqual(a.headers["content-type"], "text/plain; charset=utf-8")
        a = self.o.request("POST", "/api/importa", {"nume": "x.pdf"}, b"%PDF-1.4",
                           {"Origin": "http://evil.example"})
        self.assertEqual(a.status, 403)
        self.assertEqual(self.o.ls("masa"), ["aduse"])
        self.assertTrue(self.o.j("/api/versiune")["ok"])  # still running

    def test_default_http_port_takes_the_host_without_its_port(self):
        probe = socket.socket()
        try:
            probe.bind(("127.0.0.1", 80))
        except OSError:
            self.skipTest("port 80 is in use or not permitted on this machine")
        finally:
            probe.close()
        o = Olvi(port=80)
        self.addCleanup(o.close)
        cases = [  # headers, status
            ({"Host": "127.0.0.1", "Origin": "http://127.0.0.1"}, 200),
            ({"Host": "localhost", "Origin": "http://localhost",
              "Sec-Fetch-Site": "same-origin"}, 200),
            ({"Host": "127.0.0.1:80", "Origin": "http://127.0.0.1:80"}, 200),
            ({"Host": "127.0.0.1:81"}, 403),
            ({"Host": "127.0.0.1", "Origin": "http://127.0.0.1:81"}, 403),
            ({"Host": "evil.example"}, 403),
            ({"Host": "127.0.0.1", "Origin": "http://evil.example"}, 403),
        ]
        for h, status in cases:
            with self.subTest(headers=h):
                self.assertEqual(o.request("GET", "/api/versiune", headers=h).status, status)
        page = o.request("GET", "/", headers={"Host": "127.0.0.1"})
        self.assertEqual(page.status, 200)
        # On any other port the host keeps its port.
        for h in ({"Host": "127.0.0.1"}, {"Origin": "http://127.0.0.1"}):
            with self.subTest(port=self.o.port, headers=h):
                self.assertEqual(self.o.request("GET", "/api/versiune", headers=h).status, 403)

    def test_own_page_and_plain_clients_pass(self):
        p = self.o.port
        own = [
            {},
            {"Host": "127.0.0.1:%d" % p, "Origin": "http://127.0.0.1:%d" % p,
             "Sec-Fetch-Site": "same-origin", "Sec-Fetch-Mode": "cors"},
            {"Host": "localhost:%d" % p, "Sec-Fetch-Site": "none"},
        ]
        for h in own:
            with self.subTest(headers=h):
                self.assertEqual(self.o.request("GET", "/api/versiune", headers=h).status, 200)
        nav = {"Sec-Fetch-Site": "cross-site", "Sec-Fetch-Mode": "navigate"}
        self.assertEqual(self.o.request("GET", "/", headers=nav).status, 200)
        self.assertEqual(self.o.request("GET", "/api/versiune", headers=nav).status, 403)


if __name__ == "__main__":
    unittest.main()
