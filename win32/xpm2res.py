#!/usr/bin/python3
"""Turns the program's XPM pictures into the files that the Windows resources need.

    xpm2res.py ico ICON.xpm OUT.ico      a 16-colour icon with a transparency mask
    xpm2res.py bmp PICTURE.xpm OUT.bmp   a 24-bit bitmap ("None" pixels become olive)

Only the standard library: it runs at build time on the build machine.
"""
import re
import struct
import sys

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


def write_ico(width, height, pixels, out):
    palette = sorted({p for row in pixels for p in row if p is not None})
    if len(palette) > 16:
        raise SystemExit(f"the icon has {len(palette)} colours, more than 16")
    palette += [(0, 0, 0)] * (16 - len(palette))
    xor_stride = (width * 4 + 31) // 32 * 4
    and_stride = (width + 31) // 32 * 4
    xor, mask = bytearray(), bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, p in enumerate(row):
            index = 0 if p is None else palette.index(p)
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    image = header + colours + xor + mask
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    out.write(struct.pack("<HHH", 0, 1, 1) + entry + image)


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
