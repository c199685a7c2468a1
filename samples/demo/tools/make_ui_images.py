#!/usr/bin/env python3
"""Writes the sample package's built-in UI images (white shapes that the templates tint, and the
preload backdrop) into app/Resources/UI. Plain zlib + struct PNG encoding, so it runs anywhere
python3 does; run it again after changing a shape."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "Resources", "UI")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), y = 0 at the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(inside, x, y, samples=4):
    """Share of the pixel (x, y) that `inside` covers, for smooth edges."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / (samples * samples)


def rounded_rect(size, radius):
    def inside(px, py):
        cx = min(max(px, radius), size - radius)
        cy = min(max(py, radius), size - radius)
        return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius

    return lambda x, y: (255, 255, 255, round(255 * coverage(inside, x, y)))


def circle(size):
    r = size / 2

    def inside(px, py):
        return (px - r) ** 2 + (py - r) ** 2 <= r * r

    return lambda x, y: (255, 255, 255, round(255 * coverage(inside, x, y)))


def backdrop(height):
    top, bottom = (30, 45, 78), (9, 14, 30)

    def pixel(x, y):
        t = y / (height - 1)
        # A gentle ease so the light stays near the top.
        t = 1 - (1 - t) ** 1.6
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "rounded.png"), 48, 48, rounded_rect(48, 16))
    write_png(os.path.join(OUT, "pill.png"), 16, 16, rounded_rect(16, 8))
    write_png(os.path.join(OUT, "circle.png"), 64, 64, circle(64))
    write_png(os.path.join(OUT, "backdrop.png"), 4, 256, backdrop(256))


if __name__ == "__main__":
    main()
