"""The trash: listing STERS, putting a document back onto the desk (its card
found again by its content), emptying it for good, and the refusals, which
change nothing."""
import os
import re
import subprocess
import unittest

from harness import WINE
from test_documente import DocTest, GOL, fnv

STAMP = re.compile(r"^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$")


class Trash(DocTest):
    def to_trash(self, cale):
        self.assertEqual(self.o.j("/api/sterge", cale=cale, pastrez="1"), {"ok": True})

    def listing(self):
        return self.o.j("/api/sters")["acte"]

    def test_listing_names_time_and_size_of_files_only(self):
        o = self.o
        self.assertEqual(o.get("/api/sters").text, '{"ok":true,"acte":[]}')
        o.write("ACTE/01 Casa/05 - Contract.pdf", "C" * 1234)
        o.write("masa/Scan.pdf", "S" * 10)
        self.to_trash("ACTE/01 Casa/05 - Contract.pdf")
        self.to_trash("masa/Scan.pdf")
        # What the listing leaves out: folders, hidden and temporary files.
        o.mkdir("STERS/un folder")
        o.write("STERS/~temp.docx")
        o.write("STERS/.ascuns")
        o.write("STERS/fara stamp.pdf", "F")
        acte = sorted(self.listing(), key=lambda a: a["original"])
        self.assertEqual([(a["original"], a["marime"]) for a in acte],
                         [("05 - Contract.pdf", 1234), ("Scan.pdf", 10), ("fara stamp.pdf", 1)])
        for a in acte[:2]:
            self.assertRegex(a["cand"], STAMP)
            self.assertEqual(a["nume"], a["cand"].replace("-", "").replace(":", "").replace(" ", "-", 1)
                             + " " + a["original"])
        self.assertEqual(acte[2], {"nume": "fara stamp.pdf", "original": "fara stamp.pdf",
                                   "cand": "", "marime": 1})

    def test_put_back_goes_onto_the_desk_with_its_card_under_a_free_name(self):
        o = self.o
        o.write("ACTE/01 Casa/05 - Contract.pdf", "C1")
        self.save_card("ACTE/01 Casa/05 - Contract.pdf", den="Contract chirie", tip="act cu termen")
        self.to_trash("ACTE/01 Casa/05 - Contract.pdf")
        self.assertEqual(list(self.cards()), ["A:" + fnv(b"C1")])
        o.write("masa/Contract.pdf", "other")
        [a] = self.listing()
        r = o.get("/api/sters/inapoi", nume=a["nume"])
        # The stamp and the position number go; the name is taken, so "(2)".
        self.assertEqual(r.text, '{"ok":true,"cale":"masa/Contract (2).pdf"}')
        self.assertEqual(o.ls("STERS"), [])
        self.assertEqual(o.read("masa/Contract (2).pdf"), b"C1")
        m = o.j("/api/masa")
        self.assertIn({"cale": "masa/Contract (2).pdf", "nume": "Contract (2).pdf", "cod": "",
                       "den": "Contract chirie"}, m["noi"])
        self.assertEqual(o.j("/api/fisa", cale="masa/Contract (2).pdf")["date"],
                         dict(GOL, den="Contract chirie", tip="act cu termen"))
        # Filed again, it takes a code and its card follows.
        o.mkdir("ACTE/02 Acte")
        self.assertEqual(o.j("/api/salveaza", cale="masa/Contract (2).pdf", sub="02")["cod"], "02.01")
        self.assertEqual(self.den("C:02.01"), "Contract chirie")

    def test_refusals_change_nothing(self):
        o = self.o
        o.write("masa/a.pdf", "A")
        self.to_trash("masa/a.pdf")
        o.mkdir("STERS/dosar")
        o.write("outside.pdf", "secret")
        [a] = self.listing()
        before = self.snapshot()
        for nume, motiv in [
            ("", "cale nepermisa"),
            (".", "cale nepermisa"),
            ("..", "cale nepermisa"),
            ("../outside.pdf", "cale nepermisa"),
            ("..\\outside.pdf", "cale nepermisa"),
            ("x/../../outside.pdf", "cale nepermisa"),
            ("C:x.pdf", "cale nepermisa"),
            ("desktop.ini", "cale nepermisa"),
            ("~a.pdf", "cale nepermisa"),
            ("nu exista.pdf", "actul nu e in cos"),
            ("dosar", "actul nu e in cos"),
            (a["nume"][:-1], "actul nu e in cos"),
        ]:
            with self.subTest(nume=nume):
                self.assertRefused(o.j("/api/sters/inapoi", nume=nume), motiv)
        self.assertEqual(self.snapshot(), before)

    def test_emptying_deletes_files_and_their_cards_but_keeps_a_shared_card(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - Unic.pdf", "U")
        self.save_card("ACTE/01 Casa/01 - Unic.pdf", den="unic")
        o.write("masa/Copie.pdf", "SHARED")
        o.write("masa/Alta copie.pdf", "SHARED")
        self.save_card("masa/Copie.pdf", den="comun")
        o.j("/api/masa")  # the second copy's fingerprint is known
        self.to_trash("ACTE/01 Casa/01 - Unic.pdf")
        self.to_trash("masa/Copie.pdf")
        o.mkdir("STERS/dosar")
        self.assertEqual(o.get("/api/sters/goleste").text, '{"ok":true,"sterse":2}')
        self.assertEqual(o.ls("STERS"), ["dosar"])
        # The other desk file still has the shared content, so its card stays.
        self.assertEqual(self.cards(), {"A:" + fnv(b"SHARED"): ["comun"] + [""] * 18})
        self.assertEqual(o.get("/api/sters/goleste").text, '{"ok":true,"sterse":0}')

    def test_emptying_drops_the_texts_of_contents_that_are_gone(self):
        o = self.o
        o.write("masa/Unic.pdf", "U")
        o.write("masa/Copie.pdf", "SHARED")
        o.write("masa/Alta copie.pdf", "SHARED")
        for cale in ("masa/Unic.pdf", "masa/Copie.pdf"):
            self.assertEqual(o.pj("/api/texte/salveaza", b"cuvinte", cale=cale, fel="ocr",
                                  amprenta=fnv(o.read(cale))), {"ok": True})
        o.j("/api/masa")
        self.to_trash("masa/Unic.pdf")
        self.to_trash("masa/Copie.pdf")
        self.assertEqual(o.get("/api/sters/goleste").text, '{"ok":true,"sterse":2}')
        texte = {t["amprenta"] for t in o.j("/api/texte")["texte"]}
        self.assertEqual(texte, {fnv(b"SHARED")})

    @unittest.skipIf(WINE, "wine deletes on close and reports success when the host then refuses")
    def test_a_file_that_cannot_be_deleted_stays_with_its_card(self):
        o = self.o
        for n in ("a", "b"):
            o.write("masa/%s.pdf" % n, n.upper())
            self.save_card("masa/%s.pdf" % n, den=n)
            self.to_trash("masa/%s.pdf" % n)
        stuck = [n for n in o.ls("STERS") if n.endswith(" b.pdf")][0]
        path = o.path("STERS/" + stuck)
        if subprocess.run(["chattr", "+i", path], capture_output=True).returncode:
            self.skipTest("chattr +i is not allowed here: no file can be made undeletable")
        self.addCleanup(subprocess.run, ["chattr", "-i", path])
        a = o.j("/api/sters/goleste")
        self.assertEqual(a, {"ok": False, "motiv": "unele acte nu s-au putut sterge (deschise in alt program?)",
                             "eroare": "cos_ramase", "sterse": 1, "ramase": 1})
        self.assertEqual(o.ls("STERS"), [stuck])
        self.assertEqual(self.cards(), {"A:" + fnv(b"B"): ["b"] + [""] * 18})


if __name__ == "__main__":
    unittest.main()
