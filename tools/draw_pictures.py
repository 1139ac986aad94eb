#!/usr/bin/env python3
"""Draws the program's icon and button pictures as XPM files (16 Windows colours).

usage: draw_pictures.py <assets folder>
"""
import sys
from pathlib import Path

PALETTE = {  # the 16 standard Windows colours
    'k': '#000000', 'r': '#800000', 'g': '#008000', 'o': '#808000',
    'n': '#000080', 'p': '#800080', 't': '#008080', 's': '#C0C0C0',
    'd': '#808080', 'R': '#FF0000', 'G': '#00FF00', 'y': '#FFFF00',
    'b': '#0000FF', 'm': '#FF00FF', 'c': '#00FFFF', 'w': '#FFFFFF',
}


def xpm(name, rows, transparent=None):
    height, width = len(rows), len(rows[0])
    assert all(len(r) == width for r in rows), name
    colours = dict(PALETTE)
    if transparent:
        colours[transparent] = 'None'
    lines = [f'/* XPM */', f'static const char *{name}[] = {{',
             f'"{width} {height} {len(colours)} 1",']
    lines += [f'"{ch} c {value}",' for ch, value in colours.items()]
    lines += [f'"{row}",' for row in rows[:-1]] + [f'"{rows[-1]}"', '};']
    return '\n'.join(lines) + '\n'


def grid(width, height, fill):
    return [[fill] * width for _ in range(height)]


def inside(polygon, x, y):
    """Even-odd test for the point (x, y) against a closed polygon."""
    result = False
    for (x1, y1), (x2, y2) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def main_icon():
    size = 32
    g = grid(size, size, '.')
    centre, radius = 15.5, 15.6
    for y in range(size):
        for x in range(size):
            d2 = (x - centre) ** 2 + (y - centre) ** 2
            if d2 <= radius ** 2:
                g[y][x] = 'k' if d2 > (radius - 1.4) ** 2 else 't'
    bolt = [(23, 0), (32, 0), (19.5, 11.5), (24.5, 11.5), (0, 32), (11.5, 17.5), (6.5, 17.5)]
    for y in range(size):
        for x in range(size):
            if inside(bolt, x + 0.5, y + 0.5):
                g[y][x] = 'y'
    # The column: a dark-red cap, four stripes, a black and dark-red base on the bottom edge.
    for y in range(5, 9):
        for x in range(11 if y > 5 else 12, 21 if y > 5 else 20):
            g[y][x] = 'r'
    for x in range(11, 21):
        g[8][x] = 'k'
    for y in range(9, 26):
        for i, ch in enumerate('koopp' 'yyssk'):  # black edges round the four stripes
            g[y][11 + i] = ch
    for y in range(26, 32):
        for x in range(10, 22):
            g[y][x] = 'k' if y in (26, 31) or x in (10, 21) else 'r'
    for y in range(29, 32):
        for x in range(8, 24):
            g[y][x] = 'k' if y in (29, 31) or x in (8, 23) else 'r'
    return [''.join(r) for r in g]


def disabled(enabled, lines, regions=()):
    """The disabled look: the shape's outline and its line colours in grey, a white copy one
    pixel down and right behind them."""
    h, w = len(enabled), len(enabled[0])
    shape = {(x, y) for y in range(h) for x in range(w) if enabled[y][x] != 'o'}

    def edge(x, y):
        return any((x + dx, y + dy) not in shape for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    def region(x, y):
        return next((r for r in regions if enabled[y][x] in r), enabled[y][x])

    def seam(x, y):  # where two filled regions meet side by side
        return (x + 1 < w and (x + 1, y) in shape and enabled[y][x] not in lines
                and enabled[y][x + 1] not in lines and region(x, y) != region(x + 1, y))

    grey = {(x, y) for (x, y) in shape if edge(x, y) or enabled[y][x] in lines or seam(x, y)}
    g = grid(w, h, 'o')
    for (x, y) in grey:
        if x + 1 < w and y + 1 < h:
            g[y + 1][x + 1] = 'w'
    for (x, y) in grey:
        g[y][x] = 'd'
    return [''.join(r) for r in g]


def strip(enabled, lines, regions=()):
    assert enabled[-1][0] == 'o', 'the bottom-left pixel gives the transparent colour'
    return [a + b for a, b in zip(enabled, disabled(enabled, lines, regions))]


def close_picture():
    """A doorway in a dark-blue frame: the door leaf open on the left, the light beyond it on the
    right, a small green lamp above the lintel, grey ground below."""
    g = grid(18, 18, 'o')
    g[1][8], g[1][9], g[2][8], g[2][9] = 'G', 'g', 'g', 'g'
    for y in range(3, 16):
        for x in range(3, 15):
            if y < 5 or x < 5 or x > 12:
                g[y][x] = 'n'
            elif x < 8:
                g[y][x] = 'm' if (x + y) % 2 else 'p'
            else:
                g[y][x] = 'c' if (x + y) % 2 else 'w'
    for x in range(1, 17):
        g[16][x] = 's'
    for x in (1, 2, 15, 16):
        g[15][x] = 'd'
    for x in range(2, 16):
        g[17][x] = 'd'
    return [''.join(r) for r in g]


QUESTION_MARK = [
    '..................',
    '......#####.......',
    '.....#######......',
    '....###...###.....',
    '....###...###.....',
    '..........###.....',
    '.........###......',
    '........###.......',
    '.......###........',
    '.......###........',
    '.......###........',
    '..................',
    '.......###........',
    '.......###........',
    '.......###........',
    '..................',
    '..................',
    '..................',
]


def help_picture():
    """A teal question mark, lit from the upper left, its shadow dark blue."""
    body = {(x, y) for y, row in enumerate(QUESTION_MARK) for x, ch in enumerate(row) if ch == '#'}
    g = grid(18, 18, 'o')
    for (x, y) in body:
        if (x + 1, y + 1) not in body:
            g[y + 1][x + 1] = 'n'
    for (x, y) in body:
        lit = (x, y - 1) not in body and ((x - 1, y) not in body or (x - 1, y - 1) not in body)
        g[y][x] = 'c' if lit else 't'
    return [''.join(r) for r in g]


def write(folder):
    out = Path(folder)
    (out / 'MAINICON.xpm').write_text(xpm('MAINICON', main_icon(), transparent='.'))
    (out / 'BBCLOSE.xpm').write_text(xpm('BBCLOSE', strip(close_picture(), 'n', ('mp', 'cw'))))
    (out / 'BBHELP.xpm').write_text(xpm('BBHELP', strip(help_picture(), 'tc')))


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write(sys.argv[1])
