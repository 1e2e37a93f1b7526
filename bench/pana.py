#!/usr/bin/env python3
"""Power cuts, every route: the exploration of tests/reliability/pana.py
over all the fault sweep's routes (the test command runs a sample).

Usage: pana.py [--bin build/linux/olvi] [--jobs 4] [--routes a,b]
Prints the states checked per route and every fault found; exit code 1
when one was found."""
import argparse
import os
import shutil
import sys
import tempfile
import time

AICI = os.path.dirname(os.path.abspath(__file__))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bin", default=os.path.join(AICI, "..", "build", "linux", "olvi"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--routes", default="")
    a = ap.parse_args()
    os.environ["OLVI_BIN"] = os.path.abspath(a.bin)
    sys.path.insert(0, os.path.join(AICI, "..", "tests", "reliability"))
    sys.path.insert(0, os.path.join(AICI, "..", "tests", "api"))
    import pana
    import test_faults as tf
    names = [n for n in a.routes.split(",") if n]
    routes = [r for r in tf.ROUTES if not names or r.name in names]
    top = tempfile.mkdtemp(prefix="olvi-pana-")
    try:
        started = time.time()
        counts, found = pana.Explorer(top, jobs=a.jobs).explore(routes)
        took = time.time() - started
    finally:
        shutil.rmtree(top, ignore_errors=True)
    for n in sorted(counts):
        print("%-28s %4d states" % (n, counts[n]))
    print("%d states over %d routes in %.0f s; %d faults"
          % (sum(counts.values()), len(routes), took, len(found)))
    for f in found:
        print("  " + f)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
