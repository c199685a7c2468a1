"""The screenshots the player writes, decoded with the standard library alone, and the small
images the tests pack, encoded with it."""
import struct
import zlib
from itertools import accumulate, repeat


def encode_png(width, height, rows):
    """An 8-bit RGBA PNG of `rows` (top row first, 4 bytes a pixel), every row unfiltered."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def solid_png(width, height, rgba):
    """A PNG of one colour."""
    return encode_png(width, height, [bytes(rgba) * width] * height)


def _unfilter(kind, line, prev, bpp, masks):
    """Undoes one row's filter. The player's screenshots filter every row with Up, which is undone
    a whole row at once (a byte-wise sum without carries on big integers); the other filters of
    other writers byte by byte."""
    stride = len(line)
    if kind == 0:
        return line
    if kind == 2:
        low, high = masks
        a, b = int.from_bytes(line, "big"), int.from_bytes(prev, "big")
        return bytearray((((a & low) + (b & low)) ^ ((a ^ b) & high)).to_bytes(stride, "big"))
    if kind == 1:
        for k in range(bpp):
            line[k::bpp] = bytes(v & 255 for v in accumulate(line[k::bpp]))
        return line
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        if kind == 3:
            line[x] = (line[x] + (a + b) // 2) & 255
        else:
            c = prev[x - bpp] if x >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    return line


def read_png(path):
    """(width, height, rows of RGBA tuples), top row first; 8-bit RGB or RGBA only."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
        elif kind == b"IDAT":
            idat += body
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * bpp
    masks = (int.from_bytes(b"\x7f" * stride, "big"), int.from_bytes(b"\x80" * stride, "big"))
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        line = _unfilter(kind, line, prev, bpp, masks)
        alpha = line[3::4] if bpp == 4 else repeat(255)
        rows.append(list(zip(line[0::bpp], line[1::bpp], line[2::bpp], alpha)))
        prev = line
    return width, height, rows
