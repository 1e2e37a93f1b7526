"""Conflict copies: sync tools' copies of the technical files and archive
documents sharing one position are listed by /api/stare and left alone;
the cards of a copy of date.txt are shown and taken in only as chosen."""
import os
import unittest

from harness import ApiTest, snapshot
import program

CAMPURI = program.fields()

# Each tool's copy of date.txt.
COPII_DATE = [
    "date.sync-conflict-20240131-101500-ABC1234.txt",   # Syncthing
    "date (Ana's conflicted copy 2024-01-31).txt",     # Dropbox
    "date (conflicted copy 2024-01-31 101500).txt",    # Nextcloud
    "date-LAPTOP-ANA.txt",                             # OneDrive
    "date (1).txt",
]


def linii(cards):
    """date.txt's text from [(key, {field: value})]."""
    return "".join("\t".join([k] + [v.get(c, "") for c in CAMPURI]) + "\n"
                   for k, v in cards)


def card(**fields):
    return {c: fields.get(c, "") for c in CAMPURI}


class ConflicteTest(ApiTest):
    def snapshot(self):
        return snapshot(self.o.root)

    def test_stare_lists_each_tools_copy_and_shared_positions_and_changes_nothing(self):
        self.o.write("tehnic/date.txt", linii([("C:01.01", {"den": "A"})]))
        for n in COPII_DATE:
            self.o.write("tehnic/" + n, linii([("C:01.02", {"den": n})]))
        self.o.write("tehnic/aduse (1).txt", "")
        self.o.write("tehnic/texte/3f (1).txt", "")
        # Not copies: the program's own files.
        for n in ["date_inainte_de_v16.txt", "date.nou", "incarcare.nou",
                  "amprente.txt", "texte/3f.txt"]:
            self.o.write("tehnic/" + n, "")
        self.o.write("ACTE/01 Casa/03 - Contract.pdf", b"a")
        self.o.write("ACTE/01 Casa/03 - Contract (1).pdf", b"b")
        self.o.write("ACTE/01 Casa/04 - Act.pdf", b"c")
        self.o.write("ACTE/01 Casa/Nou.pdf", b"d")  # a numbering listing would rename it
        self.o.mkdir("ACTE/02 Auto")
        self.o.mkdir("ACTE/02 Masina")
        before = self.snapshot()
        want = sorted(
            ["ACTE/01 Casa/03 - Contract (1).pdf", "ACTE/01 Casa/03 - Contract.pdf",
             "ACTE/02 Auto", "ACTE/02 Masina", "tehnic/aduse (1).txt",
             "tehnic/texte/3f (1).txt"] + ["tehnic/" + n for n in COPII_DATE],
            key=lambda s: s.encode("utf-8"))
        for _ in range(2):
            a = self.o.j("/api/stare")
            self.assertEqual(a["conflicte"], want)
        self.assertEqual(self.snapshot(), before)

    def test_stare_of_a_cabinet_without_copies_is_empty(self):
        self.o.write("tehnic/date.txt", "")
        self.o.write("ACTE/01 Casa/01 - A.pdf", b"a")
        self.assertEqual(self.o.j("/api/stare")["conflicte"], [])

    def put(self):
        """date.txt and its copy: one card the same, one different, three
        only in the copy (one for a code no document has), one only here."""
        self.o.write("ACTE/01 Casa/01 - A.pdf", b"a")
        self.o.write("ACTE/01 Casa/02 - B.pdf", b"b")
        self.o.write("tehnic/date.txt", linii([
            ("C:01.01", {"den": "Acelasi"}),
            ("C:01.02", {"den": "Aici", "suma": "100"}),
            ("C:01.09", {"den": "Doar aici"}),
        ]))
        self.o.write("tehnic/date (1).txt", linii([
            ("C:01.02", {"den": "Acolo", "suma": "100"}),
            ("C:01.01", {"den": "Acelasi"}),
            ("A:0123456789abcdef", {"den": "Scanare"}),
            ("C:05.07", {"den": "Fara act"}),
            ("F:01", {"obs": "folderul"}),
            ("C:01.03", {}),  # a card without data is no card
        ]))

    def test_conflict_lists_missing_and_differing_cards(self):
        self.put()
        copy = self.o.read("tehnic/date (1).txt")
        a = self.o.j("/api/conflict", cale="tehnic/date (1).txt")
        self.assertEqual(a, {
            "ok": True,
            "lipsa": [
                {"cheie": "A:0123456789abcdef", "f": card(den="Scanare")},
                {"cheie": "C:05.07", "f": card(den="Fara act")},
                {"cheie": "F:01", "f": card(obs="folderul")},
            ],
            "diferite": [
                {"cheie": "C:01.02", "aici": card(den="Aici", suma="100"),
                 "acolo": card(den="Acolo", suma="100")},
            ],
        })
        self.assertEqual(self.o.read("tehnic/date (1).txt"), copy)

    def test_preia_takes_in_only_the_chosen_keys_and_keeps_the_copy(self):
        self.put()
        copy = self.o.read("tehnic/date (1).txt")
        a = self.o.j("/api/conflict/preia", cale="tehnic/date (1).txt",
                     chei="C:05.07\tC:01.02\tC:01.01\tC:08.08")
        self.assertEqual(a, {"ok": True, "adaugate": 1, "schimbate": 1, "negasite": 1})
        self.assertEqual(self.o.read("tehnic/date.txt").decode("utf-8"), linii([
            ("C:01.01", {"den": "Acelasi"}),
            ("C:01.02", {"den": "Acolo", "suma": "100"}),
            ("C:01.09", {"den": "Doar aici"}),
            ("C:05.07", {"den": "Fara act"}),
        ]))
        self.assertEqual(self.o.read("tehnic/date (1).txt"), copy)
        self.assertEqual(self.o.j("/api/fisa", cale="ACTE/01 Casa/02 - B.pdf")["date"]["den"],
                         "Acolo")
        # What was not chosen is still offered; what was taken is not.
        a = self.o.j("/api/conflict", cale="tehnic/date (1).txt")
        self.assertEqual([x["cheie"] for x in a["lipsa"]], ["A:0123456789abcdef", "F:01"])
        self.assertEqual(a["diferite"], [])
        # Nothing chosen, nothing written.
        before = self.o.read("tehnic/date.txt")
        self.assertEqual(self.o.j("/api/conflict/preia", cale="tehnic/date (1).txt", chei=""),
                         {"ok": True, "adaugate": 0, "schimbate": 0, "negasite": 0})
        self.assertEqual(self.o.read("tehnic/date.txt"), before)

    def test_only_a_listed_copy_of_date_txt_is_read(self):
        self.put()
        self.o.write("tehnic/amprente (1).txt", "")
        self.o.write("tehnic/texte/3f (1).txt", "")
        self.o.write("date (1).txt", linii([("C:01.01", {"den": "afara"})]))
        self.o.write("ACTE/01 Casa/date (1).txt", linii([("C:01.01", {"den": "afara"})]))
        before = self.snapshot()
        refused = [
            "tehnic/date.txt",
            "tehnic/amprente (1).txt",
            "tehnic/texte/3f (1).txt",
            "tehnic/date_inainte_de_v16.txt",
            "tehnic/../date (1).txt",
            "tehnic/x/../date (1).txt",
            "tehnic\\date (1).txt",
            "tehnic/..\\date (1).txt",
            "../date (1).txt",
            "date (1).txt",
            "ACTE/01 Casa/date (1).txt",
            "/tehnic/date (1).txt",
            "tehnic/date (1).txt:x",
            "",
        ]
        for route in ["/api/conflict", "/api/conflict/preia"]:
            for cale in refused:
                self.assertRefused(self.o.j(route, cale=cale, chei="C:01.01"),
                                   "cale nepermisa")
            self.assertRefused(self.o.j(route, cale="tehnic/date (2).txt", chei="C:01.01"),
                               "copia nu mai exista")
        self.o.mkdir("tehnic/date (3).txt")
        self.assertRefused(self.o.j("/api/conflict", cale="tehnic/date (3).txt"),
                           "copia nu mai exista")
        self.assertEqual({k: v for k, v in self.snapshot().items()
                          if k != "tehnic/date (3).txt"}, before)


if __name__ == "__main__":
    unittest.main()
