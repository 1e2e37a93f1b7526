#!/usr/bin/env python3
"""A receiver that does nothing but take one POST body per connection and
answer an empty 200: the floor that loopback TCP sets for an upload on
this machine, with the same buffer size per receive as the cabinet server
(1 MiB) and the socket's default buffers.

Usage: primeste.py PORT COUNT   (COUNT+2 connections at most, then ends)
"""
import socket
import sys


def main():
    port, n = int(sys.argv[1]), int(sys.argv[2]) + 2
    l = socket.socket()
    l.bind(("127.0.0.1", port))
    l.listen(4)
    buf = bytearray(1 << 20)
    for _ in range(n):
        c, _ = l.accept()
        cap = b""
        while b"\r\n\r\n" not in cap:
            b = c.recv(65536)
            if not b:
                break
            cap += b
        head, _, rest = cap.partition(b"\r\n\r\n")
        lung = 0
        for linie in head.split(b"\r\n"):
            if linie.lower().startswith(b"content-length:"):
                lung = int(linie.split(b":", 1)[1])
        avem = len(rest)
        while avem < lung:
            k = c.recv_into(buf)
            if not k:
                break
            avem += k
        c.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        c.close()


if __name__ == "__main__":
    main()
