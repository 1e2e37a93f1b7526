"""What the operating system does to the program: the single instance and
the port, planned faults (OLVI_DEFECTE), read-only files, device names,
links to folders, long paths and the opener's refusal of programs.

Under wine these show what Windows does where wine shows it (read-only
files, device names); the fault plan stands in for what it cannot show
(sharing violations, refused binds)."""
import os
import re
import signal
import socket
import stat
import struct
import subprocess
import sys
import time
import unittest

from harness import BIN, ApiTest, Olvi, Refusals

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from amprenta import amprenta as fnv  # noqa: E402

WINE = bool(os.environ.get("OLVI_WINE"))

PORT_TINUT = ("Portul {p} nu poate fi folosit: il tine alt program. Porneste OLVI cu alt port"
              "{sfat}")
PORT_REZERVAT = ("Portul {p} e intr-un bloc de porturi rezervat de Windows (Hyper-V, WSL). "
                 "Blocurile rezervate se vad cu: netsh int ipv4 show excludedportrange "
                 "protocol=tcp\nPorneste OLVI cu un port din afara blocului{sfat}"
                 if WINE else
                 "Portul {p} nu poate fi folosit: sistemul nu il da acestui program. "
                 "Porneste OLVI cu alt port{sfat}")


def suggested(out):
    """The port a refusal suggests, and its line with it as {sfat}."""
    m = re.search(r" \(al doilea argument, de exemplu (\d+)\)\.\n$", out)
    if not m:
        return None, out
    return int(m.group(1)), out[:m.start()] + "{sfat}"


def run_once(o, timeout=60):
    p = subprocess.run(o.command(), env=o.env, capture_output=True, timeout=timeout)
    return p.returncode, p.stdout.decode("utf-8")


class Port(unittest.TestCase):
    def server(self, defecte=None):
        o = Olvi(start=False, env={"OLVI_DEFECTE": defecte} if defecte else None)
        self.addCleanup(o.close)
        return o

    def test_a_port_another_program_holds_is_said_clearly(self):
        o = self.server()
        holder = socket.socket()
        self.addCleanup(holder.close)
        holder.bind(("127.0.0.1", o.port))
        holder.listen(1)
        start = time.time()
        rc, out = run_once(o)
        q, line = suggested(out)
        self.assertEqual((rc, line), (3, PORT_TINUT.format(p=o.port, sfat="{sfat}")))
        self.assertGreater(q, o.port)
        # The refused bind was tried again for a few seconds first.
        self.assertGreater(time.time() - start, 2)

    def test_a_reserved_port_is_said_clearly_with_a_port_past_the_block(self):
        # Windows answers WSAEACCES for the ranges Hyper-V and WSL reserve,
        # in blocks: the twelve tries of the port, then the ports after it
        # up to the block's end, are refused; the port suggested is the
        # first one past it, never port + 1 inside it.
        for bloc in (1, 4):
            with self.subTest(bloc=bloc):
                o = self.server("asculta:1-%d:interzis" % (12 + bloc))
                rc, out = run_once(o)
                q, line = suggested(out)
                self.assertEqual((rc, line), (3, PORT_REZERVAT.format(p=o.port, sfat="{sfat}")))
                self.assertGreaterEqual(q, o.port + bloc + 1)
        # No port can be had at all: none is suggested.
        o = self.server("asculta:1+:interzis")
        self.assertEqual(run_once(o), (3, PORT_REZERVAT.format(p=o.port,
                                                                sfat=" (al doilea argument).\n")))

    def test_refused_binds_are_tried_again_until_the_port_is_free(self):
        o = self.server("asculta:1-3:ocupat")
        o.start()
        self.assertTrue(o.j("/api/versiune")["ok"])

    def test_a_start_right_after_exit_serves(self):
        # The first run's closed connections are still winding down, and the
        # first process may not have ended yet when the second starts.
        first = self.server()
        first.start()
        for _ in range(20):
            first.get("/api/versiune")
        first.get("/api/iesire")
        second = Olvi(root=first.root, port=first.port)
        self.addCleanup(second.close)
        self.assertTrue(second.j("/api/versiune")["ok"])
        self.assertEqual(first.proc.wait(30), 0)

    def test_ctrl_c_ends_the_program_as_its_exit_does(self):
        # Under wine SIGINT is the console's Ctrl+C event, which Windows
        # sends as it sends the close of the console window: the loop is
        # woken, ends as after "Iesire" (its own last line, exit code 0)
        # and lets the cabinet go with its lock's line emptied. On Linux
        # the signal empties the line and ends the process.
        o = self.server()
        o.start()
        self.assertTrue(o.j("/api/versiune")["ok"])
        start = time.time()
        o.proc.send_signal(signal.SIGINT)
        rc = o.proc.wait(20)
        self.assertLess(time.time() - start, 4.5)
        self.assertEqual(o.read("tehnic/blocare.txt"), b"")
        if WINE:
            self.assertEqual(rc, 0)
            self.assertTrue(o.proc.stdout.read().decode().endswith("OLVI oprita din EXIT.\n"))

    def test_a_malformed_fault_plan_stops_the_start(self):
        o = self.server("muta:x:ocupat")
        self.assertEqual(run_once(o), (2, 'OLVI_DEFECTE nu e bun: "muta:x:ocupat" nu e de '
                                          'forma apel:N:fel, apel:N-M:fel sau apel:N+:fel\n'))


class Defecte(Refusals, unittest.TestCase):
    """Handlers under planned faults: what the user is told, and what stays."""

    def server(self, defecte):
        o = Olvi(start=False, env={"OLVI_DEFECTE": defecte})
        self.addCleanup(o.close)
        o.write("masa/scan.pdf", "S")
        o.write("tehnic/parametri.txt", "curs=5\nimpozit=10\nrapid=\n")
        o.start()
        return o

    def test_a_file_held_by_another_program_is_not_deleted(self):
        o = self.server("sterge:1+:ocupat")
        self.assertEqual(o.j("/api/fisa/salveaza", cale="masa/scan.pdf", den="scan"),
                         {"ok": True})
        self.assertRefused(o.j("/api/sterge", cale="masa/scan.pdf", pastrez=""),
                           "actul e deschis în alt program; închide-l și încearcă din nou")
        self.assertEqual(o.read("masa/scan.pdf"), b"S")
        self.assertIn("A:" + fnv(b"S"), o.read("tehnic/date.txt").decode())

    def test_a_step_whose_journal_cannot_be_written_is_not_taken(self):
        # Each route notes its step before taking it; should the note not
        # reach the disk, a crash after the step would leave a card under
        # the old key, a row naming the old folder, a folder's card for the
        # next folder at its code, or a document set aside in the technical
        # folder, where the next deletion for good deletes whatever lies.
        vals = "\t" * 19
        cases = [
            ("filing", "/api/salveaza", {"cale": "masa/scan.pdf", "sub": "01"}),
            ("moving", "/api/muta", {"cai": "ACTE/01 Casa/01 - Contract.pdf", "sub": "02"}),
            ("to the trash", "/api/sterge",
             {"cale": "ACTE/01 Casa/01 - Contract.pdf", "pastrez": "1"}),
            ("year rename", "/api/structura/redenumeste", {"cod": "01.2024", "nume": "2025"}),
            ("folder removal", "/api/structura/sterge_folder", {"cod": "02"}),
            ("deletion for good", "/api/sterge", {"cale": "masa/scan.pdf", "pastrez": ""}),
        ]
        for name, route, params in cases:
            with self.subTest(name):
                o = Olvi(start=False, env={"OLVI_DEFECTE": "inlocuieste:1+:plin"})
                self.addCleanup(o.close)
                o.write("masa/scan.pdf", "S")
                o.write("ACTE/01 Casa/01 - Contract.pdf", "K")
                o.write("ACTE/01 Casa/2024/01 - Impozit.pdf", "I")
                o.mkdir("ACTE/02 Gol")
                o.write("tehnic/date.txt", "A:%s%s\nC:01.01%s\nC:01.2024.01%s\nF:02%s\n"
                        % (fnv(b"S"), vals, vals, vals, vals))
                o.start()
                before = {r: o.read(r) for r in ("masa/scan.pdf", "tehnic/date.txt")}
                a = o.j(route, **params)
                if route == "/api/muta":
                    self.assertEqual(a.get("mutate", []), [], a)
                else:
                    self.assertRefused(a, "nu pot scrie tehnic\\jurnal.txt")
                self.assertEqual({r: o.read(r) for r in before}, before)
                for r in ("ACTE/01 Casa/01 - Contract.pdf", "ACTE/01 Casa/2024", "ACTE/02 Gol"):
                    self.assertTrue(o.exists(r), r)
                self.assertFalse(o.exists("tehnic/jurnal.txt"))
                self.assertFalse(o.exists("tehnic/de_sters.nou"))

    def test_a_deletion_whose_card_cannot_be_put_back_goes_on(self):
        # The cards are saved without the document, then its file cannot be
        # deleted, nor the card saved back: left in place, the document
        # would lose its card at the next start.
        o = self.server("sterge:3+:ocupat,inlocuieste:5:plin")
        self.assertEqual(o.j("/api/fisa/salveaza", cale="masa/scan.pdf", den="scan"),
                         {"ok": True})
        self.assertEqual(o.j("/api/sterge", cale="masa/scan.pdf", pastrez=""), {"ok": True})
        self.assertFalse(o.exists("masa/scan.pdf"))
        o.get("/api/iesire")
        o.proc.wait(30)
        again = Olvi(root=o.root, port=o.port)
        self.addCleanup(again.close)
        self.assertTrue(again.j("/api/versiune")["ok"])
        self.assertNotIn("A:" + fnv(b"S"), again.read("tehnic/date.txt").decode())
        self.assertFalse(again.exists("tehnic/de_sters.nou"))
        self.assertFalse(again.exists("tehnic/jurnal.txt"))

    @unittest.skipIf(not WINE, "Linux has no transient locks to wait out: calls are tried once")
    def test_a_transient_lock_is_waited_out(self):
        o = self.server("muta:1-3:interzis")
        self.assertEqual(o.j("/api/sterge", cale="masa/scan.pdf", pastrez="1"), {"ok": True})
        self.assertFalse(o.exists("masa/scan.pdf"))

    def test_a_full_disk_keeps_the_old_parameters(self):
        o = self.server("scrie:1+:plin")
        self.assertRefused(o.j("/api/parametri/salveaza", curs="4.9", impozit="1", rapid=""),
                           "nu pot scrie parametrii")
        self.assertEqual(o.read("tehnic/parametri.txt"), b"curs=5\nimpozit=10\nrapid=\n")


class Fisiere(ApiTest):
    def test_a_read_only_original_makes_copies_the_program_can_delete(self):
        o = self.o
        orig = "ACTE/01 Casa/01 - Contract.pdf"
        o.write(orig, "K")
        os.chmod(o.path(orig), 0o444)  # wine shows it as FILE_ATTRIBUTE_READONLY
        self.assertEqual(o.j("/api/adu", cai=orig)["aduse"], 1)
        copy = "masa/aduse/01 - Contract.pdf"
        self.assertTrue(os.stat(o.path(copy)).st_mode & stat.S_IWUSR)
        self.assertEqual(o.j("/api/sterge", cale=copy, pastrez="2"), {"ok": True})
        self.assertFalse(o.exists(copy))
        # Deleting the read-only original for good works too.
        self.assertEqual(o.j("/api/sterge", cale=orig, pastrez=""), {"ok": True})
        self.assertFalse(o.exists(orig))

    def test_device_names_are_never_opened(self):
        o = self.o
        names = ["com1.pdf", "aux", "nul.txt", "CON", "lpt3.jpg"]
        for n in names:
            o.write("masa/" + n, "disc " + n)
        listed = [d["nume"] for d in o.j("/api/masa")["completare"]]
        self.assertEqual(sorted(listed), sorted(names))
        for n in names:
            with self.subTest(nume=n):
                a = o.get("/api/fisier", cale="masa/" + n)
                if o.wine:
                    self.assertEqual((a.status, a.body), (404, b"?"))
                else:
                    # Only Windows reserves the names; Linux serves the files.
                    self.assertEqual((a.status, a.body), (200, b"disc " + n.encode()))

    def test_an_import_gets_its_zone_mark_and_no_second_file(self):
        # The mark is a stream of the file where the volume keeps streams
        # (NTFS); wine's disks keep none and Linux has no mark, so here it
        # shows only that no "x.pdf:Zone.Identifier" is made beside it.
        o = self.o
        self.assertEqual(o.j("/api/masa")["completare"], [])
        a = o.post("/api/importa", b"din afara", nume="Din afara.pdf")
        self.assertEqual(a.status, 200)
        self.assertEqual([d["nume"] for d in o.j("/api/masa")["completare"]], ["Din afara.pdf"])
        self.assertEqual(sorted(n for n in os.listdir(o.path("masa")) if n != "aduse"),
                         ["Din afara.pdf"])

    def test_the_opener_refuses_programs(self):
        o = self.o
        # Programs, and what a refusal list let through: Python, packages,
        # disk images that mount, library descriptions, a name whose short
        # form would end in .EXE; and a file of no type at all.
        for n in ("setup.exe", "script.BAT", "scurtatura.lnk", "x.pdf.js", "y.exe. ",
                  "x.py", "x.iso", "x.vhdx", "x.msix", "x.library-ms", "a.exe_", "fara_tip"):
            o.write("masa/" + n, "MZ")
            with self.subTest(nume=n):
                # Windows would read "y.exe. " as y.exe: the path check
                # refuses it before the opener sees it.
                motiv = "fisierul e un program: OLVI nu deschide programe"
                if WINE and n.endswith(" "):
                    motiv = "cale nepermisa"
                self.assertRefused(o.j("/api/deschide", cale="masa/" + n), motiv)


class Legaturi(unittest.TestCase):
    @unittest.skipIf(WINE, "wine shows the host's links as plain folders")
    def test_links_to_folders_are_neither_walked_nor_copied(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        disk = os.path.join(o.tmp, "stick")
        os.makedirs(disk)
        o.env["OLVI_DISCURI"] = "E|USB|STICK|" + disk
        o.write("ACTE/01 Casa/01 - a.pdf", "A")
        os.symlink("..", o.path("ACTE/01 Casa/bucla"))
        o.mkdir("masa")
        os.symlink(o.path("ACTE"), o.path("masa/arhiva"))
        o.start()
        self.assertEqual([d["cale"] for d in o.j("/api/masa")["completare"]],
                         ["ACTE/01 Casa/01 - a.pdf"])
        tree = o.j("/api/structura", acte="2")["arbore"]
        self.assertEqual([(f["cale"], f["c"]) for f in tree], [("ACTE/01 Casa", [])])
        a = o.j("/api/salvare", disc="E")
        # Not followed, but named: the backup lacks what they point to.
        self.assertEqual((a["ok"], a["partial"]), (False, True), a)
        self.assertEqual(sorted(a["necopiate"]), ["ACTE/01 Casa/bucla", "masa/arhiva"])
        copied = []
        for d, dirs, files in os.walk(os.path.join(disk, "OLVI_salvare")):
            copied += [os.path.relpath(os.path.join(d, n), disk) for n in dirs + files]
        self.assertFalse([p for p in copied if "bucla" in p or "arhiva" in p], copied)
        self.assertTrue([p for p in copied if p.endswith("01 - a.pdf")], copied)
        self.assertTrue(os.path.islink(o.path("ACTE/01 Casa/bucla")))  # left as it was


class CaiLungi(ApiTest):
    def test_a_deep_cabinet_files_moves_and_renumbers(self):
        # Past 260 characters, the Windows limit without the \\?\ form.
        o = self.o
        names = ["Acte ale familiei și ale casei din București %d" % i for i in range(1, 7)]
        deep = "ACTE/" + "/".join("01 " + n for n in names)
        other = "ACTE/02 Alte acte înțelese"
        o.mkdir(deep)
        o.mkdir(other)
        o.write(deep + "/Nenumerotat.pdf", "N")
        o.write("masa/scan.pdf", "S")
        self.assertGreater(len(o.full(deep + "/01 - Nenumerotat.pdf")), 300)
        a = o.j("/api/salveaza", cale="masa/scan.pdf", sub="01." * 5 + "01")
        self.assertEqual((a["ok"], a["cod"]), (True, "01." * 6 + "02"))
        self.assertEqual(o.ls(deep), ["01 - Nenumerotat.pdf", "02 - scan.pdf"])
        m = o.j("/api/muta", cai=deep + "/02 - scan.pdf", sub="02")
        self.assertEqual(m["rele"], 0)
        self.assertEqual(o.ls(other), ["01 - scan.pdf"])
        self.assertEqual(o.read(other + "/01 - scan.pdf"), b"S")


class Servire(unittest.TestCase):
    """A served document is read through the platform's read, so a planned
    read failure reaches it: before anything is sent the answer is a failed
    open's; once the head is out the connection is cut, and the download
    fails rather than pass for a shorter file. Past its first block a large
    one goes out by the system's own file send, and by reads again when
    that fails at its first call."""

    SMALL = "ACTE/01 Casa/01 - Contract.pdf"
    BIG = "masa/Scan mare.pdf"
    BIG_DATA = bytes(range(256)) * (10 * 1024)  # 2.5 MiB: three blocks
    HUGE = "masa/Scan foarte mare.pdf"
    HUGE_DATA = bytes(range(255)) * (40 * 1024)  # 10 MiB: more than one direct send

    def server(self, plan):
        o = Olvi(start=False, env={"OLVI_DEFECTE": plan}, log=True)
        self.addCleanup(o.close)
        o.write(self.SMALL, "%PDF-1.4 contract")
        o.write(self.BIG, self.BIG_DATA)
        o.write(self.HUGE, self.HUGE_DATA)
        o.start()
        return o

    def reads_of(self, rel, plan=""):
        """The numbers of the first and the last read that serving `rel`
        makes on a fresh start, counted through a plan that fails nothing
        (but what `plan` adds)."""
        o = self.server("citeste:1+:bine" + plan)
        before = o.log().count("OLVI_DEFECTE: citeste")
        self.assertEqual(o.get("/api/fisier", cale=rel).status, 200)
        after = o.log().count("OLVI_DEFECTE: citeste")
        o.close()
        self.assertGreater(after, before)
        return before + 1, after

    def test_a_failed_first_read_answers_as_a_failed_open(self):
        first, _ = self.reads_of(self.SMALL)
        for kind, want in [("alta", (404, "?")),
                           ("retea", (503, "fisetul nu mai e accesibil")),
                           ("nor", (503, "actul e doar in cloud si nu s-a putut descarca"))]:
            with self.subTest(kind=kind):
                o = self.server("citeste:%d+:%s" % (first, kind))
                a = o.get("/api/fisier", cale=self.SMALL)
                self.assertEqual((a.status, a.text), want)
                o.close()

    def test_a_read_failing_after_the_head_cuts_the_download(self):
        # The system's send refused, so the rest is read block by block.
        by_reads = ",trimite_fisier:1+:alta"
        first, last = self.reads_of(self.BIG, by_reads)
        self.assertEqual(last - first, 2)  # one read a block
        o = self.server("citeste:%d:alta" % last + by_reads)
        a = o.get("/api/fisier", cale=self.BIG)
        # The head announced the whole file; two blocks came, then the end.
        self.assertEqual((a.status, a.headers["content-length"]),
                         (200, str(len(self.BIG_DATA))))
        self.assertEqual(a.body, self.BIG_DATA[:2 << 20])
        # The server goes on serving it whole.
        self.assertEqual(o.get("/api/fisier", cale=self.BIG).body, self.BIG_DATA)

    def test_the_system_sends_the_rest_or_the_reads_take_over(self):
        cases = [
            # plan, file, served whole, reads after the first block
            ("trimite_fisier:1+:bine", "BIG", True, False),
            ("trimite_fisier:1+:bine", "HUGE", True, False),
            ("trimite_fisier:1:alta", "BIG", True, True),   # cannot: read instead
            ("trimite_fisier:1+:alta", "HUGE", True, True),
            ("trimite_fisier:2:alta", "HUGE", False, False),  # failed mid-way: cut
        ]
        for plan, which, whole, reads in cases:
            with self.subTest(plan=plan, file=which):
                rel, data = getattr(self, which), getattr(self, which + "_DATA")
                o = self.server(plan + ",trimite_fisier:1+:bine,citeste:1+:bine")
                before = o.log().count("OLVI_DEFECTE: citeste")
                a = o.get("/api/fisier", cale=rel)
                log = o.log()
                self.assertEqual((a.status, a.headers["content-length"]), (200, str(len(data))))
                self.assertIn("OLVI_DEFECTE: trimite_fisier 1", log)
                if whole:
                    self.assertEqual(a.body, data)
                else:
                    self.assertLess(len(a.body), len(data))
                    self.assertGreater(len(a.body), 1 << 20)
                    self.assertEqual(a.body, data[:len(a.body)])
                self.assertEqual(log.count("OLVI_DEFECTE: citeste") - before > 1, reads)
                o.close()


def pe_resources(path):
    """{(type, id): bytes} of a PE file's resources, first language each."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    opt = pe + 24
    size_opt = struct.unpack_from("<H", data, pe + 20)[0]
    rva = struct.unpack_from("<I", data, opt + 112 + 2 * 8)[0]  # the resource directory
    table = opt + size_opt

    def offset(r):
        for i in range(sections):
            s = table + 40 * i
            vsize, vaddr, rsize, raw = struct.unpack_from("<IIII", data, s + 8)
            if vaddr <= r < vaddr + max(vsize, rsize):
                return raw + r - vaddr
        raise ValueError("rva %x" % r)

    base = offset(rva)

    def entries(at):
        named, ids = struct.unpack_from("<HH", data, at + 12)
        for i in range(named + ids):
            ident, target = struct.unpack_from("<II", data, at + 16 + 8 * i)
            yield ident, target

    out = {}
    for kind, t in entries(base):
        for ident, n in entries(base + (t & 0x7FFFFFFF)):
            _, leaf = next(entries(base + (n & 0x7FFFFFFF)))
            r, size = struct.unpack_from("<II", data, base + leaf)
            out[(kind, ident)] = data[offset(r):offset(r) + size]
    return out


@unittest.skipIf(not WINE, "the resources are olvi.exe's")
class Resurse(unittest.TestCase):
    def test_manifest_icon_and_version_are_the_programs(self):
        res = pe_resources(BIN)
        manifest = res[(24, 1)].decode("utf-8")
        for want in ("<longPathAware", ">true</longPathAware>", ">UTF-8</activeCodePage>",
                     '<requestedExecutionLevel level="asInvoker"',
                     "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"):
            self.assertIn(want, manifest)
        self.assertIn((14, 1), res)  # the icon group
        icons = [v for (k, _), v in res.items() if k == 3]
        self.assertEqual(len(icons), 7)
        self.assertTrue(all(i.startswith(b"\x89PNG") for i in icons))
        o = Olvi()
        self.addCleanup(o.close)
        v = o.j("/api/versiune")["versiune"]
        version = res[(16, 1)]
        self.assertEqual(struct.unpack_from("<HH", version, 0x30), (0, v))  # FILEVERSION v.0
        for want in ("ProductName", "OLVI", "FileVersion", "%d.0.0.0" % v):
            self.assertIn(want.encode("utf-16-le"), version)


if __name__ == "__main__":
    unittest.main()
