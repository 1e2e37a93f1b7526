"""Cloud-only files and a cabinet whose network fails.

Files only in the cloud are marked through OLVI_NOR: their listings say so
and every read or copy of one fails as an offline provider's does, each
said on the server's stderr ("OLVI_NOR: citeste <path>"), so a test sees
whether the program read what it must not. Network and cloud failures of
other calls come from OLVI_DEFECTE's "retea" and "nor" kinds.
"""
import os
import re
import unittest

from harness import Olvi, Refusals
import program
from test_transfer import backup_disk

CAMPURI = len(program.fields())
NOR_ACTE = "ACTE/01 Casa/01 - nor.pdf"
NOR_MASA = "masa/Nor scan.pdf"
LOCAL_ACTE = "ACTE/01 Casa/02 - local.pdf"
LOCAL_MASA = "masa/Local.pdf"
MOTIV_RETEA = "fisetul nu mai e accesibil"
MOTIV_NOR = "actul e doar in cloud si nu s-a putut descarca"
MOTIV_NOR_UNELE = "unele acte sunt doar in cloud si nu s-au putut descarca"


def card(key, den):
    return key + "\t" + den + "\t" * (CAMPURI - 1) + "\n"


class Cabinet(Refusals, unittest.TestCase):
    def server(self, env=None, disk=False):
        """A cabinet with a cloud-only and a local document in the archive
        and on the desk; the archive one has its card by code."""
        o = Olvi(start=False, log=True)
        self.addCleanup(o.close)
        o.env["OLVI_NOR"] = "01 - nor.pdf;" + NOR_MASA
        o.env.update(env or {})
        for rel in (NOR_ACTE, NOR_MASA, LOCAL_ACTE, LOCAL_MASA):
            o.write(rel, "%PDF-1.4 " + rel)
        o.write("tehnic/date.txt", card("C:01.01", "Contract in nor"))
        if disk:
            self.disk, self.lit = backup_disk(self, o, "disc-E", make=True)
        o.start()
        return o

    def reads(self, o):
        return re.findall(r"OLVI_NOR: \w+ .*", o.log())

    def fingerprinted(self, o):
        if not o.exists("tehnic/amprente.txt"):
            return set()
        rows = o.read("tehnic/amprente.txt").decode("utf-8").splitlines()
        return {r.split("\t")[0] for r in rows}


class Nor(Cabinet):
    def test_listings_mark_cloud_documents_and_read_none_of_them(self):
        o = self.server()
        masa = o.j("/api/masa")
        compl = {a["cale"]: a for a in masa["completare"]}
        # The desk one waits for its card; the archive one keeps its card by
        # code and is not waiting.
        self.assertEqual(compl[NOR_MASA].get("nor"), True)
        self.assertNotIn("nor", compl[LOCAL_MASA])
        self.assertNotIn(NOR_ACTE, compl)
        self.assertNotIn("nor", compl[LOCAL_ACTE])

        arbore = o.j("/api/structura", acte="1")["arbore"]
        acte = {a["cale"]: a for a in arbore[0]["a"]}
        self.assertEqual((acte[NOR_ACTE]["den"], acte[NOR_ACTE].get("nor")),
                         ("Contract in nor", True))
        self.assertEqual(list(acte[LOCAL_ACTE]),
                         ["cale", "nume", "cod", "den", "exp", "masa"])

        # The text reading: no fingerprint for them, and the listing is
        # complete all the same (nothing is left to compute).
        t = o.j("/api/texte/acte")
        acte = {a["cale"]: a for a in t["acte"]}
        self.assertTrue(t["complet"])
        for rel in (NOR_ACTE, NOR_MASA):
            self.assertEqual(acte[rel], {"cale": rel, "amprenta": "", "nor": True})
        for rel in (LOCAL_ACTE, LOCAL_MASA):
            self.assertEqual(len(acte[rel]["amprenta"]), 16)
            self.assertNotIn("nor", acte[rel])

        self.assertEqual(self.fingerprinted(o), {LOCAL_ACTE, LOCAL_MASA})
        self.assertEqual(self.reads(o), [])

    def test_a_card_asked_for_reads_the_document_and_says_why_it_failed(self):
        o = self.server()
        # Asked for by the user, the desk document is read: offline, its
        # refusal says it is in the cloud, not that it is gone.
        self.assertRefused(o.j("/api/fisa", cale=NOR_MASA), MOTIV_NOR)
        self.assertEqual(len(self.reads(o)), 1)
        self.assertIn("citeste", self.reads(o)[0])
        self.assertNotIn(NOR_MASA, self.fingerprinted(o))
        # The archive one's card is found by its code, without a read.
        self.assertEqual(o.j("/api/fisa", cale=NOR_ACTE)["date"]["den"], "Contract in nor")
        self.assertEqual(len(self.reads(o)), 1)

    def test_backup_counts_them_first_then_names_what_it_could_not_read(self):
        o = self.server(disk=True)
        discuri = o.j("/api/discuri")
        self.assertEqual(discuri["nor"], 2)
        self.assertEqual(self.reads(o), [])
        a = o.j("/api/salvare", disc=self.lit)
        self.assertEqual((a["ok"], a["partial"], a["motiv"]), (False, True, MOTIV_NOR_UNELE))
        self.assertEqual(sorted(a["necitite"]), sorted([NOR_ACTE, NOR_MASA]))
        # The others are copied; of the cloud ones nothing is left.
        unde = a["unde"]
        if o.wine:
            unde = os.path.join(self.disk, *unde[3:].split("\\"))
        for rel, there in [(LOCAL_ACTE, True), (LOCAL_MASA, True), (NOR_ACTE, False),
                           (NOR_MASA, False)]:
            self.assertEqual(os.path.exists(os.path.join(unde, *rel.split("/"))), there, rel)
        self.assertEqual(len(self.reads(o)), 2)

    def test_answers_of_a_cabinet_on_the_disk_stay_as_they_were(self):
        o = Olvi()
        self.addCleanup(o.close)
        o.write(LOCAL_MASA, "x")
        self.assertNotIn("nor", o.j("/api/discuri"))
        self.assertEqual(o.j("/api/masa")["completare"][0],
                         {"cale": LOCAL_MASA, "nume": "Local.pdf", "cod": "", "den": ""})
        self.assertEqual(o.j("/api/stare")["loc"], "")


class Retea(Cabinet):
    def first_open_of(self, request):
        """The number of the first open `request` makes on a fresh start of
        this cabinet, counted through a plan that fails nothing."""
        o = self.server({"OLVI_DEFECTE": "deschide:1+:bine"})
        before = o.log().count("OLVI_DEFECTE: deschide")
        request(o)
        self.assertGreater(o.log().count("OLVI_DEFECTE: deschide"), before)
        o.stop()
        return before + 1

    def test_network_and_cloud_failures_never_read_as_a_missing_document(self):
        cases = [
            # kind, what /api/fisa says, what /api/fisier answers
            ("lipsa", "actul nu mai exista", (404, "?")),
            ("retea", MOTIV_RETEA, (503, MOTIV_RETEA)),
            ("nor", MOTIV_NOR, (503, MOTIV_NOR)),
        ]
        fisa = lambda o: o.j("/api/fisa", cale=LOCAL_MASA)
        n = self.first_open_of(fisa)
        for kind, motiv, fisier in cases:
            with self.subTest(kind=kind):
                o = self.server({"OLVI_DEFECTE": "deschide:%d+:%s" % (n, kind)})
                self.assertRefused(fisa(o), motiv)
                a = o.get("/api/fisier", cale=LOCAL_ACTE)
                self.assertEqual((a.status, a.text), fisier)
                o.close()

    def test_a_backup_whose_share_fails_says_so(self):
        for kind, motiv in [("retea", MOTIV_RETEA), ("nor", MOTIV_NOR_UNELE)]:
            with self.subTest(kind=kind):
                o = self.server({"OLVI_DEFECTE": "copiaza:1+:" + kind, "OLVI_NOR": ""},
                                disk=True)
                a = o.j("/api/salvare", disc=self.lit)
                self.assertEqual((a["ok"], a["partial"], a["motiv"]), (False, True, motiv))
                self.assertIn(LOCAL_MASA, a["necitite"])
                self.assertIn("tehnic/date.txt", a["necitite"])
                o.close()


if __name__ == "__main__":
    unittest.main()
