"""The documents' text: the engine folder's route, the listing with
fingerprints, saving texts into tehnic/texte, and the text following its
document through filing, moves, a folder rename, bringing out, the trash,
deletion for good and a backup."""
import os
import shutil
import sys
import unittest

from harness import BIN, SEP, WINE, ApiTest, Olvi
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from amprenta import amprenta as fnv  # noqa: E402
from test_transfer import backup_disk  # noqa: E402

HEAD = ("HTTP/1.1 {status}\r\nContent-Type: {ctype}\r\nContent-Length: {n}\r\n"
        "Cache-Control: no-store\r\nConnection: close\r\n\r\n")
NU = HEAD.format(status="404 Not Found", ctype="text/plain", n=1).encode() + b"?"


def served(status, ctype, body):
    return HEAD.format(status=status, ctype=ctype, n=len(body)).encode() + body


class EngineFolder(unittest.TestCase):
    """A private copy of the program beside a small engine folder."""

    FILES = {
        "motor.mjs": (b"export const x = 1;\n", "text/javascript; charset=utf-8"),
        "worker.min.js": (b"self.onmessage = () => {};\n", "text/javascript; charset=utf-8"),
        "tesseract-core-lstm.wasm": (b"\0asm\1\0\0\0", "application/wasm"),
        "ron.traineddata": (bytes(range(256)), "application/octet-stream"),
        "cmaps/UniGB-UCS2-H.bcmap": (b"cmap", "application/octet-stream"),
        "licente/tesseract.js.txt": ("Licență Apache".encode(), "text/plain; charset=utf-8"),
    }

    def setUp(self):
        o = self.o = Olvi(start=False)
        self.addCleanup(o.close)
        self.exe_dir = os.path.join(o.tmp, "prog")
        for rel, (data, _) in self.FILES.items():
            p = os.path.join(self.exe_dir, "ocr", *rel.split("/"))
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "wb") as f:
                f.write(data)
        with open(os.path.join(self.exe_dir, "secret.txt"), "wb") as f:
            f.write(b"nu")
        exe = os.path.join(self.exe_dir, os.path.basename(BIN))
        shutil.copy(BIN, exe)
        o.bin = exe
        o.start()

    def test_serves_its_files_with_the_types_a_browser_runs(self):
        for rel, (data, ctype) in self.FILES.items():
            with self.subTest(rel=rel):
                self.assertEqual(self.o.get("/ocr/" + rel).raw, served("200 OK", ctype, data))
        # A query is not part of the path.
        self.assertEqual(self.o.get("/ocr/motor.mjs", v="2").body, b"export const x = 1;\n")

    def test_serves_nothing_outside_the_folder(self):
        for target in ("/ocr/../secret.txt", "/ocr/..%2fsecret.txt", "/ocr/%2e%2e/secret.txt",
                       "/ocr/..\\secret.txt", "/ocr/cmaps/../../secret.txt", "/ocr/",
                       "/ocr/cmaps", "/ocr//motor.mjs", "/ocr/C:motor.mjs", "/ocr/lipsa.js",
                       "/ocr", "/OCR/motor.mjs", "/ocr/motor.mjs::$DATA", "/ocr/motor.mjs/"):
            with self.subTest(target=target):
                a = self.o.raw(("GET %s HTTP/1.1\r\n\r\n" % target).encode())
                self.assertEqual(a, NU)

    def test_a_missing_folder_is_a_404_and_the_page_still_comes(self):
        shutil.rmtree(os.path.join(self.exe_dir, "ocr"))
        self.assertEqual(self.o.get("/ocr/motor.mjs").raw, NU)
        self.assertEqual(self.o.j("/api/texte"), {"ok": True, "texte": []})


class ShippedEngine(unittest.TestCase):
    """The build puts the engine folder beside the program it tests."""

    def test_the_built_folder_is_served_with_the_romanian_data(self):
        folder = os.path.join(os.path.dirname(BIN), "ocr")
        if not os.path.isfile(os.path.join(folder, "motor.mjs")):
            self.skipTest("no engine folder beside %s (the page was not built)" % BIN)
        o = Olvi()
        self.addCleanup(o.close)
        # The program serves the folder beside itself, whichever cabinet it has.
        a = o.get("/ocr/ron.traineddata")
        self.assertEqual(a.status, 200)
        with open(os.path.join(folder, "ron.traineddata"), "rb") as f:
            self.assertEqual(a.body, f.read())
        m = o.get("/ocr/motor.mjs")
        self.assertEqual(m.headers["content-type"], "text/javascript; charset=utf-8")
        self.assertGreater(len(m.body), 1000)


class Texte(ApiTest):
    def save(self, cale, text, fel="ocr", amprenta=None):
        if amprenta is None:
            amprenta = fnv(self.o.read(cale))
        return self.o.pj("/api/texte/salveaza", text.encode("utf-8"),
                         cale=cale, fel=fel, amprenta=amprenta)

    def listing(self):
        a = self.o.j("/api/texte/acte")
        self.assertEqual(list(a), ["ok", "acte", "complet"])
        return {x["cale"]: x["amprenta"] for x in a["acte"]}

    def texts(self):
        return {t["amprenta"]: (t["fel"], t["text"]) for t in self.o.j("/api/texte")["texte"]}

    def part(self, amp):
        rel = "tehnic/texte/%s.txt" % amp[:2]
        return self.o.read(rel).decode("utf-8") if self.o.exists(rel) else ""

    def test_a_saved_text_is_one_row_of_its_part_and_comes_back(self):
        self.o.write("masa/Scan.jpg", b"\xff\xd8 scan")
        amp = fnv(b"\xff\xd8 scan")
        self.assertEqual(self.listing(), {"masa/Scan.jpg": amp})
        self.assertEqual(self.save("masa/Scan.jpg", "Sănătate\tși\nAsigurare RCA B 123 ABC"),
                         {"ok": True})
        self.assertEqual(self.part(amp), amp + "\tocr\tSănătate și Asigurare RCA B 123 ABC\n")
        self.assertEqual(self.o.ls("tehnic/texte"), [amp[:2] + ".txt"])
        self.assertEqual(self.texts(), {amp: ("ocr", "Sănătate și Asigurare RCA B 123 ABC")})
        # Saved again: replaced, not added.
        self.save("masa/Scan.jpg", "", fel="gol")
        self.assertEqual(self.part(amp), amp + "\tgol\t\n")
        # A PDF that opens only with its password is kept as such, so search
        # can say why it cannot see it.
        self.save("masa/Scan.jpg", "", fel="parola")
        self.assertEqual(self.texts(), {amp: ("parola", "")})
        # Cedilla letters from OCR are kept with the comma below.
        self.save("masa/Scan.jpg", "Aşezământ Ţara")
        self.assertEqual(self.texts(), {amp: ("ocr", "Așezământ Țara")})

    def test_saving_refuses(self):
        self.o.write("masa/Scan.jpg", b"scan")
        amp = fnv(b"scan")
        cases = [
            (dict(cale="masa/../x.jpg", fel="ocr", amprenta=amp), "cale nepermisa"),
            (dict(cale="PRIMUL_PAS.txt", fel="ocr", amprenta=amp), "cale nepermisa"),
            (dict(cale="masa/Scan.jpg", fel="OCR", amprenta=amp), "fel de citire necunoscut"),
            (dict(cale="masa/Altul.jpg", fel="ocr", amprenta=amp), "actul nu mai exista"),
            (dict(cale="masa", fel="ocr", amprenta=amp), "cale nepermisa"),
            (dict(cale="masa/Scan.jpg", fel="ocr", amprenta=fnv(b"altul")),
             "actul s-a schimbat intre timp"),
        ]
        for params, motiv in cases:
            with self.subTest(**params):
                self.assertRefused(self.o.pj("/api/texte/salveaza", b"x", **params), motiv)
        self.assertFalse(self.o.exists("tehnic/texte"))
        # GET does not save.
        self.assertEqual(self.o.get("/api/texte/salveaza", cale="masa/Scan.jpg").status, 404)

    def test_only_utf8_is_stored_and_answered(self):
        R = "\ufffd"
        self.o.write("masa/Scan.jpg", b"scan")
        amp = fnv(b"scan")
        cases = [  # body sent, text stored
            (b"Factur\xe3 \xff\xfe ok", "Factur" + R + " " + R + R + " ok"),
            (b"cut \xc8", "cut " + R),
            (b"\xed\xa0\x80 surrogate", R * 3 + " surrogate"),
            ("Sănătate".encode(), "Sănătate"),
        ]
        for body, text in cases:
            with self.subTest(body=body):
                self.assertEqual(self.o.pj("/api/texte/salveaza", body, cale="masa/Scan.jpg",
                                           fel="ocr", amprenta=amp), {"ok": True})
                # A strict reader takes the answer (the harness decodes strictly).
                self.assertEqual(self.texts()[amp], ("ocr", text))
                self.assertEqual(self.part(amp), amp + "\tocr\t" + text + "\n")
        # A part written by hand with bytes that are not UTF-8 is answered as UTF-8.
        other = "0" * 16
        self.o.write("tehnic/texte/00.txt", other.encode() + b"\tocr\tx\x80y\n")
        self.assertEqual(self.texts()[other], ("ocr", "x" + R + "y"))

    def test_a_text_whose_content_is_nowhere_goes_at_a_complete_listing(self):
        # What happens outside the program to the document read, and
        # whether its text outlives the next listing.
        def deleted(o):
            os.remove(o.path("masa/Scan.pdf"))

        def changed(o):
            o.write("masa/Scan.pdf", b"%PDF-1.4 edited")

        def to_trash(o):
            o.j("/api/sterge", cale="masa/Scan.pdf", pastrez="1")

        def hidden(o):
            os.rename(o.path("masa/Scan.pdf"), o.path("masa/.Scan.pdf"))

        def desk_folder(o):
            o.mkdir("masa/Dosar")
            os.rename(o.path("masa/Scan.pdf"), o.path("masa/Dosar/Scan.pdf"))

        def into_the_archive(o):  # numbered by the listing
            o.mkdir("ACTE/01 Casa")
            os.rename(o.path("masa/Scan.pdf"), o.path("ACTE/01 Casa/Scan.pdf"))

        def cloud_only(o):  # of the size read, so it may hold the content
            deleted(o)
            o.write("masa/Nor.pdf", b"%PDF-1.4 scam")

        def cloud_only_other_size(o):
            deleted(o)
            o.write("masa/Nor.pdf", b"%PDF-1.4 nor")

        cases = [(deleted, False), (changed, False), (to_trash, True), (hidden, True),
                 (desk_folder, True), (into_the_archive, True), (cloud_only, True),
                 (cloud_only_other_size, False)]
        for what, stays in cases:
            with self.subTest(what=what.__name__):
                o = Olvi(start=False)
                self.addCleanup(o.close)
                if what in (cloud_only, cloud_only_other_size):
                    o.env["OLVI_NOR"] = "masa/Nor.pdf"
                o.write("masa/Scan.pdf", b"%PDF-1.4 scan")
                o.write("masa/Alta.pdf", b"%PDF-1.4 alta")
                o.start()
                self.o = o
                amp = fnv(b"%PDF-1.4 scan")
                self.listing()
                self.save("masa/Scan.pdf", "Chitanta gaz")
                self.save("masa/Alta.pdf", "Alta")
                what(o)
                a = o.j("/api/texte/acte")
                self.assertTrue(a["complet"])
                self.assertEqual(amp in self.texts(), stays)
                self.assertIn(fnv(b"%PDF-1.4 alta"), self.texts())
                o.close()

    def test_a_long_text_is_cut_at_a_letter(self):
        self.o.write("masa/Carte.pdf", b"%PDF-1.4 carte")
        self.save("masa/Carte.pdf", "a" * (512 * 1024 - 1) + "ăăă", fel="strat")
        text = self.texts()[fnv(b"%PDF-1.4 carte")][1]
        self.assertEqual(text, "a" * (512 * 1024 - 1))

    def test_the_text_follows_its_document_and_goes_with_it(self):
        o = self.o
        o.mkdir("ACTE/01 Casa")
        o.mkdir("ACTE/02 Masina")
        o.write("masa/Polita.pdf", b"%PDF-1.4 polita RCA")
        o.write("masa/Alta.pdf", b"%PDF-1.4 alta")
        amp = fnv(b"%PDF-1.4 polita RCA")
        self.save("masa/Polita.pdf", "Poliță RCA pentru B 123 ABC", fel="strat")
        text = ("strat", "Poliță RCA pentru B 123 ABC")

        o.j("/api/salveaza", cale="masa/Polita.pdf", sub="01")
        self.assertEqual(self.listing()["ACTE/01 Casa/01 - Polita.pdf"], amp)
        o.j("/api/muta", cai="ACTE/01 Casa/01 - Polita.pdf", sub="02")
        self.assertEqual(self.listing(), {"masa/Alta.pdf": fnv(b"%PDF-1.4 alta"),
                                          "ACTE/02 Masina/01 - Polita.pdf": amp})
        o.j("/api/structura/redenumeste", cod="02", nume="Mașina")
        self.assertEqual(self.listing()["ACTE/02 Mașina/01 - Polita.pdf"], amp)
        o.j("/api/adu", cai="ACTE/02 Mașina/01 - Polita.pdf")
        copie = "masa/aduse/" + o.ls("masa/aduse")[0]
        self.assertEqual(fnv(o.read(copie)), amp)
        o.j("/api/sterge", cale=copie, pastrez="2")
        self.assertEqual(self.texts()[amp], text)

        o.j("/api/sterge", cale="ACTE/02 Mașina/01 - Polita.pdf", pastrez="1")
        self.assertEqual(len(o.ls("STERS")), 1)
        self.assertNotIn("ACTE/02 Mașina/01 - Polita.pdf", self.listing())
        self.assertEqual(self.texts()[amp], text)  # in the trash it keeps its text

        # A file of that content deleted for good leaves it to the one in
        # the trash; the trash emptied, the text goes with the last of them.
        o.write("masa/Polita din nou.pdf", b"%PDF-1.4 polita RCA")
        self.assertEqual(self.listing()["masa/Polita din nou.pdf"], amp)
        o.j("/api/sterge", cale="masa/Polita din nou.pdf", pastrez="0")
        self.assertEqual(self.texts()[amp], text)
        self.assertEqual(o.j("/api/sters/goleste")["sterse"], 1)
        self.assertNotIn(amp, self.texts())
        self.assertEqual(self.part(amp), "")

    def test_a_backup_holds_the_texts(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        disk, lit = backup_disk(self, o, make=True)
        o.write("masa/Scan.jpg", b"scan")
        o.start()
        self.o = o
        self.save("masa/Scan.jpg", "Certificat de naștere")
        a = o.j("/api/salvare", disc=lit)
        stamp = a["unde"].rsplit(SEP, 1)[1]
        amp = fnv(b"scan")
        with open(os.path.join(disk, "OLVI_salvare", stamp, "tehnic", "texte",
                               amp[:2] + ".txt"), "rb") as f:
            self.assertEqual(f.read().decode("utf-8"), amp + "\tocr\tCertificat de naștere\n")


if __name__ == "__main__":
    unittest.main()
