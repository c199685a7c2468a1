#!/usr/bin/env python3
"""Writes the sample game's effect sheets under src/Assets/ui/fx: the crystals' sparkle (four
cells of a twinkling star), the flying coin (four cells of a coin turning) and the treasure
chest opening (four frames, one image each). Drawn with signed distances for smooth edges and
encoded with the standard library alone; every run writes the same bytes."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "src", "Assets", "ui", "fx")


def write_png(path, width, height, rgba):
    """rgba: bytearray of width * height * 4, top row first."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(rgba[y * width * 4:(y + 1) * width * 4])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def coverage(d):
    """Alpha of a pixel whose centre lies d pixels outside a shape's edge."""
    return max(0.0, min(1.0, 0.5 - d))


def blend(buf, width, x, y, colour, alpha):
    if alpha <= 0:
        return
    i = (y * width + x) * 4
    r, g, b = colour
    a0 = buf[i + 3] / 255.0
    a = alpha + a0 * (1 - alpha)
    for k, c in enumerate((r, g, b)):
        old = buf[i + k] / 255.0
        buf[i + k] = int(round(255 * ((c / 255.0) * alpha + old * a0 * (1 - alpha)) / a)) if a > 0 else 0
    buf[i + 3] = int(round(255 * a))


def star_distance(px, py, cx, cy, size):
    """A four-pointed star: the distance to its edge (negative inside)."""
    dx, dy = abs(px - cx), abs(py - cy)
    # Two thin diamonds crossed, with a round core.
    thin = size * 0.18
    d1 = (dx / size + dy / thin) - 1
    d2 = (dx / thin + dy / size) - 1
    core = math.hypot(dx, dy) - size * 0.22
    return min(d1 * thin, d2 * thin, core)


def sparkle():
    cell, cells = 64, 4
    width, height = cell * cells, cell
    buf = bytearray(width * height * 4)
    sizes = [10, 20, 28, 16]
    for c, size in enumerate(sizes):
        cx, cy = c * cell + cell / 2, cell / 2
        for y in range(height):
            for x in range(c * cell, (c + 1) * cell):
                d = star_distance(x + 0.5, y + 0.5, cx, cy, size)
                glow = max(0.0, 1 - math.hypot(x + 0.5 - cx, y + 0.5 - cy) / (size * 1.1)) * 0.35
                blend(buf, width, x, y, (255, 240, 170), glow)
                blend(buf, width, x, y, (255, 255, 235), coverage(d))
    write_png(os.path.join(OUT, "sparkle.png"), width, height, buf)


def coin():
    cell, cells = 48, 4
    width, height = cell * cells, cell
    buf = bytearray(width * height * 4)
    radius = 20
    for c in range(cells):
        squash = abs(math.cos(c * math.pi / cells))  # full face, turning, edge-on, turning back
        rx = max(3.0, radius * squash)
        cx, cy = c * cell + cell / 2, cell / 2
        for y in range(height):
            for x in range(c * cell, (c + 1) * cell):
                nx, ny = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / radius
                d = (math.hypot(nx, ny) - 1) * min(rx, radius)
                inner = (math.hypot(nx, ny) - 0.72) * min(rx, radius)
                blend(buf, width, x, y, (196, 132, 20), coverage(d))
                blend(buf, width, x, y, (255, 208, 64), coverage(inner))
    write_png(os.path.join(OUT, "coin_spin.png"), width, height, buf)


def rect_distance(px, py, x0, y0, x1, y1, r=4):
    qx = abs(px - (x0 + x1) / 2) - ((x1 - x0) / 2 - r)
    qy = abs(py - (y0 + y1) / 2) - ((y1 - y0) / 2 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def chest(frame):
    """Frame 0 closed .. frame 3 wide open, with light rising from inside."""
    width, height = 128, 112
    buf = bytearray(width * height * 4)
    lift = frame * 14  # the lid rises
    light = frame / 3.0
    for y in range(height):
        for x in range(width):
            px, py = x + 0.5, y + 0.5
            if frame > 0:
                beam = max(0.0, 1 - abs(px - 64) / (20 + 14 * frame)) * max(0.0, 1 - (72 - py) / 70) * light
                if py < 72:
                    blend(buf, width, x, y, (255, 236, 140), beam * 0.8)
            body = rect_distance(px, py, 16, 62, 112, 108)
            blend(buf, width, x, y, (122, 70, 34), coverage(body))
            band = rect_distance(px, py, 16, 78, 112, 86, 1)
            blend(buf, width, x, y, (214, 168, 58), coverage(band) * (1 if body < 0 else 0))
            lid = rect_distance(px, py, 12, 40 - lift, 116, 62 - lift)
            blend(buf, width, x, y, (150, 88, 42), coverage(lid))
            lock = rect_distance(px, py, 58, 56 - lift, 70, 70 - lift, 2)
            blend(buf, width, x, y, (240, 200, 80), coverage(lock))
    write_png(os.path.join(OUT, "chest_%d.png" % frame), width, height, buf)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    sparkle()
    coin()
    for f in range(4):
        chest(f)
