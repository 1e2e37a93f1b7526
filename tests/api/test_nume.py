"""The names the program makes and the paths it takes: a name with dots
inside is a name like any other, a path the system would read as another
one is refused, and whatever the program saves under a name it chose is
listed where it was saved."""
from harness import WINE
from test_documente import DocTest
from test_transfer import PDF

# Where a path is refused: on both systems, or only on Windows, which
# would read it as another path (natively it names an entry of its own).
AMBELE, WINDOWS = "ambele", "windows"


class Reachable(DocTest):
    def listed(self):
        m = self.o.j("/api/masa")
        return sorted(d["cale"] for d in m["completare"] + m["noi"])

    def test_names_with_dots_inside_work_everywhere(self):
        o = self.o
        o.mkdir("ACTE/01 Casa")
        o.mkdir("ACTE/02 Alte")
        o.write("masa/s.pdf", "contract")
        self.save_card("masa/s.pdf", den="Contract... chirie")
        self.assertEqual(o.j("/api/salveaza", cale="masa/s.pdf", sub="01")["cod"], "01.01")
        self.assertEqual(o.pj("/api/importa", b"factura", nume="Factura..pdf"),
                         {"ok": True, "nume": "Factura..pdf"})
        arhivat = "ACTE/01 Casa/01 - Contract... chirie.pdf"
        for cale, data in [(arhivat, b"contract"), ("masa/Factura..pdf", b"factura")]:
            with self.subTest(cale=cale):
                a = o.get("/api/fisier", cale=cale)
                self.assertEqual((a.status, a.body), (200, data))
                self.assertTrue(o.j("/api/fisa", cale=cale)["ok"])
        # Filed, moved, brought out, the copy dropped, sent to the trash,
        # put back and deleted for good.
        self.assertEqual(o.j("/api/salveaza", cale="masa/Factura..pdf", sub="02")["cod"], "02.01")
        a = o.j("/api/muta", sub="02", cai=arhivat)
        self.assertEqual(a["mutate"], [{"din": arhivat, "la": "ACTE/02 Alte/02 - Contract... chirie.pdf"}])
        acte = ["ACTE/02 Alte/01 - Factura..pdf", "ACTE/02 Alte/02 - Contract... chirie.pdf"]
        self.assertEqual(o.j("/api/adu", cai="\n".join(acte))["aduse"], 2)
        for cale in acte:
            copie = "masa/aduse/" + cale.rsplit("/", 1)[1]
            self.assertEqual(o.j("/api/sterge", cale=copie, pastrez="2"), {"ok": True})
            self.assertEqual(o.j("/api/sterge", cale=cale, pastrez="1"), {"ok": True})
        for a in o.j("/api/sters")["acte"]:
            self.assertTrue(o.j("/api/sters/inapoi", nume=a["nume"])["ok"])
        self.assertEqual(self.listed(), ["masa/Contract... chirie.pdf", "masa/Factura..pdf"])
        for cale in self.listed():
            self.assertEqual(o.j("/api/sterge", cale=cale, pastrez="0"), {"ok": True})
        self.assertEqual(o.ls("masa"), ["aduse"])
        self.assertEqual(o.ls("ACTE/02 Alte"), [])

    def test_names_made_from_card_titles(self):
        cases = [  # den, desk file, filed name
            ("Contract... chirie", "s.pdf", "01 - Contract... chirie.pdf"),
            ("Polita. .", "s", "01 - Polita"),
            ("a\x01b\x1fc", "s.pdf", "01 - a-b-c.pdf"),
            ("Act ..", "s.pdf", "01 - Act.pdf"),
        ]
        for i, (den, name, filed) in enumerate(cases, 1):
            with self.subTest(den=den):
                folder = "ACTE/%02d F" % i
                self.o.mkdir(folder)
                self.o.write("masa/" + name, "c%d" % i)
                self.save_card("masa/" + name, den=den)
                self.assertEqual(self.o.j("/api/salveaza", cale="masa/" + name,
                                          sub="%02d" % i)["cod"], "%02d.01" % i)
                self.assertEqual(self.o.ls(folder), [filed])
                a = self.o.get("/api/fisier", cale=folder + "/" + filed)
                self.assertEqual((a.status, a.body), (200, b"c%d" % i))

    def test_paths_read_as_other_paths_are_refused(self):
        o = self.o
        o.write("masa/x.pdf", "X")
        o.write("ACTE/01 Casa/01 - a.pdf", "A")
        self.assertEqual(o.j("/api/adu", cai="ACTE/01 Casa/01 - a.pdf")["aduse"], 1)
        copie = "01 - a.pdf"
        cases = [
            ("masa/./x.pdf", AMBELE),
            ("masa/.", AMBELE),
            ("masa//x.pdf", AMBELE),
            ("masa//aduse/" + copie, AMBELE),
            ("masa/Aduse/" + copie, AMBELE),
            ("masa/ADUSE/" + copie, AMBELE),
            ("masa/x.pdf.", WINDOWS),
            ("masa/x.pdf. .", WINDOWS),
            ("masa/x.pdf ", WINDOWS),
            ("masa/aduse./" + copie, WINDOWS),
            ("masa/aduse /" + copie, WINDOWS),
            ("ACTE/01 Casa./01 - a.pdf", WINDOWS),
            ("masa/NUL", WINDOWS),
        ]
        before = self.snapshot()
        for cale, unde in cases:
            with self.subTest(cale=cale):
                a = o.get("/api/fisier", cale=cale)
                self.assertEqual(a.status, 404)
                r = o.j("/api/sterge", cale=cale, pastrez="1")
                self.assertFalse(r["ok"])
                if unde == AMBELE or WINE:
                    self.assertRefused(r, "cale nepermisa")
                    self.assertRefused(o.j("/api/fisa", cale=cale), "cale nepermisa")
                self.assertEqual(self.snapshot(), before)


class Shown(DocTest):
    def listed(self):
        m = self.o.j("/api/masa")
        return sorted(d["cale"] for d in m["completare"] + m["noi"])

    def test_uploads_take_visible_free_names(self):
        o = self.o
        o.mkdir("masa/Asigurare.pdf")  # a folder holds this name
        cases = [  # name sent, name saved
            ("Factura..pdf", "Factura..pdf"),
            ("~Scan.pdf", "Scan.pdf"),
            (".poza.jpg", "poza.jpg"),
            ("~Nota.nou", "Nota.nou"),
            ("Asigurare.pdf", "Asigurare (2).pdf"),
            ("aduse", "aduse (2)"),
            ("NUL", "NUL (2)"),
            ("com1.pdf", "com1 (2).pdf"),
            ("desktop.ini", "desktop (2).ini"),
            ("~", None),
        ]
        for i, (nume, salvat) in enumerate(cases):
            with self.subTest(nume=nume):
                a = o.pj("/api/importa", b"u%d" % i, nume=nume)
                if salvat is None:
                    self.assertRefused(a, "fisier fara nume")
                    continue
                self.assertEqual(a, {"ok": True, "nume": salvat})
                self.assertEqual(o.read("masa/" + salvat), b"u%d" % i)
        for nume, piesa, salvat in [("~Scan", "p1.jpg", "Scan (2).pdf"),
                                    (".Lista", "p2.jpg", "Lista.pdf"),
                                    ("NUL", "p3.jpg", "NUL (2).pdf")]:
            with self.subTest(unic=nume):
                o.write("masa/" + piesa, piesa)
                a = o.pj("/api/pdfunic", PDF, nume=nume, bucati="masa/" + piesa)
                self.assertEqual(a, {"ok": True, "cale": "masa/" + salvat, "nemutate": 0})
        vazute = ["masa/" + s for _, s in cases if s]
        vazute += ["masa/Scan (2).pdf", "masa/Lista.pdf", "masa/NUL (2).pdf"]
        self.assertEqual(self.listed(), sorted(vazute))
        # Nothing of it is taken for a copy in the making at the next start.
        o.stop()
        o.start()
        self.assertEqual(self.listed(), sorted(vazute))

    def test_put_back_takes_a_visible_free_name(self):
        o = self.o
        o.mkdir("masa/Asigurare.pdf")
        o.write("masa/Contract.pdf", "alt")
        cases = [  # original name in the trash, where it goes back
            ("~Scan.pdf", "masa/Scan.pdf"),
            (".poza.jpg", "masa/poza.jpg"),
            ("~Nota.nou", "masa/Nota.nou"),
            ("Asigurare.pdf", "masa/Asigurare (2).pdf"),
            ("aduse", "masa/aduse (2)"),
            ("NUL", "masa/NUL (2)"),
            ("01 - Contract.pdf", "masa/Contract (2).pdf"),
            ("Factura..pdf", "masa/Factura..pdf"),
        ]
        for i, (original, _) in enumerate(cases):
            o.write("STERS/20261221-1010%02d %s" % (i, original), "t%d" % i)
        for i, (original, cale) in enumerate(cases):
            with self.subTest(original=original):
                a = o.j("/api/sters/inapoi", nume="20261221-1010%02d %s" % (i, original))
                self.assertEqual(a, {"ok": True, "cale": cale})
                self.assertEqual(o.read(cale), b"t%d" % i)
        self.assertEqual(o.ls("STERS"), [])
        self.assertEqual(self.listed(), sorted([c for _, c in cases] + ["masa/Contract.pdf"]))
        o.stop()
        o.start()
        self.assertEqual(self.listed(), sorted([c for _, c in cases] + ["masa/Contract.pdf"]))

    def test_moving_back_never_hides_the_document(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - a.pdf", "A")
        o.mkdir("ACTE/02 Alte")
        [m] = o.j("/api/muta", sub="02", cai="ACTE/01 Casa/01 - a.pdf")["mutate"]
        for inapoi in ("ACTE/01 Casa/~a.pdf", "ACTE/01 Casa/.a.pdf",
                       "ACTE/01 Casa/desktop.ini", "ACTE/01 Casa/NUL"):
            with self.subTest(inapoi=inapoi):
                self.assertEqual(o.j("/api/muta", inapoi="1", cai=m["la"] + "\t" + inapoi),
                                 {"ok": True, "mutate": [], "rele": 1})
                self.assertEqual(o.ls("ACTE/02 Alte"), ["01 - a.pdf"])
        self.assertEqual(o.j("/api/muta", inapoi="1", cai=m["la"] + "\t" + m["din"])["rele"], 0)
        self.assertEqual(o.ls("ACTE/01 Casa"), ["01 - a.pdf"])

    def test_a_brought_out_original_stays_under_any_letter_case(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - a.pdf", "A")
        o.mkdir("ACTE/02 Alte")
        self.assertEqual(o.j("/api/adu", cai="ACTE/01 Casa/01 - a.pdf")["aduse"], 1)
        for cale in ("ACTE/01 Casa/01 - a.pdf", "ACTE/01 casa/01 - A.PDF"):
            with self.subTest(cale=cale):
                self.assertEqual(o.j("/api/muta", sub="02", cai=cale)["rele"], 1)
                self.assertEqual(o.ls("ACTE/01 Casa"), ["01 - a.pdf"])
        # The copy by another letter case of its name is the copy: filed, it
        # puts its original back in place, not a second document.
        if WINE:
            self.assertEqual(o.j("/api/salveaza", cale="masa/aduse/01 - A.PDF", sub="01"),
                             {"ok": True, "cod": "01.01", "suprascris": True, "mutat": False})
            self.assertEqual(o.ls("ACTE/01 Casa"), ["01 - a.pdf"])
            self.assertEqual(o.ls("masa/aduse"), [])
            self.assertEqual(self.aduse_txt(), "")
