"""Questions about screen pictures (PIL RGB Images), all through Pillow."""

import re

from PIL import ImageChops

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def region(image, x, y, width, height):
    """The width x height part of image whose top-left corner is (x, y)."""
    return image.crop((x, y, x + width, y + height))


def colours(image):
    """The set of colours in image."""
    return {colour for _, colour in image.getcolors(image.width * image.height)}


def is_all(image, colour):
    return colours(image) == {colour}


def has(image, colour):
    return colour in colours(image)


def count(image, test):
    """How many pixels of image satisfy test(r, g, b)."""
    return sum(n for n, rgb in image.getcolors(image.width * image.height) if test(*rgb))


def differing_pixels(a, b):
    """How many pixels differ between two images of one size."""
    if a.size != b.size:
        raise ValueError(f"pictures of sizes {a.size} and {b.size} do not compare")
    diff = ImageChops.difference(a, b).convert("L")
    return diff.width * diff.height - diff.histogram()[0]


def find_white_rectangle(image, width, height):
    """The top-left corner (x, y) of a white width x height rectangle in image, framed by pixels
    that are not white, whatever it holds inside; None if there is none. The drawing area is found
    this way wherever a compositor placed the window."""
    mask = image.point(lambda v: 255 if v == 255 else 0).convert("L")
    # white in all three channels: the "L" conversion of a mask is 255 only where r = g = b = 255
    mask = mask.point(lambda v: 1 if v == 255 else 0)
    w, h = mask.size
    data = mask.tobytes()
    rows = [data[y * w : (y + 1) * w] for y in range(h)]
    run = re.compile(b"(?<!\x01)\x01{%d}(?!\x01)" % width)

    def white(x, y):
        return 0 <= x < w and 0 <= y < h and rows[y][x] == 1

    for y in range(h - height + 1):
        for found in run.finditer(rows[y]):
            x = found.start()
            if white(x, y - 1) or white(x + width - 1, y - 1):
                continue
            if not all(white(x, y + i) and white(x + width - 1, y + i) for i in range(height)):
                continue
            if white(x, y + height) or white(x + width - 1, y + height):
                continue
            if rows[y + height - 1][x : x + width] != b"\x01" * width:
                continue
            return x, y
    return None
