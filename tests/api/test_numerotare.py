"""What a listing numbers takes its card and its brought-out rows along,
whichever operation lists the folder: a document dropped unnumbered into
an archive folder with the file manager keeps the card it had on the desk
under its new code, and a brought-out copy of an original left unnumbered
keeps standing for it once it is numbered."""
import os
import unittest

from harness import Olvi, free_port
from test_aduse_gemeni import Fresh
from test_documente import GOL, fnv

SCAN = b"scanul de la notar"


class Numbered(Fresh):
    def drop(self, folder):
        """A desk document with a card, moved into `folder` with the file
        manager (no request sees the move)."""
        o = self.o
        o.write("masa/Scan.pdf", SCAN)
        self.assertEqual(self.save_card("masa/Scan.pdf", den="Procura", tip="notar"), {"ok": True})
        os.rename(o.path("masa/Scan.pdf"), o.path(folder + "/Scan.pdf"))

    def test_every_operation_that_numbers_a_dropped_document_keeps_its_card(self):
        # Each case: the cabinet before the drop, the folder the document is
        # dropped into, the operation (whose listing numbers it) and the
        # name the document has after it.
        def moving_into_the_folder(o):
            a = o.j("/api/muta", sub="02", cai="ACTE/01 Casa/01 - a.pdf")
            self.assertEqual([m["la"] for m in a["mutate"]], ["ACTE/02 Dosar/02 - a.pdf"])
            self.assertEqual(self.card("ACTE/02 Dosar/02 - a.pdf"), "A")

        def generating_a_subfolder(o):
            self.assertEqual(o.j("/api/structura/genereaza", sub="02", cai="Facturi"),
                             {"ok": True, "facute": 1})
            self.assertTrue(os.path.isdir(o.path("ACTE/02 Dosar/02 Facturi")))

        def renaming_a_year_folder(o):
            o.mkdir("ACTE/02 Dosar/2023")
            self.drop("ACTE/02 Dosar")
            self.assertEqual(o.j("/api/structura/redenumeste", cod="02.2023", nume="Vechi"),
                             {"ok": True})
            # Named, it takes the position after the document numbered first.
            self.assertTrue(os.path.isdir(o.path("ACTE/02 Dosar/02 Vechi")))

        def renaming_a_folder_inside(o):
            o.mkdir("ACTE/02 Dosar/03 Sub")
            self.drop("ACTE/02 Dosar")
            self.assertEqual(o.j("/api/structura/redenumeste", cod="02.03", nume="Altul"),
                             {"ok": True})
            return "04 - Scan.pdf"

        def removing_a_folder_inside(o):
            o.mkdir("ACTE/02 Dosar/03 Sub")
            self.drop("ACTE/02 Dosar")
            self.assertEqual(o.j("/api/structura/sterge_folder", cod="02.03"), {"ok": True})
            return "04 - Scan.pdf"

        def putting_back_from_the_trash_to_its_place(o):
            o.write("ACTE/02 Dosar/01 - b.pdf", "b")
            self.assertEqual(self.save_card("ACTE/02 Dosar/01 - b.pdf", den="B"), {"ok": True})
            self.assertEqual(o.j("/api/sterge", cale="ACTE/02 Dosar/01 - b.pdf", pastrez="1"),
                             {"ok": True})
            self.drop("ACTE/02 Dosar")
            [nume] = [a["nume"] for a in o.j("/api/sters")["acte"]]
            # The dropped document takes 01 first; b comes back after it.
            self.assertEqual(o.j("/api/sters/la_loc", nume=nume),
                             {"ok": True, "cale": "ACTE/02 Dosar/02 - b.pdf", "cod": "02.02"})
            self.assertEqual(self.card("ACTE/02 Dosar/02 - b.pdf"), "B")

        def the_tree_of_one_folder(o):
            a = o.j("/api/structura", folder="ACTE/02 Dosar", acte="1")
            self.assertEqual([(d["cod"], d["den"]) for d in a["a"]], [("02.01", "Procura")])

        for case in [moving_into_the_folder, generating_a_subfolder, renaming_a_year_folder,
                     renaming_a_folder_inside, removing_a_folder_inside,
                     putting_back_from_the_trash_to_its_place, the_tree_of_one_folder]:
            with self.subTest(case=case.__name__):
                o = self.fresh()
                o.write("ACTE/01 Casa/01 - a.pdf", "a")
                self.assertEqual(self.save_card("ACTE/01 Casa/01 - a.pdf", den="A"), {"ok": True})
                o.mkdir("ACTE/02 Dosar")
                if case not in (renaming_a_year_folder, renaming_a_folder_inside,
                                removing_a_folder_inside, putting_back_from_the_trash_to_its_place):
                    self.drop("ACTE/02 Dosar")
                name = case(o) or "01 - Scan.pdf"
                path = "ACTE/02 Dosar/" + name
                self.assertEqual(o.read(path), SCAN)
                self.assertEqual(o.j("/api/fisa", cale=path)["date"],
                                 dict(GOL, den="Procura", tip="notar"))
                self.assertNotIn("A:" + fnv(SCAN), self.cards())
                self.assertFalse(o.exists("tehnic/jurnal.txt"))

    def test_a_copy_keeps_standing_for_its_original_once_a_listing_numbers_it(self):
        # An original left unnumbered in a full folder is brought out; once
        # a position is free, the next listing numbers it: its copy's row
        # follows, so the copy still shows and edits the original's card,
        # the tree marks the original, and the copy is filed back in place.
        ORIG = "ACTE/01 Plin/Contract.pdf"
        NUMBERED = "ACTE/01 Plin/01 - Contract.pdf"
        COPY = "masa/aduse/Contract.pdf"

        def prepare(o):
            o.write("ACTE/01 Plin/99 - z.pdf", "z")  # Contract.pdf stays unnumbered
            o.write(ORIG, "contract")
            self.assertEqual(self.save_card(ORIG, den="Contract"), {"ok": True})
            self.assertEqual(o.j("/api/adu", cai=ORIG)["aduse"], 1)
            self.assertEqual(self.aduse_txt(), "Contract.pdf\t%s\n" % ORIG)
            self.assertEqual(o.j("/api/sterge", cale="ACTE/01 Plin/99 - z.pdf", pastrez="1"),
                             {"ok": True})

        def migrating_start(o):
            # An older version's cards: the start-up migration lists the
            # archive and numbers the original.
            o.stop()
            os.remove(o.path("tehnic/date_inainte_de_v16.txt"))
            o.port = free_port()
            o.start()

        listings = [("the tree", lambda o: o.j("/api/structura", acte="2")),
                    ("the desk", lambda o: o.j("/api/masa")),
                    ("one folder", lambda o: o.j("/api/structura", folder="ACTE/01 Plin", acte="1")),
                    ("a move into the folder",
                     lambda o: o.j("/api/muta", sub="01", cai="ACTE/02 Alt/01 - b.pdf")),
                    ("the start-up migration", migrating_start)]
        for name, listing in listings:
            with self.subTest(listing=name):
                o = self.fresh()
                o.write("ACTE/02 Alt/01 - b.pdf", "b")
                prepare(o)
                listing(o)
                self.assertEqual(o.read(NUMBERED), b"contract")
                self.assertEqual(self.aduse_txt(), "Contract.pdf\t%s\n" % NUMBERED)
                [copy] = o.j("/api/masa")["aduse"]
                self.assertEqual((copy["orig"], copy["lipsa"], copy["den"]),
                                 (NUMBERED, False, "Contract"))
                self.assertEqual(self.card(COPY), "Contract")
                [doc] = [d for d in o.j("/api/structura", folder="ACTE/01 Plin", acte="1")["a"]
                         if d["cale"] == NUMBERED]
                self.assertTrue(doc["masa"])
                self.assertEqual(self.save_card(COPY, den="Contract nou"), {"ok": True})
                self.assertEqual(self.card(NUMBERED), "Contract nou")
                self.assertEqual(o.j("/api/salveaza", cale=COPY, sub="01"),
                                 {"ok": True, "cod": "01.01", "suprascris": True, "mutat": False})
                self.assertFalse(o.exists(COPY))
                self.assertEqual(self.aduse_txt(), "")
                self.assertFalse(o.exists("tehnic/jurnal.txt"))


if __name__ == "__main__":
    unittest.main()
