#!/usr/bin/python3
"""Draws the home-screen icons of the phone build (web/site/icon-*.png): the
Mother Tree's crown over its trunk on a dusk-green disc. Plain Python, so
it runs anywhere; rerun it after changing the look."""
import math
import pathlib
import struct
import sys
import zlib


def png(path, size, pixel):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel(x / size, y / size))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def tree(u, v):
    # Background: the whole square (maskable icons are cut by the phone).
    d = math.hypot(u - 0.5, v - 0.5)
    bg = (24 + int(30 * (1 - d)), 58 + int(40 * (1 - d)), 40 + int(20 * (1 - d)), 255)
    crowns = [(0.5, 0.38, 0.22), (0.33, 0.47, 0.15), (0.67, 0.47, 0.15), (0.5, 0.52, 0.17)]
    for cx, cy, r in crowns:
        if math.hypot(u - cx, v - cy) < r:
            shade = 1 - 0.5 * math.hypot(u - cx + r * 0.3, v - cy + r * 0.3) / r
            return (int(70 + 80 * shade), int(150 + 70 * shade), int(60 + 30 * shade), 255)
    if abs(u - 0.5) < 0.06 + max(0, v - 0.7) * 0.4 and 0.55 < v < 0.82:
        return (120, 80, 45, 255)
    if 0.8 < v < 0.84 and abs(u - 0.5) < 0.25:
        return (60, 110, 55, 255)
    return bg


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "web/site")
    for size in (192, 512):
        png(out / f"icon-{size}.png", size, tree)


if __name__ == "__main__":
    main()
