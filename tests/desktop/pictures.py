"""Picture files made for the window tests: headers that declare more than the file holds."""

import struct


def bmp(width, height, bits, pixel_data=b"", compression=0, palette=()):
    """A BMP file of width x height (a negative height is stored top-down) at bits per pixel,
    with the palette's (r, g, b) entries and the pixel data exactly as given; the image size
    field holds the data's length."""
    table = b"".join(struct.pack("<BBBx", b, g, r) for r, g, b in palette)
    info = struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixel_data), 0, 0,
        len(palette), 0,
    )
    offset = 14 + len(info) + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixel_data), 0, 0, offset)
    return header + info + table + pixel_data


# 54 bytes whose one line would be 2^31 bits: no window can make it, within the reader's cap.
LINE_TOO_LONG = bmp(67108864, 1, 32)
# 8192 x 8192 at 24 bits, top-down, of which only the first 100 pixels of the top row are in the
# file, red; the rest is black, the colour of the bottom-left pixel, so transparent.
BIG_RED_CORNER = bmp(8192, -8192, 24, bytes([0, 0, 255]) * 100)


def runs_past_the_edge(mib):
    """A 1 x 2 RLE8 picture, red above black (its transparent colour), whose top row goes on for
    mib MiB of runs of 255 pixels past its right edge."""
    runs = b"\xff\x01" * (mib << 19)
    return bmp(1, 2, 8, b"\x01\x00\x00\x00\x01\x01" + runs + b"\x00\x01", compression=1,
               palette=[(0, 0, 0), (255, 0, 0)])
