"""Power cuts: the states a power cut can leave on disk at each point of a
route's file calls (the model and its bound are pana.py's), each started
and checked as the fault sweep checks a cabinet.

The test command runs a fixed sample of routes (SAMPLE; under wine a
smaller one); OLVI_PANA_ROUTES (names, comma-separated, or "all") picks
others, and bench/pana.py runs every route of the sweep."""
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "api"))
import pana  # noqa: E402
import test_faults as tf  # noqa: E402

# A route of each kind of step: a journaled filing and move, a deletion for
# good, a card save, copies brought out, the trash emptied, a folder removed
# and folders made, an upload.
SAMPLE = ["file", "move", "delete_archive", "card_save", "bring_out", "trash_empty",
          "remove_folder", "generate", "import"]
WINE_SAMPLE = ["card_save", "file", "delete_archive"]
# Routes that change nothing in the cabinet: listings, and the backup,
# which writes to another disk.
OUTSIDE = {"desk", "trash_list", "backup"}


def chosen():
    names = [n for n in os.environ.get("OLVI_PANA_ROUTES", "").split(",") if n]
    if names == ["all"]:
        return list(tf.ROUTES)
    names = names or (WINE_SAMPLE if tf.WINE else SAMPLE)
    return [r for r in tf.ROUTES if r.name in names]


def rec(lines, root="/c"):
    return pana.Record([l + "\n" for l in lines], root,
                       {"t": ("d",), "t/a.txt": ("f", 0)}, {0: b"old\n"})


class Model(unittest.TestCase):
    def test_the_states_of_a_record(self):
        """What each kind of step leaves once cut after it: a write lost
        unless its file was flushed, a name lost unless its folder was, a
        replacement cut in the middle on FAT."""
        save = ["deschide\t1\twb\t/c/t/a.nou", "scrie\t1\t6e65770a"]
        cases = [
            # the safe write as it should be: only the new content, at the end
            ("whole", save + ["sync\t1", "inlocuieste\t/c/t/a.nou\t/c/t/a.txt",
                              "sync_folder\t/c/t"],
             {b"new\n"}),
            # no flush before the move: the new name may hold nothing
            ("no flush", save + ["inlocuieste\t/c/t/a.nou\t/c/t/a.txt", "sync_folder\t/c/t"],
             {b"new\n", b""}),
            # no folder flush after it: the old content may come back
            ("no folder flush", save + ["sync\t1", "inlocuieste\t/c/t/a.nou\t/c/t/a.txt"],
             {b"new\n", b"old\n"}),
        ]
        for label, lines, want in cases:
            r = rec(lines)
            end = [s for k, _, s in pana.states(r, 0, len(r.steps), fat=False)
                   if k == len(r.steps)]
            self.assertEqual({s.get("t/a.txt") for s in end}, want, label)
        r = rec(save + ["sync\t1", "inlocuieste\t/c/t/a.nou\t/c/t/a.txt", "sync_folder\t/c/t"])
        k = len(r.steps) - 1  # cut in the replacement's middle
        self.assertEqual(r.state(k, fat="both"),
                         {"t": None, "t/a.txt": b"new\n", "t/a.nou": b"new\n"})
        self.assertEqual(r.state(k, fat="neither"), {"t": None, "t/a.nou": b"new\n"})

    def test_a_name_under_a_lost_folder_is_lost(self):
        r = rec(["fa_folder\t/c/t/n", "deschide\t1\twb\t/c/t/n/b", "scrie\t1\t78", "sync\t1"])
        self.assertEqual(r.state(len(r.steps), lost=[0]), {"t": None, "t/a.txt": b"old\n"})
        self.assertEqual(r.state(len(r.steps)),
                         {"t": None, "t/a.txt": b"old\n", "t/n": None, "t/n/b": b"x"})


class PowerCuts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="olvi-pana-")
        if tf.WINE:
            tf.Wine.map(cls.top)

    @classmethod
    def tearDownClass(cls):
        tf.Wine.unmap()
        shutil.rmtree(cls.top, ignore_errors=True)

    def test_every_state_a_power_cut_leaves_restarts_whole(self):
        routes = chosen()
        started = time.time()
        e = pana.Explorer(self.top, jobs=tf.JOBS)
        counts, found = e.explore(routes)
        sys.stderr.write("\n%d power-cut states over %d routes in %.0f s\n"
                         % (sum(counts.values()), len(routes), time.time() - started))
        self.assertEqual(sorted(counts), sorted(r.name for r in routes))
        # A record that holds nothing checks nothing: every route that
        # changes the cabinet left steps (one state is the start's alone).
        self.assertEqual([n for n, c in counts.items() if c < 2 and n not in OUTSIDE], [])
        self.assertEqual(found, [], "\n" + "\n".join(found))


if __name__ == "__main__":
    unittest.main()
