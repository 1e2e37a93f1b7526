"""What the program says of itself, for tests to read instead of copying:
`olvi --apeluri` (the calls and kinds OLVI_DEFECTE takes) and
`olvi --campuri` (the card's fields in their order). Runs OLVI_BIN, under
OLVI_WINE when it is set, once per option and process."""
import functools
import os
import subprocess

BIN = os.environ.get("OLVI_BIN", "")
WINE = os.environ.get("OLVI_WINE", "")


@functools.lru_cache(maxsize=None)
def lines(option):
    """The lines the program prints for `option`; it must exit 0."""
    cmd = ([WINE] if WINE else []) + [BIN, option]
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                       timeout=120, check=True)
    return tuple(l for l in p.stdout.decode("utf-8").splitlines() if l)


def calls():
    """The calls a fault can be planned for, in the program's order."""
    return [l.split(" ", 1)[1] for l in lines("--apeluri") if l.startswith("apel ")]


def kinds():
    """The kinds of failure a plan may name, "bine" first."""
    return [l.split(" ", 1)[1] for l in lines("--apeluri") if l.startswith("fel ")]


def fields():
    """The record card's fields, in the order date.txt and the answers use."""
    return list(lines("--campuri"))
