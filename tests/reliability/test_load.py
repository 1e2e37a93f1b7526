"""Load: 1,000 connections opened at once (the 33rd and later evict the
oldest waiting one), then 10,000 requests from a mix of normal, slow and
idle clients. The server keeps answering, every answer that comes is
whole, no client waits past the server's time-outs, and afterwards the
server's open descriptors return to their baseline and its memory to
about it. Bounded in count and time; it stops by itself."""
import os
import random
import socket
import sys
import threading
import time
import unittest
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "api"))
from harness import ApiTest, Answer, WINE  # noqa: E402

AT_ONCE = 1000
REQUESTS = int(os.environ.get("OLVI_LOAD_REQUESTS", "10000"))
CLIENTS = 48
# The server's own bounds: 10 s per receive or send, 30 s of silence,
# a 5 s wait; a client never waits longer than their sum plus slack.
CLIENT_BOUND = 60
ROUTES = ["/api/versiune", "/api/masa", "/api/parametri", "/api/structura",
          "/api/fisa?cale=masa%2Fa.pdf", "/nu-exista"]


def fds(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def sanitized():
    """AddressSanitizer keeps freed memory in quarantine, so a sanitized
    server's memory does not return to its baseline; its leak checker
    covers that build instead."""
    from harness import BIN
    try:
        with open(BIN, "rb") as f:
            return b"__asan_init" in f.read()
    except OSError:
        return False


@unittest.skipIf(WINE, "reads the server's /proc entries")
class Load(ApiTest):
    def settle(self, pid, want, limit=45):
        """Waits until the server holds `want` descriptors (the idle ones
        it still holds close within its 30-second silence rule)."""
        end = time.time() + limit
        while time.time() < end and fds(pid) != want:
            time.sleep(0.5)
        return fds(pid)

    def one(self, kind, rnd):
        """One client; returns 'answered', 'dropped' or a fault text."""
        path = rnd.choice(ROUTES)
        head = ("GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nCookie: %s\r\n\r\n"
                % (path, self.o.port, self.o.cookie)).encode()
        s = socket.create_connection(("127.0.0.1", self.o.port), timeout=CLIENT_BOUND)
        try:
            if kind == "idle":
                time.sleep(rnd.uniform(0, 0.2))
                return "dropped"
            if kind == "slow":
                for i in range(0, len(head), 16):
                    s.sendall(head[i:i + 16])
                    time.sleep(0.005)
            else:
                s.sendall(head)
            data = b""
            while True:
                b = s.recv(65536)
                if not b:
                    break
                data += b
        except (ConnectionResetError, BrokenPipeError):
            return "dropped"
        except socket.timeout:
            return "client waited past the server's time-outs on %s" % path
        finally:
            s.close()
        if not data:
            return "dropped"
        a = Answer(data)
        want = int(a.headers.get("content-length", "-1"))
        if a.status not in (200, 404) or want != len(a.body):
            return "cut or bad answer on %s: %r" % (path, data[:120])
        return "answered"

    def test_a_thousand_connections_and_ten_thousand_requests(self):
        o = self.o
        o.write("masa/a.pdf", b"%PDF-1.4 a")
        pid = o.proc.pid
        for _ in range(50):
            o.get("/api/masa")
        base_fds, base_rss = self.settle(pid, fds(pid)), rss_kib(pid)

        # 1,000 at once, none sending: all but the last 32 are evicted.
        socks = []
        for _ in range(AT_ONCE):
            s = socket.socket()
            s.setblocking(False)
            s.connect_ex(("127.0.0.1", o.port))
            socks.append(s)
        deadline = time.time() + 30
        while time.time() < deadline:
            r = o.get("/api/versiune")
            if r.status == 200 and fds(pid) <= base_fds + 33:
                break
            time.sleep(0.2)
        self.assertEqual(o.get("/api/versiune").status, 200)
        self.assertLessEqual(fds(pid), base_fds + 33)
        for s in socks:
            s.close()

        # 10,000 requests: mostly normal, some slow, some idle.
        rnd = random.Random(1)
        kinds = rnd.choices(["normal", "slow", "idle"], [95, 3, 2], k=REQUESTS)
        lock = threading.Lock()
        seen = {"answered": 0, "dropped": 0}
        faults = []

        def job(k, seed):
            res = self.one(k, random.Random(seed))
            with lock:
                if res in seen:
                    seen[res] += 1
                else:
                    faults.append(res)

        with ThreadPoolExecutor(CLIENTS) as pool:
            for n, k in enumerate(kinds):
                pool.submit(job, k, n)
        self.assertEqual(faults, [])
        self.assertIsNone(o.proc.poll(), "the server ended")
        self.assertGreater(seen["answered"], REQUESTS // 2, seen)

        # Back to the baseline: descriptors exactly, memory within slack.
        self.assertEqual(self.settle(pid, base_fds), base_fds)
        for _ in range(50):
            o.get("/api/masa")
        if not sanitized():
            self.assertLess(rss_kib(pid), max(2 * base_rss, base_rss + 32 * 1024),
                            (base_rss, rss_kib(pid)))
        self.assertEqual(o.get("/api/versiune").status, 200)


if __name__ == "__main__":
    unittest.main()
