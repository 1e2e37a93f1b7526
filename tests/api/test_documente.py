"""Document operations: the desk, filing, moving, deleting, bringing out and
record cards, checked through the answers and the cabinet on disk."""
import os
import sys
import re
import shutil
import time
import unittest

from harness import ApiTest, Olvi, free_port
import program
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from amprenta import amprenta as fnv  # noqa: E402

CAMPURI = program.fields()
GOL = {c: "" for c in CAMPURI}
TRASH = re.compile(r"^\d{8}-\d{6} (.*)$")


class DocTest(ApiTest):
    # -- cabinet helpers ---------------------------------------------------
    def cards(self):
        """date.txt as {key: [19 values]}; every line has exactly 19 tabs."""
        if not self.o.exists("tehnic/date.txt"):
            return {}
        out = {}
        for line in self.o.read("tehnic/date.txt").decode("utf-8").split("\n"):
            if not line:
                continue
            parts = line.split("\t")
            self.assertEqual(len(parts), 20, line)
            out[parts[0]] = parts[1:]
        return out

    def put_cards(self, cards):
        """Writes date.txt from {key: {field: value}}."""
        lines = []
        for k, v in cards.items():
            lines.append("\t".join([k] + [v.get(c, "") for c in CAMPURI]))
        self.o.write("tehnic/date.txt", "".join(l + "\n" for l in lines))

    def den(self, key):
        return self.cards()[key][0]

    def aduse_txt(self):
        if not self.o.exists("tehnic/aduse.txt"):
            return ""
        return self.o.read("tehnic/aduse.txt").decode("utf-8")

    def trash(self):
        """Trash names without their time stamps."""
        names = []
        for n in self.o.ls("STERS"):
            m = TRASH.match(n)
            self.assertTrue(m, n)
            names.append(m.group(1))
        return sorted(names)

    def save_card(self, cale, **fields):
        return self.o.j("/api/fisa/salveaza", cale=cale, **fields)

    def snapshot(self):
        """Everything a refusal must leave as it was."""
        tree = []
        for base, dirs, files in os.walk(self.o.root):
            rel = os.path.relpath(base, self.o.root)
            if rel.startswith("tehnic"):
                continue
            tree += [os.path.join(rel, f) for f in files]
            tree += [os.path.join(rel, d) + "/" for d in dirs]
        return sorted(tree), self.cards(), self.aduse_txt()


class Life(DocTest):
    def test_whole_life_of_a_document(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - a.pdf", "A")
        o.write("ACTE/01 Casa/02 - b.pdf", "B")
        o.mkdir("ACTE/02 Auto")
        o.write("masa/scan.pdf", "S1")

        # The desk file has no card yet.
        m = o.j("/api/masa")
        self.assertEqual(m["completare"][0], {"cale": "masa/scan.pdf", "nume": "scan.pdf",
                                              "cod": "", "den": ""})
        self.assertEqual(m["noi"], [])

        # It gets a card keyed by its content and moves to "noi".
        self.assertEqual(self.save_card("masa/scan.pdf", den="Act: 2024/05", tip="t"), {"ok": True})
        self.assertEqual(self.cards(), {"A:" + fnv(b"S1"): ["Act: 2024/05", "t"] + [""] * 17})
        m = o.j("/api/masa")
        self.assertEqual(m["noi"], [{"cale": "masa/scan.pdf", "nume": "scan.pdf", "cod": "",
                                     "den": "Act: 2024/05"}])

        # Filed under the folder's next number with a name from its card.
        a = o.get("/api/salveaza", cale="masa/scan.pdf", sub="01")
        self.assertEqual(a.text, '{"ok":true,"cod":"01.03","suprascris":false,"mutat":false}')
        self.assertEqual(o.ls("ACTE/01 Casa"), ["01 - a.pdf", "02 - b.pdf", "03 - Act- 2024-05.pdf"])
        self.assertEqual(o.ls("masa"), ["aduse"])
        self.assertEqual(list(self.cards()), ["C:01.03"])

        # Brought out: the copy edits the original's card.
        doc = "ACTE/01 Casa/03 - Act- 2024-05.pdf"
        self.assertEqual(o.get("/api/adu", cai=doc).text,
                         '{"ok":true,"aduse":1,"deja":0,"gresite":0}')
        self.assertEqual(self.aduse_txt(), "03 - Act- 2024-05.pdf\t%s\n" % doc)
        copy = "masa/aduse/03 - Act- 2024-05.pdf"
        m = o.j("/api/masa")
        self.assertEqual(m["aduse"], [{"cale": copy, "nume": "03 - Act- 2024-05.pdf",
                                       "cod": "01.03", "den": "Act: 2024/05",
                                       "orig": doc, "lipsa": False}])
        self.assertNotIn(doc, [d["cale"] for d in m["completare"]])
        self.assertEqual(self.save_card(copy, den="Nou", obs="o"), {"ok": True})
        self.assertEqual(self.cards(), {"C:01.03": ["Nou"] + [""] * 10 + ["o"] + [""] * 7})

        # Filed back in place: the original keeps its number, takes the new name.
        self.assertEqual(o.j("/api/salveaza", cale=copy, sub="01"),
                         {"ok": True, "cod": "01.03", "suprascris": True, "mutat": False})
        self.assertEqual(o.ls("ACTE/01 Casa"), ["01 - a.pdf", "02 - b.pdf", "03 - Nou.pdf"])
        self.assertEqual(o.ls("masa/aduse"), [])
        self.assertEqual(self.aduse_txt(), "")
        self.assertEqual(list(self.cards()), ["C:01.03"])

        # Filed back elsewhere: the original moves, its card follows.
        o.j("/api/adu", cai="ACTE/01 Casa/03 - Nou.pdf")
        self.assertEqual(o.j("/api/salveaza", cale="masa/aduse/03 - Nou.pdf", sub="02"),
                         {"ok": True, "cod": "02.01", "suprascris": False, "mutat": True})
        self.assertEqual(o.ls("ACTE/02 Auto"), ["01 - Nou.pdf"])
        self.assertEqual(o.ls("ACTE/01 Casa"), ["01 - a.pdf", "02 - b.pdf"])
        self.assertEqual(o.ls("masa/aduse"), [])
        self.assertEqual(self.den("C:02.01"), "Nou")

        # A batch moved and back, cards following.
        self.save_card("ACTE/01 Casa/01 - a.pdf", den="card a")
        a = o.get("/api/muta", cai="ACTE/01 Casa/01 - a.pdf\nACTE/01 Casa/02 - b.pdf", sub="02")
        self.assertEqual(a.text, '{"ok":true,"mutate":['
                         '{"din":"ACTE/01 Casa/01 - a.pdf","la":"ACTE/02 Auto/02 - a.pdf"},'
                         '{"din":"ACTE/01 Casa/02 - b.pdf","la":"ACTE/02 Auto/03 - b.pdf"}],"rele":0}')
        self.assertEqual(sorted(self.cards()), ["C:02.01", "C:02.02"])
        self.assertEqual(self.den("C:02.02"), "card a")
        back = "\n".join(i["la"] + "\t" + i["din"] for i in a.json()["mutate"])
        b = o.j("/api/muta", cai=back, inapoi="1")
        self.assertEqual(b["rele"], 0)
        self.assertEqual([(i["din"], i["la"]) for i in b["mutate"]],
                         [(i["la"], i["din"]) for i in a.json()["mutate"]])
        self.assertEqual(o.ls("ACTE/01 Casa"), ["01 - a.pdf", "02 - b.pdf"])
        self.assertEqual(sorted(self.cards()), ["C:01.01", "C:02.01"])

        # To the trash: the card is re-keyed to the content.
        self.assertEqual(o.get("/api/sterge", cale="ACTE/01 Casa/01 - a.pdf", pastrez="1").text,
                         '{"ok":true}')
        self.assertEqual(self.trash(), ["01 - a.pdf"])
        self.assertEqual(sorted(self.cards()), ["A:" + fnv(b"A"), "C:02.01"])
        self.assertEqual(self.den("A:" + fnv(b"A")), "card a")

        # For good: the file and its card are gone.
        self.save_card("ACTE/02 Auto/01 - Nou.pdf", den="Nou")
        self.assertEqual(o.j("/api/sterge", cale="ACTE/02 Auto/01 - Nou.pdf"), {"ok": True})
        self.assertEqual(o.ls("ACTE/02 Auto"), [])
        self.assertEqual(sorted(self.cards()), ["A:" + fnv(b"A")])
        self.assertEqual(self.trash(), ["01 - a.pdf"])


class Desk(DocTest):
    def test_empty_cabinet(self):
        self.assertEqual(self.o.get("/api/masa").text,
                         '{"ok":true,"completare":[],"noi":[],"aduse":[]}')

    def test_lists_byte_for_byte(self):
        o = self.o
        o.write("masa/b.pdf", "b")
        o.write("masa/a.pdf", "a")        # card with data, empty den: "noi"
        o.write("masa/gol.pdf", "g")      # all-empty card: "completare"
        o.write("masa/sub/x.pdf", "x")    # inside a desk sub-folder: not listed
        o.write("ACTE/03 Casa/05 - C\"x.pdf", "c")
        o.write("ACTE/03 Casa/06 - D.pdf", "d")
        deep = "ACTE/" + "/".join("01 F%d" % i for i in range(13)) + "/01 - adanc.pdf"
        o.write(deep, "z")
        self.put_cards({"A:" + fnv(b"a"): {"tip": "t"}, "A:" + fnv(b"g"): {},
                        "C:03.06": {"den": "Dd"}})
        self.assertEqual(o.get("/api/masa").text,
                         '{"ok":true,"completare":['
                         '{"cale":"masa/b.pdf","nume":"b.pdf","cod":"","den":""},'
                         '{"cale":"masa/gol.pdf","nume":"gol.pdf","cod":"","den":""},'
                         '{"cale":"ACTE/03 Casa/05 - C\\"x.pdf","nume":"C\\"x.pdf","cod":"03.05","den":""}],'
                         '"noi":[{"cale":"masa/a.pdf","nume":"a.pdf","cod":"","den":""}],'
                         '"aduse":[]}')
        # With fise=1 the desk's cards come along; the rest is the same.
        self.assertEqual(o.get("/api/masa", fise="1").text,
                         '{"ok":true,"completare":['
                         '{"cale":"masa/b.pdf","nume":"b.pdf","cod":"","den":""},'
                         '{"cale":"masa/gol.pdf","nume":"gol.pdf","cod":"","den":""},'
                         '{"cale":"ACTE/03 Casa/05 - C\\"x.pdf","nume":"C\\"x.pdf","cod":"03.05","den":""}],'
                         '"noi":[{"cale":"masa/a.pdf","nume":"a.pdf","cod":"","den":"","f":{'
                         + ",".join('"%s":"%s"' % (c, "t" if c == "tip" else "") for c in CAMPURI)
                         + '}}],"aduse":[]}')

    def test_brought_out_copies_missing_and_orphaned(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - a.pdf", "a")
        o.write("ACTE/01 Casa/02 - b.pdf", "b")
        o.j("/api/adu", cai="ACTE/01 Casa/01 - a.pdf\nACTE/01 Casa/02 - b.pdf")
        os.remove(o.path("masa/aduse/01 - a.pdf"))      # the copy is gone
        os.remove(o.path("ACTE/01 Casa/02 - b.pdf"))    # the original is gone
        m = o.j("/api/masa")
        self.assertEqual(m["aduse"], [{"cale": "masa/aduse/02 - b.pdf", "nume": "02 - b.pdf",
                                       "cod": "01.02", "den": "", "orig": "ACTE/01 Casa/02 - b.pdf",
                                       "lipsa": True}])
        self.assertEqual(self.aduse_txt(), "02 - b.pdf\tACTE/01 Casa/02 - b.pdf\n")

    def test_documents_below_an_unnumbered_folder_have_no_code(self):
        # Not the codes of ACTE's own entries: "03" is ACTE/03 - top.pdf.
        o = self.o
        o.write("ACTE/03 - top.pdf", "t")
        o.mkdir("ACTE/99 Plin")
        o.write("ACTE/Casa/03 - x.pdf", "x")  # stays unnumbered: 99 is taken
        o.write("ACTE/Casa/04 Sub/01 - y.pdf", "y")
        m = o.j("/api/masa")
        self.assertEqual([(d["cale"], d["cod"]) for d in m["completare"]],
                         [("ACTE/03 - top.pdf", "03"), ("ACTE/Casa/03 - x.pdf", ""),
                          ("ACTE/Casa/04 Sub/01 - y.pdf", "")])

    def test_two_files_of_one_content_share_one_card(self):
        o = self.o
        o.write("masa/x.pdf", "same")
        o.write("masa/y.pdf", "same")
        self.save_card("masa/x.pdf", den="comun")
        self.assertEqual(o.j("/api/fisa", cale="masa/y.pdf")["date"]["den"], "comun")
        self.assertEqual([d["cale"] for d in o.j("/api/masa")["noi"]], ["masa/x.pdf", "masa/y.pdf"])
        # Deleting one for good leaves the card to the other one.
        self.assertEqual(o.j("/api/sterge", cale="masa/x.pdf"), {"ok": True})
        self.assertEqual([d["den"] for d in o.j("/api/masa")["noi"]], ["comun"])
        # Deleting the last one takes the card with it.
        self.assertEqual(o.j("/api/sterge", cale="masa/y.pdf"), {"ok": True})
        self.assertEqual(self.cards(), {})


class Filing(DocTest):
    def test_name_from_the_card(self):
        cases = [  # den, desk file, filed name
            ("Act: 2024/05", "scan.pdf", "01 - Act- 2024-05.pdf"),
            ("...", "scan.pdf", "01 - scan.pdf"),
            ("???", "scan.pdf", "01 - ---.pdf"),
            ("  Contract..", "scan.pdf", "01 - Contract.pdf"),
            ("Contract", "Scan", "01 - Contract"),
            ("", "05 - scan.pdf", "01 - scan.pdf"),
            ("x" * 200, "s.pdf", "01 - " + "x" * 150 + ".pdf"),
        ]
        for i, (den, name, filed) in enumerate(cases, 1):
            with self.subTest(den=den, name=name):
                folder = "ACTE/%02d F" % i
                self.o.mkdir(folder)
                self.o.write("masa/" + name, "c%d" % i)
                # A card with data but maybe an empty den: it follows all the same.
                self.save_card("masa/" + name, den=den, tip="t")
                a = self.o.j("/api/salveaza", cale="masa/" + name, sub="%02d" % i)
                self.assertEqual(a["cod"], "%02d.01" % i)
                self.assertEqual(self.o.ls(folder), [filed])
                self.assertEqual(self.cards()["C:%02d.01" % i], [den[:299].strip()] + ["t"] + [""] * 17)
        self.assertEqual(len(self.cards()), len(cases))

    def test_unnumbered_entries_are_numbered_first_and_year_folders_do_not_count(self):
        o = self.o
        for i in range(1, 6):
            o.write("ACTE/01 Casa/%02d - d%d.pdf" % (i, i), "d")
        o.write("ACTE/01 Casa/zeta.pdf", "z")
        o.mkdir("ACTE/02 Ani/2023")
        o.write("masa/a.pdf", "a")
        o.write("masa/b.pdf", "b")
        self.assertEqual(o.j("/api/salveaza", cale="masa/a.pdf", sub="01")["cod"], "01.07")
        self.assertIn("06 - zeta.pdf", o.ls("ACTE/01 Casa"))
        self.assertIn("07 - a.pdf", o.ls("ACTE/01 Casa"))
        self.assertEqual(o.j("/api/salveaza", cale="masa/b.pdf", sub="02")["cod"], "02.01")
        self.assertEqual(o.ls("ACTE/02 Ani"), ["01 - b.pdf", "2023"])

    def test_cards_follow_what_the_listing_numbers(self):
        # Dropped into an archive folder with the file manager, a document
        # keeps its content-keyed card until a listing numbers it; the card
        # then takes the code, and so do the cards of the numbered documents
        # of a folder dropped there. Filing lists the folders of its code.
        listings = [("/api/structura", {"acte": "2"}), ("/api/masa", {}),
                    ("/api/texte/acte", {}), ("/api/salveaza", {"cale": "masa/c.pdf", "sub": "01"}),
                    ("/api/salveaza", {"cale": "masa/c.pdf", "sub": "01.04"})]
        for route, params in listings:
            with self.subTest(route=route, **params):
                o = self.o
                o.write("ACTE/01 Casa/01 - a.pdf", "a")
                o.mkdir("ACTE/01 Casa/04 Sub")
                o.write("ACTE/01 Casa/Contract.pdf", "contract")
                o.write("ACTE/01 Casa/Dosar/01 - Chitanta.pdf", "chitanta")
                o.write("ACTE/01 Casa/Dosar/Nota.pdf", "nota")
                o.write("masa/c.pdf", "c")
                self.put_cards({"C:01.01": {"den": "a"}, "A:" + fnv(b"contract"): {"den": "Contract"},
                                "A:" + fnv(b"chitanta"): {"den": "Chitanta"},
                                "A:" + fnv(b"nota"): {"den": "Nota"}})
                o.j(route, **params)
                self.assertEqual(o.ls("ACTE/01 Casa")[:4],
                                 ["01 - a.pdf", "04 Sub", "05 - Contract.pdf", "06 Dosar"])
                self.assertEqual(o.j("/api/fisa", cale="ACTE/01 Casa/05 - Contract.pdf")["date"]["den"],
                                 "Contract")
                self.assertEqual(o.j("/api/fisa", cale="ACTE/01 Casa/06 Dosar/01 - Chitanta.pdf")
                                 ["date"]["den"], "Chitanta")
                cards = self.cards()
                self.assertEqual(cards["C:01.05"][0], "Contract")
                self.assertEqual(cards["C:01.06.01"][0], "Chitanta")
                self.assertNotIn("A:" + fnv(b"contract"), cards)
                self.assertFalse(o.exists("tehnic/jurnal.txt"))
                # Numbered when its own folder is listed, the last one follows too.
                o.j("/api/structura", acte="2")
                self.assertEqual(o.j("/api/fisa", cale="ACTE/01 Casa/06 Dosar/02 - Nota.pdf")
                                 ["date"]["den"], "Nota")
                shutil.rmtree(o.path("ACTE"))
                shutil.rmtree(o.path("masa"))
                o.mkdir("ACTE")
                o.mkdir("masa/aduse")

    def test_code_sent_without_leading_zero_keys_the_card_in_the_tree_form(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - a.pdf", "a")
        o.write("masa/b.pdf", "b")
        self.save_card("masa/b.pdf", den="B")
        self.assertEqual(o.j("/api/salveaza", cale="masa/b.pdf", sub="1")["cod"], "01.02")
        self.assertEqual(list(self.cards()), ["C:01.02"])
        # A copy filed back with "1" is put back in place, not renumbered.
        o.j("/api/adu", cai="ACTE/01 Casa/01 - a.pdf")
        self.assertEqual(o.j("/api/salveaza", cale="masa/aduse/01 - a.pdf", sub="1"),
                         {"ok": True, "cod": "01.01", "suprascris": True, "mutat": False})
        # Documents already in folder "1" are skipped by a move there.
        self.assertEqual(o.j("/api/muta", sub="1", cai="ACTE/01 Casa/01 - a.pdf"),
                         {"ok": True, "mutate": [], "rele": 0})

    def test_refusals_change_nothing(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - a.pdf", "a")
        o.write("ACTE/01 Casa/99 - z.pdf", "z")
        o.mkdir("ACTE/02 Auto")
        o.write("masa/d.pdf", "d")
        self.save_card("masa/d.pdf", den="D")
        cases = [
            ({"cale": "masa/../ACTE/x", "sub": "02"}, "se salveaza doar actele de pe masa"),
            ({"cale": "ACTE/01 Casa/01 - a.pdf", "sub": "02"}, "se salveaza doar actele de pe masa"),
            ({"cale": "masa/d.pdf", "sub": ""}, "alege un folder din fiset"),
            ({"cale": "masa/d.pdf", "sub": "07"}, "folderul ales nu mai exista - reimprospatati"),
            ({"cale": "masa/nu.pdf", "sub": "02"}, "actul nu mai e pe masa"),
            ({"cale": "masa/d.pdf", "sub": "01"}, "folderul are deja 99 de pozitii"),
        ]
        before = self.snapshot()
        for params, motiv in cases:
            with self.subTest(**params):
                self.assertRefused(o.j("/api/salveaza", **params), motiv)
                self.assertEqual(self.snapshot(), before)

    def test_stale_folder_code(self):
        o = self.o
        o.mkdir("ACTE/02 Auto")
        o.write("ACTE/01 Casa/01 - a.pdf", "a")
        o.write("masa/d.pdf", "d")
        os.rename(o.path("ACTE/02 Auto"), o.path("ACTE/03 Auto"))  # the page still says 02
        before = self.snapshot()
        self.assertRefused(o.j("/api/salveaza", cale="masa/d.pdf", sub="02"),
                           "folderul ales nu mai exista - reimprospatati")
        self.assertRefused(o.j("/api/muta", cai="ACTE/01 Casa/01 - a.pdf", sub="02"),
                           "folderul ales nu mai exista - reimprospateaza")
        self.assertEqual(self.snapshot(), before)

    def test_move_refused_by_the_file_system_changes_nothing(self):
        # A file name of more than 255 bytes fails on both systems.
        o = self.o
        o.mkdir("ACTE/01 Casa")
        long_ext = "." + "e" * 240
        o.write("masa/s" + long_ext, "s")
        self.save_card("masa/s" + long_ext, den="D" * 20)
        before = self.snapshot()
        self.assertRefused(o.j("/api/salveaza", cale="masa/s" + long_ext, sub="01"),
                           "nu am putut muta actul (e deschis in alt program?)")
        self.assertEqual(self.snapshot(), before)

        # Putting an original back elsewhere, refused the same way.
        orig = "ACTE/01 Casa/01 - x" + long_ext
        o.write(orig, "x")
        o.mkdir("ACTE/02 Auto")
        self.save_card(orig, den="D" * 20)
        o.j("/api/adu", cai=orig)
        before = self.snapshot()
        self.assertRefused(o.j("/api/salveaza", cale="masa/aduse/01 - x" + long_ext, sub="02"),
                           "actul din fiset e deschis in alt program - inchide-l")
        self.assertEqual(self.snapshot(), before)

    def test_orphaned_copy_is_filed_like_a_desk_document(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - a.pdf", "a")
        o.j("/api/adu", cai="ACTE/01 Casa/01 - a.pdf")
        os.remove(o.path("ACTE/01 Casa/01 - a.pdf"))
        self.assertEqual(o.j("/api/salveaza", cale="masa/aduse/01 - a.pdf", sub="01"),
                         {"ok": True, "cod": "01.01", "suprascris": False, "mutat": False})
        self.assertEqual(o.ls("ACTE/01 Casa"), ["01 - a.pdf"])
        self.assertEqual(o.ls("masa/aduse"), [])
        self.assertEqual(self.aduse_txt(), "")


class Moving(DocTest):
    def setUp(self):
        super().setUp()
        for i in range(1, 8):
            self.o.write("ACTE/02 Dest/%02d - d%d.pdf" % (i, i), "d%d" % i)
        for n in ("01 - a.pdf", "02 - b.pdf", "03 - c.pdf"):
            self.o.write("ACTE/01 Src/" + n, n)

    def test_batch_takes_consecutive_numbers_and_cards_follow(self):
        o = self.o
        self.put_cards({"C:01.01": {"den": "a"}, "C:02.09": {"den": "stale"}})
        a = o.j("/api/muta", sub="02",
                cai="ACTE/01 Src/01 - a.pdf\nACTE/01 Src/02 - b.pdf\nACTE/01 Src/03 - c.pdf\n")
        self.assertEqual([i["la"] for i in a["mutate"]],
                         ["ACTE/02 Dest/08 - a.pdf", "ACTE/02 Dest/09 - b.pdf",
                          "ACTE/02 Dest/10 - c.pdf"])
        self.assertEqual(a["rele"], 0)
        # The stale card of 02.09 is dropped; a's card is now 02.08.
        self.assertEqual(self.cards(), {"C:02.08": ["a"] + [""] * 18})

    def test_lines_refused_or_skipped(self):
        o = self.o
        o.write("masa/m.pdf", "m")
        o.write("ACTE/01 Src/04 - out.pdf", "o")
        o.j("/api/adu", cai="ACTE/01 Src/04 - out.pdf")
        lines = ["ACTE/02 Dest/01 - d1.pdf",  # already there: skipped, not counted
                 "masa/m.pdf", "ACTE/01 Src/04 - out.pdf", "ACTE/01 Src/nu.pdf",
                 "ACTE/01 Src", "ACTE/01 Src/../x.pdf", "", "ACTE/01 Src/01 - a.pdf"]
        before = self.snapshot()
        self.assertEqual(o.get("/api/muta", sub="02", cai="\n".join(lines)).text,
                         '{"ok":true,"mutate":[],"rele":5}')
        self.assertEqual(self.snapshot(), before)

    def test_to_the_top_of_the_archive(self):
        o = self.o
        o.write("ACTE/05 - top.pdf", "t")
        a = o.j("/api/muta", sub="", cai="ACTE/05 - top.pdf\nACTE/01 Src/01 - a.pdf")
        self.assertEqual(a["mutate"], [{"din": "ACTE/01 Src/01 - a.pdf", "la": "ACTE/06 - a.pdf"}])

    def test_back_mode_refusals(self):
        o = self.o
        self.put_cards({"C:01.01": {"den": "a"}})
        lines = ["ACTE/01 Src/01 - a.pdf",                            # no tab
                 "ACTE/01 Src/01 - a.pdf\tACTE/01 Src/02 - b.pdf",    # exists
                 "ACTE/01 Src/01 - a.pdf\tACTE/09 Nu/01 - a.pdf",     # no folder
                 "ACTE/01 Src/01 - a.pdf\tmasa/a.pdf",                # leaves ACTE
                 "ACTE/01 Src/01 - a.pdf\tACTE/02 Dest/" + "n" * 300]  # refused by the system
        before = self.snapshot()
        self.assertEqual(o.j("/api/muta", inapoi="1", cai="\n".join(lines)),
                         {"ok": True, "mutate": [], "rele": 5})
        self.assertEqual(self.snapshot(), before)

    def test_back_onto_a_position_taken_meanwhile_is_refused(self):
        # a moved out, then another document took its number under another
        # name: back there, the two would share one code and one card.
        o = self.o
        self.put_cards({"C:01.01": {"den": "a"}})
        moved = o.j("/api/muta", sub="02", cai="ACTE/01 Src/01 - a.pdf")["mutate"]
        o.write("ACTE/01 Src/01 - nou.pdf", "nou")
        self.put_cards({"C:02.08": {"den": "a"}, "C:01.01": {"den": "nou"}})
        before = self.snapshot()
        back = "\n".join(m["la"] + "\t" + m["din"] for m in moved)
        self.assertEqual(o.j("/api/muta", inapoi="1", cai=back),
                         {"ok": True, "mutate": [], "rele": 1})
        self.assertEqual(self.snapshot(), before)

    def test_folder_at_99_and_unnumbered_documents(self):
        o = self.o
        o.write("ACTE/03 Plin/99 - z.pdf", "z")
        long_name = "u" * 251 + ".pdf"  # stays unnumbered: the folder is full
        o.write("ACTE/03 Plin/" + long_name, "u")
        self.assertEqual(o.j("/api/muta", sub="03", cai="ACTE/01 Src/01 - a.pdf")["rele"], 1)
        before = self.snapshot()
        # Moved out it would get "NN - " in front: too long, the system refuses.
        self.assertEqual(o.j("/api/muta", sub="02", cai="ACTE/03 Plin/" + long_name)["rele"], 1)
        self.assertEqual(self.snapshot(), before)
        self.assertIn(long_name, o.ls("ACTE/03 Plin"))

    def test_only_the_same_folder_is_already_the_target(self):
        # Every unnumbered folder has the code "", as ACTE itself has, and
        # two folders may share a position: folders are compared, not codes.
        o = self.o
        o.write("ACTE/05 B/99 - z.pdf", "z")
        o.write("ACTE/05 B/Casa/doc.pdf", "d")   # stays unnumbered: 99 is taken
        o.write("ACTE/06 B/01 - x.pdf", "x")
        o.mkdir("ACTE/06 A")                     # what the code 06 names
        self.put_cards({"A:" + fnv(b"d"): {"den": "doc"}, "C:06.01": {"den": "x"}})
        cases = [  # sub, line, moved to (None: skipped), cards after
            ("", "ACTE/05 B/Casa/doc.pdf", "ACTE/07 - doc.pdf", {"C:07", "C:06.01"}),
            ("", "ACTE/07 - doc.pdf", None, {"C:07", "C:06.01"}),
            ("06", "ACTE/06 B/01 - x.pdf", "ACTE/06 A/01 - x.pdf", {"C:07", "C:06.01"}),
            ("06", "ACTE/06 A/01 - x.pdf", None, {"C:07", "C:06.01"}),
        ]
        for sub, line, to, keys in cases:
            with self.subTest(sub=sub, line=line):
                a = o.j("/api/muta", sub=sub, cai=line)
                want = [] if to is None else [{"din": line, "la": to}]
                self.assertEqual(a, {"ok": True, "mutate": want, "rele": 0})
                self.assertTrue(o.exists(to or line))
                self.assertFalse(to is not None and o.exists(line))
                self.assertEqual(set(self.cards()), keys)
        self.assertEqual(self.den("C:07"), "doc")

    def test_cards_follow_documents_with_and_without_a_code(self):
        # An unnumbered document keys its card by its content: moved to a
        # numbered place, the card takes the new code (a stale card there
        # goes); moved back, it takes the content key again.
        o = self.o
        o.write("ACTE/03 Plin/99 - z.pdf", "z")
        o.write("ACTE/03 Plin/liber.pdf", "L")
        o.write("ACTE/03 Plin/gol.pdf", "G")  # no card: the stale one goes all the same
        own = "A:" + fnv(b"L")
        self.put_cards({own: {"den": "own"}, "C:02.08": {"den": "stale"},
                        "C:02.09": {"den": "stale too"}})
        a = o.j("/api/muta", sub="02", cai="ACTE/03 Plin/liber.pdf\nACTE/03 Plin/gol.pdf")
        self.assertEqual(a["mutate"], [
            {"din": "ACTE/03 Plin/liber.pdf", "la": "ACTE/02 Dest/08 - liber.pdf"},
            {"din": "ACTE/03 Plin/gol.pdf", "la": "ACTE/02 Dest/09 - gol.pdf"}])
        self.assertEqual(self.cards(), {"C:02.08": ["own"] + [""] * 18})
        self.assertEqual(o.j("/api/fisa", cale="ACTE/02 Dest/08 - liber.pdf")["date"]["den"], "own")
        back = "\n".join(i["la"] + "\t" + i["din"] for i in a["mutate"])
        self.assertEqual(o.j("/api/muta", inapoi="1", cai=back)["rele"], 0)
        self.assertEqual(self.cards(), {own: ["own"] + [""] * 18})
        self.assertEqual(o.j("/api/fisa", cale="ACTE/03 Plin/liber.pdf")["date"]["den"], "own")


class Deleting(DocTest):
    def setUp(self):
        super().setUp()
        self.o.write("ACTE/01 Casa/05 - Contract.pdf", "K")
        self.put_cards({"C:01.05": {"den": "contract"}})

    def test_refusals(self):
        o = self.o
        o.write("GHID.pdf", "help")
        cases = [({"cale": "ACTE"}, "cale nepermisa"),
                 ({"cale": "masa/../x"}, "cale nepermisa"),
                 ({"cale": "GHID.pdf"}, "cale nepermisa"),
                 ({"cale": "ACTE/01 Casa"}, "folderele nu se sterg din aplicatie"),
                 ({"cale": "ACTE/01 Casa/nu.pdf"}, "actul nu mai exista"),
                 ({"cale": "ACTE/01 Casa/05 - Contract.pdf", "pastrez": "2"},
                  "actul nu e adus din arhiva")]
        before = self.snapshot()
        for params, motiv in cases:
            with self.subTest(**params):
                self.assertRefused(o.j("/api/sterge", **params), motiv)
        self.assertEqual(self.snapshot(), before)

    def test_trash_refused_by_the_file_system_keeps_the_card(self):
        os.rmdir(self.o.path("STERS"))
        before = self.snapshot()
        self.assertRefused(self.o.j("/api/sterge", cale="ACTE/01 Casa/05 - Contract.pdf",
                                    pastrez="1"),
                           "nu am putut muta actul (e deschis in alt program?)")
        self.assertEqual(self.snapshot(), before)

    def test_documents_of_one_name_in_one_second_all_reach_the_trash(self):
        # The trash names of the next seconds are taken already: each
        # document takes a numbered variant, and keeps its card.
        o = self.o
        name = "05 - Contract.pdf"
        now = time.time()
        for k in range(-1, 30):
            stamp = time.strftime("%Y%m%d-%H%M%S", time.localtime(now + k))
            o.write("STERS/%s %s" % (stamp, name), b"")
        o.write("ACTE/02 Auto/" + name, "L")
        o.write("masa/" + name, "M")
        o.write("ACTE/03 Alt/" + name, "N")
        self.put_cards({"C:01.05": {"den": "contract"}, "C:02.05": {"den": "auto"},
                        "A:" + fnv(b"M"): {"den": "masa"}, "C:03.05": {"den": "alt"}})
        o.j("/api/adu", cai="ACTE/03 Alt/" + name)
        cases = [  # request, its document, the card it keeps
            ({"cale": "ACTE/01 Casa/" + name, "pastrez": "1"}, b"K", "contract"),
            ({"cale": "ACTE/02 Auto/" + name, "pastrez": "1"}, b"L", "auto"),
            ({"cale": "masa/" + name, "pastrez": "1"}, b"M", "masa"),
            ({"cale": "masa/aduse/" + name, "pastrez": "1"}, b"N", "alt"),  # its original
        ]
        for params, content, den in cases:
            with self.subTest(**params):
                self.assertEqual(o.j("/api/sterge", **params), {"ok": True})
                self.assertEqual(self.den("A:" + fnv(content)), den)
        moved = sorted(o.read("STERS/" + n) for n in o.ls("STERS") if o.read("STERS/" + n))
        self.assertEqual(moved, [b"K", b"L", b"M", b"N"])
        for n in o.ls("STERS"):
            if o.read("STERS/" + n):
                self.assertRegex(n, r"^\d{8}-\d{6} 05 - Contract \(\d\)\.pdf$")
        self.assertEqual(sorted(self.cards()), sorted("A:" + fnv(c) for c in (b"K", b"L", b"M", b"N")))
        self.assertEqual(o.ls("masa"), ["aduse"])
        self.assertEqual(o.ls("masa/aduse"), [])

    def test_for_good_refused_when_the_cards_cannot_be_saved(self):
        # Reported done, the card would stay for the next document at that
        # code or of that content.
        o = self.o
        o.write("masa/d.pdf", "D")
        o.write("ACTE/02 Auto/01 - a.pdf", "A")
        o.write("ACTE/03 Alt/01 - b.pdf", "B")
        self.put_cards({"C:01.05": {"den": "contract"}, "A:" + fnv(b"D"): {"den": "d"},
                        "C:02.01": {"den": "a"}, "C:03.01": {"den": "b"},
                        "A:" + fnv(b"B"): {"den": "b alone"}})
        o.j("/api/adu", cai="ACTE/02 Auto/01 - a.pdf\nACTE/03 Alt/01 - b.pdf")
        # Orphans its copy, which keeps a card of its own content.
        o.j("/api/sterge", cale="ACTE/03 Alt/01 - b.pdf", pastrez="0")
        o.mkdir("tehnic/date.nou")  # the card save goes through it: blocked
        cases = [{"cale": "ACTE/01 Casa/05 - Contract.pdf"}, {"cale": "masa/d.pdf", "pastrez": "0"},
                 {"cale": "masa/aduse/01 - a.pdf", "pastrez": "0"},
                 {"cale": "masa/aduse/01 - b.pdf", "pastrez": "0"}]
        before = self.snapshot()
        for params in cases:
            with self.subTest(**params):
                self.assertRefused(o.j("/api/sterge", **params), "nu pot scrie tehnic\\date.txt")
                self.assertEqual(self.snapshot(), before)
        os.rmdir(o.path("tehnic/date.nou"))
        for params in cases:
            self.assertEqual(o.j("/api/sterge", **params), {"ok": True})
        self.assertEqual(self.cards(), {})

    def test_desk_document_to_the_trash_keeps_its_card(self):
        self.o.write("masa/s.pdf", "S")
        self.save_card("masa/s.pdf", den="s")
        self.assertEqual(self.o.j("/api/sterge", cale="masa/s.pdf", pastrez="1"), {"ok": True})
        self.assertEqual(self.trash(), ["s.pdf"])
        self.assertEqual(self.den("A:" + fnv(b"S")), "s")

    def test_brought_out_copy_with_each_pastrez(self):
        orig = "ACTE/01 Casa/05 - Contract.pdf"
        copy = "masa/aduse/05 - Contract.pdf"
        cases = [  # pastrez, original stays, trash, cards after
            ("2", True, [], {"C:01.05"}),
            ("", True, [], {"C:01.05"}),
            ("x", True, [], {"C:01.05"}),
            ("1", False, ["05 - Contract.pdf"], {"A:" + fnv(b"K")}),
            ("0", False, [], set()),
        ]
        for pastrez, stays, trash, keys in cases:
            with self.subTest(pastrez=pastrez):
                self.setUp()
                o = self.o
                o.j("/api/adu", cai=orig)
                self.assertEqual(o.j("/api/sterge", cale=copy, pastrez=pastrez), {"ok": True})
                self.assertEqual(o.exists(orig), stays)
                self.assertEqual(o.ls("masa/aduse"), [])
                self.assertEqual(self.aduse_txt(), "")
                self.assertEqual(self.trash(), trash)
                self.assertEqual(set(self.cards()), keys)
                self.assertEqual(o.j("/api/masa")["aduse"], [])

    def test_dropping_a_copy_that_cannot_be_deleted_is_refused(self):
        orig = "ACTE/01 Casa/05 - Contract.pdf"
        copy = "masa/aduse/05 - Contract.pdf"
        for original_there in (True, False):
            with self.subTest(original_there=original_there):
                o = Olvi(start=False, log=True)
                self.addCleanup(o.close)
                o.write(orig, "K")
                o.start()
                o.j("/api/adu", cai=orig)
                if not original_there:
                    os.remove(o.path(orig))
                # The deletes a start makes, then the request's first: the copy's.
                o.stop()
                o.env["OLVI_DEFECTE"] = "sterge:1+:bine"
                o.start()
                o.stop()
                n = o.log().count("OLVI_DEFECTE: sterge")
                o.env["OLVI_DEFECTE"] = "sterge:%d:alta" % (n + 1)
                o.start()
                self.o = o
                rows = self.aduse_txt()
                self.assertRefused(o.j("/api/sterge", cale=copy, pastrez="2"),
                                   "nu am putut sterge actul (e deschis in alt program?)")
                self.assertIn("OLVI_DEFECTE: sterge %d alta" % (n + 1), o.log())
                self.assertTrue(o.exists(copy))
                self.assertEqual(o.exists(orig), original_there)
                self.assertEqual(self.aduse_txt(), rows)
                self.assertEqual([a["cale"] for a in o.j("/api/masa")["aduse"]], [copy])

    def test_brought_out_copy_whose_original_is_gone(self):
        copy = "masa/aduse/05 - Contract.pdf"
        # The original in the trash has the copy's content: deleted with
        # "0", the copy leaves it the card.
        for pastrez, keys in (("1", {"A:" + fnv(b"K")}), ("0", {"A:" + fnv(b"K")})):
            with self.subTest(pastrez=pastrez):
                self.setUp()
                o = self.o
                o.j("/api/adu", cai="ACTE/01 Casa/05 - Contract.pdf")
                # Gone to the trash: the copy keeps the card through its content.
                o.j("/api/sterge", cale="ACTE/01 Casa/05 - Contract.pdf", pastrez="1")
                self.assertEqual(o.j("/api/fisa", cale=copy)["date"]["den"], "contract")
                self.assertEqual(o.j("/api/sterge", cale=copy, pastrez=pastrez), {"ok": True})
                self.assertEqual(o.ls("masa/aduse"), [])
                self.assertEqual(self.trash(), ["05 - Contract.pdf"])  # nothing more
                self.assertEqual(set(self.cards()), keys)


class BringingOut(DocTest):
    def test_copy_names_and_counters(self):
        o = self.o
        o.write("ACTE/01 Casa/05 - Contract.pdf", "a")
        o.write("ACTE/02 Alt/05 - Contract.pdf", "b")
        o.write("ACTE/03 Trei/05 - Contract.pdf", "c")
        o.write("ACTE/01 Casa/07 - Scan", "s")
        o.write("ACTE/02 Alt/07 - Scan", "t")
        o.write("masa/d.pdf", "d")
        lines = ["ACTE/01 Casa/05 - Contract.pdf", "ACTE/02 Alt/05 - Contract.pdf",
                 "ACTE/03 Trei/05 - Contract.pdf", "ACTE/01 Casa/07 - Scan",
                 "ACTE/02 Alt/07 - Scan", "ACTE/01 Casa/05 - Contract.pdf",
                 "masa/d.pdf", "ACTE/01 Casa", "ACTE/01 Casa/nu.pdf", "ACTE/../x"]
        self.assertEqual(o.get("/api/adu", cai="\n".join(lines)).text,
                         '{"ok":true,"aduse":5,"deja":1,"gresite":4}')
        self.assertEqual(o.ls("masa/aduse"),
                         ["05 - Contract (2).pdf", "05 - Contract (3).pdf", "05 - Contract.pdf",
                          "07 - Scan", "07 - Scan (2)"])
        self.assertEqual(o.read("masa/aduse/05 - Contract (3).pdf"), b"c")
        self.assertEqual(self.aduse_txt().split("\n")[2],
                         "05 - Contract (3).pdf\tACTE/03 Trei/05 - Contract.pdf")
        # Already out: counted, no second copy.
        self.assertEqual(o.j("/api/adu", cai="ACTE/02 Alt/07 - Scan"),
                         {"ok": True, "aduse": 0, "deja": 1, "gresite": 0})
        # Moving an original that is out is refused.
        self.assertEqual(o.j("/api/muta", sub="", cai="ACTE/02 Alt/07 - Scan")["rele"], 1)

    def test_empty_line_ends_the_list_and_empty_cai_rewrites_the_register(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - a.pdf", "a")
        o.write("ACTE/01 Casa/02 - b.pdf", "b")
        self.assertEqual(o.j("/api/adu", cai="ACTE/01 Casa/01 - a.pdf\n\nACTE/01 Casa/02 - b.pdf"),
                         {"ok": True, "aduse": 1, "deja": 0, "gresite": 0})
        o.write("tehnic/aduse.txt", "01 - a.pdf\tACTE/01 Casa/01 - a.pdf\nfara tab\n")
        self.assertEqual(o.j("/api/adu"), {"ok": True, "aduse": 0, "deja": 0, "gresite": 0})
        self.assertEqual(self.aduse_txt(), "01 - a.pdf\tACTE/01 Casa/01 - a.pdf\n")


class Cards(DocTest):
    def test_read_answer_and_refusals(self):
        o = self.o
        o.write("masa/a.pdf", "a")
        self.assertEqual(o.get("/api/fisa", cale="masa/a.pdf").text,
                         '{"ok":true,"folder":false,"date":{'
                         + ",".join('"%s":""' % c for c in CAMPURI)
                         + '},"mostenit":null,"de_la":""}')
        for cale, motiv in (("ACTE", "actul nu mai exista"), ("masa/nu.pdf", "actul nu mai exista"),
                            ("masa/../x", "cale nepermisa"), ("Masa/a.pdf", "cale nepermisa")):
            with self.subTest(cale=cale):
                self.assertRefused(o.j("/api/fisa", cale=cale), motiv)
                self.assertRefused(o.j("/api/fisa/salveaza", cale=cale, den="x"), motiv)
        self.assertEqual(self.cards(), {})

    def test_save_cleans_values_and_an_empty_form_deletes(self):
        o = self.o
        code = "ACTE/03 Casa/05 - Contract.pdf"  # no file needed: keyed by its code
        self.assertEqual(self.save_card(code, scadenta="z", den=" a\tb\nc\r ", obs="   ",
                                        tip="x" * 400), {"ok": True})
        d = o.j("/api/fisa", cale=code)["date"]
        self.assertEqual(list(d), CAMPURI)
        self.assertEqual((d["den"], d["obs"], d["tip"], d["scadenta"]),
                         ("a b c", "", "x" * 299, "z"))
        self.assertEqual(list(self.cards()), ["C:03.05"])
        self.save_card(code, den="only")
        self.assertEqual(self.cards(), {"C:03.05": ["only"] + [""] * 18})
        self.save_card(code, den="  ")
        self.assertEqual(self.cards(), {})
        self.assertEqual(o.j("/api/fisa", cale=code)["date"], GOL)

    def test_desk_card_follows_content(self):
        o = self.o
        o.write("masa/a.pdf", "one")
        self.save_card("masa/a.pdf", den="d")
        o.write("masa/a.pdf", "two!")
        self.assertEqual(o.j("/api/fisa", cale="masa/a.pdf")["date"], GOL)

    def test_write_failure_is_reported(self):
        # date.nou taken by a folder: the new cards cannot be written.
        self.o.write("masa/a.pdf", "a")
        self.o.mkdir("tehnic/date.nou")
        self.assertRefused(self.o.j("/api/fisa/salveaza", cale="masa/a.pdf", den="x"),
                           "nu pot scrie tehnic\\date.txt")
        self.assertEqual(self.cards(), {})


class FieldList(unittest.TestCase):
    def test_the_page_names_the_programs_fields_in_their_order(self):
        """The page keeps the card's fields as the program does (it sends
        and reads them by name): page/src/fields.ts against olvi --campuri."""
        ts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "page", "src",
                          "fields.ts")
        with open(ts, encoding="utf-8") as f:
            m = re.search(r"export const CAMPURI = \[(.*?)\] as const", f.read(), re.S)
        self.assertIsNotNone(m, "CAMPURI not found in page/src/fields.ts")
        self.assertEqual(re.findall(r"'([^']*)'", m.group(1)), CAMPURI)


class CodePieces(DocTest):
    """A code piece that is not made of digits names no folder."""

    def test_every_route_that_resolves_a_code_refuses_it(self):
        o = self.o
        o.write("ACTE/01 - sus.pdf", "s")        # code 01, with its card
        o.mkdir("ACTE/00 Zero")                  # position 0, what "x" reads as
        o.write("ACTE/05 Cinci/01 - m.pdf", "m")
        o.mkdir("ACTE/99 Plin")
        o.mkdir("ACTE/Casa")                     # unnumbered (position -1): 99 is taken
        o.write("masa/d.pdf", "d")
        self.put_cards({"C:01": {"den": "sus"}, "A:" + fnv(b"d"): {"den": "de pe masa"}})
        routes = [  # route, other parameters, the code's parameter, reason
            ("/api/salveaza", {"cale": "masa/d.pdf"}, "sub",
             "folderul ales nu mai exista - reimprospatati"),
            ("/api/muta", {"cai": "ACTE/05 Cinci/01 - m.pdf"}, "sub",
             "folderul ales nu mai exista - reimprospateaza"),
            ("/api/structura/genereaza", {"cai": "Nou"}, "sub",
             "folderul ales nu mai exista - reimprospatati structura"),
            ("/api/structura/redenumeste", {"nume": "Alt"}, "cod",
             "folderul nu mai exista - reimprospateaza"),
            ("/api/structura/sterge_folder", {}, "cod",
             "folderul nu mai exista - reimprospateaza"),
        ]
        before = self.snapshot()
        for cod in ("-1", "x", "5x", "+5", " 5", "05.-1", "-0", "05.1a"):
            for route, params, name, motiv in routes:
                with self.subTest(route=route, cod=cod):
                    self.assertRefused(o.j(route, **dict(params, **{name: cod})), motiv)
                    self.assertEqual(self.snapshot(), before)
        # Digits resolve, leading zeros and all.
        self.assertEqual(o.j("/api/salveaza", cale="masa/d.pdf", sub="005")["cod"], "05.02")
        self.assertEqual(self.cards()["C:01"][0], "sus")


class OneCopyNameOneOriginal(DocTest):
    """A copy deleted outside the program, then another document of the same
    file name brought out: the name belongs to the new copy only."""
    COPY = "masa/aduse/05 - Contract.pdf"
    CASA = "ACTE/01 Casa/05 - Contract.pdf"
    AUTO = "ACTE/02 Auto/05 - Contract.pdf"

    def setUp(self):
        super().setUp()
        o = self.o
        o.write(self.CASA, "casa")
        o.write(self.AUTO, "auto")
        self.put_cards({"C:01.05": {"den": "casa"}, "C:02.05": {"den": "auto"}})
        o.j("/api/adu", cai=self.CASA)
        os.remove(o.path(self.COPY))
        self.assertEqual(o.j("/api/adu", cai=self.AUTO),
                         {"ok": True, "aduse": 1, "deja": 0, "gresite": 0})

    def test_operations_through_the_copy_act_on_its_own_original(self):
        casa = ["casa"] + [""] * 18
        auto = ["auto"] + [""] * 18
        cases = [  # request, answer, archive files after, cards after, trash after
            (("/api/fisa", {"cale": self.COPY}), None,
             [self.CASA, self.AUTO], {"C:01.05": casa, "C:02.05": auto}, []),
            (("/api/sterge", {"cale": self.COPY, "pastrez": "0"}), {"ok": True},
             [self.CASA], {"C:01.05": casa}, []),
            (("/api/sterge", {"cale": self.COPY, "pastrez": "1"}), {"ok": True},
             [self.CASA], {"C:01.05": casa, "A:" + fnv(b"auto"): auto}, ["05 - Contract.pdf"]),
            (("/api/salveaza", {"cale": self.COPY, "sub": "01"}),
             {"ok": True, "cod": "01.06", "suprascris": False, "mutat": True},
             [self.CASA, "ACTE/01 Casa/06 - auto.pdf"], {"C:01.05": casa, "C:01.06": auto}, []),
        ]
        for i, ((route, params), answer, files, cards, trash) in enumerate(cases):
            with self.subTest(route=route, **params):
                if i:
                    self.setUp()
                o = self.o
                self.assertEqual(self.aduse_txt(), "05 - Contract.pdf\t%s\n" % self.AUTO)
                self.assertEqual(o.read(self.COPY), b"auto")
                a = o.j(route, **params)
                if answer is None:
                    self.assertEqual(a["date"]["den"], "auto")
                else:
                    self.assertEqual(a, answer)
                archive = sorted("ACTE/%s/%s" % (d, n) for d in o.ls("ACTE") for n in o.ls("ACTE/" + d))
                self.assertEqual(archive, sorted(files))
                self.assertEqual(self.cards(), cards)
                self.assertEqual(self.trash(), trash)
                self.assertEqual(o.read(self.CASA), b"casa")

    def test_two_rows_of_one_name_left_by_older_versions(self):
        # The later row is the copy on disk: the name was reused only once
        # the earlier copy had gone.
        o = self.o
        o.write("tehnic/aduse.txt", "05 - Contract.pdf\t%s\n05 - Contract.pdf\t%s\n"
                % (self.CASA, self.AUTO))
        self.assertEqual(o.j("/api/fisa", cale=self.COPY)["date"]["den"], "auto")
        m = o.j("/api/masa")
        self.assertEqual([(i["cale"], i["orig"], i["den"]) for i in m["aduse"]],
                         [(self.COPY, self.AUTO, "auto")])
        self.assertEqual(o.j("/api/sterge", cale=self.COPY, pastrez="0"), {"ok": True})
        self.assertTrue(o.exists(self.CASA))
        self.assertFalse(o.exists(self.AUTO))
        self.assertEqual(list(self.cards()), ["C:01.05"])
        self.assertEqual(self.aduse_txt(), "")


class NoCutNames(DocTest):
    """A new path that does not fit in 1023 bytes is refused, never cut."""

    def deep(self, length):
        """Makes a numbered folder whose full path is `length` bytes; returns
        its relative path and code."""
        rel, need = "ACTE", length - len(self.o.full("ACTE"))
        levels = -(-need // 200)
        sizes = [need // levels] * levels
        sizes[-1] += need - sum(sizes)
        for n in sizes:  # each level adds a separator and "01 ddd..."
            rel += "/01 " + "d" * (n - 4)
        self.o.mkdir(rel)
        self.assertEqual(len(self.o.full(rel)), length)
        return rel, ".".join(["01"] * levels)

    def test_filing_and_moving_into_a_deep_folder(self):
        o = self.o
        rel, cod = self.deep(990)
        o.write("masa/scan.pdf", "s")
        o.write("masa/lung.pdf", "l")
        self.save_card("masa/lung.pdf", den="D" * 40)      # "01 - DDD….pdf": 1040 bytes
        o.write("ACTE/02 Src/01 - " + "n" * 40 + ".pdf", "n")
        o.write("ACTE/02 Src/02 - scurt.pdf", "c")
        motiv = "calea actului in fiset ar fi prea lunga - scurteaza denumirea sau alege alt folder"
        cases = [  # request, answer, what the deep folder holds after
            ("/api/salveaza", {"cale": "masa/lung.pdf", "sub": cod},
             {"ok": False, "motiv": motiv, "eroare": "cale_prea_lunga"}, []),
            ("/api/muta", {"cai": "ACTE/02 Src/01 - " + "n" * 40 + ".pdf", "sub": cod},
             {"ok": True, "mutate": [], "rele": 1}, []),
            ("/api/muta", {"cai": "ACTE/02 Src/01 - %s.pdf\t%s/01 - %s.pdf"
                           % ("n" * 40, rel, "n" * 40), "inapoi": "1"},
             {"ok": True, "mutate": [], "rele": 1}, []),
            # What fits is filed whole.
            ("/api/salveaza", {"cale": "masa/scan.pdf", "sub": cod},
             {"ok": True, "cod": cod + ".01", "suprascris": False, "mutat": False},
             ["01 - scan.pdf"]),
            ("/api/muta", {"cai": "ACTE/02 Src/02 - scurt.pdf", "sub": cod},
             {"ok": True, "mutate": [{"din": "ACTE/02 Src/02 - scurt.pdf",
                                      "la": rel + "/02 - scurt.pdf"}], "rele": 0},
             ["01 - scan.pdf", "02 - scurt.pdf"]),
        ]
        for route, params, answer, held in cases:
            with self.subTest(route=route, **params):
                before = self.snapshot()
                self.assertEqual(o.j(route, **params), answer)
                self.assertEqual(o.ls(rel), held)
                if not answer["ok"] or answer.get("rele"):
                    self.assertEqual(self.snapshot(), before)
        self.assertEqual(self.den("A:" + fnv(b"l")), "D" * 40)
        # Renumbering leaves a name whose numbered path would not fit as it
        # is (the path is 1020 bytes, far fewer UTF-16 units).
        name = "ș" * 57 + "x.pdf"
        rel2, _ = self.deep(1020 - len(name) - 1)
        o.write(rel2 + "/" + name, "u")
        listed = [d for d in o.j("/api/masa")["completare"] if d["cale"].startswith(rel2 + "/")]
        self.assertEqual(listed, [{"cale": rel2 + "/" + name, "nume": name, "cod": "", "den": ""}])
        self.assertEqual(o.ls(rel2), [name])
        # A name longer than the 299 bytes a new name holds is refused too:
        # cut, it would lose its extension.
        o.mkdir("ACTE/03 Scurt")
        o.write("masa/s." + "e" * 200, "x")
        self.save_card("masa/s." + "e" * 200, den="D" * 100)
        before = self.snapshot()
        self.assertRefused(o.j("/api/salveaza", cale="masa/s." + "e" * 200, sub="03"), motiv)
        self.assertEqual(self.snapshot(), before)


class WholeLetters(DocTest):
    """Byte limits on names and stored values back up to a whole letter."""

    def test_filed_name_and_card_values(self):
        o = self.o
        s = "ș"  # two bytes
        o.mkdir("ACTE/01 Casa")
        o.write("masa/a.pdf", "a")
        # den: 150 bytes of it make the name; a value holds 299 bytes.
        self.assertEqual(self.save_card("masa/a.pdf", den="x" + s * 200, obs=s * 150),
                         {"ok": True})
        card = self.cards()["A:" + fnv(b"a")]
        self.assertEqual((card[0], card[11]), ("x" + s * 149, s * 149))
        self.assertEqual(o.j("/api/salveaza", cale="masa/a.pdf", sub="01")["cod"], "01.01")
        self.assertEqual(o.ls("ACTE/01 Casa"), ["01 - x" + s * 74 + ".pdf"])
        self.assertEqual(o.j("/api/fisa", cale="ACTE/01 Casa/01 - x" + s * 74 + ".pdf")
                         ["date"]["obs"], s * 149)


class CardSaveFails(DocTest):
    """A re-key whose card save fails keeps its journal entry: the next
    request, or the next start, puts the card under its new key."""

    def block(self):
        # The safe write goes through "date.nou": a folder there blocks it.
        self.o.mkdir("tehnic/date.nou")

    def unblock(self):
        os.rmdir(self.o.path("tehnic/date.nou"))

    def test_filing_moving_trash_and_a_year_folder(self):
        cases = [  # request, the document after, old key, new key
            ("/api/salveaza", {"cale": "masa/d.pdf", "sub": "01"}, "ACTE/01 Casa/02 - card.pdf",
             "A:" + fnv(b"d"), "C:01.02"),
            ("/api/muta", {"cai": "ACTE/01 Casa/01 - a.pdf", "sub": "02"},
             "ACTE/02 Ani/01 - a.pdf", "C:01.01", "C:02.01"),
            ("/api/sterge", {"cale": "ACTE/01 Casa/01 - a.pdf", "pastrez": "1"}, None,
             "C:01.01", "A:" + fnv(b"a")),
            ("/api/structura/redenumeste", {"cod": "02.2023", "nume": "2024"},
             "ACTE/02 Ani/2024/01 - y.pdf", "C:02.2023.01", "C:02.2024.01"),
        ]
        first = True
        for restart in (False, True):
            for route, params, doc, old, new in cases:
                with self.subTest(route=route, restart=restart):
                    if not first:
                        self.setUp()
                    first = False
                    o = self.o
                    o.write("ACTE/01 Casa/01 - a.pdf", "a")
                    o.write("ACTE/02 Ani/2023/01 - y.pdf", "y")
                    o.write("masa/d.pdf", "d")
                    self.put_cards({old: {"den": "card"}})
                    self.block()
                    self.assertTrue(o.j(route, **params)["ok"])
                    if doc:
                        self.assertTrue(o.exists(doc))
                    self.assertEqual(list(self.cards()), [old])
                    self.assertTrue(o.exists("tehnic/jurnal.txt"))
                    # While saving fails, the journal stays.
                    self.assertEqual(o.j("/api/versiune")["ok"], True)
                    self.assertTrue(o.exists("tehnic/jurnal.txt"))
                    if restart:  # stopped while saving still fails
                        o.stop()
                        self.unblock()
                        o.port = free_port()
                        o.start()
                    else:
                        self.unblock()
                        o.j("/api/versiune")
                    self.assertEqual(self.cards(), {new: ["card"] + [""] * 18})
                    self.assertFalse(o.exists("tehnic/jurnal.txt"))
                    if doc:
                        self.assertEqual(o.j("/api/fisa", cale=doc)["date"]["den"], "card")


    def test_a_copy_put_back_is_removed_once(self):
        # While the card save fails, another document of the same file name
        # is brought out: its copy takes the name, and the replay leaves it.
        o = self.o
        o.write("ACTE/01 Casa/05 - x.pdf", "casa")
        o.write("ACTE/02 Auto/05 - x.pdf", "auto")
        o.mkdir("ACTE/03 Alt")
        self.put_cards({"C:01.05": {"den": "casa"}, "C:02.05": {"den": "auto"}})
        o.j("/api/adu", cai="ACTE/01 Casa/05 - x.pdf")
        self.block()
        self.assertTrue(o.j("/api/salveaza", cale="masa/aduse/05 - x.pdf", sub="03")["mutat"])
        self.assertEqual(o.ls("ACTE/03 Alt"), ["01 - casa.pdf"])
        self.assertEqual(o.j("/api/adu", cai="ACTE/02 Auto/05 - x.pdf")["aduse"], 1)
        self.unblock()
        self.assertEqual(o.j("/api/fisa", cale="masa/aduse/05 - x.pdf")["date"]["den"], "auto")
        self.assertEqual(o.read("masa/aduse/05 - x.pdf"), b"auto")
        self.assertEqual(self.aduse_txt(), "05 - x.pdf\tACTE/02 Auto/05 - x.pdf\n")
        self.assertEqual(set(self.cards()), {"C:03.01", "C:02.05"})
        self.assertFalse(o.exists("tehnic/jurnal.txt"))


class BoundedFingerprints(DocTest):
    """A path the fingerprint register cannot hold is hashed, never stored."""

    def test_register_does_not_grow_with_every_listing(self):
        o = self.o
        names = ["masa/bun.pdf"]
        if not o.wine:  # such names cannot exist on Windows
            names += ["masa/a\tb.pdf", "masa/c\nd.pdf", "masa/e\rf.pdf"]
        # More than the 699 bytes a row's path holds; unnumbered beside a 99,
        # so fingerprinted.
        folder = "ACTE/" + "/".join("01 " + "p" * 200 for _ in range(4))
        deep = folder + "/adanc.pdf"
        o.write(folder + "/99 - z.pdf", "z")
        for i, n in enumerate(names + [deep]):
            o.write(n, "c%d" % i)
        self.save_card(deep, den="adanc")
        first = o.j("/api/masa")
        rows = o.read("tehnic/amprente.txt")
        self.assertEqual([r.split(b"\t")[0] for r in rows.splitlines()], [b"masa/bun.pdf"])
        for _ in range(3):
            self.assertEqual(o.j("/api/masa"), first)
            self.assertEqual(o.read("tehnic/amprente.txt"), rows)
        self.assertEqual(o.j("/api/fisa", cale=deep)["date"]["den"], "adanc")
        self.assertEqual(sorted(d["cale"] for d in first["completare"]),
                         sorted(names + [folder + "/99 - z.pdf"]))


class ByteOrderMark(DocTest):
    """Technical files edited by hand may start with a UTF-8 byte-order mark."""

    BOM = b"\xef\xbb\xbf"

    def test_registers_read_past_it(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - a.pdf", "a")
        o.write("masa/aduse/01 - a.pdf", "a")
        o.write("masa/b.pdf", "b")
        card = "\t".join(["C:01.01", "primul"] + [""] * 18) + "\n"
        o.write("tehnic/date.txt", self.BOM + card.encode())
        o.write("tehnic/aduse.txt", self.BOM + b"01 - a.pdf\tACTE/01 Casa/01 - a.pdf\n")
        st = os.stat(o.path("masa/b.pdf"))
        ticks = 116444736000000000 + st.st_mtime_ns // 100
        o.write("tehnic/amprente.txt", self.BOM + ("masa/b.pdf\t1\t%d\t%s\n"
                                                   % (ticks, "0" * 16)).encode())
        self.assertEqual(o.j("/api/fisa", cale="ACTE/01 Casa/01 - a.pdf")["date"]["den"], "primul")
        m = o.j("/api/masa")
        self.assertEqual([(i["orig"], i["den"]) for i in m["aduse"]],
                         [("ACTE/01 Casa/01 - a.pdf", "primul")])
        # The stored fingerprint was found, so its (deliberately wrong) value
        # keys the desk document.
        self.assertEqual(o.j("/api/fisa/salveaza", cale="masa/b.pdf", den="b"), {"ok": True})
        self.assertIn("A:" + "0" * 16, self.cards())
        # Files the program writes carry none.
        o.j("/api/sterge", cale="masa/aduse/01 - a.pdf", pastrez="2")
        o.write("masa/c.pdf", "c")
        o.j("/api/masa")
        for f in ("date.txt", "aduse.txt", "amprente.txt"):
            self.assertFalse(o.read("tehnic/" + f).startswith(self.BOM), f)


if __name__ == "__main__":
    unittest.main()
