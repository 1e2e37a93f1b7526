"""The trash knows where an archived document came from: the listing names
the place, and putting it back "la locul lui" files it into that folder
under its old number when free (else the next free one), its card under
the code it takes. Entries without a known place keep going to the desk;
the place goes with the entry."""
import os
import shutil
import unittest

from test_documente import DocTest, GOL, fnv

LOCURI = "tehnic/cos_locuri.txt"


class TrashPlace(DocTest):
    def to_trash(self, cale):
        self.assertEqual(self.o.j("/api/sterge", cale=cale, pastrez="1"), {"ok": True})

    def entry(self, original):
        [a] = [a for a in self.o.j("/api/sters")["acte"] if a["original"] == original]
        return a

    def rows(self):
        if not self.o.exists(LOCURI):
            return []
        return [l.split("\t") for l in self.o.read(LOCURI).decode("utf-8").split("\n") if l]

    def test_back_to_its_folder_under_its_old_number_or_the_next_free(self):
        # (document, what else the folder holds when it comes back, where it lands)
        cases = [
            ("ACTE/01 Casa/05 - Contract.pdf", [], "ACTE/01 Casa/05 - Contract.pdf", "01.05"),
            ("ACTE/01 Casa/05 - Contract.pdf", ["05 - Alt.pdf", "06 - Alt.pdf", "08 - Alt.pdf"],
             "ACTE/01 Casa/07 - Contract.pdf", "01.07"),
            # A gap below the old number is not its place.
            ("ACTE/01 Casa/05 - Contract.pdf", ["01 - Alt.pdf", "05 - Alt.pdf"],
             "ACTE/01 Casa/06 - Contract.pdf", "01.06"),
            ("ACTE/01 Casa/2024/03 - Impozit.pdf", ["03 - Alt.pdf"],
             "ACTE/01 Casa/2024/04 - Impozit.pdf", "01.2024.04"),
        ]
        for i, (rel, others, landed, cod) in enumerate(cases):
            with self.subTest(rel=rel, others=others):
                o = self.o
                data = "doc %d" % i
                o.write(rel, data)
                self.save_card(rel, den="Act %d" % i, obs="de pus la loc")
                self.to_trash(rel)
                folder = rel.rsplit("/", 1)[0]
                for n in others:
                    o.write(folder + "/" + n, "other " + n)
                a = self.entry(rel.rsplit("/", 1)[1])
                self.assertEqual(a["loc"], rel)
                self.assertEqual(o.j("/api/sters/la_loc", nume=a["nume"]),
                                 {"ok": True, "cale": landed, "cod": cod})
                self.assertEqual(o.read(landed), data.encode())
                self.assertEqual(o.ls("STERS"), [])
                self.assertEqual(self.rows(), [])
                self.assertNotIn("A:" + fnv(data.encode()), self.cards())
                self.assertEqual(o.j("/api/fisa", cale=landed)["date"],
                                 dict(GOL, den="Act %d" % i, obs="de pus la loc"))
                shutil.rmtree(o.path("ACTE"))
                o.mkdir("ACTE")

    def test_entries_without_a_place_and_places_that_are_gone(self):
        o = self.o
        o.write("masa/Scan.pdf", "S")
        self.to_trash("masa/Scan.pdf")
        o.write("ACTE/02 Banca/01 - Extras.pdf", "E")
        self.to_trash("ACTE/02 Banca/01 - Extras.pdf")
        o.write("ACTE/03 Auto/01 - RCA.pdf", "R")
        self.to_trash("ACTE/03 Auto/01 - RCA.pdf")
        o.write("ACTE/04 Casa/01 - Chirie.pdf", "C")
        self.to_trash("ACTE/04 Casa/01 - Chirie.pdf")
        scan, extras = self.entry("Scan.pdf"), self.entry("01 - Extras.pdf")
        rca, chirie = self.entry("01 - RCA.pdf"), self.entry("01 - Chirie.pdf")
        self.assertNotIn("loc", scan)
        self.assertEqual((extras["loc"], extras["cod_loc"]), ("ACTE/02 Banca/01 - Extras.pdf", "02"))
        # One folder removed outside the page, another renamed: that one
        # keeps its code, and is found by it.
        os.rmdir(o.path("ACTE/03 Auto"))
        os.rename(o.path("ACTE/02 Banca"), o.path("ACTE/02 Banci"))
        # A place written by hand outside the archive is no place.
        with open(o.path(LOCURI), "a") as f:
            f.write(scan["nume"] + "\t../masa/x.pdf\n")
        before = self.snapshot()
        for a, motiv in [(scan, "nu se stie de unde a venit actul: pune-l inapoi pe masa"),
                         (rca, "folderul de unde a venit actul nu mai exista: pune-l inapoi pe masa"),
                         ({"nume": "nu e.pdf"}, "actul nu e in cos"),
                         ({"nume": "../" + rca["nume"]}, "cale nepermisa")]:
            with self.subTest(nume=a["nume"]):
                self.assertRefused(o.j("/api/sters/la_loc", nume=a["nume"]), motiv)
        self.assertEqual(self.snapshot(), before)
        self.assertEqual(o.j("/api/sters/la_loc", nume=extras["nume"]),
                         {"ok": True, "cale": "ACTE/02 Banci/01 - Extras.pdf", "cod": "02.01"})
        # Onto the desk, as before: its place goes with it.
        self.assertEqual(o.j("/api/sters/inapoi", nume=chirie["nume"])["cale"], "masa/Chirie.pdf")
        self.assertEqual(sorted(r[0] for r in self.rows()), sorted([scan["nume"], rca["nume"]]))
        # Emptying: no place outlives its entry.
        self.assertEqual(o.j("/api/sters/goleste"), {"ok": True, "sterse": 2})
        self.assertEqual(self.rows(), [])

    def test_a_brought_out_original_sent_to_the_trash_can_go_back(self):
        o = self.o
        o.write("ACTE/01 Casa/02 - Credit.pdf", "C")
        self.save_card("ACTE/01 Casa/02 - Credit.pdf", den="Credit")
        self.assertEqual(o.j("/api/adu", cai="ACTE/01 Casa/02 - Credit.pdf")["aduse"], 1)
        [copie] = o.ls("masa/aduse")
        self.assertEqual(o.j("/api/sterge", cale="masa/aduse/" + copie, pastrez="1"), {"ok": True})
        a = self.entry("02 - Credit.pdf")
        self.assertEqual(a["loc"], "ACTE/01 Casa/02 - Credit.pdf")
        self.assertEqual(o.j("/api/sters/la_loc", nume=a["nume"])["cale"],
                         "ACTE/01 Casa/02 - Credit.pdf")
        self.assertEqual(self.den("C:01.02"), "Credit")


if __name__ == "__main__":
    unittest.main()
