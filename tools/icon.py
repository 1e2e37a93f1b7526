#!/usr/bin/env python3
"""Draws OLVI's icon, a filing cabinet with a paper sticking out of its top
drawer, from one list of shapes: platform/olvi.ico for olvi.exe (PNG images
of 16 to 256 pixels) and page/src/olvi.svg for the page's favicon.

    python3 tools/icon.py      # rewrites both files

Standard library only: each size is drawn at its own resolution with 8x8
samples per pixel, so the small sizes stay sharp."""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# Rounded rectangles on a 256-unit square, back to front:
# (x0, y0, x1, y1, corner radius, RGB colour).
SHAPES = [
    (8, 8, 248, 248, 48, (0x1F, 0x4E, 0x79)),      # the tile
    (90, 28, 166, 96, 6, (0xFF, 0xFF, 0xFF)),      # the paper
    (102, 44, 154, 52, 3, (0x9B, 0xB4, 0xCC)),     # its lines
    (102, 60, 142, 68, 3, (0x9B, 0xB4, 0xCC)),
    (56, 76, 200, 228, 14, (0xF2, 0xE6, 0xCC)),    # the cabinet
    (70, 90, 186, 148, 8, (0xD6, 0xBE, 0x8E)),     # top drawer
    (70, 158, 186, 216, 8, (0xD6, 0xBE, 0x8E)),    # bottom drawer
    (108, 112, 148, 126, 7, (0x5A, 0x46, 0x2A)),   # handles
    (108, 180, 148, 194, 7, (0x5A, 0x46, 0x2A)),
]
SIZES = [16, 24, 32, 48, 64, 128, 256]
SAMPLES = 8


def inside(x, y, shape):
    x0, y0, x1, y1, r, _ = shape
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def render(size):
    """RGBA rows of the icon at `size` pixels."""
    scale = 256.0 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = None
                    for s in SHAPES:
                        if inside(x, y, s):
                            colour = s[5]
                    if colour:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                row += bytes((acc[0] // n, acc[1] // n, acc[2] // n,
                              255 * n // (SAMPLES * SAMPLES)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c))
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico():
    images = [png(s, render(s)) for s in SIZES]
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = len(head) + 16 * len(images)
    entries, data = b"", b""
    for s, img in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
        data += img
    return head + entries + data


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256">']
    for x0, y0, x1, y1, r, (cr, cg, cb) in SHAPES:
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="#%02x%02x%02x"/>'
                     % (x0, y0, x1 - x0, y1 - y0, r, cr, cg, cb))
    parts.append("</svg>\n")
    return "\n".join(parts)


if __name__ == "__main__":
    with open(os.path.join(ROOT, "platform", "olvi.ico"), "wb") as f:
        f.write(ico())
    with open(os.path.join(ROOT, "page", "src", "olvi.svg"), "w") as f:
        f.write(svg())
