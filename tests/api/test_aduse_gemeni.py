"""A brought-out copy is tied to the document it was made from, never to
whatever later takes that document's place; and two files of one content
(twins) keep their shared card and text while either of them remains,
wherever it lies."""
import os
import unittest

from harness import Olvi
from test_documente import DocTest, GOL, fnv

ORIG = "ACTE/01 Casa/01 - Contract.pdf"
COPIE = "masa/aduse/01 - Contract.pdf"
SCHIMBAT = "originalul din fiset nu mai e actul din care s-a facut copia"
RAMASA = ("originalul s-a sters, dar copia nu (e deschisa in alt program?): "
          "a ramas pe masa, singura")


class Fresh(DocTest):
    def fresh(self):
        """A new server on a new cabinet, for one case of a table."""
        self.o = Olvi()
        self.addCleanup(self.o.close)
        return self.o

    def text_of(self, cale, text):
        return self.o.pj("/api/texte/salveaza", text.encode("utf-8"), cale=cale, fel="ocr",
                         amprenta=fnv(self.o.read(cale)))

    def texts(self):
        return {t["amprenta"] for t in self.o.j("/api/texte")["texte"]}

    def card(self, cale):
        return self.o.j("/api/fisa", cale=cale)["date"]["den"]

    def restore_all(self):
        return [self.o.j("/api/sters/inapoi", nume=a["nume"])["cale"]
                for a in self.o.j("/api/sters")["acte"]]


class BroughtOut(Fresh):
    def bring_out_old_contract(self):
        o = self.o
        o.write(ORIG, "contract vechi")
        self.assertEqual(self.save_card(ORIG, den="Contract vechi"), {"ok": True})
        self.assertEqual(o.j("/api/adu", cai=ORIG)["aduse"], 1)

    def file_new_contract(self):
        o = self.o
        o.write("masa/nou.pdf", "contract nou, reinnoit")
        self.assertEqual(self.save_card("masa/nou.pdf", den="Contract"), {"ok": True})
        self.assertEqual(o.j("/api/salveaza", cale="masa/nou.pdf", sub="01")["cod"], "01.01")
        self.assertEqual(o.read(ORIG), b"contract nou, reinnoit")

    def test_a_copy_whose_original_left_never_acts_on_the_next_document_there(self):
        # How the original leaves its place, then what is done with the old
        # copy. The new contract that took the freed path keeps its file
        # and its card every time.
        for pleaca, den_copie in [("1", "Contract vechi"), ("0", "")]:
            for cu_copia in ["sterge0", "sterge1", "salveaza"]:
                with self.subTest(pleaca=pleaca, cu_copia=cu_copia):
                    o = self.fresh()
                    self.bring_out_old_contract()
                    self.assertEqual(o.j("/api/sterge", cale=ORIG, pastrez=pleaca), {"ok": True})
                    self.file_new_contract()
                    # The copy shows its own content's card, not the newcomer's.
                    self.assertEqual(self.card(COPIE), den_copie)
                    [a] = o.j("/api/masa")["aduse"]
                    self.assertEqual((a["cale"], a["den"], a["lipsa"]), (COPIE, den_copie, True))
                    if cu_copia == "salveaza":
                        # Filed like a desk document: the copy itself.
                        r = o.j("/api/salveaza", cale=COPIE, sub="01")
                        self.assertEqual(r, {"ok": True, "cod": "01.02", "suprascris": False,
                                             "mutat": False})
                    else:
                        self.assertEqual(o.j("/api/sterge", cale=COPIE, pastrez=cu_copia[-1]),
                                         {"ok": True})
                    self.assertEqual(o.read(ORIG), b"contract nou, reinnoit")
                    self.assertEqual(self.den("C:01.01"), "Contract")
                    self.assertEqual(self.aduse_txt(), "")
                    self.assertEqual(o.ls("masa/aduse"), [])

    def test_a_copy_whose_original_was_replaced_outside_refuses_what_goes_through_it(self):
        o = self.fresh()
        self.bring_out_old_contract()
        # The file manager puts another document at the original's path.
        o.write(ORIG, "alt act, pus peste original")
        self.assertEqual(self.save_card(ORIG, den="Alt act"), {"ok": True})
        before = self.snapshot()
        for path, params in [
            ("/api/fisa", {"cale": COPIE}),
            ("/api/fisa/salveaza", {"cale": COPIE, "den": "x"}),
            ("/api/sterge", {"cale": COPIE, "pastrez": "0"}),
            ("/api/sterge", {"cale": COPIE, "pastrez": "1"}),
            ("/api/salveaza", {"cale": COPIE, "sub": "01"}),
        ]:
            with self.subTest(path=path, params=params):
                self.assertRefused(o.j(path, **params), SCHIMBAT)
                self.assertEqual(self.snapshot(), before)
        # The listing shows no card through it.
        [a] = o.j("/api/masa")["aduse"]
        self.assertEqual(a["den"], "")
        # The copy alone can go; the document in the archive stays.
        self.assertEqual(o.j("/api/sterge", cale=COPIE, pastrez="2"), {"ok": True})
        self.assertEqual(o.read(ORIG), b"alt act, pus peste original")
        self.assertEqual(self.den("C:01.01"), "Alt act")

    def test_a_copy_that_outlives_the_original_it_was_dropped_with_is_named_and_listed(self):
        # The copy's own delete fails after its original went (trash or for
        # good): the answer says so and the copy stays listed, on its own.
        def cabinet():
            o = Olvi(start=False, log=True)
            self.addCleanup(o.close)
            o.write(ORIG, "contract vechi")
            o.start()
            self.o = o
            self.assertEqual(self.save_card(ORIG, den="Contract vechi"), {"ok": True})
            self.assertEqual(self.text_of(ORIG, "cuvinte"), {"ok": True})
            self.assertEqual(o.j("/api/adu", cai=ORIG)["aduse"], 1)
            o.stop()
            return o

        for pastrez, trash in [("1", ["01 - Contract.pdf"]), ("0", [])]:
            with self.subTest(pastrez=pastrez):
                # Which delete is the copy's, from a run that fails none.
                o = cabinet()
                o.env["OLVI_DEFECTE"] = "sterge:1+:bine"
                o.start()
                self.assertEqual(o.j("/api/sterge", cale=COPIE, pastrez=pastrez), {"ok": True})
                o.stop()
                [n] = [int(l.split()[2]) for l in o.log().splitlines()
                       if l.startswith("OLVI_DEFECTE: sterge ") and "aduse" in l
                       and l.endswith("01 - Contract.pdf")]
                o = cabinet()
                o.env["OLVI_DEFECTE"] = "sterge:%d:alta" % n
                o.start()
                r = o.j("/api/sterge", cale=COPIE, pastrez=pastrez)
                self.assertIn("OLVI_DEFECTE: sterge %d alta" % n, o.log())
                self.assertEqual(r, {"ok": False, "partial": True, "motiv": RAMASA,
                                     "eroare": "copia_ramasa", "ramasa": COPIE})
                self.assertFalse(o.exists(ORIG))
                self.assertEqual(self.trash(), trash)
                self.assertEqual(o.read(COPIE), b"contract vechi")
                [a] = o.j("/api/masa")["aduse"]
                self.assertEqual((a["cale"], a["lipsa"]), (COPIE, True))
                # Alone on the desk, it keeps the original's card and text
                # under its content.
                self.assertEqual(self.card(COPIE), "Contract vechi")
                self.assertEqual(self.den("A:" + fnv(b"contract vechi")), "Contract vechi")
                self.assertIn(fnv(b"contract vechi"), self.texts())
                # Standing alone: what comes next at that path is not its original.
                self.file_new_contract()
                self.assertEqual(o.j("/api/sterge", cale=COPIE, pastrez="0"), {"ok": True})
                self.assertEqual(o.read(ORIG), b"contract nou, reinnoit")
                self.assertEqual(self.den("C:01.01"), "Contract")
                self.assertEqual(o.ls("masa/aduse"), [])
                self.assertEqual(self.aduse_txt(), "")

    def test_a_document_that_replaced_the_original_is_not_brought_out(self):
        # The file manager puts another document at the original's path: the
        # tree does not mark it, it can be brought out and moved, and the
        # old copy stands alone.
        def tree(o):
            [d] = [d for n in o.j("/api/structura", acte="1")["arbore"] for d in n["a"]
                   if d["cale"] == ORIG]
            self.assertFalse(d["masa"])

        def bring_out(o):
            self.assertEqual(o.j("/api/adu", cai=ORIG),
                             {"ok": True, "aduse": 1, "deja": 0, "gresite": 0})
            self.assertEqual(o.read("masa/aduse/01 - Contract (2).pdf"), b"alt act")
            # The new copy stands for the document there; the old one alone.
            self.assertEqual(o.j("/api/adu", cai=ORIG)["deja"], 1)
            self.assertEqual(o.read(COPIE), b"contract vechi")
            self.assertEqual(o.j("/api/sterge", cale=COPIE, pastrez="1"), {"ok": True})

        def move(o):
            r = o.j("/api/muta", cai=ORIG, sub="02")
            self.assertEqual(r, {"ok": True, "mutate": [
                {"din": ORIG, "la": "ACTE/02 Banca/01 - Contract.pdf"}], "rele": 0})
            self.assertEqual(o.read("ACTE/02 Banca/01 - Contract.pdf"), b"alt act")
            [a] = o.j("/api/masa")["aduse"]
            self.assertEqual((a["cale"], a["lipsa"]), (COPIE, True))

        for check in (tree, bring_out, move):
            with self.subTest(check=check.__name__):
                o = self.fresh()
                o.mkdir("ACTE/02 Banca")
                self.bring_out_old_contract()
                o.write(ORIG, "alt act")
                check(o)
                self.assertEqual(o.read(ORIG if check is not move else
                                        "ACTE/02 Banca/01 - Contract.pdf"), b"alt act")

    def test_a_copy_whose_original_is_as_it_was_still_works_through_it(self):
        o = self.fresh()
        self.bring_out_old_contract()
        o.j("/api/masa")
        self.assertEqual(self.card(COPIE), "Contract vechi")
        self.assertEqual(self.save_card(COPIE, den="Contract"), {"ok": True})
        self.assertEqual(o.j("/api/sterge", cale=COPIE, pastrez="0"), {"ok": True})
        self.assertFalse(o.exists(ORIG))
        self.assertEqual(self.cards(), {})


class Twins(Fresh):
    """Each case: two files of one content with one card and one text; one
    of them is taken away, the other must keep both."""

    CONTINUT = b"acelasi continut"

    def twins(self, a, b):
        o = self.o
        o.write(a, self.CONTINUT)
        o.write(b, self.CONTINUT)
        self.assertEqual(self.save_card(a, den="Gemeni"), {"ok": True})
        self.assertEqual(self.text_of(a, "cuvinte"), {"ok": True})

    def test_what_takes_one_twin_away_leaves_the_other_its_card_and_text(self):
        def for_good_while_twin_in_trash(o):
            self.twins("masa/a.pdf", "masa/b.pdf")
            self.assertEqual(o.j("/api/sterge", cale="masa/b.pdf", pastrez="1"), {"ok": True})
            self.assertEqual(o.j("/api/sterge", cale="masa/a.pdf", pastrez="0"), {"ok": True})
            [back] = self.restore_all()
            return back

        def filing_one_of_two_on_the_desk(o):
            self.twins("masa/a.pdf", "masa/b.pdf")
            self.assertEqual(o.j("/api/salveaza", cale="masa/a.pdf", sub="01")["cod"], "01.01")
            self.assertEqual(self.den("C:01.01"), "Gemeni")
            return "masa/b.pdf"

        def moving_one_into_a_numbered_folder(o):
            o.write("ACTE/03 Plin/99 - z.pdf", "z")  # keeps liber.pdf unnumbered
            self.twins("ACTE/03 Plin/liber.pdf", "masa/b.pdf")
            a = o.j("/api/muta", sub="01", cai="ACTE/03 Plin/liber.pdf")
            self.assertEqual(a["rele"], 0)
            self.assertEqual(self.card(a["mutate"][0]["la"]), "Gemeni")
            return "masa/b.pdf"

        def emptying_right_after_a_restore(o):
            o.write("ACTE/03 Plin/99 - z.pdf", "z")
            self.twins("ACTE/03 Plin/liber.pdf", "masa/b.pdf")
            o.j("/api/masa")
            for n in ("ACTE/03 Plin/liber.pdf", "masa/b.pdf"):
                self.assertEqual(o.j("/api/sterge", cale=n, pastrez="1"), {"ok": True})
            # Back under a desk name no listing has seen.
            [nume] = [a["nume"] for a in o.j("/api/sters")["acte"] if a["original"] == "liber.pdf"]
            back = o.j("/api/sters/inapoi", nume=nume)["cale"]
            self.assertEqual(back, "masa/liber.pdf")
            self.assertEqual(o.j("/api/sters/goleste")["sterse"], 1)
            return back

        def emptying_with_a_filed_twin_never_listed(o):
            self.twins("masa/a.pdf", "masa/b.pdf")
            self.assertEqual(o.j("/api/sterge", cale="masa/b.pdf", pastrez="1"), {"ok": True})
            self.assertEqual(o.j("/api/salveaza", cale="masa/a.pdf", sub="01")["cod"], "01.01")
            self.assertEqual(o.j("/api/sters/goleste")["sterse"], 1)
            return "ACTE/01 Casa/01 - Gemeni.pdf"

        def brought_out_copy_dropped_with_twin_on_the_desk(o):
            o.write("ACTE/03 Plin/99 - z.pdf", "z")
            self.twins("ACTE/03 Plin/liber.pdf", "masa/b.pdf")
            self.assertEqual(o.j("/api/adu", cai="ACTE/03 Plin/liber.pdf")["aduse"], 1)
            self.assertEqual(o.j("/api/sterge", cale="masa/aduse/liber.pdf", pastrez="0"),
                             {"ok": True})
            self.assertFalse(o.exists("ACTE/03 Plin/liber.pdf"))
            return "masa/b.pdf"

        for case in [for_good_while_twin_in_trash, filing_one_of_two_on_the_desk,
                     moving_one_into_a_numbered_folder, emptying_right_after_a_restore,
                     emptying_with_a_filed_twin_never_listed,
                     brought_out_copy_dropped_with_twin_on_the_desk]:
            with self.subTest(case=case.__name__):
                o_ = self.fresh()
                o_.mkdir("ACTE/01 Casa")
                left = case(o_)
                self.assertEqual(o_.read(left), self.CONTINUT)
                self.assertEqual(o_.j("/api/fisa", cale=left)["date"], dict(GOL, den="Gemeni"))
                self.assertIn(fnv(self.CONTINUT), self.texts())

    def test_a_document_the_program_numbers_leaves_its_twins_the_card(self):
        # Each case: twins, one (or two) of them numbered by a listing or
        # put back in its place from the trash. Returns the twins left
        # under their content's key and the numbered ones; every one shows
        # the card.
        FOLDER = "ACTE/01 Casa"

        def listing():
            self.o.j("/api/structura", folder=FOLDER, acte="1")

        def copied_into_a_folder_with_the_file_manager(o):
            self.twins("masa/a.pdf", FOLDER + "/a.pdf")
            listing()
            return ["masa/a.pdf"], [FOLDER + "/01 - a.pdf"]

        def a_folder_dropped_in_with_a_twin(o):
            self.twins("masa/a.pdf", FOLDER + "/Dosar/01 - a.pdf")
            listing()
            return ["masa/a.pdf"], [FOLDER + "/01 Dosar/01 - a.pdf"]

        def two_twins_in_a_dropped_folder_and_none_outside(o):
            self.twins("masa/a.pdf", FOLDER + "/Dosar/02 - b.pdf")
            os.rename(o.path("masa/a.pdf"), o.path(FOLDER + "/Dosar/01 - a.pdf"))
            listing()
            return [], [FOLDER + "/01 Dosar/01 - a.pdf", FOLDER + "/01 Dosar/02 - b.pdf"]

        def two_twins_numbered_by_one_listing_and_none_outside(o):
            self.twins("masa/a.pdf", FOLDER + "/b.pdf")
            os.rename(o.path("masa/a.pdf"), o.path(FOLDER + "/a.pdf"))
            listing()
            return [], [FOLDER + "/01 - a.pdf", FOLDER + "/02 - b.pdf"]

        def twins_in_a_file_and_a_folder_dropped_in(fisier, numerotat, dosar):
            # The listing numbers the file first ("Act.pdf") or the folder
            # first ("Zet.pdf"), names in byte order.
            def case(o):
                self.twins("masa/a.pdf", FOLDER + "/Dosar/01 - b.pdf")
                os.rename(o.path("masa/a.pdf"), o.path(FOLDER + "/" + fisier))
                listing()
                return [], [FOLDER + "/" + f for f in (numerotat, dosar + "/01 - b.pdf")]
            case.__name__ = "twins_in_a_file_and_a_folder_dropped_in:" + fisier
            return case

        def put_back_in_its_place_with_a_twin_on_the_desk(o):
            self.twins("masa/a.pdf", "masa/b.pdf")
            self.assertEqual(o.j("/api/salveaza", cale="masa/a.pdf", sub="01")["cod"], "01.01")
            filed = FOLDER + "/01 - Gemeni.pdf"
            self.assertEqual(o.j("/api/sterge", cale=filed, pastrez="1"), {"ok": True})
            [nume] = [a["nume"] for a in o.j("/api/sters")["acte"]]
            self.assertEqual(o.j("/api/sters/la_loc", nume=nume),
                             {"ok": True, "cale": filed, "cod": "01.01"})
            return ["masa/b.pdf"], [filed]

        for case in [copied_into_a_folder_with_the_file_manager, a_folder_dropped_in_with_a_twin,
                     two_twins_in_a_dropped_folder_and_none_outside,
                     two_twins_numbered_by_one_listing_and_none_outside,
                     twins_in_a_file_and_a_folder_dropped_in("Act.pdf", "01 - Act.pdf", "02 Dosar"),
                     twins_in_a_file_and_a_folder_dropped_in("Zet.pdf", "02 - Zet.pdf", "01 Dosar"),
                     put_back_in_its_place_with_a_twin_on_the_desk]:
            with self.subTest(case=case.__name__):
                o_ = self.fresh()
                o_.mkdir(FOLDER)
                left, numbered = case(o_)
                for cale in left + numbered:
                    self.assertEqual(o_.read(cale), self.CONTINUT)
                    self.assertEqual(o_.j("/api/fisa", cale=cale)["date"], dict(GOL, den="Gemeni"))
                self.assertEqual(set(self.cards()) >= {"A:" + fnv(self.CONTINUT)}, bool(left))
                self.assertIn(fnv(self.CONTINUT), self.texts())
                self.assertFalse(o_.exists("tehnic/jurnal.txt"))

    def test_a_card_save_that_fails_while_a_twin_is_numbered_replays_to_the_same_cards(self):
        # The card save after the numbering fails once; the journal the
        # request leaves is replayed before the next one, which must end
        # where a good save would have: both twins show the card.
        FOLDER = "ACTE/01 Casa"
        FILED = FOLDER + "/01 - Gemeni.pdf"

        # Each returns the twins, numbered and not.
        def numbered_by_a_listing(o):
            o.j("/api/structura", folder=FOLDER, acte="1")
            return ["masa/a.pdf", FOLDER + "/01 - b.pdf"]

        def numbered_by_a_listing_after_a_twin_in_a_folder(o):
            # The file is numbered first; the twin in the folder after it
            # turns its re-key into a copy.
            o.j("/api/structura", folder=FOLDER, acte="1")
            return [FOLDER + "/01 - Act.pdf", FOLDER + "/02 Dosar/01 - b.pdf"]

        def put_back_in_its_place(o):
            [nume] = [a["nume"] for a in o.j("/api/sters")["acte"]]
            self.assertEqual(o.j("/api/sters/la_loc", nume=nume)["cale"], FILED)
            return ["masa/a.pdf", FILED]

        def filed_from_the_desk(o):
            self.assertEqual(o.j("/api/salveaza", cale="masa/b.pdf", sub="01")["cod"], "01.01")
            return ["masa/a.pdf", FILED]

        def moved_into_a_numbered_folder(o):
            a = o.j("/api/muta", sub="01", cai="ACTE/03 Plin/b.pdf")
            return ["masa/a.pdf", a["mutate"][0]["la"]]

        def cabinet(case):
            o = Olvi(start=False, log=True)
            self.addCleanup(o.close)
            o.mkdir(FOLDER)
            self.o = o
            o.start()
            if case is numbered_by_a_listing:
                self.twins("masa/a.pdf", FOLDER + "/b.pdf")
            elif case is numbered_by_a_listing_after_a_twin_in_a_folder:
                self.twins("masa/a.pdf", FOLDER + "/Dosar/01 - b.pdf")
                os.rename(o.path("masa/a.pdf"), o.path(FOLDER + "/Act.pdf"))
            elif case is moved_into_a_numbered_folder:
                o.write("ACTE/03 Plin/99 - z.pdf", "z")  # keeps b.pdf unnumbered
                self.twins("masa/a.pdf", "ACTE/03 Plin/b.pdf")
            else:
                self.twins("masa/a.pdf", "masa/b.pdf")
            if case is put_back_in_its_place:
                filed_from_the_desk(o)
                self.assertEqual(o.j("/api/sterge", cale=FILED, pastrez="1"), {"ok": True})
            o.stop()
            return o

        for case in [numbered_by_a_listing, numbered_by_a_listing_after_a_twin_in_a_folder,
                     put_back_in_its_place, filed_from_the_desk, moved_into_a_numbered_folder]:
            with self.subTest(case=case.__name__):
                # Which replacing move saves the cards, from a run that
                # fails none.
                o = cabinet(case)
                o.env["OLVI_DEFECTE"] = "inlocuieste:1+:bine"
                o.start()
                case(o)
                o.stop()
                [n] = [int(l.split()[2]) for l in o.log().splitlines()
                       if l.startswith("OLVI_DEFECTE: inlocuieste ") and l.endswith("date.txt")]
                o = cabinet(case)
                o.env["OLVI_DEFECTE"] = "inlocuieste:%d:alta" % n
                o.start()
                twins = case(o)
                self.assertIn("OLVI_DEFECTE: inlocuieste %d alta" % n, o.log())
                for cale in twins:
                    self.assertEqual(o.j("/api/fisa", cale=cale)["date"], dict(GOL, den="Gemeni"))
                self.assertFalse(o.exists("tehnic/jurnal.txt"))

    def test_a_coded_document_leaving_for_its_contents_key_joins_the_twins_card(self):
        # A filed document goes where its card is keyed by its content, and
        # a file of the same content already has a card there: the two
        # cards become one, field by field, and neither loses what was
        # typed on it.
        CODAT, GEAMAN = "ACTE/01 Casa/01 - a.pdf", "masa/b.pdf"

        def to_the_trash(o):
            return o.j("/api/sterge", cale=CODAT, pastrez="1")

        def with_its_brought_out_copy(o):
            self.assertEqual(o.j("/api/adu", cai=CODAT)["aduse"], 1)
            return o.j("/api/sterge", cale="masa/aduse/01 - a.pdf", pastrez="1")

        def back_to_an_unnumbered_place(o):
            o.write("ACTE/03 Plin/99 - z.pdf", "z")  # keeps a.pdf unnumbered
            r = o.j("/api/muta", inapoi="1", cai=CODAT + "\tACTE/03 Plin/a.pdf")
            return {"ok": r["rele"] == 0 and len(r["mutate"]) == 1}

        lung_a, lung_b = "a" * 200, "b" * 200
        cazuri = [  # (the twin's card, the coded one's, the joined card)
            ({"den": "Contract", "emit": "Banca"}, {"den": "Contract", "obs": "original"},
             {"den": "Contract", "emit": "Banca", "obs": "original"}),
            ({"den": "Contract copie"}, {"den": "Contract", "data": "2024-01-02"},
             {"den": "Contract copie / Contract", "data": "2024-01-02"}),
            ({"den": "Contract"}, {}, {"den": "Contract"}),
        ]
        for pleaca in (to_the_trash, with_its_brought_out_copy, back_to_an_unnumbered_place):
            for geaman, codat, unit in cazuri:
                with self.subTest(pleaca=pleaca.__name__, codat=codat):
                    o = self.fresh()
                    o.write(CODAT, self.CONTINUT)
                    o.write(GEAMAN, self.CONTINUT)
                    self.assertEqual(self.save_card(GEAMAN, **geaman), {"ok": True})
                    if codat:
                        self.assertEqual(self.save_card(CODAT, **codat), {"ok": True})
                    self.assertEqual(pleaca(o), {"ok": True})
                    self.assertFalse(o.exists(CODAT))
                    self.assertEqual(o.j("/api/fisa", cale=GEAMAN)["date"], dict(GOL, **unit))
                    self.assertEqual(list(self.cards()), ["A:" + fnv(self.CONTINUT)])
        # Two differing values that do not fit in one field together: the
        # document stays, and so do both cards.
        for pleaca in (to_the_trash, back_to_an_unnumbered_place):
            with self.subTest(pleaca=pleaca.__name__, prea_lung=True):
                o = self.fresh()
                o.write(CODAT, self.CONTINUT)
                o.write(GEAMAN, self.CONTINUT)
                self.assertEqual(self.save_card(GEAMAN, obs=lung_a), {"ok": True})
                self.assertEqual(self.save_card(CODAT, obs=lung_b), {"ok": True})
                inainte = self.cards()
                r = pleaca(o)
                if pleaca is to_the_trash:
                    self.assertEqual(r["eroare"], "fise_gemene")
                else:
                    self.assertEqual(r, {"ok": False})
                self.assertEqual(o.read(CODAT), self.CONTINUT)
                self.assertEqual(self.cards(), inainte)
                self.assertEqual(self.trash(), [])

    def test_a_text_stays_with_a_twin_in_a_renamed_folder_and_a_card_with_no_holder_goes(self):
        o = self.fresh()
        o.mkdir("ACTE/01 Casa")
        self.twins("masa/a.pdf", "ACTE/01 Casa/01 - b.pdf")
        o.j("/api/texte/acte")  # every document's fingerprint is known
        self.assertEqual(o.j("/api/structura/redenumeste", cod="01", nume="Acasa"), {"ok": True})
        self.assertEqual(o.j("/api/sterge", cale="masa/a.pdf", pastrez="0"), {"ok": True})
        self.assertIn(fnv(self.CONTINUT), self.texts())
        # The archived twin keys its card by its code: the content's card
        # was the desk file's alone, and went with it.
        self.assertEqual(self.cards(), {})


if __name__ == "__main__":
    unittest.main()
