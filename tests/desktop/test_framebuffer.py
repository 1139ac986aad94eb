"""Screen pictures read from files: an XWD framebuffer as Xvfb writes it (header most significant
byte first, then the window name, the colour map and the pixels), and PNG."""

import struct

import pytest
from PIL import Image

from framebuffer import read_image

RED, GREEN, BLUE, GREY = (255, 0, 0), (0, 255, 0), (0, 0, 255), (12, 34, 56)


def xwd(pixels, width, *, version=7, bits=32, lsb_first=True, ncolors=2, stride=None, cut=0):
    """An XWD file of width x len(pixels)/width RGB pixels, true colour, depth 24."""
    height = len(pixels) // width
    stride = stride or width * bits // 8
    name = b"Xvfb main window\0"
    fields = [100 + len(name), version, 2, 24, width, height, 0, 0 if lsb_first else 1, 32,
              0 if lsb_first else 1, 32, bits, stride, 4, 0xFF0000, 0x00FF00, 0x0000FF, 8, 256,
              ncolors, width, height, 0, 0, 0]
    data = struct.pack(">25I", *fields) + name + bytes(12 * ncolors)
    for y in range(height):
        row = b""
        for r, g, b in pixels[y * width : (y + 1) * width]:
            if bits == 32:
                row += bytes((b, g, r, 0)) if lsb_first else bytes((0, r, g, b))
            else:
                row += bytes((b, g, r))
        data += row.ljust(stride, b"\0")
    return data[: len(data) - cut]


@pytest.mark.parametrize(
    "layout",
    [
        {"bits": 32, "lsb_first": True},
        {"bits": 32, "lsb_first": False},
        {"bits": 24, "lsb_first": True},
        {"bits": 32, "lsb_first": True, "stride": 24},  # lines padded beyond their pixels
    ],
    ids=["32 bits LSB first (Xvfb on x86)", "32 bits MSB first", "24 bits", "padded lines"],
)
def test_xwd_pixels_come_out_in_place_and_colour(tmp_path, layout):
    pixels = [RED, GREEN, BLUE, GREY, BLUE, RED]
    path = tmp_path / "Xvfb_screen0"
    path.write_bytes(xwd(pixels, 3, **layout))
    image = read_image(path)
    assert image.mode == "RGB" and image.size == (3, 2)
    assert list(image.getdata()) == pixels


def test_png_reads_as_rgb(tmp_path):
    Image.new("RGBA", (2, 1), (*GREY, 128)).save(tmp_path / "shot.png")
    image = read_image(tmp_path / "shot.png")
    assert image.mode == "RGB" and list(image.getdata()) == [GREY, GREY]


@pytest.mark.parametrize(
    "data, message",
    [
        (b"", "shorter than its header"),
        (xwd([RED] * 4, 2, version=6), "version 6"),
        (xwd([RED] * 4, 2, bits=16), "16 bits per pixel"),
        (xwd([RED] * 4, 2, cut=1), "cut short"),
        (xwd([RED] * 4, 2, stride=4), "not a picture"),
    ],
    ids=["empty", "other version", "16 bits", "cut short", "lines shorter than their pixels"],
)
def test_damaged_xwd_is_refused_clearly(tmp_path, data, message):
    path = tmp_path / "Xvfb_screen0"
    path.write_bytes(data)
    with pytest.raises(ValueError, match=message):
        read_image(path)
