"""The archive structure: the tree, generation, folder rename and removal."""
import json
import os
import sys
import unittest

from harness import ApiTest, Olvi
import program
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from amprenta import amprenta as fnv  # noqa: E402

CAMPURI = tuple(program.fields())

MOTIV_GEN = ("nume de folder nepermis (fara \\ / : * ? \" < > |, "
             "fara punct la sfarsit)")
MOTIV_SUB = "folderul ales nu mai exista - reimprospatati structura"
MOTIV_NUME = ("nume nepermis: fara \\ / : * ? \" < > | si fara punct sau "
              "spatiu la sfarsit")
MOTIV_DISPARUT = "folderul nu mai exista - reimprospateaza"
MOTIV_EXISTA = "exista deja un folder cu numele asta acolo"
MOTIV_STERGE = "folderul nu s-a putut sterge (e deschis in alt program?)"


def compact(obj):
    return json.dumps(obj, separators=(",", ":"), ensure_ascii=False).encode()


def card_line(key, **values):
    return key + "".join("\t" + values.get(c, "") for c in CAMPURI) + "\n"


def node(cod, nume, cale, c=(), **extra):
    n = {"cod": cod, "nume": nume, "cale": cale, "fisa": False, "tip": "",
         "c": list(c)}
    n.update(extra)
    return n


class Tree(ApiTest):
    def test_empty_archive(self):
        a = self.o.get("/api/structura")
        self.assertEqual(a.body, compact(
            {"ok": True, "radacina": self.o.full("ACTE"), "arbore": []}))

    def test_folder_nodes_and_renumbering_at_first_look(self):
        o = self.o
        o.mkdir("ACTE/01 Casa/03 Facturi")
        o.mkdir("ACTE/2023")
        o.mkdir("ACTE/Zeta/Jos")          # numbered now, and below it too
        o.mkdir("ACTE/Alfa")
        o.write("ACTE/07 - direct.pdf")   # documents in ACTE: never shown
        o.mkdir("ACTE/01 Casa/99 Plin")
        o.mkdir("ACTE/01 Casa/Pierdut/Sub")  # no position left: hidden
        a = o.get("/api/structura")
        self.assertEqual(a.body, compact({
            "ok": True, "radacina": o.full("ACTE"), "arbore": [
                node("01", "Casa", "ACTE/01 Casa", [
                    node("01.03", "Facturi", "ACTE/01 Casa/03 Facturi"),
                    node("01.99", "Plin", "ACTE/01 Casa/99 Plin")]),
                node("08", "Alfa", "ACTE/08 Alfa"),
                node("09", "Zeta", "ACTE/09 Zeta", [
                    node("09.01", "Jos", "ACTE/09 Zeta/01 Jos")]),
                node("2023", "2023", "ACTE/2023")]}))
        self.assertEqual(o.ls("ACTE"), ["01 Casa", "07 - direct.pdf", "08 Alfa",
                                        "09 Zeta", "2023"])
        self.assertIn("Pierdut", o.ls("ACTE/01 Casa"))
        self.assertEqual(o.ls("ACTE/01 Casa/Pierdut"), ["Sub"])

    def test_a_year_folder_below_1000_has_the_code_its_cards_are_keyed_by(self):
        # The step of a year folder is its year as a number, as the card keys
        # take it ("0005" gives "5"): the tree and the desk once wrote "05",
        # a code no card was under (and the code of a folder "05 ...").
        o = self.o
        o.write("ACTE/0005/01 - a.pdf", "a")
        o.write("ACTE/0000/01 - b.pdf", "b")
        o.write("tehnic/date.txt", card_line("C:5.01", den="Cinci"))
        arbore = o.j("/api/structura", acte="1")["arbore"]
        self.assertEqual([(n["cod"], n["cale"]) for n in arbore],
                         [("0", "ACTE/0000"), ("5", "ACTE/0005")])
        self.assertEqual([(d["cod"], d["den"]) for n in arbore for d in n["a"]],
                         [("0.01", ""), ("5.01", "Cinci")])
        m = o.j("/api/masa")
        self.assertEqual([(d["cale"], d["cod"]) for d in m["completare"]],
                         [("ACTE/0000/01 - b.pdf", "0.01")])

    def test_thirteen_levels(self):
        o = self.o
        rel = "ACTE"
        for i in range(1, 15):
            rel += "/01 N%d" % i
            o.write(rel + "/scan.pdf", "n%d" % i)
        level = o.j("/api/structura", acte="1")["arbore"][0]
        for i in range(1, 13):
            self.assertEqual(level["a"][0]["cod"], ".".join(["01"] * i + ["02"]))
            level = level["c"][0]
        self.assertEqual(level["cod"], ".".join(["01"] * 13))
        self.assertEqual(level["c"], [])
        # The deepest folder shown is listed without renumbering.
        doc = level["a"][0]
        self.assertEqual((doc["nume"], doc["cod"]), ("scan.pdf", ""))
        deep = "/".join(["01 N%d" % i for i in range(1, 14)])
        self.assertIn("scan.pdf", o.ls("ACTE/" + deep))
        self.assertIn("02 - scan.pdf", o.ls("ACTE/" + deep.rsplit("/", 1)[0]))

    def test_document_modes_cards_and_desk_marks(self):
        o = self.o
        o.write("ACTE/05 Casa/03 - Contract.pdf", "c")
        o.write("ACTE/05 Casa/04 - Gol.pdf", "g")
        o.write("ACTE/05 Casa/2023/01 - An.pdf", "a")
        o.mkdir("ACTE/06 Plin/99 Ultim")
        o.write("ACTE/06 Plin/nou.pdf", b"abc")  # stays unnumbered
        contract = {"den": "Contract", "exp": "2030-01-01", "obs": 'x"y'}
        o.write("tehnic/date.txt",
                card_line("C:05.03", **contract) + card_line("C:05.04") +
                card_line("A:" + fnv(b"abc"), den="Nou"))
        o.write("tehnic/aduse.txt",
                "Contract.pdf\tACTE/05 Casa/03 - Contract.pdf\n"
                "\tACTE/05 Casa/04 - Gol.pdf\n")

        for acte in ("0", "x", None):
            with self.subTest(acte=acte):
                t = o.get("/api/structura",
                          **({} if acte is None else {"acte": acte}))
                self.assertNotIn(b'"a":', t.body)
        # Mode 0 reads no document.
        self.assertFalse(o.exists("tehnic/amprente.txt"))

        def doc(mode, cale, nume, cod, card=None, masa=False):
            card = card or {}
            d = {"cale": cale, "nume": nume, "cod": cod,
                 "den": card.get("den", ""), "exp": card.get("exp", "")}
            if mode == "2":
                d["f"] = {c: card.get(c, "") for c in CAMPURI}
            d["masa"] = masa
            return d

        for mode in ("1", "2"):
            with self.subTest(acte=mode):
                want = [
                    node("05", "Casa", "ACTE/05 Casa", [
                        node("05.2023", "2023", "ACTE/05 Casa/2023", a=[
                            doc(mode, "ACTE/05 Casa/2023/01 - An.pdf",
                                "An.pdf", "05.2023.01")])], a=[
                        doc(mode, "ACTE/05 Casa/03 - Contract.pdf",
                            "Contract.pdf", "05.03", contract, masa=True),
                        doc(mode, "ACTE/05 Casa/04 - Gol.pdf", "Gol.pdf",
                            "05.04")]),
                    node("06", "Plin", "ACTE/06 Plin", [
                        node("06.99", "Ultim", "ACTE/06 Plin/99 Ultim", a=[])],
                         a=[doc(mode, "ACTE/06 Plin/nou.pdf", "nou.pdf", "",
                                {"den": "Nou"})])]
                a = o.get("/api/structura", acte=mode)
                self.assertEqual(a.body, compact(
                    {"ok": True, "radacina": o.full("ACTE"), "arbore": want}))
        # Only the document without a code was fingerprinted, and the
        # brought-out original, to tell it is still the copy's.
        rows = o.read("tehnic/amprente.txt").decode().splitlines()
        self.assertEqual([r.split("\t")[0] for r in rows],
                         ["ACTE/05 Casa/03 - Contract.pdf", "ACTE/06 Plin/nou.pdf"])
        # Once the copy's row is gone, the original is no longer marked.
        o.write("tehnic/aduse.txt", "")
        t = o.j("/api/structura", acte="1")
        self.assertFalse(t["arbore"][0]["a"][0]["masa"])


class CardsByFingerprint(ApiTest):
    """A document without a code (unnumbered, or numbered under an
    unnumbered folder) has its card under its fingerprint, which the
    register vouches for only at the document's own size and time: the tree
    and the desk's walk must use those, not whatever the listing left."""

    DEEP = "ACTE/02 Adanc/" + "/".join("01 N%d" % i for i in range(1, 13))
    DOCS = {
        "ACTE/05 Casa/nou.pdf": b"abc",            # stays unnumbered: 99 is taken
        "ACTE/Fara numar/01 - Act.pdf": b"act",    # its folder stays unnumbered
        DEEP + "/jos.pdf": b"jos",                 # the deepest level is not renumbered
    }

    def setUp(self):
        super().setUp()
        o = self.o
        o.mkdir("ACTE/99 Plin")
        o.write("ACTE/05 Casa/99 - Ultim.pdf", "u")
        for rel, data in self.DOCS.items():
            o.write(rel, data)
        o.write("ACTE/Fara numar/fara fisa.pdf", "f")

    def filetime(self, rel):
        return os.stat(self.o.path(rel)).st_mtime_ns // 100 + 116444736000000000

    def cards(self, value_of):
        self.o.write("tehnic/date.txt", "".join(
            card_line("A:" + value_of(rel), den="Fisa " + rel.rsplit("/", 1)[1])
            for rel in self.DOCS))

    def check_found(self):
        o = self.o
        want = {rel: "Fisa " + rel.rsplit("/", 1)[1] for rel in self.DOCS}
        for mode in ("1", "2"):
            with self.subTest(acte=mode):
                found = {}
                todo = list(o.j("/api/structura", acte=mode)["arbore"])
                while todo:
                    n = todo.pop()
                    todo += n["c"]
                    for d in n["a"]:
                        if d["cale"] in want:
                            found[d["cale"]] = d["den"]
                            if mode == "2":
                                self.assertEqual(d["f"]["den"], d["den"])
                # Documents in ACTE's unnumbered folders are not in the tree.
                self.assertEqual(found, {r: v for r, v in want.items() if "Fara" not in r})
        for rel in ("ACTE/05 Casa/nou.pdf", self.DEEP + "/jos.pdf"):
            with self.subTest(folder=rel):
                a = o.j("/api/structura", acte="2", folder=rel.rsplit("/", 1)[0])
                self.assertEqual([d["den"] for d in a["a"] if d["cale"] == rel], [want[rel]])
        cai = [d["cale"] for d in o.j("/api/masa")["completare"]]
        self.assertEqual([r for r in self.DOCS if r in cai], [])
        self.assertIn("ACTE/Fara numar/02 - fara fisa.pdf", cai)

    def test_register_rows_and_cards_by_size_and_time(self):
        o = self.o
        self.cards(lambda rel: fnv(self.DOCS[rel]))
        self.check_found()
        # The fingerprints were stored with the documents' true sizes and times.
        rows = {r.split("\t")[0]: r.split("\t")[1:]
                for r in o.read("tehnic/amprente.txt").decode().splitlines()}
        self.assertLessEqual(set(self.DOCS), set(rows))
        for rel, data in self.DOCS.items():
            with self.subTest(rel=rel):
                self.assertEqual(rows[rel][:2], [str(len(data)), str(self.filetime(rel))])
        # A row that matches the document's size and time is taken without
        # reading the document: cards under the register's values are found.
        o.write("tehnic/amprente.txt", "".join(
            "%s\t%s\t%s\t%s\n" % (rel, v[0], v[1], fnv(b"alt " + rel.encode()))
            for rel, v in rows.items() if rel in self.DOCS))
        self.cards(lambda rel: fnv(b"alt " + rel.encode()))
        self.check_found()


class OneFolder(ApiTest):
    """?folder= answers one folder of the tree: its child folders as the
    tree's nodes without their content, with how many folders and documents
    each holds there, and its documents as the tree lists them."""

    def cabinet(self):
        o = self.o
        o.write("ACTE/01 Casa/03 - Contract.pdf", "c")
        o.write("ACTE/01 Casa/nou.pdf", b"abc")          # numbered at the first look
        o.write("ACTE/01 Casa/2023/01 - An.pdf", "a")
        o.mkdir("ACTE/01 Casa/02 Facturi/01 Gaz")
        o.write("ACTE/01 Casa/02 Facturi/05 - Gaz.pdf", "g")
        o.mkdir("ACTE/Zeta/Jos")                          # numbered at the first look
        o.write("ACTE/07 - direct.pdf", "d")              # documents in ACTE: never shown
        o.write("tehnic/date.txt", card_line("C:01.03", den="Contract", exp="2030-01-01") +
                card_line("A:" + fnv(b"abc"), den="Nou"))
        o.write("tehnic/aduse.txt", "Contract.pdf\tACTE/01 Casa/03 - Contract.pdf\n")
        # The deepest level the tree shows, and a folder below it.
        rel = "ACTE/02 Adanc/" + "/".join("01 N%d" % i for i in range(1, 13))
        o.write(rel + "/jos.pdf", "j")
        o.write(rel + "/01 Mai jos/x.pdf", "x")

    def test_every_folder_answers_as_the_whole_tree_has_it(self):
        self.cabinet()
        o = self.o
        whole = o.j("/api/structura", acte="2")["arbore"]

        def docs(mode, n):
            if mode == "0":
                return None
            return [{k: v for k, v in d.items() if mode == "2" or k != "f"} for d in n["a"]]

        for mode in ("0", "1", "2"):
            todo = [{"cale": "ACTE", "cod": "", "c": whole}]
            seen = 0
            while todo:
                n = todo.pop()
                with self.subTest(acte=mode, folder=n["cale"]):
                    a = o.get("/api/structura", acte=mode, folder=n["cale"])
                    want = {"ok": True, "radacina": o.full("ACTE"), "folder": n["cale"],
                            "cod": n["cod"],
                            "c": [dict({k: v for k, v in x.items() if k not in ("c", "a")},
                                       foldere=len(x["c"]), acte=len(x["a"]))
                                  for x in n["c"]]}
                    if "a" in n and mode != "0":
                        want["a"] = docs(mode, n)
                    self.assertEqual(a.body, compact(want))
                    seen += 1
                todo.extend(n["c"])
            self.assertEqual(seen, 20)
        # The counts of a child folder in mode 0 are its documents all the same.
        c = o.j("/api/structura", folder="ACTE/01 Casa")["c"]
        self.assertEqual([(n["nume"], n["foldere"], n["acte"]) for n in c],
                         [("Facturi", 1, 1), ("2023", 0, 1)])

    def test_folders_the_tree_does_not_show_are_refused(self):
        self.cabinet()
        o = self.o
        deep = "ACTE/02 Adanc/" + "/".join("01 N%d" % i for i in range(1, 13))
        o.j("/api/structura")  # numbers what the tree shows
        for folder in ["ACTE/Lipsa", "ACTE/01 Casa/", "ACTE//01 Casa", "masa", "ACTE/..",
                       "ACTE/01 Casa/../01 Casa", "ACTE/01 Casa/03 - Contract.pdf",
                       "ACTE/07 - direct.pdf", "acte/01 Casa", deep + "/01 Mai jos",
                       "/ACTE", "tehnic"]:
            with self.subTest(folder=folder):
                d = o.j("/api/structura", folder=folder, acte="1")
                self.assertEqual((d["ok"], d["motiv"]), (False, MOTIV_DISPARUT))
        # The deepest level shown answers with its documents, not renumbered,
        # and no folders.
        d = o.j("/api/structura", folder=deep, acte="1")
        self.assertEqual((d["c"], [x["nume"] for x in d["a"]]), ([], ["jos.pdf"]))
        self.assertIn("jos.pdf", o.ls(deep))


class Deadlines(ApiTest):
    """/api/masa with termene=1: besides the desk, the archived documents
    the tree shows whose card holds a deadline (an expiry, a maturity, or a
    start with months), each as the whole tree writes it with its cards,
    plus its folder's code, in the order the page holds the tree's
    documents; nothing else. The desk's walk reaches places the tree does
    not show, and the tree lists its deepest level plain: the list follows
    the tree."""

    DEEP = "ACTE/02 Adanc/" + "/".join("01 N%d" % i for i in range(1, 13))

    def cabinet(self):
        o = self.o
        o.write("ACTE/01 Casa/01 - Exp.pdf", "e")
        o.write("ACTE/01 Casa/02 - Scadenta.pdf", "s")
        o.write("ACTE/01 Casa/03 - Depozit.pdf", "d")
        o.write("ACTE/01 Casa/04 - Fara luni.pdf", "f")
        o.write("ACTE/01 Casa/05 - Doar den.pdf", "n")
        o.write("ACTE/01 Casa/06 - Fara fisa.pdf", "x")
        o.write("ACTE/01 Casa/07 - Luni fara start.pdf", "l")
        o.write("ACTE/01 Casa/Adus.pdf", b"adus")          # numbered at the first look
        o.write("ACTE/01 Casa/09 Sub/01 - Jos.pdf", "j")
        o.write("ACTE/Zeta/Inauntru.pdf", "z")             # folder and document numbered
        o.mkdir("ACTE/06 Plin/99 Ultim")
        o.write("ACTE/06 Plin/nou.pdf", b"abc")            # no position left: unnumbered
        # An unnumbered folder: the desk looks into it, the tree does not.
        o.write("ACTE/06 Plin/Dosar/inauntru.pdf", b"dosar")
        o.write("ACTE/07 - direct.pdf", "d")               # documents in ACTE: never shown
        # The deepest level the tree shows is listed plain: a document
        # numbered by hand keeps its code, one without a position has none,
        # and a folder below it is not shown at all.
        o.write(self.DEEP + "/03 - Adanc.pdf", "a")
        o.write(self.DEEP + "/jos.pdf", b"jos")
        o.write(self.DEEP + "/01 Mai jos/ascuns.pdf", b"ascuns")
        o.write("masa/Pe masa.pdf", "m")
        adanc = "02." + ".".join(["01"] * 12)
        o.write("tehnic/date.txt",
                card_line("C:01.01", den="Exp", exp="2030-01-01", obs='a"b') +
                card_line("C:01.02", scadenta="2031-02-03") +
                card_line("C:01.03", tip="depozit", constituit="2025-01-01", luni="12") +
                card_line("C:01.04", constituit="2025-01-01") +
                card_line("C:01.05", den="Doar den") +
                card_line("C:01.07", luni="6") +
                card_line("A:" + fnv(b"adus"), den="Adus", exp="2029-09-09") +
                card_line("C:01.09.01", exp="2028-01-01") +
                card_line("C:07", exp="2028-01-01") +
                card_line("A:" + fnv(b"abc"), den="Nou", scadenta="2027-07-07") +
                card_line("A:" + fnv(b"dosar"), den="Dosar", exp="2027-01-01") +
                card_line("C:" + adanc + ".03", den="Adanc", exp="2032-03-03") +
                card_line("A:" + fnv(b"jos"), den="Jos", scadenta="2033-03-03") +
                card_line("A:" + fnv(b"ascuns"), den="Ascuns", exp="2026-06-06"))
        # A brought-out original with a deadline: not for filling in, but
        # among the deadlines.
        o.write("masa/aduse/Exp.pdf", "e")
        o.write("tehnic/aduse.txt", "Exp.pdf\tACTE/01 Casa/01 - Exp.pdf\n")
        self.assertTrue(o.j("/api/fisa/salveaza", cale="masa/Pe masa.pdf", exp="2030-05-05")["ok"])

    def test_the_documents_with_deadlines_as_the_tree_has_them(self):
        self.cabinet()
        o = self.o
        # Asked first, on a cabinet no listing has numbered yet.
        a = o.get("/api/masa", fise="1", termene="1")
        t = a.json()
        # The deadlines first: they go out as the walk finds them.
        self.assertEqual(list(t), ["ok", "termene", "completare", "noi", "aduse"])
        # The fingerprints it computed are kept, as the tree keeps them.
        rows = [r.split("\t")[0] for r in o.read("tehnic/amprente.txt").decode().splitlines()]
        self.assertIn("ACTE/06 Plin/nou.pdf", rows)
        self.assertIn(self.DEEP + "/jos.pdf", rows)

        arbore = o.j("/api/structura", acte="2")["arbore"]
        # The tree's documents in the page's order: a folder's own, then its
        # folders' ones.
        tree = []

        def walk(noduri):
            for n in noduri:
                tree.extend((d, n["cod"]) for d in n["a"])
                walk(n["c"])
        walk(arbore)
        self.assertEqual(len(tree), 13)
        want = [dict(d, cod_folder=cod) for d, cod in tree
                if d["f"]["exp"] or d["f"]["scadenta"] or (d["f"]["constituit"] and d["f"]["luni"])]
        self.assertEqual([d["cale"] for d in want], [
            "ACTE/01 Casa/01 - Exp.pdf", "ACTE/01 Casa/02 - Scadenta.pdf",
            "ACTE/01 Casa/03 - Depozit.pdf", "ACTE/01 Casa/10 - Adus.pdf",
            "ACTE/01 Casa/09 Sub/01 - Jos.pdf",
            self.DEEP + "/03 - Adanc.pdf", self.DEEP + "/jos.pdf",
            "ACTE/06 Plin/nou.pdf"])
        self.assertEqual(t["termene"], want)
        # Each object is the tree's, member by member and in its order.
        by_path = {d["cale"]: d for d, _ in tree}
        for d in t["termene"]:
            with self.subTest(cale=d["cale"]):
                rest = {k: v for k, v in d.items() if k != "cod_folder"}
                self.assertEqual(compact(rest), compact(by_path[d["cale"]]))
        self.assertTrue(t["termene"][0]["masa"])
        self.assertEqual([(d["nume"], d["cod"]) for d in t["termene"][5:]],
                         [("Adanc.pdf", "02." + ".".join(["01"] * 12) + ".03"),
                          ("jos.pdf", ""), ("nou.pdf", "")])
        self.assertEqual([d["cod_folder"] for d in t["termene"]],
                         ["01", "01", "01", "01", "01.09"] +
                         ["02." + ".".join(["01"] * 12)] * 2 + ["06"])
        # The desk's own lists: the brought-out original is not for filling
        # in, the deepest level's documents are not the desk's to list.
        completare = [d["cale"] for d in t["completare"]]
        self.assertNotIn("ACTE/01 Casa/01 - Exp.pdf", completare)
        self.assertIn("ACTE/01 Casa/06 - Fara fisa.pdf", completare)
        self.assertEqual([d["cale"] for d in t["noi"]], ["masa/Pe masa.pdf"])
        # Asked again, after the tree numbered nothing more: the same answer;
        # without the parameter, the same answer without the member.
        self.assertEqual(o.get("/api/masa", fise="1", termene="1").body, a.body)
        bare = o.get("/api/masa", fise="1").body
        del t["termene"]
        self.assertEqual(bare, compact(t))
        for v in ("0", "", "2", "11"):
            with self.subTest(termene=v):
                self.assertEqual(o.get("/api/masa", fise="1", termene=v).body, bare)

    def test_what_the_walk_changed_is_saved_after_the_answer(self):
        self.cabinet()
        o = self.o
        o.write("tehnic/aduse.txt", "Exp.pdf\tACTE/01 Casa/01 - Exp.pdf\n"
                "Dus.pdf\tACTE/01 Casa/02 - Scadenta.pdf\n")
        t = o.j("/api/masa", fise="1", termene="1")
        # A copy gone from the desk loses its row, in the answer and on disk.
        self.assertEqual([d["cale"] for d in t["aduse"]], ["masa/aduse/Exp.pdf"])
        self.assertEqual(o.read("tehnic/aduse.txt").decode().splitlines(),
                         ["Exp.pdf\tACTE/01 Casa/01 - Exp.pdf"])
        self.assertEqual(o.j("/api/masa", fise="1", termene="1")["aduse"], t["aduse"])

    def test_a_folder_that_cannot_be_listed_leaves_a_whole_answer(self):
        # Counted on a server whose plan fails nothing: the listings one
        # desk answer makes once the cabinet is numbered.
        def server(plan):
            o = Olvi(env={"OLVI_DEFECTE": plan + "listeaza:1+:bine"}, log=True)
            self.addCleanup(o.close)
            self.o = o
            self.cabinet()
            o.get("/api/masa", fise="1", termene="1")
            return o
        o = server("")
        before = o.log().count("OLVI_DEFECTE: listeaza")
        whole = o.get("/api/masa", fise="1", termene="1").json()
        after = o.log().count("OLVI_DEFECTE: listeaza")
        o.close()
        self.assertGreater(after - before, 10)
        seen = set()
        for n in range(before + 1, after + 1):
            with self.subTest(listing=n - before):
                o = server("listeaza:%d:alta," % n)
                a = o.get("/api/masa", fise="1", termene="1")
                # Never a refusal once the answer is on its way: what could
                # not be listed is missing, the rest in its order.
                self.assertTrue(a.whole)
                t = a.json()
                self.assertEqual(list(t), ["ok", "termene", "completare", "noi", "aduse"])
                self.assertTrue(t["ok"])
                it = iter(whole["termene"])
                self.assertTrue(all(d in it for d in t["termene"]))
                seen.add(len(t["termene"]))
                # The next answer has it all again.
                self.assertEqual(o.j("/api/masa", fise="1", termene="1"), whole)
                o.close()
        # Some listings hold deadlines.
        self.assertGreater(len(seen - {len(whole["termene"])}), 0)

    def test_an_empty_archive_and_one_without_deadlines(self):
        o = self.o
        self.assertEqual(o.j("/api/masa", termene="1")["termene"], [])
        o.write("ACTE/01 Casa/01 - A.pdf", "a")
        o.write("tehnic/date.txt", card_line("C:01.01", den="A", luni="3"))
        self.assertEqual(o.j("/api/masa", termene="1")["termene"], [])


class LongAnswers(ApiTest):
    """A tree too long for one piece goes out in chunks as it is made; a
    short one still goes out whole with its length."""

    FOLDERE, ACTE = 12, 50

    def cabinet(self):
        o = self.o
        carduri = []
        for f in range(1, self.FOLDERE + 1):
            for a in range(1, self.ACTE + 1):
                o.write("ACTE/%02d Dosar %d/%02d - Act.pdf" % (f, f, a), "%d-%d" % (f, a))
                carduri.append(card_line("C:%02d.%02d" % (f, a), den="Denumire lunga " * 80,
                                         exp="2030-01-01"))
        o.write("tehnic/date.txt", "".join(carduri))

    def test_a_long_tree_comes_in_chunks_with_what_each_folder_says(self):
        self.cabinet()
        o = self.o
        a = o.get("/api/structura", acte="2")
        self.assertTrue(a.chunked)
        self.assertNotIn("content-length", a.headers)
        self.assertTrue(a.whole)
        self.assertGreater(len(a.body), 2 * 256 * 1024)
        arbore = a.json()["arbore"]
        self.assertEqual(len(arbore), self.FOLDERE)
        for n in arbore:
            with self.subTest(folder=n["cale"]):
                f = o.get("/api/structura", acte="2", folder=n["cale"])
                self.assertFalse(f.chunked)
                self.assertEqual(f.json()["a"], n["a"])
                self.assertEqual(len(n["a"]), self.ACTE)
        # Folders only: one piece, whole with its length as ever.
        s = o.get("/api/structura")
        self.assertFalse(s.chunked)
        self.assertEqual(int(s.headers["content-length"]), len(s.body))
        self.assertEqual(len(s.json()["arbore"]), self.FOLDERE)

    def test_a_long_list_of_deadlines_comes_in_chunks_as_the_tree_has_them(self):
        self.cabinet()
        o = self.o
        a = o.get("/api/masa", fise="1", termene="1")
        self.assertTrue(a.chunked)
        self.assertTrue(a.whole)
        self.assertGreater(len(a.body), 2 * 256 * 1024)
        t = a.json()
        tree = [dict(d, cod_folder=n["cod"])
                for n in o.j("/api/structura", acte="2")["arbore"] for d in n["a"]]
        self.assertEqual(len(tree), self.FOLDERE * self.ACTE)
        # Byte for byte the tree's objects, in its order.
        body = a.body.decode()
        self.assertIn('"termene":' + compact(tree).decode() + ',"completare":', body)
        self.assertEqual(t["termene"], tree)
        # The rest is the answer without the parameter, whole with its length.
        bare = o.get("/api/masa", fise="1")
        self.assertFalse(bare.chunked)
        del t["termene"]
        self.assertEqual(bare.body, compact(t))

    def test_a_peer_that_leaves_mid_answer_cuts_only_its_own(self):
        self.cabinet()
        o = self.o
        whole = o.get("/api/structura", acte="2").body
        for _ in range(3):
            c = o.connect()
            c.sendall(("GET /api/structura?acte=2 HTTP/1.1\r\nCookie: %s\r\n\r\n"
                       % o.cookie).encode())
            self.assertTrue(c.recv(1000).startswith(b"HTTP/1.1 200 OK"))
            c.close()  # unread data: the system resets the connection
        a = o.get("/api/structura", acte="2")
        self.assertTrue(a.whole)
        self.assertEqual(a.body, whole)
        # So with the desk and its deadlines.
        whole = o.get("/api/masa", fise="1", termene="1").body
        for _ in range(3):
            c = o.connect()
            c.sendall(("GET /api/masa?fise=1&termene=1 HTTP/1.1\r\nCookie: %s\r\n\r\n"
                       % o.cookie).encode())
            self.assertTrue(c.recv(1000).startswith(b"HTTP/1.1 200 OK"))
            c.close()
        a = o.get("/api/masa", fise="1", termene="1")
        self.assertTrue(a.whole)
        self.assertEqual(a.body, whole)


class Generate(ApiTest):
    def gen(self, cai, **p):
        return self.o.j("/api/structura/genereaza", cai=cai, **p)

    def test_nested_paths_reuse_and_lines(self):
        o = self.o
        self.assertEqual(self.gen("Casa/Facturi/2023"), {"ok": True, "facute": 3})
        self.assertTrue(os.path.isdir(o.path("ACTE/01 Casa/01 Facturi/2023")))
        for cai, facute in (("Casa/Facturi/2023", 0),
                            ("cASA/FACTURI", 0),
                            ("Casa//  Acte /", 1),
                            ("Casa/Acte\n\nCasa/Alte\n", 1),
                            ("Nou/A\nNou/B", 3),
                            ("", 0), ("   ", 0), ("///", 0), ("\n\n", 0)):
            with self.subTest(cai=cai):
                self.assertEqual(self.gen(cai), {"ok": True, "facute": facute})
        self.assertEqual(o.ls("ACTE"), ["01 Casa", "02 Nou"])
        self.assertEqual(o.ls("ACTE/01 Casa"), ["01 Facturi", "02 Acte", "03 Alte"])
        self.assertEqual(o.ls("ACTE/02 Nou"), ["01 A", "02 B"])
        # An answer byte for byte.
        a = o.get("/api/structura/genereaza", cai="Casa/Zet")
        self.assertEqual(a.body, b'{"ok":true,"facute":1}')

    def test_base_folder_and_dropped_folder(self):
        o = self.o
        o.mkdir("ACTE/01 Casa/02 Acte")
        o.mkdir("ACTE/01 Casa/Facturi")  # numbered first, then matched
        self.assertEqual(self.gen("Facturi/X", sub="01"), {"ok": True, "facute": 1})
        self.assertEqual(o.ls("ACTE/01 Casa"), ["02 Acte", "03 Facturi"])
        self.assertEqual(o.ls("ACTE/01 Casa/03 Facturi"), ["01 X"])
        # Empty pieces and leading zeros resolve the same folder.
        for sub, facute in (("01.02", 1), ("1..2", 0), ("001.002", 0)):
            with self.subTest(sub=sub):
                self.assertEqual(self.gen("Y", sub=sub),
                                 {"ok": True, "facute": facute})
        self.assertEqual(o.ls("ACTE/01 Casa/02 Acte"), ["01 Y"])
        for sub in ("07", "01.09", "01.03.01.01"):
            with self.subTest(sub=sub):
                self.assertRefused(self.gen("Nimic", sub=sub), MOTIV_SUB)
        self.assertFalse(any("Nimic" in d for d, _, _ in os.walk(o.path("ACTE"))))

    def test_stops_keep_what_was_created(self):
        o = self.o
        for i, (cai, nume) in enumerate((
                ("a:b/X", "a:b"), ("x" * 121 + "/X", "x" * 121),
                ("A\r\nB", "A\r"), ("punct./X", "punct."), ("a|b", "a|b"),
                ("  " + "y" * 300, "y" * 253), ('a"b', 'a"b'))):
            with self.subTest(nume=nume[:10]):
                top = "T%d" % i
                a = o.get("/api/structura/genereaza", cai=top + "/" + cai)
                self.assertEqual(a.json(), {"ok": False, "facute": 1, "motiv": MOTIV_GEN,
                                            "eroare": "nume_folder_nepermis", "nume": nume})
                made = "%02d %s" % (i + 1, top)
                self.assertEqual(o.ls("ACTE/" + made), [])
        self.assertEqual(
            o.get("/api/structura/genereaza", cai="T9/a:b").body,
            b'{"ok":false,"facute":1,"motiv":"nume de folder nepermis (fara'
            b' \\\\ / : * ? \\" < > |, fara punct la sfarsit)","eroare":"nume_folder_nepermis",'
            b'"nume":"a:b"}')
        self.assertEqual(self.gen("z" * 120), {"ok": True, "facute": 1})

    def test_no_position_left_but_years_still_made(self):
        o = self.o
        o.mkdir("ACTE/99 Plin")
        self.assertEqual(self.gen("2024\nNou\n2025"), {
            "ok": False, "facute": 1, "motiv": MOTIV_GEN, "eroare": "nume_folder_nepermis",
            "nume": "Nou"})
        self.assertEqual(o.ls("ACTE"), ["2024", "99 Plin"])

    def test_path_that_does_not_fit_stops(self):
        # Joined paths are never cut: a cut one would make a shortened name.
        o = self.o
        name = "n" * 120
        room = 1023 - len(o.full("ACTE"))
        fits = room // (len(name) + 4)
        a = self.gen("/".join([name] * (fits + 2)))
        self.assertEqual(a, {"ok": False, "facute": fits, "motiv": MOTIV_GEN,
                             "eroare": "nume_folder_nepermis", "nume": name})
        rel = "ACTE"
        for _ in range(fits):
            self.assertEqual(o.ls(rel), ["01 " + name])
            rel += "/01 " + name
        self.assertEqual(o.ls(rel), [])


class Rename(ApiTest):
    def ren(self, cod, nume):
        return self.o.j("/api/structura/redenumeste", cod=cod, nume=nume)

    def test_keeps_prefix_and_rewrites_the_register(self):
        o = self.o
        o.write("ACTE/05 Casa/03 - x.pdf")
        o.write("ACTE/05 Casabis/01 - y.pdf")
        o.write("tehnic/aduse.txt",
                "x.pdf\tACTE/05 Casa/03 - x.pdf\n"
                "y.pdf\tACTE/05 Casabis/01 - y.pdf\n"
                "\tACTE/05 Casa/09 - mort.pdf\n")
        o.mkdir("ACTE/06 Acte")
        self.assertEqual(o.get("/api/structura/redenumeste", cod="05",
                               nume="  Acte casa ").body, b'{"ok":true}')
        self.assertEqual(o.ls("ACTE"), ["05 Acte casa", "05 Casabis", "06 Acte"])
        self.assertEqual(o.read("tehnic/aduse.txt").decode(),
                         "x.pdf\tACTE/05 Acte casa/03 - x.pdf\n"
                         "y.pdf\tACTE/05 Casabis/01 - y.pdf\n")
        t = o.j("/api/structura", acte="1")["arbore"][0]
        self.assertEqual((t["cod"], t["a"][0]["cod"], t["a"][0]["masa"]),
                         ("05", "05.03", True))
        # The new name keeps the prefix, so 06 Acte is not in the way.
        self.assertEqual(self.ren("5", "Acte"), {"ok": True})
        self.assertIn("05 Acte", o.ls("ACTE"))

    def test_unchanged_and_case_only(self):
        o = self.o
        o.write("ACTE/05 Casa/01 - a.pdf")
        self.assertEqual(o.get("/api/structura/redenumeste", cod="05",
                               nume="Casa").body,
                         b'{"ok":true,"neschimbat":true}')
        self.assertEqual(self.ren("05", "casa"), {"ok": True})
        self.assertEqual(o.ls("ACTE"), ["05 casa"])
        self.assertEqual(o.ls("ACTE/05 casa"), ["01 - a.pdf"])
        self.assertEqual(self.ren("05", "CASA"), {"ok": True})
        self.assertEqual(o.ls("ACTE"), ["05 CASA"])

    def test_name_in_the_way(self):
        o = self.o
        o.mkdir("ACTE/01 P/05 Acte")
        o.mkdir("ACTE/01 P/05 Casa")
        o.mkdir("ACTE/01 P/99 Plin")
        o.write("ACTE/01 P/05 Zed")  # a file, unnumbered: position 99 is taken
        for nume in ("Casa", "Zed"):  # a folder, a file
            with self.subTest(nume=nume):
                self.assertRefused(self.ren("01.05", nume), MOTIV_EXISTA)
        self.assertEqual(o.ls("ACTE/01 P"),
                         ["05 Acte", "05 Casa", "05 Zed", "99 Plin"])

    def test_refusals_leave_the_archive(self):
        o = self.o
        o.mkdir("ACTE/05 Casa/02 Sub")
        for cod, nume, motiv in (
                ("99", "a/b", MOTIV_NUME), ("99", "a.", MOTIV_NUME),
                ("05", "", MOTIV_NUME), ("05", "   ", MOTIV_NUME),
                ("05", "x" * 121, MOTIV_NUME), ("05", "a\rb", MOTIV_NUME),
                ("05", "a|b", MOTIV_NUME),
                ("", "Bun", MOTIV_DISPARUT), ("07", "Bun", MOTIV_DISPARUT),
                ("05.03", "Bun", MOTIV_DISPARUT), (".", "Bun", MOTIV_DISPARUT),
                ("..", "Bun", MOTIV_DISPARUT)):
            with self.subTest(cod=cod, nume=nume):
                self.assertRefused(self.ren(cod, nume), motiv)
        self.assertEqual(o.ls(), ["ACTE", "STERS", "masa", "tehnic"])
        self.assertEqual(o.ls("ACTE"), ["05 Casa"])
        self.assertEqual(o.ls("ACTE/05 Casa"), ["02 Sub"])
        self.assertEqual(self.ren("005..02", "x" * 120), {"ok": True})
        self.assertEqual(o.ls("ACTE/05 Casa"), ["02 " + "x" * 120])

    def test_year_folder_renamed(self):
        o = self.o
        o.write("ACTE/05 Casa/2023/03 - x.pdf")
        o.write("ACTE/05 Casa/2023/04 - y.pdf")
        o.write("tehnic/aduse.txt", "x.pdf\tACTE/05 Casa/2023/03 - x.pdf\n")
        o.write("tehnic/date.txt",
                card_line("C:05.2023.03", den="X") +
                card_line("C:05.2023.04", den="Y") +
                card_line("C:05.2024.04", den="vechi") +
                card_line("C:05.20230", den="alt") +
                card_line("F:05.2023", den="folder"))
        self.assertEqual(self.ren("05.2023", "2024"), {"ok": True})
        self.assertEqual(o.ls("ACTE/05 Casa"), ["2024"])
        self.assertEqual(o.read("tehnic/aduse.txt").decode(),
                         "x.pdf\tACTE/05 Casa/2024/03 - x.pdf\n")
        t = o.j("/api/structura", acte="1")["arbore"][0]["c"][0]
        self.assertEqual([(d["cod"], d["den"]) for d in t["a"]],
                         [("05.2024.03", "X"), ("05.2024.04", "vechi")])
        # The cards follow the year's new code; a card never replaces one.
        self.assertEqual(o.read("tehnic/date.txt").decode(),
                         card_line("C:05.2024.03", den="X") +
                         card_line("C:05.2023.04", den="Y") +
                         card_line("C:05.2024.04", den="vechi") +
                         card_line("C:05.20230", den="alt") +
                         card_line("F:05.2024", den="folder"))
        # Not a year: the folder takes the next position at once, and the
        # cards follow it there.
        self.assertEqual(self.ren("05.2024", "Vechi"), {"ok": True})
        self.assertEqual(o.ls("ACTE/05 Casa"), ["01 Vechi"])
        self.assertEqual(o.read("tehnic/aduse.txt").decode(),
                         "x.pdf\tACTE/05 Casa/01 Vechi/03 - x.pdf\n")
        t = o.j("/api/structura", acte="1")["arbore"][0]["c"][0]
        self.assertEqual(t["cod"], "05.01")
        self.assertEqual([(d["cod"], d["den"]) for d in t["a"]],
                         [("05.01.03", "X"), ("05.01.04", "vechi")])
        self.assertEqual(o.read("tehnic/date.txt").decode(),
                         card_line("C:05.01.03", den="X") +
                         card_line("C:05.2023.04", den="Y") +
                         card_line("C:05.01.04", den="vechi") +
                         card_line("C:05.20230", den="alt") +
                         card_line("F:05.01", den="folder"))
        # No position left for it: refused, nothing changes.
        o.mkdir("ACTE/06 Plin/99 Ultim")
        o.write("ACTE/06 Plin/2023/01 - z.pdf")
        o.write("tehnic/date.txt", card_line("C:06.2023.01", den="Z"))
        self.assertRefused(self.ren("06.2023", "Vechi"),
                           "folderul de deasupra are deja 99 de pozitii: fara un an "
                           "in nume, folderul ar iesi din fiset")
        self.assertEqual(o.ls("ACTE/06 Plin"), ["2023", "99 Ultim"])
        self.assertEqual(o.read("tehnic/date.txt").decode(), card_line("C:06.2023.01", den="Z"))


class Remove(ApiTest):
    def rm(self, cod):
        return self.o.j("/api/structura/sterge_folder", cod=cod)

    def test_empty_shell_files_full_and_hidden(self):
        o = self.o
        for n in ("01 A", "02 B", "03 C", "04 D", "05 E"):
            o.mkdir("ACTE/" + n)
        o.write("ACTE/02 B/desktop.ini")
        o.write("ACTE/02 B/Thumbs.db")
        o.write("ACTE/03 C/01 - act.pdf")
        o.write("ACTE/05 E/desktop.ini")
        o.write("ACTE/05 E/.ascuns")
        self.assertEqual(o.get("/api/structura/sterge_folder", cod="02").body,
                         b'{"ok":true}')
        self.assertEqual(o.get("/api/structura/sterge_folder", cod="03").body,
                         b'{"ok":false,"plin":true}')
        self.assertRefused(self.rm("05"), MOTIV_STERGE)
        self.assertEqual(o.ls("ACTE/05 E"), [".ascuns"])
        self.assertRefused(self.rm("05.00"), MOTIV_DISPARUT)
        self.assertEqual(self.rm("01"), {"ok": True})
        self.assertEqual(o.ls("ACTE"), ["03 C", "04 D", "05 E"])
        self.assertEqual(o.ls("ACTE/03 C"), ["01 - act.pdf"])
        o.j("/api/structura/genereaza", cai="Nou")
        self.assertIn("06 Nou", o.ls("ACTE"))

    def test_shell_files_go_with_the_folder_in_any_letter_case(self):
        o = self.o
        cases = [  # what the folder holds, answer
            (["THUMBS.DB"], {"ok": True}),
            (["Desktop.INI", "thumbs.db"], {"ok": True}),
            (["DESKTOP.INI", "ThUmBs.Db"], {"ok": True}),
            (["desktop.ini", "Thumbs.db"], {"ok": True}),
            # A folder of that name is no shell file: it stays, and so does
            # the folder around it.
            (["Thumbs.db/"], {"ok": False, "motiv": MOTIV_STERGE, "eroare": "folder_nesters"}),
        ]
        for i, (names, answer) in enumerate(cases, 1):
            with self.subTest(names=names):
                folder = "ACTE/%02d F" % i
                for n in names:
                    if n.endswith("/"):
                        o.mkdir(folder + "/" + n)
                    else:
                        o.write(folder + "/" + n)
                self.assertEqual(self.rm("%02d" % i), answer)
                self.assertEqual(o.exists(folder), not answer["ok"])
        self.assertEqual(o.ls("ACTE/05 F"), ["Thumbs.db"])

    def test_folder_card_removed_only_for_the_code_as_received(self):
        o = self.o
        o.mkdir("ACTE/05 Casa/03 X")
        o.mkdir("ACTE/05 Casa/04 Y")
        cards = card_line("F:05.03", den="x") + card_line("F:05.04", den="y")
        o.write("tehnic/date.txt", cards)
        self.assertEqual(self.rm("5.3"), {"ok": True})
        self.assertEqual(o.read("tehnic/date.txt").decode(), cards)
        self.assertEqual(self.rm("05.04"), {"ok": True})
        self.assertEqual(o.read("tehnic/date.txt").decode(),
                         card_line("F:05.03", den="x"))
        self.assertEqual(o.ls("ACTE/05 Casa"), [])

    def test_refusals(self):
        o = self.o
        o.mkdir("ACTE/05 Casa")
        for cod in ("", "9", "05.01", ".", "..", "x"):
            with self.subTest(cod=cod):
                self.assertRefused(self.rm(cod), MOTIV_DISPARUT)
        self.assertEqual(o.ls("ACTE"), ["05 Casa"])
        self.assertEqual(self.rm("005"), {"ok": True})
        self.assertEqual(o.ls(), ["ACTE", "STERS", "masa", "tehnic"])


if __name__ == "__main__":
    unittest.main()
