"""One OLVI server process, started, waited for and stopped the same way by
the API tests, the reliability tests and the bench tools (the page tests
and the bench's page tools follow the same steps in tools/proces.mjs).

The steps:
- the command: the binary with the cabinet and the port, or under wine
  (`wine`, the wine command) olvi.exe with the cabinet as its Z:\\ path;
- the environment: no window (OLVI_FARA_FEREASTRA), a launch key of the
  server's own (OLVI_CHEIE; given, else a fresh one, and a None value in
  `env` leaves the variable out so that the server draws its own) and a
  private folder for the note of its address (XDG_RUNTIME_DIR);
- up: GET /api/versiune with the key's cookie answers 200, and names our
  cabinet when the cabinet was given as usual (parallel runs pick ports at
  once: when another server took ours, the start is made again on a new
  port);
- stop: GET /api/iesire, a wait for the end, and a kill when it does not
  come.
"""
import json
import os
import secrets
import socket
import subprocess
import sys
import time

BIN = os.environ.get("OLVI_BIN") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "build", "linux", "olvi")
WINE = os.environ.get("OLVI_WINE", "")


def free_port(taken=(), least=0):
    """A loopback port free now, not in `taken`, at least `least`."""
    while True:
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        p = s.getsockname()[1]
        s.close()
        if p not in taken and p >= least:
            return p


def new_key():
    """A fresh launch key, as the program draws one (32 bytes, hex)."""
    return secrets.token_hex(32)


def win_path(p):
    """Host path as the Windows program sees it (wine maps / to Z:)."""
    return "Z:" + p.replace("/", "\\")


def with_cookie(data, cookie):
    """The raw request `data` with a "Cookie: <cookie>" line after its
    request line (unchanged when it has no line end or `cookie` is None)."""
    if cookie is None:
        return data
    i = data.find(b"\r\n")
    if i < 0:
        return data
    return data[:i + 2] + b"Cookie: " + cookie.encode("latin-1") + b"\r\n" + data[i + 2:]


def dechunk(body):
    """A "Transfer-Encoding: chunked" body: its bytes, and whether it ended
    with the empty last chunk (else the connection was cut short)."""
    out, i = [], 0
    while True:
        j = body.find(b"\r\n", i)
        if j < 0:
            return b"".join(out), False
        try:
            n = int(body[i:j].split(b";")[0], 16)
        except ValueError:
            return b"".join(out), False
        if n == 0:
            return b"".join(out), body[j + 2:j + 4] == b"\r\n"
        piece = body[j + 2:j + 2 + n]
        out.append(piece)
        if len(piece) < n or body[j + 2 + n:j + 4 + n] != b"\r\n":
            return b"".join(out), False
        i = j + 4 + n


def exchange(port, data, timeout=60, reset_mark=None, shut=False):
    """Sends `data` on a new connection and reads the answer to its end.
    With `reset_mark`, a connection reset ends the answer with that mark
    instead of failing; with `shut`, the sending side is closed after
    `data`."""
    return exchange_on(socket.create_connection(("127.0.0.1", port), timeout=timeout),
                       data, reset_mark, shut)


def exchange_on(s, data, reset_mark=None, shut=False):
    """exchange() on the connected socket `s`, which it closes."""
    try:
        if data:
            s.sendall(data)
        if shut:
            s.shutdown(socket.SHUT_WR)
        chunks = []
        while True:
            try:
                b = s.recv(1 << 20)
            except ConnectionResetError:
                if reset_mark is None:
                    raise
                chunks.append(reset_mark)
                break
            if not b:
                break
            chunks.append(b)
        return b"".join(chunks)
    finally:
        s.close()


class Proces:
    """One server on the cabinet `root` (a host path) and `port`.

    `out` and `err`: files for its console output and its stderr (opened
    anew at each start, or added to with `append`); without `out` the
    output is a pipe that output() reads, without `err` stderr goes
    nowhere. `args` replaces the cabinet and the port on the command line
    (the answer's cabinet is then not checked). `retry` also starts again a
    server that ended or did not answer in time (under wine, on a loaded
    machine, a start may come to nothing), where otherwise that fails.
    `win_path`: how the program under wine sees a host path, when not as
    Z:\\ (a drive letter of the caller's own)."""

    def __init__(self, root, port=None, env=None, key=None, run=None, args=None, bin=None,
                 wine=None, out=None, err=None, append=False, retry=False, win_path=None):
        self.root = root
        self.port = port or free_port()
        self.bin = bin or BIN
        self.wine = WINE if wine is None else wine
        self.args = args
        self.out_path, self.err_path, self.append = out, err, append
        self.retry = retry
        self.win_path = win_path
        self.env = dict(os.environ)
        self.env["OLVI_FARA_FEREASTRA"] = "1"
        if run:
            self.env["XDG_RUNTIME_DIR"] = run
        self.key = key or new_key()
        self.env["OLVI_CHEIE"] = self.key
        if env:
            self.env.update(env)
        for k in [k for k, v in self.env.items() if v is None]:
            del self.env[k]
        if self.env.get("OLVI_CHEIE"):
            self.key = self.env["OLVI_CHEIE"]
        self.proc = None
        self._files = []

    # -- the command ---------------------------------------------------------
    def server_path(self, p):
        if not self.wine:
            return p
        return (self.win_path or win_path)(p)

    def command(self, args=None):
        if args is None:
            args = [self.server_path(self.root), str(self.port)]
        return ([self.wine] if self.wine else []) + [self.bin] + list(args)

    @property
    def cookie(self):
        """The Cookie header's value every request carries by default."""
        return "olvi=" + self.key

    def ask(self, data, timeout=60):
        """`data` sent with the key's cookie; the raw answer."""
        return exchange(self.port, with_cookie(data, self.cookie), timeout)

    # -- start, wait, stop -----------------------------------------------------
    def _open(self, path):
        f = open(path, ("a" if self.append else "w") + "+b")
        self._files.append(f)
        return f

    def _close_files(self):
        for f in self._files:
            f.close()
        self._files = []

    def spawn(self):
        """Starts the process without waiting for it."""
        self._close_files()
        out = self._open(self.out_path) if self.out_path else subprocess.PIPE
        err = self._open(self.err_path) if self.err_path else subprocess.DEVNULL
        self.proc = subprocess.Popen(self.command(self.args), env=self.env, stdout=out,
                                     stderr=err, stdin=subprocess.DEVNULL)

    def start(self, wait=True, tries=5):
        said = ""
        for _ in range(tries):
            self.spawn()
            if not wait or self.wait_up():
                return
            # Ours did not serve: it ends here, without a word to the port.
            self.kill()
            said = self.console() if self.out_path else said
            self.port = free_port()
        raise RuntimeError("the server did not start: %r" % said)

    def versiune(self):
        """/api/versiune's JSON when the server answers 200, else None."""
        raw = self.ask(b"GET /api/versiune HTTP/1.1\r\n\r\n", timeout=5)
        head, _, body = raw.partition(b"\r\n\r\n")
        if not head.startswith(b"HTTP/1.1 200"):
            return None
        return json.loads(body.decode("utf-8"))

    def wait_up(self, timeout=None):
        """True once our server answers; False when another server answers
        on our port (only checked when the cabinet is given as usual), or,
        with `retry`, when ours ended or did not answer in time."""
        # wine starts slowly on a loaded machine
        end = time.time() + (timeout or (180 if self.wine else 60))
        while time.time() < end:
            ended = self.proc.poll() is not None
            try:
                # A short wait: under wine a killed server's port may take
                # connections that nobody answers.
                v = self.versiune()
                if v is not None:
                    if self.args is None and v.get("root") != self.server_path(self.root):
                        return False
                    if not ended:
                        return True
            except (OSError, ValueError):
                pass
            if ended:
                if self.retry:
                    return False
                said = self.console()
                # Under wine on a loaded machine a start may end before the
                # program has said a word (wine's own start failed): that
                # one is started again, on another port; anything the
                # program said is a failure.
                if self.wine and not said.strip():
                    sys.stderr.write("proces.py: olvi.exe ended silently at start (exit %r); "
                                     "starting it again\n" % self.proc.returncode)
                    return False
                raise RuntimeError("server ended: %r" % said)
            time.sleep(0.05)
        if self.retry:
            return False
        raise RuntimeError("server did not start")

    def console(self):
        """What the server wrote on its console so far (its whole output
        once it has ended, when it is a pipe)."""
        if self.out_path:
            with open(self.out_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        if self.proc and self.proc.stdout and self.proc.poll() is not None:
            return self.proc.stdout.read().decode("utf-8", "replace")
        return ""

    def stop(self, ask=True, timeout=30):
        """Ends the server: GET /api/iesire (unless `ask` is false: the
        caller asked already), then a wait of `timeout` seconds, then a
        kill. Its exit code, None when it had to be killed (or none ran)."""
        rc = None
        if self.proc and self.proc.poll() is None and ask:
            try:
                self.ask(b"GET /api/iesire HTTP/1.1\r\n\r\n", timeout=10)
            except OSError:
                pass
        if self.proc:
            try:
                rc = self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            if self.proc.stdout:
                self.proc.stdout.close()
        self._close_files()
        return rc

    def kill(self):
        """Ends the server at once, as a power cut would."""
        if self.proc:
            self.proc.kill()
            self.proc.wait()
            if self.proc.stdout:
                self.proc.stdout.close()
        self._close_files()


def stop_pid(port, pid, key, timeout=5):
    """stop() for a server this process did not start (by its pid)."""
    try:
        exchange(port, with_cookie(b"GET /api/iesire HTTP/1.1\r\n\r\n", "olvi=" + key), 10)
    except OSError:
        pass
    end = time.time() + timeout
    while time.time() < end:
        try:
            os.kill(pid, 0)
        except OSError:
            return
        time.sleep(0.1)
    try:
        os.kill(pid, 9)
    except OSError:
        pass


def main(argv):
    """For shell scripts, with OLVI_BIN, OLVI_WINE and OLVI_CHEIE from the
    environment:
      proces.py start CABINET PORT LOG [VAR=value...]: starts a server that
        outlives this command, waits until it is up, prints its pid;
      proces.py stop PORT PID: stops it."""
    if len(argv) >= 4 and argv[0] == "start":
        env = dict(a.split("=", 1) for a in argv[4:])
        # Console and stderr into one log, as a shell's >LOG 2>&1. The
        # cabinet as the script names it (it may be relative), so that the
        # answer's cabinet is not compared.
        p = Proces(argv[1], port=int(argv[2]), env=env, key=os.environ.get("OLVI_CHEIE"),
                   out=argv[3], err=argv[3], append=True, args=[argv[1], argv[2]])
        p.spawn()
        try:
            p.wait_up()
        except RuntimeError:
            p.kill()
            raise
        print(p.proc.pid)
        return 0
    if len(argv) == 3 and argv[0] == "stop":
        stop_pid(int(argv[1]), int(argv[2]), os.environ.get("OLVI_CHEIE", ""))
        return 0
    print(main.__doc__)
    return 2


if __name__ == "__main__":
    import sys
    sys.exit(main(sys.argv[1:]))
