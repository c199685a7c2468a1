#!/usr/bin/env python3
"""Writes the valley guide's scratch-card cover, src/Assets/ui/guide/cover.png: a 240 x 120
silver foil with diagonal sheen bands and a thin darker rim, opaque everywhere so the brush has
something to clear. Standard library only; every run writes the same bytes."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "Assets", "ui", "guide", "cover.png")
W, H = 240, 120


def pixel(x, y):
    if x < 3 or y < 3 or x >= W - 3 or y >= H - 3:
        return (120, 126, 138, 255)
    band = ((x + y) // 12) % 2
    v = 168 + band * 18
    return (v, v + 4, v + 12, 255)


def main():
    rows = bytearray()
    for y in range(H):
        rows.append(0)
        for x in range(W):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(OUT, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
