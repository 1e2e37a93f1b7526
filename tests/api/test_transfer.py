"""Transfers and settings: parameters, disks and backup, the phone copy,
the three uploads, the export copy and opening with the system.

Natively the system's picker, opener and disks are replaced by stubs
(OLVI_ALEGE, OLVI_DESCHIDE, OLVI_DISCURI). Under wine the drives are wine's
own: backups go onto C: (the prefix's drive_c), and the phone copy maps a
free letter to a temporary cabinet.
"""
import os
import sys
import re
import shutil
import socket
import subprocess
import time
import unittest

from harness import SEP, ApiTest, Olvi, with_cookie
import program
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from amprenta import amprenta as fnv  # noqa: E402

WINE = bool(os.environ.get("OLVI_WINE"))
NOT_UNDER_WINE = "the Windows shell opens real programs and pickers under wine"

CITESTE = (
    "Copie de siguranta OLVI facuta la {stamp}, din {root}\r\n"
    "\r\n"
    "Ca s-o pui inapoi (de ex. pe un calculator nou, dupa ce ai instalat OLVI):\r\n"
    "  1. inchide OLVI (EXIT);\r\n"
    "  2. copiaza folderele ACTE, tehnic si masa de aici in folderul OLVI\r\n"
    "     (inlocuind ce e acolo);\r\n"
    "  3. porneste OLVI.\r\n")

PDF = b"%PDF-1.7\n% unit test body\n"
CAMPURI = len(program.fields())


def card_line(key, values):
    vals = list(values) + [""] * (CAMPURI - len(values))
    return key + "".join("\t" + v for v in vals) + "\n"


def stub(folder, name, body):
    p = os.path.join(folder, name)
    with open(p, "w") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(p, 0o755)
    return p


def lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def files_under(top, hidden=False):
    """Relative paths of the visible files below `top` (of all, `hidden`)."""
    out = {}
    for d, dirs, names in os.walk(top):
        dirs[:] = [x for x in dirs if hidden or not x.startswith(".")]
        for n in names:
            if hidden or not n.startswith(".") and not n.startswith("~"):
                p = os.path.join(d, n)
                out[os.path.relpath(p, top)] = os.path.getsize(p)
    return out


class WineDrive:
    """A drive letter of the wine prefix mapped to a host folder."""
    taken = set()

    def __init__(self, target):
        prefix = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
        self.dev = os.path.join(prefix, "dosdevices")
        used = {n[0].upper() for n in os.listdir(self.dev) if n.endswith(":")}
        # Wine keeps its drive list for a moment: never reuse a letter.
        free = [c for c in "QRSTUVWXY" if c not in used | WineDrive.taken]
        if not free:
            raise unittest.SkipTest("no free drive letter in the wine prefix")
        self.letter = free[0]
        WineDrive.taken.add(self.letter)
        self.link = os.path.join(self.dev, self.letter.lower() + ":")
        os.symlink(target, self.link)

    def remove(self):
        if os.path.islink(self.link):
            os.unlink(self.link)


def wine_backup_disk(test):
    """Under wine the backups go onto C:, the prefix's drive_c: wine does not
    notice drive letters added while its services run. The prefix is the
    test build's own and the tests that back up onto it run one at a time
    (ctest's lock), so a folder there is one a killed run left."""
    prefix = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
    c = os.path.join(prefix, "drive_c")
    root = os.path.join(c, "OLVI_salvare")
    shutil.rmtree(root, True)
    test.addCleanup(shutil.rmtree, root, True)
    return c


def backup_disk(test, o, name="stick", label="USB|STICK", make=False):
    """The disk a test backs up onto, and its letter: wine's C: under wine,
    else a folder `name` of the test's own that the program lists as the
    removable disk E: (`label`: its kind and name), made with `make`."""
    if o.wine:
        return wine_backup_disk(test), "C"
    disk = os.path.join(o.tmp, name)
    if make:
        os.makedirs(disk)
    o.env["OLVI_DISCURI"] = "E|" + label + "|" + disk
    return disk, "E"


def mount_tmpfs(test, folder, size="1m"):
    os.makedirs(folder, exist_ok=True)
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder],
                       capture_output=True)
    if r.returncode != 0:
        test.skipTest("mounting a small tmpfs is not permitted here")
    test.addCleanup(subprocess.run, ["umount", "-l", folder], capture_output=True)


# ---------------------------------------------------------------- parameters

class Parametri(ApiTest):
    def file(self):
        return self.o.read("tehnic/parametri.txt").decode("utf-8")

    def test_round_trip_writes_three_lines_and_reads_them_back(self):
        a = self.o.j("/api/parametri/salveaza", curs="4.97", impozit="10", rapid="da")
        want = {"ok": True, "curs": "4.97", "impozit": "10", "rapid": "da"}
        self.assertEqual(a, want)
        self.assertEqual(self.file(), "curs=4.97\nimpozit=10\nrapid=da\n")
        # A reading request ignores its query.
        self.assertEqual(self.o.j("/api/parametri", curs="x"), want)

    def test_missing_file_reads_empty(self):
        a = self.o.get("/api/parametri")
        self.assertEqual(a.body, b'{"ok":true,"curs":"","impozit":"","rapid":""}')

    def test_save_with_one_name_keeps_the_others(self):
        self.o.j("/api/parametri/salveaza", curs="1", impozit="2", rapid="3")
        self.assertEqual(self.o.j("/api/parametri/salveaza", impozit="9"),
                         {"ok": True, "curs": "1", "impozit": "9", "rapid": "3"})
        self.assertEqual(self.o.j("/api/parametri/salveaza", curs=""),
                         {"ok": True, "curs": "", "impozit": "9", "rapid": "3"})
        self.assertEqual(self.file(), "curs=\nimpozit=9\nrapid=3\n")

    def test_values_are_kept_on_one_line_without_separators(self):
        cases = [("a\nb", b"a b"), ("a\r\nb", b"a  b"), ("\tx\t", b"x"), ("=5", b" 5"),
                 ("a=b=c", b"a b c"), ("  y  ", b"y"), ("x" * 300, b"x" * 255),
                 # Cut at 255 bytes, backed up to a whole letter.
                 ("ă" * 130, ("ă" * 127).encode())]
        for value, stored in cases:
            with self.subTest(value=value[:20]):
                self.o.get("/api/parametri/salveaza", curs=value)
                raw = self.o.read("tehnic/parametri.txt")
                self.assertEqual(raw.split(b"\n")[0], b"curs=" + stored)
                self.assertEqual(raw.count(b"\n"), 3)

    def test_hand_written_file_other_names_and_duplicates(self):
        self.o.write("tehnic/parametri.txt",
                     "# note\nalt=1\ncurs=1\nrapid=x=y\ncurs=2\r\nimpozit\nimpozit=7\n")
        self.assertEqual(self.o.j("/api/parametri"),
                         {"ok": True, "curs": "2", "impozit": "7", "rapid": "x=y"})
        self.o.j("/api/parametri/salveaza")
        self.assertEqual(self.file(), "curs=2\nimpozit=7\nrapid=x=y\n")

    def test_byte_order_mark_of_a_hand_edited_file_is_skipped(self):
        # Notepad starts the file with one; the program writes none.
        self.o.write("tehnic/parametri.txt", b"\xef\xbb\xbfcurs=4.97\r\nimpozit=10\r\n")
        want = {"ok": True, "curs": "4.97", "impozit": "10", "rapid": ""}
        self.assertEqual(self.o.j("/api/parametri"), want)
        self.assertEqual(self.o.j("/api/parametri/salveaza"), want)
        self.assertEqual(self.file(), "curs=4.97\nimpozit=10\nrapid=\n")

    def test_save_that_cannot_write_keeps_the_old_file(self):
        self.o.write("tehnic/parametri.txt", "curs=1\nimpozit=\nrapid=\n")
        # The safe write goes through "parametri.nou"; a folder there blocks it.
        self.o.mkdir("tehnic/parametri.nou")
        self.assertRefused(self.o.j("/api/parametri/salveaza", curs="2"),
                           "nu pot scrie parametrii")
        self.assertEqual(self.file(), "curs=1\nimpozit=\nrapid=\n")


# ----------------------------------------------------------- disks and backup

class Discuri(unittest.TestCase):
    """A cabinet with disks: native ones from a table, wine ones mapped."""

    def server(self, letters, files=None):
        """A cabinet with one empty disk folder per letter, as self.disks."""
        o = Olvi(start=False)
        self.addCleanup(o.close)
        self.disks, self.letters, table = {}, {}, []
        for lit in letters:
            if o.wine:
                self.disks[lit] = wine_backup_disk(self)
                self.letters[lit] = "C"
            else:
                folder = self.disks[lit] = os.path.join(o.tmp, "disc-" + lit)
                os.makedirs(folder)
                self.letters[lit] = lit
                table.append("%s|USB|ETICHETA %s|%s" % (lit, lit, folder))
        o.env["OLVI_DISCURI"] = ";".join(table)
        for rel, data in (files or {}).items():
            o.write(rel, data)
        o.start()
        return o

    def backup_root(self, o, lit):
        if o.wine:
            return self.letters[lit] + ":\\OLVI_salvare"
        return os.path.join(self.disks[lit], "OLVI_salvare")

    def test_table_lists_disks_in_letter_order(self):
        if WINE:
            self.skipTest("the disk table is the Linux layer's setting")
        o = Olvi(start=False)
        self.addCleanup(o.close)
        e = os.path.join(o.tmp, "e")
        os.makedirs(e)
        o.env["OLVI_DISCURI"] = ";".join([
            "E|USB|STICK|" + e, "C|disc||" + o.tmp, "1|disc|cifra|" + e,
            "A|disc|floppy|" + e, "F|disc|lipsa|" + os.path.join(o.tmp, "nu")])
        o.start()
        a = o.j("/api/discuri")
        mb = lambda p: os.statvfs(p).f_bavail * os.statvfs(p).f_frsize >> 20
        self.assertEqual([d["lit"] for d in a["discuri"]], ["C", "E"])
        c, st = a["discuri"]
        self.assertEqual(list(c), ["lit", "tip", "eticheta", "liber_mb", "olvi"])
        self.assertEqual((c["tip"], c["eticheta"], c["olvi"]), ("disc", "", True))
        self.assertEqual((st["tip"], st["eticheta"], st["olvi"]), ("USB", "STICK", False))
        self.assertLessEqual(abs(st["liber_mb"] - mb(e)), 2)

    def test_wine_lists_its_drives_with_the_cabinet_on_z(self):
        if not WINE:
            self.skipTest("wine's drive mapping")
        o = Olvi()
        self.addCleanup(o.close)
        a = o.j("/api/discuri")
        lits = [d["lit"] for d in a["discuri"]]
        self.assertEqual(lits, sorted(lits))
        self.assertTrue(all("C" <= l <= "Z" for l in lits))
        self.assertEqual([d["lit"] for d in a["discuri"] if d["olvi"]], ["Z"])

    def test_backup_makes_dated_folders_with_the_read_me(self):
        mib = b"m" * 1048576
        o = self.server("E", {
            "ACTE/01 Casa/01 - Contract.pdf": mib, "ACTE/01 Casa/02 - Act.pdf": mib,
            "masa/Scan.pdf": mib, "masa/aduse/Copie.pdf": b"c" * 100,
            "masa/.ascuns": b"h", "masa/~lock": b"l", "STERS/20240101-000000 x.pdf": b"t"})
        cabinet = {}
        for top in ("ACTE", "tehnic", "masa"):
            for rel, n in files_under(o.path(top), hidden=True).items():
                cabinet[os.path.join(top, rel)] = n
        # The lock's line is this run's own: never backed up.
        self.assertIsNotNone(cabinet.pop(os.path.join("tehnic", "blocare.txt"), None))
        raw = o.get("/api/salvare", disc=self.letters["E"].lower() + ":")
        a = raw.json()
        self.assertTrue(raw.body.endswith(b',"fisiere":%d,"mb":%.1f}' % (
            len(cabinet), sum(cabinet.values()) / 1048576.0)), raw.body)
        self.assertEqual(list(a), ["ok", "unde", "fisiere", "mb"])
        self.assertTrue(a["ok"])
        root = self.backup_root(o, "E")
        self.assertTrue(a["unde"].startswith(root + SEP), a["unde"])
        stamp = a["unde"][len(root) + 1:]
        self.assertRegex(stamp, r"^\d{4}-\d\d-\d\d \d\d\.\d\d$")
        host = os.path.join(self.disks["E"], "OLVI_salvare", stamp)
        with open(os.path.join(host, "CITESTE.txt"), "rb") as f:
            self.assertEqual(f.read(), CITESTE.format(stamp=stamp, root=o.full()).encode())
        copied = files_under(host, hidden=True)
        del copied["CITESTE.txt"]
        self.assertEqual(copied, cabinet)
        self.assertIn(os.path.join("masa", "aduse", "Copie.pdf"), copied)
        self.assertIn(os.path.join("masa", ".ascuns"), copied)
        self.assertFalse(os.path.exists(os.path.join(host, "STERS")))
        # A second backup within the same minute takes " (2)".
        for _ in range(3):
            b = o.j("/api/salvare", disc=self.letters["E"])
            if b["unde"].startswith(a["unde"]):
                break
            a = b  # the minute turned between the two: try once more
        self.assertEqual(b["unde"], a["unde"] + " (2)")
        self.assertTrue(b["ok"])

    def test_backup_is_whole_or_says_it_is_not(self):
        deep = "masa/" + "/".join("f" * 200 for _ in range(6))  # no path there fits
        cases = [  # files, what the backup leaves out, answer's ok
            ({"masa/d%04d.pdf" % i: b"d" for i in range(5001)}, set(), True),
            ({"ACTE/01 Casa/01 - a.pdf": b"a", deep + "/b.pdf": b"b"},
             {os.path.join(*(deep + "/b.pdf").split("/"))}, False),
        ]
        for files, left_out, ok in cases:
            with self.subTest(files=len(files)):
                o = self.server("E", files)
                cabinet = {os.path.join(top, rel): n for top in ("ACTE", "tehnic", "masa")
                           for rel, n in files_under(o.path(top)).items()}
                del cabinet[os.path.join("tehnic", "blocare.txt")]
                a = o.j("/api/salvare", disc=self.letters["E"])
                host = os.path.join(self.disks["E"], "OLVI_salvare",
                                    os.path.basename(a["unde"].replace("\\", "/")))
                copied = files_under(host)
                del copied["CITESTE.txt"]
                self.assertEqual(set(copied), set(cabinet) - left_out)
                self.assertEqual((a["ok"], a["fisiere"]), (ok, len(copied)))
                self.assertEqual(a.get("partial", False), not ok)
                o.close()
                shutil.rmtree(os.path.join(self.disks["E"], "OLVI_salvare"), True)

    def test_backup_holds_every_entry_and_clears_what_a_cut_one_left(self):
        files = {"ACTE/01 Casa/01 - a.pdf": b"a", "ACTE/01 Casa/.Ascuns/Scan.pdf": b"s",
                 "ACTE/01 Casa/.Ascuns/~Nota.docx": b"n", "masa/~Scan.pdf": b"t",
                 "masa/.scan.pdf": b"d", "ACTE/01 Casa/desktop.ini": b"i",
                 # the program's own: a copy in the making, a register's next content
                 "masa/~b.pdf.nou": b"x", "tehnic/date.nou": b""}
        o = Olvi(start=False)
        self.addCleanup(o.close)
        disk, lit = backup_disk(self, o)
        root = os.path.join(disk, "OLVI_salvare")
        cut = os.path.join(root, "2026-01-01 10.00 (neterminata)")
        old = os.path.join(root, "2026-01-01 09.00")
        partial = os.path.join(root, "2026-01-01 08.00 (partiala)")
        # The program writes no copy at the top of a backup folder (the
        # read-me is written straight): names there like a copy in the
        # making are the user's own.
        theirs = ["~CITESTE.txt.nou", "~Lista mea.nou"]
        for f, data in ((os.path.join(cut, "ACTE", "x.pdf"), b"cut"),
                        (os.path.join(old, "CITESTE.txt"), b"r"),
                        (os.path.join(old, theirs[0]), b"r"),
                        (os.path.join(old, theirs[1]), b"l"),
                        (os.path.join(partial, theirs[1]), b"p")):
            os.makedirs(os.path.dirname(f), exist_ok=True)
            with open(f, "wb") as w:
                w.write(data)
        for rel, data in files.items():
            o.write(rel, data)
        o.start()
        o.write("tehnic/date.nou", b"")  # one a failed save left beside its register
        a = o.j("/api/salvare", disc=lit)
        self.assertTrue(a["ok"], a)
        host = os.path.join(root, os.path.basename(a["unde"].replace("\\", "/")))
        copied = set(files_under(host, hidden=True))
        for rel in files:
            with self.subTest(rel=rel):
                self.assertEqual(os.path.join(*rel.split("/")) in copied,
                                 not rel.endswith(".nou"))
        self.assertEqual(sorted(os.listdir(root)),
                         sorted(["2026-01-01 08.00 (partiala)", "2026-01-01 09.00",
                                 os.path.basename(host)]))
        self.assertEqual(sorted(os.listdir(old)), ["CITESTE.txt"] + theirs)
        self.assertEqual(os.listdir(partial), [theirs[1]])

    def test_backup_refusals(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        blocker = o.write("../fisier", b"x")  # a disk whose root is a file
        o.env["OLVI_DISCURI"] = "E|disc|x|" + blocker
        o.start()
        for disc in ("", "1", ":", "-"):
            with self.subTest(disc=disc):
                self.assertRefused(o.j("/api/salvare", disc=disc), "alege un disc")
        self.assertRefused(o.j("/api/salvare"), "alege un disc")
        if not o.wine:
            for disc in ("E", "Q"):  # a file as the disk's root; no such disk
                with self.subTest(disc=disc):
                    self.assertRefused(
                        o.j("/api/salvare", disc=disc),
                        "nu pot face folderul OLVI_salvare pe discul ales "
                        "(e protejat la scriere?)")

    assertRefused = ApiTest.assertRefused

    def test_backup_with_a_file_that_cannot_be_read_is_partial(self):
        if WINE:
            self.skipTest("a Unix socket file is no file for wine")
        o = self.server("E", {"ACTE/01 Casa/01 - a.pdf": b"a", "masa/b.pdf": b"bb"})
        # A socket cannot be opened for reading, like a file locked by another
        # program; the copy goes on with the other files.
        sock = socket.socket(socket.AF_UNIX)
        self.addCleanup(sock.close)
        sock.bind(o.path("ACTE/01 Casa/02 - blocat"))
        a = o.j("/api/salvare", disc="E")
        self.assertEqual(list(a), ["ok", "partial", "motiv", "eroare", "unde", "necopiate",
                                   "fisiere", "mb"])
        self.assertEqual((a["ok"], a["partial"], a["motiv"]),
                         (False, True, "unele fisiere nu s-au putut copia (disc plin?)"))
        # Named, and the folder's name says it is not whole.
        self.assertEqual(a["necopiate"], ["ACTE/01 Casa/02 - blocat"])
        self.assertTrue(a["unde"].endswith(" (partiala)"), a["unde"])
        copied = files_under(a["unde"])
        self.assertIn(os.path.join("ACTE", "01 Casa", "01 - a.pdf"), copied)
        self.assertIn(os.path.join("masa", "b.pdf"), copied)
        self.assertEqual(a["fisiere"], len(copied) - 1)  # CITESTE.txt is no copy

    def test_backup_names_the_links_to_folders_it_does_not_follow(self):
        if WINE:
            self.skipTest("wine 8 lists a Unix symbolic link as the folder it points to "
                          "(no reparse point), so the Windows build cannot see it as a link")
        o = self.server("E", {"ACTE/01 Casa/01 - a.pdf": b"a", "masa/b.pdf": b"bb"})
        outside = os.path.join(o.tmp, "alt disc")
        os.makedirs(os.path.join(outside, "sub"))
        with open(os.path.join(outside, "sub", "mare.pdf"), "wb") as f:
            f.write(b"outside")
        links = {  # link: what it points to
            "ACTE/01 Casa/Dosar": outside,  # a folder elsewhere (a junction)
            "masa/bucla": o.path("masa"),  # a loop, were it followed
            "tehnic/.ascunsa": outside,  # hidden: still named
        }
        for rel, target in links.items():
            os.symlink(target, o.path(rel))
        # A link to a file is read as the file, as Windows opens one.
        os.symlink(o.path("masa/b.pdf"), o.path("masa/scurtatura.pdf"))
        # A cut backup is deleted whole, but never through a link.
        cut = os.path.join(self.disks["E"], "OLVI_salvare", "2026-01-01 10.00 (neterminata)")
        os.makedirs(os.path.join(cut, "ACTE"))
        os.symlink(outside, os.path.join(cut, "ACTE", "Dosar"))
        a = o.j("/api/salvare", disc="E")
        self.assertTrue(os.path.exists(os.path.join(outside, "sub", "mare.pdf")))
        self.assertEqual((a["ok"], a["partial"], a["eroare"], a["motiv"]),
                         (False, True, "salvare_legaturi",
                          "unele foldere sunt legaturi spre alte locuri si nu s-au copiat"), a)
        self.assertEqual(sorted(a["necopiate"]), sorted(links))
        self.assertTrue(a["unde"].endswith(" (partiala)"), a["unde"])
        copied = files_under(a["unde"], hidden=True)
        self.assertEqual(copied[os.path.join("masa", "scurtatura.pdf")], 2)
        self.assertFalse([p for p in copied if "mare.pdf" in p or "bucla" in p], copied)
        for rel in links:
            self.assertFalse(os.path.lexists(os.path.join(a["unde"], *rel.split("/"))), rel)
        self.assertEqual(a["fisiere"], len(copied) - 1)  # CITESTE.txt is no copy
        # The desk's listing still passes links over.
        self.assertNotIn("bucla", o.get("/api/masa").body.decode())
        # A file that cannot be read as well: its reason is the answer's,
        # whichever came first.
        sock = socket.socket(socket.AF_UNIX)
        self.addCleanup(sock.close)
        sock.bind(o.path("ACTE/01 Casa/02 - blocat"))
        b = o.j("/api/salvare", disc="E")
        self.assertEqual((b["partial"], b["eroare"]), (True, "salvare_partiala"), b)
        self.assertEqual(sorted(b["necopiate"]), sorted([*links, "ACTE/01 Casa/02 - blocat"]))

    def test_backup_folder_that_cannot_be_made(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        # The backup root exists, but no file or folder more fits in it.
        disk, lit = backup_disk(self, o, "plin", "disc|x")
        mount_tmpfs(self, os.path.join(disk, "OLVI_salvare"), "1m,nr_inodes=1")
        o.start()
        self.assertRefused(o.j("/api/salvare", disc=lit), "nu pot scrie pe discul ales")
        self.assertEqual(os.listdir(os.path.join(disk, "OLVI_salvare")), [])


# ---------------------------------------------------------------- phone copy

class Telefon(unittest.TestCase):
    assertRefused = ApiTest.assertRefused

    def setUp(self):
        self.o = Olvi(start=False)
        self.addCleanup(self.o.close)
        if self.o.wine:
            # The cabinet on a drive letter: the phone folder goes to its root.
            d = WineDrive(self.o.tmp)
            self.addCleanup(d.remove)
            self.o.args = ["%s:\\cabinet" % d.letter, str(self.o.port)]
            self.folder = "%s:\\Pentru telefon" % d.letter
            self.host = os.path.join(self.o.tmp, "Pentru telefon")
        else:
            self.folder = self.host = os.path.join(self.o.root, "Pentru telefon")
        self.o.write("ACTE/02 Casa/03 - Contract.pdf", b"contract")
        self.o.write("ACTE/02 Casa/Fara numar.pdf", b"fara")
        self.o.write("masa/Scan.pdf", b"scan")
        self.o.write("ACTE/05 Alt/01 - Contract.pdf", b"alt contract")
        self.o.start()

    def test_copy_and_replacement(self):
        cases = [("ACTE/02 Casa/03 - Contract.pdf", "Contract.pdf", False, b"contract"),
                 ("ACTE/02 Casa/03 - Contract.pdf", "Contract.pdf", True, b"contract"),
                 ("ACTE/05 Alt/01 - Contract.pdf", "Contract.pdf", True, b"alt contract"),
                 ("masa/Scan.pdf", "Scan.pdf", False, b"scan"),
                 ("ACTE/02 Casa/Fara numar.pdf", "Fara numar.pdf", False, b"fara")]
        for cale, nume, exista, data in cases:
            with self.subTest(cale=cale, exista=exista):
                a = self.o.get("/api/telefon", cale=cale)
                self.assertEqual(a.json(), {"ok": True, "folder": self.folder, "nume": nume,
                                            "exista": exista})
                with open(os.path.join(self.host, nume), "rb") as f:
                    self.assertEqual(f.read(), data)
        self.assertEqual(sorted(os.listdir(self.host)),
                         ["Contract.pdf", "Fara numar.pdf", "Scan.pdf"])

    def test_a_copy_cut_by_a_crash_is_cleared_and_nothing_else(self):
        os.makedirs(self.host)
        kept = ["~$Contract.docx", "~Notite.txt", "Vechi.pdf.nou", "Poza.jpg"]
        for n in kept + ["~Factura.pdf.nou"]:
            with open(os.path.join(self.host, n), "wb") as f:
                f.write(b"x")
        self.assertTrue(self.o.j("/api/telefon", cale="masa/Scan.pdf")["ok"])
        self.assertEqual(sorted(os.listdir(self.host)), sorted(kept + ["Scan.pdf"]))

    def test_names_the_clean_up_or_the_system_would_take_are_not_given(self):
        cases = [("ACTE/02 Casa/04 - ~Notite.nou", "Notite.nou"),
                 ("ACTE/02 Casa/05 - .ascuns.pdf", "ascuns.pdf"),
                 ("ACTE/02 Casa/06 - NUL.pdf", "NUL (2).pdf")]
        for cale, nume in cases:
            with self.subTest(cale=cale):
                self.o.write(cale, cale)
                self.assertEqual(self.o.j("/api/telefon", cale=cale),
                                 {"ok": True, "folder": self.folder, "nume": nume, "exista": False})
        # The next copy's clean-up leaves them.
        self.assertTrue(self.o.j("/api/telefon", cale="masa/Scan.pdf")["ok"])
        self.assertEqual(sorted(os.listdir(self.host)),
                         sorted([n for _, n in cases] + ["Scan.pdf"]))

    def test_refusals(self):
        self.assertRefused(self.o.j("/api/telefon", cale="masa/../x.pdf"), "cale nepermisa")
        self.assertRefused(self.o.j("/api/telefon", cale="/etc/passwd"), "cale nepermisa")
        for cale in ("ACTE/02 Casa", "masa/lipsa.pdf"):
            with self.subTest(cale=cale):
                self.assertRefused(self.o.j("/api/telefon", cale=cale),
                                   "copia nu s-a putut face")


# ------------------------------------------------------------------ uploads

class PdfUnic(ApiTest):
    def desk(self, *names):
        for n in names:
            self.o.write("masa/" + n, b"piece " + n.encode())

    def trash(self):
        return [re.sub(r"^\d{8}-\d{6} ", "", n) for n in self.o.ls("STERS")]

    def test_name_cleaning_and_numbered_variants(self):
        cases = [("Contract: casa", "Contract- casa.pdf"), ("...", "PDF unic.pdf"),
                 ("", "PDF unic (2).pdf"), ("  a/b  ", "a-b.pdf"), ("c .", "c .pdf"),
                 ("PDF unic", "PDF unic (3).pdf")]
        for i, (nume, file) in enumerate(cases):
            with self.subTest(nume=nume):
                piece = "p%d.jpg" % i
                self.desk(piece)
                a = self.o.pj("/api/pdfunic", PDF + bytes([i]), nume=nume,
                              bucati="masa/" + piece)
                self.assertEqual(a, {"ok": True, "cale": "masa/" + file, "nemutate": 0})
                self.assertEqual(self.o.read("masa/" + file), PDF + bytes([i]))
                self.assertFalse(self.o.exists("masa/" + piece))
                self.assertIn(piece, self.trash())

    def test_free_name_search_is_bounded(self):
        self.desk("a.pdf", "B.pdf", *("B (%d).pdf" % n for n in range(2, 1000)))
        self.assertRefused(self.o.pj("/api/pdfunic", PDF, nume="B", bucati="masa/a.pdf"),
                           "prea multe PDF-uri cu numele asta pe masa")
        self.assertTrue(self.o.exists("masa/a.pdf"))
        self.assertEqual(self.o.ls("STERS"), [])

    def test_first_card_with_data_is_passed_on_and_pieces_go_to_the_trash(self):
        pieces = {"a.pdf": b"a", "b.jpg": b"b", "c.pdf": b"c"}
        for n, data in pieces.items():
            self.o.write("masa/" + n, data)
        self.o.write("tehnic/date.txt",
                     card_line("A:" + fnv(b"a"), []) +
                     card_line("A:" + fnv(b"b"), ["Buletin", "act cu termen"]) +
                     card_line("A:" + fnv(b"c"), ["Altul"]) +
                     card_line("A:" + fnv(PDF), ["vechi"]))
        a = self.o.pj("/api/pdfunic", PDF, nume="Acte",
                      bucati="masa/a.pdf\nmasa/b.jpg\nmasa/c.pdf\n")
        self.assertEqual(a, {"ok": True, "cale": "masa/Acte.pdf", "nemutate": 0})
        cards = self.o.read("tehnic/date.txt").decode().splitlines()
        mine = [l for l in cards if l.startswith("A:" + fnv(PDF) + "\t")]
        self.assertEqual(mine, [card_line("A:" + fnv(PDF), ["Buletin", "act cu termen"])
                                .rstrip("\n")])
        # The pieces keep their own cards and are in the trash.
        self.assertTrue(any(l.startswith("A:" + fnv(b"b") + "\tBuletin") for l in cards))
        self.assertEqual(sorted(self.trash()), sorted(pieces))
        self.assertEqual(self.o.ls("masa"), ["Acte.pdf", "aduse"])

    def test_piece_that_cannot_move_is_counted(self):
        # With the 16-byte stamp in front, b's trash name is over the 255
        # bytes a name may hold, so its move fails.
        b = "b" * 241 + ".pdf"
        self.desk("a.pdf", b)
        a = self.o.pj("/api/pdfunic", PDF, nume="u", bucati="masa/a.pdf\nmasa/" + b)
        self.assertEqual(a, {"ok": True, "cale": "masa/u.pdf", "nemutate": 1})
        self.assertEqual(self.o.ls("masa"), ["aduse", b, "u.pdf"])

    def test_pieces_of_one_name_in_one_second_all_reach_the_trash(self):
        # Trash names of a.pdf for the next seconds are taken: each piece
        # takes a numbered variant instead of staying on the desk.
        self.desk("a.pdf")
        now = time.time()
        for k in range(-1, 30):
            stamp = time.strftime("%Y%m%d-%H%M%S", time.localtime(now + k))
            self.o.write("STERS/%s a.pdf" % stamp, b"")
        a = self.o.pj("/api/pdfunic", PDF, nume="u", bucati="masa/a.pdf")
        self.assertEqual(a, {"ok": True, "cale": "masa/u.pdf", "nemutate": 0})
        self.assertEqual(self.o.ls("masa"), ["aduse", "u.pdf"])
        moved = [n for n in self.o.ls("STERS") if self.o.read("STERS/" + n)]
        self.assertEqual(len(moved), 1)
        self.assertRegex(moved[0], r"^\d{8}-\d{6} a \(2\)\.pdf$")

    def test_tray_of_201_uses_the_first_200(self):
        names = ["d%03d.pdf" % i for i in range(201)]
        self.desk(*names)
        a = self.o.pj("/api/pdfunic", PDF, nume="u",
                      bucati="\n".join("masa/" + n for n in names))
        self.assertEqual(a["nemutate"], 0)
        self.assertEqual(self.o.ls("masa"), ["aduse", "d200.pdf", "u.pdf"])

    def test_refusals_leave_the_desk_as_it_was(self):
        self.desk("a.pdf")
        self.o.write("masa/aduse/x.pdf", b"x")
        self.o.write("ACTE/01 Casa/01 - x.pdf", b"x")
        cases = [(b"%PDF-1.", "masa/a.pdf", "PDF-ul nu a ajuns intreg la olvi.exe"),
                 (b"<html>not a pdf</html>", "masa/a.pdf",
                  "PDF-ul nu a ajuns intreg la olvi.exe"),
                 (b"", "masa/a.pdf", "PDF-ul nu a ajuns intreg la olvi.exe"),
                 (PDF, "", "tava e goala"),
                 (PDF, "masa/aduse/x.pdf", "se unesc doar actele de pe masa"),
                 (PDF, "ACTE/01 Casa/01 - x.pdf", "se unesc doar actele de pe masa"),
                 (PDF, "masa/../x.pdf", "se unesc doar actele de pe masa"),
                 (PDF, "masa/a.pdf\n\nmasa/a.pdf", "se unesc doar actele de pe masa"),
                 (PDF, "masa/a.pdf\nmasa/lipsa.pdf",
                  "un act din tava nu mai e pe masa - reimprospateaza")]
        for body, bucati, motiv in cases:
            with self.subTest(bucati=bucati, body=body[:8]):
                self.assertRefused(self.o.pj("/api/pdfunic", body, nume="u", bucati=bucati),
                                   motiv)
                self.assertEqual(self.o.ls("masa"), ["a.pdf", "aduse"])
                self.assertEqual(self.o.ls("STERS"), [])


class WholeLetterNames(ApiTest):
    """Names cut to their byte limits keep whole letters."""

    def test_single_pdf(self):
        # Its name keeps 199 bytes. (The 259 bytes of the other uploads'
        # names are more than a file name may hold.)
        s = "ș"  # two bytes
        cases = [  # name sent, name saved on the desk
            (s * 100, s * 99 + ".pdf"),
            ("ab" + s * 100, "ab" + s * 98 + ".pdf"),
            ("a" + s * 100, "a" + s * 99 + ".pdf"),  # 199 bytes: no letter split
        ]
        for i, (nume, saved) in enumerate(cases):
            with self.subTest(nume=nume[:3]):
                self.o.write("masa/p%d.pdf" % i, b"p")
                a = self.o.pj("/api/pdfunic", PDF, nume=nume, bucati="masa/p%d.pdf" % i)
                self.assertEqual(a, {"ok": True, "cale": "masa/" + saved, "nemutate": 0})
                self.assertEqual(self.o.get("/api/fisier", cale="masa/" + saved).body, PDF)
                self.assertTrue(self.o.j("/api/fisa/salveaza", cale="masa/" + saved,
                                         den="d%d" % i)["ok"])


class Importa(ApiTest):
    def test_any_body_under_a_free_clean_name(self):
        cases = [("Scan.pdf", b"%PDF-1.4 one", "Scan.pdf"),
                 ("Scan.pdf", b"two", "Scan (2).pdf"),
                 ("gol.txt", b"", "gol.txt"),
                 (" a/b:c?. ", b"\x00\xff", "a-b-c-"),
                 ("poza.JPG", bytes(range(256)) * 40, "poza.JPG")]
        for nume, body, saved in cases:
            with self.subTest(nume=nume):
                self.assertEqual(self.o.pj("/api/importa", body, nume=nume),
                                 {"ok": True, "nume": saved})
                self.assertEqual(self.o.read("masa/" + saved), body)
        self.assertEqual(self.o.read("masa/Scan.pdf"), b"%PDF-1.4 one")

    def test_name_that_cleans_to_nothing(self):
        for nume in ("", "...", " . . "):
            with self.subTest(nume=nume):
                self.assertRefused(self.o.pj("/api/importa", b"x", nume=nume),
                                   "fisier fara nume")
        self.assertEqual(self.o.ls("masa"), ["aduse"])

    def test_body_cut_short_leaves_nothing(self):
        # The client stops halfway: nothing reaches the desk and the body
        # file is gone; one left by a crash goes at the next start.
        s = self.o.connect()
        s.sendall(with_cookie(b"POST /api/importa?nume=jumatate.pdf HTTP/1.1\r\n"
                              b"Content-Length: 4000000\r\n\r\n", self.o.cookie) + b"x" * 2000000)
        s.shutdown(socket.SHUT_WR)
        answer = b""
        while True:
            b = s.recv(65536)
            if not b:
                break
            answer += b
        s.close()
        self.assertTrue(answer.endswith(b'{"ok":false,"motiv":"fisierul nu a ajuns intreg la olvi.exe",'
                                       b'"eroare":"fisier_incomplet"}'))
        self.assertEqual(self.o.ls("masa"), ["aduse"])
        self.assertNotIn("incarcare.nou", self.o.ls("tehnic"))
        self.o.stop()
        self.o.write("tehnic/incarcare.nou", b"x" * 1000)
        self.o.start()
        self.assertNotIn("incarcare.nou", self.o.ls("tehnic"))

    def test_largest_body(self):
        body = b"\x5a" * (300 << 20)
        self.assertEqual(self.o.pj("/api/importa", body, nume="mare.bin"),
                         {"ok": True, "nume": "mare.bin"})
        self.assertEqual(os.path.getsize(self.o.path("masa/mare.bin")), len(body))


class DiscPlin(unittest.TestCase):
    """A cabinet on a full file system: failed writes leave no partial file."""
    assertRefused = ApiTest.assertRefused

    def test_failed_writes_leave_nothing_behind(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        mount_tmpfs(self, o.root, "1m")
        o.write("masa/a.pdf", b"a")
        o.start()
        big = PDF + b"z" * (2 << 20)
        self.assertRefused(o.pj("/api/importa", big, nume="mare.pdf"),
                           "nu s-a putut scrie (disc plin?)")
        self.assertRefused(o.pj("/api/pdfunic", big, nume="u", bucati="masa/a.pdf"),
                           "PDF-ul nu s-a putut scrie (disc plin?)")
        self.assertEqual(o.ls("masa"), ["a.pdf", "aduse"])
        self.assertEqual(o.ls("STERS"), [])

    def test_backup_onto_a_full_disk_is_partial(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        disk, lit = backup_disk(self, o)
        mount_tmpfs(self, os.path.join(disk, "OLVI_salvare"), "1m")
        o.write("ACTE/01 - a.pdf", b"a" * 600000)
        o.write("ACTE/02 - b.pdf", b"b" * 600000)
        o.start()
        a = o.j("/api/salvare", disc=lit)
        self.assertEqual((a["ok"], a["partial"]), (False, True))
        host = os.path.join(disk, "OLVI_salvare",
                            a["unde"].replace("\\", "/").rsplit("/", 1)[1])
        cabinet = {os.path.join(top, rel): n for top in ("ACTE", "tehnic", "masa")
                   for rel, n in files_under(o.path(top)).items()}
        # A failed copy leaves nothing behind: every file there is whole.
        copied = {n: size for n, size in files_under(host).items() if n != "CITESTE.txt"}
        self.assertEqual({n: cabinet.get(n) for n in copied}, copied)
        self.assertEqual(a["fisiere"], len(copied))
        self.assertEqual(len([n for n in copied if n.startswith("ACTE")]), 1)


NU_AM_CU_CE = ("nu am cu ce deschide PDF-ul - instaleaza un program de PDF (ex. Adobe "
               "Reader) sau seteaza Edge pentru PDF")


class PdfLista(unittest.TestCase):
    """Natively the opener is a stub; under wine the shell's PDF program
    (winebrowser) is switched off, so the list is saved and then refused."""
    assertRefused = ApiTest.assertRefused

    def setUp(self):
        self.o = Olvi(start=False)
        self.addCleanup(self.o.close)
        self.log = os.path.join(self.o.tmp, "deschis.log")
        if self.o.wine:
            self.o.env["WINEDLLOVERRIDES"] = "winebrowser.exe=d"
            prefix = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
            users = os.path.join(prefix, "drive_c", "users")
            self.temp = os.path.join(users, os.environ.get("USER", "root"), "Temp")
            if not os.path.isdir(self.temp):
                self.temp = os.path.join(users, sorted(os.listdir(users))[-1], "Temp")
        else:
            self.temp = os.path.join(self.o.tmp, "temp")
            os.makedirs(self.temp)
            self.o.env["TMPDIR"] = self.temp
            self.o.env["OLVI_DESCHIDE"] = stub(self.o.tmp, "deschide",
                                               'printf "%%s\\n" "$1" >> %s\n' % self.log)
        self.o.start()
        self.liste = os.path.join(self.temp, "OLVI liste")

    def test_saved_replaced_and_opened(self):
        tag = os.path.basename(self.o.tmp)  # wine's temp folder is shared
        cases = [("A.PDF", "A.PDF"), ("B", "B.pdf"), ("C.txt", "C.txt.pdf"), ("B", "B.pdf")]
        for i, (nume, saved) in enumerate(cases):
            with self.subTest(nume=nume, i=i):
                body = PDF + str(i).encode()
                a = self.o.pj("/api/pdflista", body, nume=tag + nume)
                path = os.path.join(self.liste, tag + saved)
                self.addCleanup(lambda p=path: os.path.exists(p) and os.unlink(p))
                if self.o.wine:
                    self.assertRefused(a, NU_AM_CU_CE)
                else:
                    self.assertEqual(a, {"ok": True})
                    self.assertEqual(lines(self.log)[-1], path)
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), body)
        self.assertEqual(sorted(n for n in os.listdir(self.liste) if n.startswith(tag)),
                         [tag + "A.PDF", tag + "B.pdf", tag + "C.txt.pdf"])

    def test_refusals(self):
        for body, nume in ((b"%PDF-1.", "x"), (b"GIF89a....", "x"), (PDF, "..."), (PDF, "")):
            with self.subTest(body=body, nume=nume):
                self.assertRefused(self.o.pj("/api/pdflista", body, nume=nume),
                                   "PDF-ul nu a ajuns intreg la olvi.exe")
        self.assertEqual(lines(self.log), [])

    @unittest.skipIf(WINE, "TMPDIR and the opener are the Linux layer's settings")
    def test_no_program_to_open_it(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        o.env["TMPDIR"] = self.temp
        o.env["OLVI_DESCHIDE"] = os.path.join(o.tmp, "nu-exista")
        o.start()
        self.assertRefused(o.pj("/api/pdflista", PDF, nume="L"), NU_AM_CU_CE)
        self.assertTrue(os.path.exists(os.path.join(self.liste, "L.pdf")))

    @unittest.skipIf(WINE, "TMPDIR is the Linux layer's setting")
    def test_temporary_folder_that_cannot_be_made(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        o.env["TMPDIR"] = os.path.join(o.tmp, "nu", "exista")
        o.start()
        self.assertRefused(o.pj("/api/pdflista", PDF, nume="L"),
                           "nu pot face folderul temporar")


# ------------------------------------------------- export copy and opening

class Exporta(unittest.TestCase):
    assertRefused = ApiTest.assertRefused

    def setUp(self):
        self.o = Olvi(start=False)
        self.addCleanup(self.o.close)
        t = self.o.tmp
        self.answer = os.path.join(t, "raspuns")
        self.log = os.path.join(t, "ales.log")
        self.dest = os.path.join(t, "Documente")
        os.makedirs(self.dest)
        # The picker gets the title and the start folder as its last two
        # arguments and prints the chosen folder (nothing: cancel).
        self.o.env["OLVI_ALEGE"] = stub(
            t, "alege", 'printf "%%s|%%s\\n" "$1" "$2" >> %s\ncat %s\n'
            % (self.log, self.answer))
        self.choose(self.dest)
        self.o.write("ACTE/01 Casa/03 - Contract.pdf", b"contract")
        self.o.start()

    def choose(self, text):
        with open(self.answer, "w") as f:
            f.write(text + "\n" if text else "")

    def remembered(self):
        p = self.o.path("tehnic/export.txt")
        if not os.path.exists(p):
            return None
        with open(p, "rb") as f:
            return f.read()

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_a_copy_an_export_cut_short_left_goes_at_the_next(self):
        for n, data in (("~Contract casa.pdf.nou", b"cut"), ("~Alt.docx", b"w"), ("Alt.nou", b"u")):
            with open(os.path.join(self.dest, n), "wb") as f:
                f.write(data)
        self.o.j("/api/exporta", cale="ACTE/01 Casa/03 - Contract.pdf", nume="Contract casa.pdf")
        self.assertEqual(sorted(os.listdir(self.dest)),
                         ["Alt.nou", "Contract casa.pdf", "~Alt.docx"])

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_the_users_own_names_like_a_copy_in_the_making_stay(self):
        # Only the copy this export makes is the program's there; whatever
        # else looks like one may be the user's.
        theirs = {"~Lista.nou": b"mine", "~Contract.pdf.nou": b"an older one, or the user's",
                  "~x.nou": b"x"}
        for n, data in theirs.items():
            with open(os.path.join(self.dest, n), "wb") as f:
                f.write(data)
        a = self.o.j("/api/exporta", cale="ACTE/01 Casa/03 - Contract.pdf", nume="Contract casa.pdf")
        self.assertTrue(a["ok"], a)
        self.assertEqual(sorted(os.listdir(self.dest)), sorted(["Contract casa.pdf", *theirs]))
        for n, data in theirs.items():
            with open(os.path.join(self.dest, n), "rb") as f:
                self.assertEqual(f.read(), data, n)

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_copy_to_the_picked_folder_is_remembered(self):
        cale = "ACTE/01 Casa/03 - Contract.pdf"
        a = self.o.j("/api/exporta", cale=cale, nume="Contract casa.pdf")
        self.assertEqual(a, {"ok": True, "unde": os.path.join(self.dest, "Contract casa.pdf")})
        self.assertEqual(self.remembered(), self.dest.encode() + b"\n")
        b = self.o.j("/api/exporta", cale=cale, nume="Contract casa.pdf")
        self.assertEqual(b["unde"], os.path.join(self.dest, "Contract casa (2).pdf"))
        c = self.o.j("/api/exporta", cale=cale, nume=" :. ")
        self.assertEqual(c["unde"], os.path.join(self.dest, "-"))
        d = self.o.j("/api/exporta", cale=cale, nume="...")
        self.assertEqual(d["unde"], os.path.join(self.dest, "03 - Contract.pdf"))
        self.assertEqual(lines(self.log), ["Unde pun copia actului?|"] +
                         ["Unde pun copia actului?|" + self.dest] * 3)
        for n in ("Contract casa.pdf", "Contract casa (2).pdf", "03 - Contract.pdf"):
            with open(os.path.join(self.dest, n), "rb") as f:
                self.assertEqual(f.read(), b"contract")

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_the_copy_takes_a_name_the_folder_shows(self):
        cale = "ACTE/01 Casa/03 - Contract.pdf"
        os.makedirs(os.path.join(self.dest, "Dosar.pdf"))
        for nume, copie in [("~Contract.pdf", "Contract.pdf"), (".ascuns", "ascuns"),
                            ("NUL.pdf", "NUL (2).pdf"), ("Dosar.pdf", "Dosar (2).pdf")]:
            with self.subTest(nume=nume):
                a = self.o.j("/api/exporta", cale=cale, nume=nume)
                self.assertEqual(a, {"ok": True, "unde": os.path.join(self.dest, copie)})

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_cancel_and_folder_without_a_path_keep_the_remembered_folder(self):
        self.o.write("tehnic/export.txt", b"/vechi\n")
        cale = "ACTE/01 Casa/03 - Contract.pdf"
        self.choose("")
        self.assertEqual(self.o.j("/api/exporta", cale=cale),
                         {"ok": False, "anulat": True})
        self.choose("computer:///")
        self.assertRefused(self.o.j("/api/exporta", cale=cale), "folderul ales nu e pe disc")
        self.assertEqual(self.remembered(), b"/vechi\n")
        self.assertEqual(lines(self.log), ["Unde pun copia actului?|/vechi"] * 2)
        self.assertEqual(os.listdir(self.dest), [])

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_remembered_folder_past_a_byte_order_mark(self):
        self.o.write("tehnic/export.txt", b"\xef\xbb\xbf" + self.dest.encode() + b"\r\n")
        self.o.j("/api/exporta", cale="ACTE/01 Casa/03 - Contract.pdf")
        self.assertEqual(lines(self.log), ["Unde pun copia actului?|" + self.dest])
        self.assertEqual(self.remembered(), self.dest.encode() + b"\n")

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_missing_picker_is_a_cancel(self):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        o.env["OLVI_ALEGE"] = os.path.join(o.tmp, "nu-exista")
        o.write("masa/a.pdf", b"a")
        o.start()
        self.assertEqual(o.j("/api/exporta", cale="masa/a.pdf"), {"ok": False, "anulat": True})

    def test_refusals_before_the_picker(self):
        for cale, motiv in (("masa/../x.pdf", "cale nepermisa"),
                            ("masa/lipsa.pdf", "actul nu mai e - reimprospateaza"),
                            ("ACTE/01 Casa", "actul nu mai e - reimprospateaza")):
            with self.subTest(cale=cale):
                self.assertRefused(self.o.j("/api/exporta", cale=cale), motiv)
        self.assertEqual(lines(self.log), [])  # the picker was never shown

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_copy_that_fails_still_remembers_the_folder(self):
        gone = os.path.join(self.o.tmp, "sters-intre-timp")
        self.choose(gone)
        self.assertRefused(self.o.j("/api/exporta", cale="ACTE/01 Casa/03 - Contract.pdf"),
                           "nu s-a putut copia acolo")
        self.assertEqual(self.remembered(), gone.encode() + b"\n")


class Deschide(unittest.TestCase):
    assertRefused = ApiTest.assertRefused

    def server(self, rc):
        o = Olvi(start=False)
        self.addCleanup(o.close)
        self.log = os.path.join(o.tmp, "deschis.log")
        o.env["OLVI_DESCHIDE"] = stub(o.tmp, "deschide",
                                      'printf "%%s\\n" "$1" >> %s\nexit %d\n' % (self.log, rc))
        o.write("ACTE/01 Casa/03 - Contract.pdf", b"c")
        o.start()
        return o

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_file_and_archive_folder_open(self):
        o = self.server(0)
        o.mkdir("ACTE/01 Casa/Facturi orange.com")
        # A folder opens whatever its name.
        for cale in ("ACTE/01 Casa/03 - Contract.pdf", "ACTE", "ACTE/01 Casa/Facturi orange.com"):
            with self.subTest(cale=cale):
                self.assertEqual(o.j("/api/deschide", cale=cale), {"ok": True})
                self.assertEqual(lines(self.log)[-1], o.full(cale))
        # Neither a missing document nor a name of no document type is
        # handed to the opener.
        self.assertRefused(o.j("/api/deschide", cale="masa/lipsa.pdf"), "nu s-a putut deschide")
        self.assertRefused(o.j("/api/deschide", cale="masa/lipsa"),
                           "fisierul e un program: OLVI nu deschide programe")
        self.assertEqual(len(lines(self.log)), 3)

    def test_path_outside_the_cabinet(self):
        o = self.server(0)
        for cale in ("masa/../x", "", "C:\\Windows", "/etc"):
            with self.subTest(cale=cale):
                self.assertRefused(o.j("/api/deschide", cale=cale), "cale nepermisa")
        self.assertEqual(lines(self.log), [])

    @unittest.skipIf(WINE, NOT_UNDER_WINE)
    def test_opener_that_fails(self):
        o = self.server(3)
        self.assertRefused(o.j("/api/deschide", cale="ACTE"), "nu s-a putut deschide")


# ------------------------------------------------------- the page's window

@unittest.skipIf(WINE, "Edge and the default browser would really start under wine")
class Fereastra(unittest.TestCase):
    def server(self, browser_rc=None):
        """A server that opens its window; the browser and the opener are
        stubs that record their arguments (no browser stub: none on PATH)."""
        o = Olvi(start=False)
        self.addCleanup(o.close)
        del o.env["OLVI_FARA_FEREASTRA"]
        self.log = os.path.join(o.tmp, "fereastra.log")
        rec = 'printf "%%s\\n" "$*" >> %s\n' % self.log
        o.env["OLVI_BROWSER"] = (stub(o.tmp, "browser", rec) if browser_rc is not None
                                 else os.path.join(o.tmp, "nu-exista"))
        o.env["OLVI_DESCHIDE"] = stub(o.tmp, "deschide", rec)
        return o

    def logged(self, n=1):
        end = time.time() + 30
        while len(lines(self.log)) < n and time.time() < end:
            time.sleep(0.05)
        return lines(self.log)

    def test_app_window_else_the_default_browser(self):
        for browser in (0, None):
            with self.subTest(browser=browser):
                o = self.server(browser)
                o.start()
                url = "http://127.0.0.1:%d/?cheie=%s" % (o.port, o.key)
                want = "--app=%s --start-maximized" % url if browser is not None else url
                self.assertEqual(self.logged(), [want])

    def test_second_copy_asks_for_the_window_again_and_ends(self):
        # The same user's second start finds the first's address with the
        # key in the private folder; without that note it opens the
        # address without the key.
        first = Olvi()
        self.addCleanup(first.close)
        for same_user in (True, False):
            with self.subTest(same_user=same_user):
                o = self.server(0)
                if same_user:
                    o.env["XDG_RUNTIME_DIR"] = first.run
                p = subprocess.run(o.command([o.root, str(first.port)]), env=o.env,
                                   capture_output=True, timeout=120)
                self.assertEqual(p.returncode, 0)
                self.assertIn("OLVI este deja pornita", p.stdout.decode())
                self.assertNotIn(first.key, p.stdout.decode())
                url = "http://127.0.0.1:%d/" % first.port
                if same_user:
                    url += "?cheie=" + first.key
                self.assertEqual(lines(self.log), ["--app=%s --start-maximized" % url])


if __name__ == "__main__":
    unittest.main()
