"""The sample cabinet of the start command loads as the page expects."""
import os
import subprocess
import sys
import unittest

from harness import Olvi

GEN = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "cabinet_demo.py")


class Demo(unittest.TestCase):
    def test_sample_cabinet_serves_desk_tree_and_cards(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        subprocess.run([sys.executable, GEN, o.root], check=True, capture_output=True)
        o.start()
        masa = o.j("/api/masa")
        self.assertEqual([d["den"] for d in masa["noi"]], ["Factură energie electrică"])
        self.assertEqual(len(masa["aduse"]), 1)
        self.assertFalse(masa["aduse"][0]["lipsa"])
        self.assertEqual(masa["aduse"][0]["den"], "Carte de identitate Ion")
        arbore = o.j("/api/structura", acte="1")["arbore"]
        self.assertEqual([n["cod"] for n in arbore], ["01", "02", "03", "04"])
        depozit = o.j("/api/fisa", cale="ACTE/03 Bani/2024/01 - Depozit BT 12 luni.pdf")
        self.assertEqual(depozit["date"]["tip"], "depozit")
        self.assertEqual(depozit["date"]["principal"], "20000")
        self.assertEqual(o.j("/api/parametri")["curs"], "4.97")


if __name__ == "__main__":
    unittest.main()
