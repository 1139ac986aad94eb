#!/usr/bin/python3
"""Turns the program's XPM pictures into the files that the Windows resources need.

    xpm2res.py ico ICON.xpm OUT.ico      a 32-bit icon with its alpha, of 16, 24, 32, 48 and 256
                                         pixels
    xpm2res.py bmp PICTURE.xpm OUT.bmp   a 24-bit bitmap ("None" pixels become olive)

Only the standard library: it runs at build time on the build machine.
"""
import re
import struct
import sys
import zlib

OLIVE = (0x80, 0x80, 0x00)  # the bitmap buttons' transparent colour


def read_xpm(path):
    with open(path, encoding="ascii") as f:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', f.read())
    width, height, ncolors, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1 : 1 + ncolors]:
        key, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index("c") + 1]
        colours[key] = None if value.lower() == "none" else tuple(bytes.fromhex(value[1:7]))
    rows = strings[1 + ncolors : 1 + ncolors + height]
    if len(rows) != height or any(len(r) != width * cpp for r in rows):
        raise SystemExit(f"{path}: the pixel rows do not match {width}x{height}")
    pixels = [[colours[r[x * cpp : (x + 1) * cpp]] for x in range(width)] for r in rows]
    return width, height, pixels


ICON_SIZES = (16, 24, 32, 48, 256)  # the sizes Windows asks for, 100 % to 200 % and beyond


def resampled(width, height, pixels, size):
    """The picture as size x size RGBA rows: enlarged by a whole factor pixel for pixel, as pixel
    art is; otherwise each new pixel the average of the area it covers, colours weighted by their
    opacity."""
    if size % width == 0 and size % height == 0:
        fx, fy = size // width, size // height
        return [[(0, 0, 0, 0) if pixels[y // fy][x // fx] is None else (*pixels[y // fy][x // fx], 255)
                 for x in range(size)] for y in range(size)]

    def spans(n, source):  # for each new pixel, the source pixels it covers and how much of each
        out = []
        for i in range(n):
            start, end = i * source / n, (i + 1) * source / n
            parts, k = [], int(start)
            while k < end:
                parts.append((k, min(end, k + 1) - max(start, k)))
                k += 1
            out.append(parts)
        return out

    rows = []
    for ys in spans(size, height):
        row = []
        for xs in spans(size, width):
            r = g = b = a = total = 0.0
            for y, wy in ys:
                for x, wx in xs:
                    weight = wx * wy
                    total += weight
                    p = pixels[y][x]
                    if p is not None:
                        r, g, b, a = r + p[0] * weight, g + p[1] * weight, b + p[2] * weight, a + weight
            row.append((0, 0, 0, 0) if a == 0 else
                       (round(r / a), round(g / a), round(b / a), round(255 * a / total)))
        rows.append(row)
    return rows


def dib(rgba):
    """A 32-bit icon image: BGRA rows bottom-up with the alpha, then the AND mask."""
    size = len(rgba)
    and_stride = (size + 31) // 32 * 4
    colour, mask = bytearray(), bytearray()
    for row in reversed(rgba):
        bits = bytearray(and_stride)
        for x, (r, g, b, a) in enumerate(row):
            colour += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def png(rgba):
    """An RGBA PNG, as icons of 256 pixels are stored."""
    size = len(rgba)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rgba)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_ico(width, height, pixels, out):
    images = []
    for size in ICON_SIZES:
        rgba = resampled(width, height, pixels, size)
        images.append((size, png(rgba) if size >= 256 else dib(rgba)))
    offset = 6 + 16 * len(images)
    directory = b""
    for size, image in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out.write(struct.pack("<HHH", 0, 1, len(images)) + directory + b"".join(i for _, i in images))


def write_bmp(width, height, pixels, out):
    stride = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for p in row:
            r, g, b = OLIVE if p is None else p
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 0, 0, 0, 0)
    out.write(b"BM" + struct.pack("<IHHI", 14 + len(info) + len(data), 0, 0, 14 + len(info)) + info + data)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("ico", "bmp"):
        raise SystemExit(__doc__)
    kind, source, target = sys.argv[1:]
    width, height, pixels = read_xpm(source)
    with open(target, "wb") as out:
        (write_ico if kind == "ico" else write_bmp)(width, height, pixels, out)


if __name__ == "__main__":
    main()
