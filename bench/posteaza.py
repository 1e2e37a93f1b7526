#!/usr/bin/env python3
"""POSTs a file to the cabinet server the fastest way a client can: the
head, then the file's bytes straight from the page cache (sendfile), so
that the measurement is the server's and not the client's copy loop
(curl uploads in 64 KiB pieces). Prints the answer's body.

Usage: posteaza.py PORT PATH_AND_QUERY FILE
The launch key's cookie is sent when OLVI_CHEIE is set.
"""
import os
import socket
import sys


def main():
    port, tinta, cale = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    marime = os.path.getsize(cale)
    s = socket.create_connection(("127.0.0.1", port))
    cheie = os.environ.get("OLVI_CHEIE")
    cookie = "Cookie: olvi=%s\r\n" % cheie if cheie else ""
    s.sendall(("POST %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n%s"
               "Content-Type: application/octet-stream\r\n"
               "Content-Length: %d\r\n\r\n" % (tinta, port, cookie, marime)).encode())
    with open(cale, "rb") as f:
        trimis = 0
        while trimis < marime:
            n = os.sendfile(s.fileno(), f.fileno(), trimis, marime - trimis)
            if n <= 0:
                sys.exit("sendfile stopped")
            trimis += n
    raspuns = b""
    while True:
        b = s.recv(65536)
        if not b:
            break
        raspuns += b
    s.close()
    sys.stdout.write(raspuns.split(b"\r\n\r\n", 1)[-1].decode())


if __name__ == "__main__":
    main()
