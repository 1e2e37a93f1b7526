"""One writer per cabinet: a second program on the same cabinet only reads
it, writes nothing at all, refuses every changing request, and takes the
cabinet over once its holder is gone."""
import os
import signal
import socket
import subprocess
import time
import unittest

from harness import Olvi, Refusals, snapshot

PDF = b"%PDF-1.4\n% a test upload\n"
LOCK = "tehnic/blocare.txt"

# Every route that changes the cabinet, with parameters it would act on.
CHANGING = [
    ("GET", "/api/salveaza", {"cale": "masa/Scan.pdf", "sub": "01"}, None),
    ("GET", "/api/muta", {"cai": "ACTE/01 Casa/01 - Contract.pdf", "sub": "02"}, None),
    ("GET", "/api/sterge", {"cale": "ACTE/01 Casa/01 - Contract.pdf", "pastrez": "0"}, None),
    ("GET", "/api/sterge", {"cale": "masa/Scan.pdf"}, None),
    ("GET", "/api/adu", {"cai": "ACTE/01 Casa/01 - Contract.pdf"}, None),
    ("GET", "/api/fisa/salveaza", {"cale": "masa/Scan.pdf", "den": "nou"}, None),
    ("GET", "/api/structura/genereaza", {"sub": "01", "cai": "Nou"}, None),
    ("GET", "/api/structura/redenumeste", {"cod": "02", "nume": "Banci"}, None),
    ("GET", "/api/structura/sterge_folder", {"cod": "02"}, None),
    ("GET", "/api/parametri/salveaza", {"curs": "5"}, None),
    ("GET", "/api/sters/inapoi", {"nume": "20240101-120000 03 - Vechi.pdf"}, None),
    ("GET", "/api/sters/goleste", {}, None),
    ("POST", "/api/pdfunic", {"nume": "Unit", "bucati": "masa/Scan.pdf"}, PDF),
    ("POST", "/api/importa", {"nume": "Nou.pdf"}, b"imported"),
    ("POST", "/api/texte/salveaza", {"cale": "masa/Scan.pdf", "amprenta": "0" * 16,
                                     "fel": "strat"}, b"cuvinte"),
]

# Routes that only read, as the page calls them when it starts and browses.
READING = [
    ("/", {}), ("/api/versiune", {}), ("/api/stare", {}), ("/api/masa", {}),
    ("/api/structura", {}), ("/api/structura", {"acte": "2"}), ("/api/masa", {"fise": "1", "termene": "1"}), ("/api/sters", {}),
    ("/api/texte", {}), ("/api/texte/acte", {}), ("/api/parametri", {}),
    ("/api/fisa", {"cale": "ACTE/01 Casa/01 - Contract.pdf"}),
    ("/api/fisa", {"cale": "masa/Scan.pdf"}), ("/api/fisa", {"cod": "01"}),
    ("/api/fisier", {"cale": "ACTE/01 Casa/01 - Contract.pdf"}), ("/api/discuri", {}),
]


def make_fixture(o):
    o.write("ACTE/01 Casa/01 - Contract.pdf", "contract")
    o.write("ACTE/02 Banca/01 - Credit.pdf", "credit")
    o.write("masa/Scan.pdf", "scan")
    o.write("STERS/20240101-120000 03 - Vechi.pdf", "vechi")
    o.write("tehnic/date.txt", "C:01.01\tContract" + "\t" * 18 + "\n")


def lock_line(computer, user="alt", pid=4242, started=1, opened=None, refreshed=None):
    now = int(time.time())
    return "%s\t%s\t%d\t%d\t%d\t%d\n" % (computer, user, pid, started,
                                         opened if opened is not None else now - 3600,
                                         refreshed if refreshed is not None else now)


def stopped_output(o):
    """Stops a server and gives its console output."""
    o.get("/api/iesire")
    o.proc.wait(60)
    return o.output()


class OneWriter(Refusals, unittest.TestCase):
    def server(self, root=None, start=True):
        o = Olvi(root=root, start=start)
        self.addCleanup(o.close)
        return o

    def pair(self):
        """A holder, then a second program on the same cabinet."""
        first = self.server(start=False)
        make_fixture(first)
        first.start()
        second = self.server(root=first.root)
        return first, second

    def refusal_text(self, stare):
        who = stare["deschis_pe"]
        if who.lower() == stare["calculator"].lower() and stare["utilizator"]:
            who += " (utilizatorul %s)" % stare["utilizator"]
        return "fisetul e deschis pe %s: aici doar il poti citi" % who

    def test_a_second_program_reads_and_changes_nothing(self):
        first, second = self.pair()
        held = first.j("/api/stare")
        self.assertTrue(held["scriere"])
        self.assertEqual((held["deschis_pe"], held["din"]), ("", ""))
        # Dropped into the archive meanwhile, unnumbered: a writer would
        # number it; a journal and an old card the writer would complete.
        first.write("ACTE/01 Casa/Factura.pdf", "factura")
        first.mkdir("ACTE/Nou")
        first.write("tehnic/jurnal.txt", "C:01.01\tC:02.02\tACTE/02 Banca/02 - Contract.pdf\n")
        before = snapshot(first.root, (LOCK,))
        stare = second.j("/api/stare")
        self.assertFalse(stare["scriere"])
        self.assertEqual(stare["deschis_pe"], held["calculator"])
        self.assertRegex(stare["din"], r"^\d{4}-\d\d-\d\d \d\d:\d\d$")
        for path, params in READING:
            with self.subTest(path=path, params=params):
                self.assertEqual(second.request("GET", path, params).status, 200)
        self.assertIn(b"contract", second.request(
            "GET", "/api/fisier", {"cale": "ACTE/01 Casa/01 - Contract.pdf"}).body)
        refused = self.refusal_text(stare)
        for method, path, params, body in CHANGING:
            with self.subTest(path=path, params=params):
                a = second.request(method, path, params, body)
                self.assertRefused(a.json(), refused)
                self.assertEqual(a.json()["eroare"], "doar_citire")
        self.assertEqual(snapshot(first.root, (LOCK,)), before)
        # The reader's card view still finds the card.
        self.assertEqual(second.j("/api/fisa", cale="ACTE/01 Casa/01 - Contract.pdf")
                         ["date"]["den"], "Contract")
        # The holder writes on meanwhile.
        self.assertTrue(first.j("/api/fisa/salveaza", cale="masa/Scan.pdf", den="Scan")["ok"])
        self.assertIn("Fisetul e deschis pe %s: aici doar il poti citi.\n" % held["calculator"],
                      stopped_output(second))

    def test_a_killed_holder_is_taken_over_at_the_next_start(self):
        first, second = self.pair()
        self.assertFalse(second.j("/api/stare")["scriere"])
        computer = first.j("/api/stare")["calculator"]
        first.proc.send_signal(signal.SIGKILL)
        first.proc.wait()
        # The reader takes the cabinet as soon as it looks again.
        stare = second.j("/api/stare")
        self.assertTrue(stare["scriere"])
        self.assertEqual(stare["preluat"], computer)
        self.assertTrue(second.j("/api/fisa/salveaza", cale="masa/Scan.pdf", den="Scan")["ok"])
        # A new start after the reader is killed too takes it and says so.
        second.proc.send_signal(signal.SIGKILL)
        second.proc.wait()
        third = self.server(root=first.root)
        stare = third.j("/api/stare")
        self.assertTrue(stare["scriere"])
        self.assertEqual(stare["preluat"], computer)
        self.assertIn("Fisetul ramasese deschis pe %s, de un program care nu mai merge: "
                      "l-am preluat.\n" % computer, stopped_output(third))

    @unittest.skipIf(os.environ.get("OLVI_WINE"), "a signal to wine is not the console's close")
    def test_an_interrupted_holder_leaves_nothing_to_take_over(self):
        # Ctrl+C or a closed terminal is an ordinary end, unlike a kill.
        o = self.server()
        o.proc.send_signal(signal.SIGTERM)
        o.proc.wait(30)
        with open(o.path(LOCK), "rb") as f:
            self.assertEqual(f.read(), b"")
        o.start()
        self.assertEqual(o.j("/api/stare")["preluat"], "")

    def test_a_holder_that_stops_leaves_the_cabinet_free(self):
        first, second = self.pair()
        self.assertEqual(first.j("/api/iesire"), {"ok": True})
        self.assertEqual(first.proc.wait(30), 0)
        with open(first.path(LOCK), "rb") as f:
            self.assertEqual(f.read(), b"")
        stare = second.j("/api/stare")
        self.assertTrue(stare["scriere"])
        self.assertEqual(stare["preluat"], "")
        self.assertTrue(second.j("/api/sterge", cale="masa/Scan.pdf")["ok"])

    def test_another_computers_line_counts_while_it_is_refreshed(self):
        # A synced folder: no OS lock crosses between the computers, only
        # the line and its refresh time.
        cases = [  # refreshed seconds ago, taken over
            (30, False),
            (10 * 60, True),
        ]
        for age, taken in cases:
            with self.subTest(age=age):
                o = self.server(start=False)
                make_fixture(o)
                o.write(LOCK, lock_line("LAPTOP-SUFRAGERIE", refreshed=int(time.time()) - age))
                o.start()
                stare = o.j("/api/stare")
                self.assertEqual(stare["scriere"], taken)
                if taken:
                    self.assertEqual(stare["preluat"], "LAPTOP-SUFRAGERIE")
                    with open(o.path(LOCK), encoding="utf-8") as f:
                        line = f.read().split("\t")
                    self.assertEqual(line[0], stare["calculator"])
                else:
                    self.assertEqual(stare["deschis_pe"], "LAPTOP-SUFRAGERIE")
                    self.assertEqual(o.j("/api/sterge", cale="masa/Scan.pdf")["motiv"],
                                     "fisetul e deschis pe LAPTOP-SUFRAGERIE: aici doar il "
                                     "poti citi")
                    self.assertTrue(o.exists("masa/Scan.pdf"))

    def test_a_taken_port_is_not_solved_by_another_port_while_the_cabinet_is_held(self):
        first, _ = self.pair()
        holder = socket.socket()
        self.addCleanup(holder.close)
        holder.bind(("127.0.0.1", 0))
        holder.listen(1)
        o = Olvi(root=first.root, port=holder.getsockname()[1], start=False)
        self.addCleanup(o.close)
        p = subprocess.run(o.command(), env=o.env, capture_output=True, timeout=120)
        out = p.stdout.decode("utf-8")
        self.assertEqual(p.returncode, 3)
        self.assertIn("fisetul e deschis pe %s" % first.j("/api/stare")["calculator"], out)
        self.assertNotIn("alt port", out)


if __name__ == "__main__":
    unittest.main()
