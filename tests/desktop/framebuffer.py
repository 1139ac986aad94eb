"""Screen pictures as PIL images: an Xvfb framebuffer file (XWD) or a PNG (Weston's screenshooter).

Pillow reads PNG but has no XWD reader; an Xvfb framebuffer is an XWD file whose header, written
most significant byte first, is followed by the window name, the colour map and the pixels. Only
the true-colour layouts an X server uses for depth 24 are read; anything else is refused with a
clear error rather than decoded wrongly.
"""

import struct
from pathlib import Path

from PIL import Image

XWD_FILE_VERSION = 7
Z_PIXMAP = 2
TRUE_COLOR = 4
# header_size .. window_bdrwidth: 25 unsigned 32-bit fields.
_XWD_FIELDS = (
    "header_size file_version pixmap_format pixmap_depth pixmap_width pixmap_height xoffset"
    " byte_order bitmap_unit bitmap_bit_order bitmap_pad bits_per_pixel bytes_per_line"
    " visual_class red_mask green_mask blue_mask bits_per_rgb colormap_entries ncolors"
    " window_width window_height window_x window_y window_bdrwidth"
).split()
_XWD_HEADER = struct.Struct(">25I")
_XWD_COLOR_SIZE = 12  # pixel (32 bits), red, green, blue (16 bits each), flags, pad


def xwd_header(data):
    """The XWD header fields of data, a dict keyed by the fields' names."""
    if len(data) < _XWD_HEADER.size:
        raise ValueError(f"not an XWD file: {len(data)} bytes, shorter than its header")
    header = dict(zip(_XWD_FIELDS, _XWD_HEADER.unpack_from(data)))
    if header["file_version"] != XWD_FILE_VERSION:
        version = header["file_version"]
        raise ValueError(f"not an XWD file: version {version}, not {XWD_FILE_VERSION}")
    return header


def _xwd_image(data):
    h = xwd_header(data)
    if h["pixmap_format"] != Z_PIXMAP or h["visual_class"] != TRUE_COLOR:
        raise ValueError(
            f"XWD format {h['pixmap_format']}, visual class {h['visual_class']}: only true-colour"
            " ZPixmap pictures are read"
        )
    masks = (h["red_mask"], h["green_mask"], h["blue_mask"])
    if masks != (0xFF0000, 0x00FF00, 0x0000FF):
        raise ValueError(f"XWD colour masks {[hex(m) for m in masks]} are not 8-bit RGB")
    lsb_first = h["byte_order"] == 0
    if h["bits_per_pixel"] == 32:
        raw_mode = "BGRX" if lsb_first else "XRGB"
    elif h["bits_per_pixel"] == 24:
        raw_mode = "BGR" if lsb_first else "RGB"
    else:
        raise ValueError(f"XWD with {h['bits_per_pixel']} bits per pixel is not read")
    width, height, stride = h["pixmap_width"], h["pixmap_height"], h["bytes_per_line"]
    offset = h["header_size"] + h["ncolors"] * _XWD_COLOR_SIZE
    if width == 0 or height == 0 or stride * 8 < width * h["bits_per_pixel"]:
        raise ValueError(f"XWD of {width} x {height} with {stride} bytes a line is not a picture")
    end = offset + stride * height
    if end > len(data):
        raise ValueError(f"XWD file of {len(data)} bytes is cut short: its pixels end at {end}")
    pixels = data[offset:end]
    return Image.frombuffer("RGB", (width, height), pixels, "raw", raw_mode, stride, 1).copy()


def read_image(path):
    """The picture in the file path, XWD (an Xvfb framebuffer) or PNG, as a PIL RGB Image."""
    data = Path(path).read_bytes()
    if data.startswith(b"\x89PNG\r\n\x1a\n"):
        with Image.open(Path(path)) as image:
            return image.convert("RGB")
    return _xwd_image(data)
