#!/usr/bin/env python3
"""Writes the sample game's generated art and sound: the images under src/Assets and src/Patch,
the sound effects under src/Assets/sound, and the background music into the app's built-in
resources (app/Resources/Sound, where the sound manager looks for music). Shapes are drawn with
signed distances for smooth edges; PNG and WAV are encoded with the standard library alone, and
every run writes the same bytes. Run it again after changing a shape, then re-pack."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, "..", "src")
ASSETS = os.path.join(SRC, "Assets")
PATCH = os.path.join(SRC, "Patch")
MUSIC = os.path.join(HERE, "..", "app", "Resources", "Sound")


# ---------------------------------------------------------------- encoding

def write_png(path, width, height, rgba):
    """rgba: bytearray of width * height * 4, top row first. Each row uses the filter that leaves
    the smallest sum, as encoders commonly do, so gradients stay small."""
    stride = width * 4
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        line = rgba[y * stride:(y + 1) * stride]
        sub = bytearray((line[i] - (line[i - 4] if i >= 4 else 0)) & 255 for i in range(stride))
        up = bytearray((line[i] - prev[i]) & 255 for i in range(stride))
        best = min(((0, line), (1, sub), (2, up)), key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        out.append(best[0])
        out.extend(best[1])
        prev = line

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(out), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def write_wav(path, rate, samples):
    """Mono 16-bit PCM; samples are floats in -1..1."""
    data = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + data)


def write_sprite(path, border):
    """The packer's sidecar: the whole image, centred pivot, a nine-slice border (l, b, r, t)."""
    with open(path + ".sprite", "w") as f:
        f.write('{"border": [%d, %d, %d, %d]}\n' % tuple(border))


# ---------------------------------------------------------------- drawing

class Canvas:
    """Straight-alpha float pixels; y = 0 is the top row."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def paint(self, sdf, colour, box=None, soft=1.0):
        """Blends `colour` (a tuple or a function (x, y) -> tuple, alpha 0..1) wherever sdf < 0,
        with an edge `soft` pixels wide."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                px, py = x + 0.5, y + 0.5
                d = sdf(px, py)
                cover = min(1.0, max(0.0, 0.5 - d / soft))
                if cover <= 0:
                    continue
                c = colour(px, py) if callable(colour) else colour
                self.blend(x, y, c, cover)

    def blend(self, x, y, c, cover=1.0):
        p = self.px[y * self.w + x]
        a = c[3] * cover
        out_a = a + p[3] * (1 - a)
        if out_a <= 0:
            return
        for k in range(3):
            p[k] = (c[k] * a + p[k] * p[3] * (1 - a)) / out_a
        p[3] = out_a

    def save(self, path):
        buf = bytearray()
        for p in self.px:
            buf.extend((round(min(255, max(0, p[0]))), round(min(255, max(0, p[1]))),
                        round(min(255, max(0, p[2]))), round(min(1, max(0, p[3])) * 255)))
        write_png(path, self.w, self.h, buf)


def hexc(s, a=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


def mix(c1, c2, t):
    t = min(1.0, max(0.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def vgrad(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, (y - y0) / max(1e-6, y1 - y0))


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def rbox(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def d(x, y):
        qx, qy = abs(x - cx) - hx + r, abs(y - cy) - hy + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def segment(ax, ay, bx, by, width):
    def d(x, y):
        vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
        t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
        return math.hypot(wx - vx * t, wy - vy * t) - width / 2
    return d


def polygon(pts):
    n = len(pts)

    def d(x, y):
        best, inside = 1e9, False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(wx - vx * t, wy - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def intersect(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def outline(f, width):
    return lambda x, y: abs(f(x, y)) - width / 2


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def bbox(pts, pad=3):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


def shape(c, f, fill, line=None, width=2.5, box=None):
    """A filled shape with an optional dark rim drawn over its edge."""
    c.paint(f, fill, box)
    if line:
        c.paint(outline(f, width), line, box)


class Rng:
    """A small fixed generator, so the stars land in the same places on every run."""

    def __init__(self, seed):
        self.s = seed

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s / 0x7FFFFFFF


# ---------------------------------------------------------------- UI pieces (tinted in the templates)

WHITE = (255, 255, 255, 1.0)


def rounded(path, size, radius, border):
    c = Canvas(size, size)
    c.paint(rbox(0, 0, size, size, radius), WHITE)
    c.save(path)
    write_sprite(path, border)


def button(path):
    """A white key with a lighter top and a darker lip, tinted per button."""
    s = 64
    c = Canvas(s, s)
    c.paint(rbox(0, 2, s, s, 20), (150, 150, 150, 1.0))
    c.paint(rbox(0, 0, s, s - 6, 20), vgrad((255, 255, 255, 1.0), (214, 214, 214, 1.0), 0, s - 6))
    c.paint(rbox(6, 4, s - 6, 22, 12), (255, 255, 255, 0.35))
    c.save(path)
    write_sprite(path, (24, 26, 24, 24))


def slot(path):
    s = 96
    c = Canvas(s, s)
    c.paint(rbox(0, 0, s, s, 20), (255, 255, 255, 0.16))
    c.paint(outline(rbox(1.5, 1.5, s - 1.5, s - 1.5, 19), 3), (255, 255, 255, 0.55))
    c.save(path)
    write_sprite(path, (28, 28, 28, 28))


def check(path):
    s = 48
    c = Canvas(s, s)
    c.paint(union(segment(11, 25, 20, 35, 7), segment(20, 35, 37, 13, 7)), WHITE)
    c.save(path)


def glow(path):
    s = 128
    c = Canvas(s, s)
    for y in range(s):
        for x in range(s):
            d = math.hypot(x + 0.5 - s / 2, y + 0.5 - s / 2) / (s / 2)
            if d < 1:
                c.blend(x, y, (255, 255, 255, (1 - d) ** 2))
    c.save(path)


# ---------------------------------------------------------------- icons

def coin(path, s=64):
    c = Canvas(s, s)
    k = s / 64
    gold = vgrad(hexc("FFE58A"), hexc("E3A008"), 4 * k, 60 * k)
    shape(c, circle(32 * k, 32 * k, 28 * k), gold, hexc("8A5A00"), 3 * k)
    c.paint(ring(32 * k, 32 * k, 21 * k, 2.5 * k), hexc("B7791F", 0.9))
    star = star_points(32 * k, 33 * k, 13 * k, 5.5 * k)
    shape(c, polygon(star), hexc("FFF3B0"), hexc("B7791F"), 2 * k, bbox(star))
    c.paint(circle(22 * k, 18 * k, 5 * k), (255, 255, 255, 0.55))
    c.save(path)


def star_icon(path, s=64):
    c = Canvas(s, s)
    pts = star_points(32, 34, 29, 12.5)
    shape(c, polygon(pts), vgrad(hexc("FFF176"), hexc("FF9800"), 6, 60), hexc("8D4A00"), 3, bbox(pts))
    hi = star_points(28, 28, 8, 3.5)
    c.paint(polygon(hi), (255, 255, 255, 0.6), bbox(hi))
    c.save(path)


def gem(path, base):
    """A cut stone: table, crown and pavilion facets in shades of one colour, and a sparkle."""
    s = 88
    c = Canvas(s, s)
    light, dark, deep = mix(base, WHITE, 0.45), mix(base, (0, 0, 0, 1), 0.25), mix(base, (0, 0, 0, 1), 0.45)
    rim = mix(base, (0, 0, 0, 1), 0.6)
    tl, tr, r, b, l = (24, 14), (64, 14), (80, 34), (44, 80), (8, 34)
    t1, t2 = (32, 34), (56, 34)
    body = [tl, tr, r, b, l]
    c.paint(polygon(body), base, bbox(body))
    c.paint(polygon([tl, tr, t2, t1]), light, bbox([tl, tr, t2, t1]))
    c.paint(polygon([tl, t1, l]), mix(base, WHITE, 0.2), bbox([tl, t1, l]))
    c.paint(polygon([tr, r, t2]), dark, bbox([tr, r, t2]))
    c.paint(polygon([l, t1, b]), mix(base, WHITE, 0.1), bbox([l, t1, b]))
    c.paint(polygon([t1, t2, b]), base, bbox([t1, t2, b]))
    c.paint(polygon([t2, r, b]), deep, bbox([t2, r, b]))
    for a, bb in ((tl, t1), (tr, t2), (t1, t2), (t1, b), (t2, b), (l, r)):
        c.paint(segment(a[0], a[1], bb[0], bb[1], 1.2), mix(rim, base, 0.5)[:3] + (0.55,))
    c.paint(outline(polygon(body), 3), rim, bbox(body))
    sp = star_points(30, 22, 7, 1.6, 4, 0)
    c.paint(polygon(sp), (255, 255, 255, 0.95), bbox(sp))
    c.save(path)


def sword(path):
    s = 88
    c = Canvas(s, s)
    steel = vgrad(hexc("F1F5F9"), hexc("94A3B8"), 8, 60)
    blade = [(70, 10), (78, 10), (78, 18), (34, 62), (26, 54)]
    shape(c, polygon(blade), steel, hexc("334155"), 2.5, bbox(blade))
    c.paint(segment(74, 14, 31, 57, 1.5), (255, 255, 255, 0.8))
    shape(c, segment(18, 46, 42, 70, 8), vgrad(hexc("FCD34D"), hexc("B45309"), 40, 72), hexc("78350F"), 2.5)
    shape(c, segment(28, 62, 14, 76, 7), hexc("7C2D12"), hexc("431407"), 2)
    shape(c, circle(12, 78, 6), hexc("FBBF24"), hexc("78350F"), 2)
    c.save(path)


def shield(path):
    s = 88
    c = Canvas(s, s)
    outer = [(14, 12), (74, 12), (74, 42), (44, 82), (14, 42)]

    def rounded_outer(x, y):
        return polygon(outer)(x, y) - 0.0

    c.paint(rounded_outer, vgrad(hexc("FDE68A"), hexc("D97706"), 10, 82), bbox(outer))
    inner = [(21, 18), (67, 18), (67, 41), (44, 72), (21, 41)]
    c.paint(polygon(inner), lambda x, y: hexc("2563EB") if x < 44 else hexc("DC2626"), bbox(inner))
    c.paint(polygon([(21, 18), (44, 18), (44, 72), (21, 41)]), vgrad(hexc("3B82F6"), hexc("1E3A8A"), 18, 72), bbox(inner))
    c.paint(polygon([(44, 18), (67, 18), (67, 41), (44, 72)]), vgrad(hexc("EF4444"), hexc("7F1D1D"), 18, 72), bbox(inner))
    c.paint(outline(polygon(outer), 3), hexc("78350F"), bbox(outer))
    c.paint(outline(polygon(inner), 2), hexc("92400E", 0.8), bbox(inner))
    emblem = star_points(44, 40, 11, 4.5)
    shape(c, polygon(emblem), hexc("FDE68A"), hexc("92400E"), 2, bbox(emblem))
    c.save(path)


def potion(path):
    s = 88
    c = Canvas(s, s)
    flask = union(circle(44, 56, 24), rbox(35, 16, 53, 44, 4))
    c.paint(flask, (220, 235, 255, 0.35), (16, 12, 72, 84))
    liquid = intersect(circle(44, 56, 21), lambda x, y: 44 - y)
    c.paint(liquid, vgrad(hexc("F472B6"), hexc("9D174D"), 44, 78), (20, 40, 68, 80))
    c.paint(outline(flask, 3), hexc("1E293B"), (14, 10, 74, 84))
    c.paint(rbox(32, 8, 56, 20, 4), vgrad(hexc("D6A26B"), hexc("8B5A2B"), 8, 20))
    c.paint(outline(rbox(32, 8, 56, 20, 4), 2), hexc("5C3A1A"))
    c.paint(circle(34, 52, 4), (255, 255, 255, 0.8))
    c.paint(circle(52, 62, 2.5), (255, 255, 255, 0.55))
    c.save(path)


def crown(path):
    s = 88
    c = Canvas(s, s)
    pts = [(10, 30), (26, 46), (44, 18), (62, 46), (78, 30), (72, 68), (16, 68)]
    shape(c, polygon(pts), vgrad(hexc("FEF08A"), hexc("CA8A04"), 18, 70), hexc("713F12"), 3, bbox(pts))
    c.paint(rbox(16, 62, 72, 74, 3), vgrad(hexc("FACC15"), hexc("A16207"), 62, 74))
    c.paint(outline(rbox(16, 62, 72, 74, 3), 2.5), hexc("713F12"))
    for x, col in ((30, "EF4444"), (44, "3B82F6"), (58, "22C55E")):
        shape(c, circle(x, 56, 4.5), hexc(col), hexc("3F1D0B"), 1.5)
    for x, y in ((10, 30), (44, 18), (78, 30)):
        shape(c, circle(x, y, 5), hexc("FEF9C3"), hexc("713F12"), 2)
    c.save(path)


def chest(path, placeholder):
    w, h = 176, 132
    c = Canvas(w, h)
    if not placeholder:
        for y in range(h):
            for x in range(w):
                d = math.hypot((x - 88) / 88, (y - 60) / 66)
                if d < 1:
                    c.blend(x, y, (255, 214, 102, 0.55 * (1 - d) ** 2))
    wood = vgrad(hexc("B45309"), hexc("78350F"), 30, 120) if not placeholder else hexc("4B4868")
    lid = vgrad(hexc("D97706"), hexc("92400E"), 18, 60) if not placeholder else hexc("5A5779")
    band = vgrad(hexc("FDE68A"), hexc("B7791F"), 10, 124) if not placeholder else hexc("6B6890")
    rim = hexc("3B1C05") if not placeholder else hexc("2E2B45")
    shape(c, rbox(28, 58, 148, 122, 6), wood, rim, 3)
    shape(c, rbox(28, 22, 148, 62, 22), lid, rim, 3)
    for x in (44, 132):
        c.paint(rbox(x - 6, 22, x + 6, 122, 2), band)
    c.paint(rbox(28, 56, 148, 66, 2), band)
    for f in (rbox(28, 58, 148, 122, 6), rbox(28, 22, 148, 62, 22)):
        c.paint(outline(f, 3), rim)
    if placeholder:
        # A download arrow where the lock will be: the real picture is on its way.
        arrow = union(rbox(82, 50, 94, 74, 2), polygon([(74, 72), (102, 72), (88, 88)]))
        c.paint(arrow, hexc("C7C3E8"), (70, 46, 106, 92))
        c.paint(rbox(74, 92, 102, 97, 2), hexc("C7C3E8"))
    else:
        shape(c, rbox(76, 52, 100, 80, 4), vgrad(hexc("FEF3C7"), hexc("D97706"), 52, 80), rim, 2.5)
        c.paint(circle(88, 63, 3.5), rim)
        c.paint(rbox(86.5, 63, 89.5, 72, 1), rim)
        for x, y, r in ((40, 30, 5), (136, 34, 4), (118, 16, 3)):
            sp = star_points(x, y, r * 2, r * 0.45, 4, 0)
            c.paint(polygon(sp), (255, 255, 255, 0.95), bbox(sp))
    c.save(path)


# ---------------------------------------------------------------- background

def background(path):
    """Night over a crystal valley: sky gradient, stars, moon, two mountain ridges, crystals."""
    w, h = 640, 360
    rng = Rng(20261222)
    sky = [hexc("0A0F2E"), hexc("24164F"), hexc("5B2366"), hexc("8A3B6E")]
    buf = bytearray(w * h * 4)

    def ridge(x, base, amp, seed):
        return base - amp * (0.55 * math.sin(x / 53 + seed) + 0.3 * math.sin(x / 23 + 2 * seed) +
                             0.15 * math.sin(x / 9 + 3 * seed))

    far = [ridge(x, 250, 30, 1.3) for x in range(w)]
    near = [ridge(x, 300, 26, 4.1) for x in range(w)]
    for y in range(h):
        t = y / (h - 1)
        if t < 0.45:
            base = mix(sky[0], sky[1], t / 0.45)
        elif t < 0.75:
            base = mix(sky[1], sky[2], (t - 0.45) / 0.3)
        else:
            base = mix(sky[2], sky[3], (t - 0.75) / 0.25)
        for x in range(w):
            col = list(base)
            # the moon's halo
            d = math.hypot(x - 500, y - 72)
            if d < 120:
                g = (1 - d / 120) ** 2 * 0.35
                col = [col[k] + (235 - col[k]) * g for k in range(3)] + [1]
            if y > far[x]:
                shade = min(1, (y - far[x]) / 120)
                col = list(mix(hexc("2B1A52"), hexc("1D1240"), shade))
            if y > near[x]:
                shade = min(1, (y - near[x]) / 60)
                col = list(mix(hexc("140B2E"), hexc("0B0620"), shade))
            i = (y * w + x) * 4
            buf[i:i + 4] = bytes((round(col[0]), round(col[1]), round(col[2]), 255))
    c = Canvas(w, h)
    for i in range(w * h):
        c.px[i] = [buf[i * 4], buf[i * 4 + 1], buf[i * 4 + 2], 1.0]
    c.paint(circle(500, 72, 22), hexc("FFF6D8"), (470, 42, 530, 102))
    for _ in range(150):
        x, y = rng.next() * w, rng.next() * 230
        if y > far[min(w - 1, int(x))] - 4 or math.hypot(x - 500, y - 72) < 30:
            continue
        r = 0.5 + rng.next() * 1.1
        c.paint(circle(x, y, r), (255, 255, 255, 0.45 + 0.55 * rng.next()), (x - 3, y - 3, x + 3, y + 3))
    for cx, size, col in ((70, 34, "5EEAD4"), (96, 22, "A78BFA"), (560, 40, "F0ABFC"), (592, 24, "5EEAD4"),
                          (300, 16, "A78BFA")):
        base_y = near[cx] + 10
        pts = [(cx - size * 0.35, base_y), (cx, base_y - size * 1.6), (cx + size * 0.35, base_y)]
        for gy in range(int(base_y - size * 2.2), int(base_y + 10)):
            for gx in range(int(cx - size * 1.4), int(cx + size * 1.4)):
                if 0 <= gx < w and 0 <= gy < h:
                    d = math.hypot((gx - cx) / (size * 1.4), (gy - (base_y - size * 0.7)) / (size * 1.5))
                    if d < 1:
                        c.blend(gx, gy, hexc(col, 0.28 * (1 - d) ** 2))
        c.paint(polygon(pts), vgrad(mix(hexc(col), WHITE, 0.5), hexc(col), base_y - size * 1.6, base_y), bbox(pts))
        c.paint(polygon([pts[1], (cx + size * 0.35, base_y), (cx + 1, base_y)]), hexc("000000", 0.25), bbox(pts))
    c.save(path)


# ---------------------------------------------------------------- sound

def click_sound(path):
    rate, n = 22050, int(22050 * 0.07)
    out = []
    for i in range(n):
        t = i / rate
        env = math.exp(-t * 70)
        out.append(0.5 * env * math.sin(2 * math.pi * (1400 - 4000 * t) * t))
    write_wav(path, rate, out)


def coin_sound(path):
    rate = 22050
    out = []
    for freq, length in ((988, 0.07), (1319, 0.22)):
        n = int(rate * length)
        for i in range(n):
            t = i / rate
            env = math.exp(-t * (10 if length > 0.1 else 30))
            s = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * freq * 2 * t)
            out.append(0.35 * env * s)
    write_wav(path, rate, out)


def music(path):
    """Four chords of gentle arpeggios (A minor, F, C, G), 4.8 seconds, made to loop."""
    rate = 11025
    step = 0.15
    chords = [(57, 60, 64, 69), (53, 57, 60, 65), (48, 52, 55, 60), (55, 59, 62, 67)]
    pattern = (0, 1, 2, 3, 2, 1, 2, 3)
    total = int(rate * step * 8 * len(chords))
    out = [0.0] * total

    def freq(note):
        return 440 * 2 ** ((note - 69) / 12)

    def add(start, length, f, amp, decay):
        s0 = int(start * rate)
        for i in range(int(length * rate)):
            if s0 + i >= total:
                break
            t = i / rate
            phase = (f * t) % 1.0
            tri = 4 * abs(phase - 0.5) - 1
            fade = min(1.0, t / 0.005) * math.exp(-t * decay)
            out[s0 + i] += amp * fade * tri

    for ci, chord in enumerate(chords):
        bar = ci * step * 8
        add(bar, step * 8, freq(chord[0] - 12), 0.16, 1.2)
        for k, p in enumerate(pattern):
            add(bar + k * step, step * 2.5, freq(chord[p] + 12), 0.11, 5.0)
    # A short fade at both ends keeps the loop point from clicking.
    edge = int(rate * 0.01)
    for i in range(edge):
        out[i] *= i / edge
        out[-1 - i] *= i / edge
    write_wav(path, rate, out)


def main():
    ui = os.path.join(ASSETS, "ui")
    icons = os.path.join(ASSETS, "icons")
    background(os.path.join(ui, "common", "bg.png"))
    rounded(os.path.join(ui, "common", "panel.png"), 64, 22, (24, 24, 24, 24))
    button(os.path.join(ui, "common", "button.png"))
    slot(os.path.join(ui, "main", "slot.png"))
    check(os.path.join(ui, "common", "check.png"))
    glow(os.path.join(ui, "common", "glow.png"))
    coin(os.path.join(ui, "common", "coin.png"))
    star_icon(os.path.join(ui, "common", "star.png"))
    for name, colour in (("ruby", "E11D48"), ("sapphire", "2563EB"), ("emerald", "16A34A"),
                         ("amethyst", "9333EA"), ("topaz", "F59E0B")):
        gem(os.path.join(icons, "gems", name + ".png"), hexc(colour))
    sword(os.path.join(icons, "items", "sword.png"))
    shield(os.path.join(icons, "items", "shield.png"))
    potion(os.path.join(icons, "items", "potion.png"))
    crown(os.path.join(icons, "items", "crown.png"))
    chest(os.path.join(ASSETS, "bonus", "chest.png"), placeholder=False)
    chest(os.path.join(PATCH, "chest.png"), placeholder=True)
    click_sound(os.path.join(ASSETS, "sound", "click.wav"))
    coin_sound(os.path.join(ASSETS, "sound", "coin.wav"))
    music(os.path.join(MUSIC, "bgm.wav"))


if __name__ == "__main__":
    main()
