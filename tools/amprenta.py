"""The cabinet's content fingerprint, for the Python tools and tests.

A 64-bit FNV-1a hash with the cabinet's own start value, written as 16
lower-case hexadecimal digits: the "A:" keys of record cards and the
values of "amprente.txt". The program computes the same in C++.
"""

FNV_START = 0x14650FB0739D0383
FNV_PRIM = 0x100000001B3
MASCA = (1 << 64) - 1


def amprenta(date):
    """The fingerprint of a bytes-like content."""
    h = FNV_START
    for b in date:
        h = ((h ^ b) * FNV_PRIM) & MASCA
    return "%016x" % h
