"""Reading a cabinet straight from disk, for the reliability tests: the
fingerprint, the technical files checked for whole rows, and where each
document lies."""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from amprenta import amprenta as fingerprint  # noqa: E402

NCAMPURI = 19


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def rows(path, min_tabs, max_tabs=None):
    """The rows of a technical file, or a list of faults when a row is cut:
    every file that exists ends with a line feed and every row has its
    tabs (a torn write shows as a short last row)."""
    data = read(path)
    if not data:
        return [], []
    faults = []
    if data and not data.endswith(b"\n"):
        faults.append("%s does not end with a line feed" % os.path.basename(path))
    out = []
    for line in data.split(b"\n")[:-1] if data.endswith(b"\n") else data.split(b"\n"):
        n = line.count(b"\t")
        if n < min_tabs or (max_tabs is not None and n > max_tabs):
            faults.append("%s: row with %d tabs: %r" % (os.path.basename(path), n, line[:80]))
        out.append(line.split(b"\t"))
    return out, faults


def cards(root):
    """{key: den} of date.txt, and its faults."""
    r, faults = rows(os.path.join(root, "tehnic", "date.txt"), NCAMPURI, NCAMPURI)
    out = {}
    for f in r:
        if f[0] and f[0].decode("utf-8", "replace") not in out:
            out[f[0].decode("utf-8", "replace")] = f[1].decode("utf-8", "replace") if len(f) > 1 else ""
    return out, faults


def brought_out(root):
    """[(copy name, original relative path)] of aduse.txt, and its faults."""
    r, faults = rows(os.path.join(root, "tehnic", "aduse.txt"), 1)
    return [(f[0].decode(), b"\t".join(f[1:]).decode()) for f in r if f[0]], faults


def parted(root):
    """Copy names whose original left its place through the program
    ("-" in aduse_amprente.txt): their rows may name a path that is gone or
    holds another document. And the file's faults."""
    r, faults = rows(os.path.join(root, "tehnic", "aduse_amprente.txt"), 1, 1)
    return {f[0].decode() for f in r if len(f) == 2 and f[1] == b"-"}, faults


def fingerprints_faults(root):
    r, faults = rows(os.path.join(root, "tehnic", "amprente.txt"), 3, 3)
    for f in r:
        if len(f) == 4 and not (f[1].lstrip(b"-").isdigit() and f[2].lstrip(b"-").isdigit()
                                and len(f[3]) == 16):
            faults.append("amprente.txt: bad row %r" % b"\t".join(f)[:80])
    return faults


def position(name, folder):
    """Position number of a name, or None (the naming grammar)."""
    if folder and len(name) == 4 and name.isdigit():
        return int(name)
    k = 0
    while k < len(name) and k < 4 and name[k].isdigit():
        k += 1
    if k < 2 or (k < len(name) and name[k].isdigit()):
        return None
    if folder:
        return int(name[:k]) if name[k:k + 1] == " " else None
    return int(name[:k]) if name[k:k + 3] == " - " else None


def code(rel):
    """Document code of an archive relative path, or ""."""
    parts = rel.split("/")[1:]
    steps = []
    for i, p in enumerate(parts):
        folder = i < len(parts) - 1
        n = position(p, folder)
        if n is None:
            return ""
        steps.append("%d" % n if folder and len(p) == 4 and p.isdigit() else "%02d" % n)
    return ".".join(steps)


def places(root):
    """{relative path: content} of every document on the desk, in the
    archive and in the trash, and of the brought-out copies."""
    out = {}
    masa = os.path.join(root, "masa")
    for n in os.listdir(masa):
        p = os.path.join(masa, n)
        if os.path.isfile(p):
            out["masa/" + n] = read(p)
    for n in os.listdir(os.path.join(masa, "aduse")):
        out["masa/aduse/" + n] = read(os.path.join(masa, "aduse", n))
    for d, _, files in os.walk(os.path.join(root, "ACTE")):
        rel = "ACTE" + d[len(os.path.join(root, "ACTE")):].replace(os.sep, "/")
        for n in files:
            out[rel + "/" + n] = read(os.path.join(d, n))
    for n in os.listdir(os.path.join(root, "STERS")):
        out["STERS/" + n] = read(os.path.join(root, "STERS", n))
    return out
