"""The benchmark cabinet generator at a small N: the server reads what it
makes as the cabinet it means (codes, fingerprint keys, brought-out copies),
and the start-up migration leaves it alone."""
import os
import subprocess
import sys
import unittest

from harness import Olvi

GEN = os.path.join(os.path.dirname(__file__), "..", "..", "bench", "genereaza.py")
N = 60


def carduri(root):
    with open(os.path.join(root, "tehnic", "date.txt"), encoding="utf-8") as f:
        linii = f.read().split("\n")
    assert linii[-1] == ""
    rez = {}
    for l in linii[:-1]:
        parti = l.split("\t")
        assert len(parti) == 20, l
        rez[parti[0]] = parti[1:]
    return rez


class BenchGeneratorTest(unittest.TestCase):
    def setUp(self):
        self.o = Olvi(start=False)
        self.addCleanup(self.o.close)
        subprocess.run([sys.executable, GEN, self.o.root, str(N)], check=True)
        with open(os.path.join(self.o.root, "tehnic", "date.txt"), "rb") as f:
            self.date = f.read()
        self.carduri = carduri(self.o.root)
        self.o.start()

    def test_every_document_is_found_under_its_code_with_its_card(self):
        t = self.o.j("/api/structura", acte="2")
        acte = []

        def umbla(noduri):
            for n in noduri:
                acte.extend(n["a"])
                umbla(n["c"])
        umbla(t["arbore"])
        self.assertEqual(len(acte), N)
        for a in acte:
            valori = self.carduri["C:" + a["cod"]]
            plin = any(valori)
            self.assertEqual(a["den"], valori[0] if plin else "")
            self.assertEqual([a["f"][k] for k in a["f"]], valori if plin else [""] * 19)

    def test_desk_cards_match_the_servers_fingerprints(self):
        m = self.o.j("/api/masa")
        noi = {d["nume"]: d["den"] for d in m["noi"]}
        desk_cards = [k for k in self.carduri if k.startswith("A:")]
        self.assertEqual(len(noi), len(desk_cards))
        self.assertTrue(all(d.startswith("Scanare ") for d in noi.values()))
        goale = [d for d in m["completare"] if d["cale"].startswith("ACTE/")]
        asteptat = sum(1 for k, v in self.carduri.items() if k.startswith("C:") and not any(v))
        self.assertEqual(len(goale), asteptat)
        self.assertEqual(len(m["aduse"]), max(1, N // 500) + 2)
        self.assertEqual(sum(1 for a in m["aduse"] if a["lipsa"]), 2)

    def test_migration_does_not_touch_the_cards(self):
        self.o.j("/api/masa")
        with open(os.path.join(self.o.root, "tehnic", "date.txt"), "rb") as f:
            self.assertEqual(f.read(), self.date)


if __name__ == "__main__":
    unittest.main()
