"""The Windows program, build-win64's ravinelle.exe, under Wine in a real X window, beside the
Linux program for the drawing: commands typed as a user types them, the screen read from the
server's framebuffer, the exit status after Alt+F. Last, its installer: a silent install, the
program started as its Start-menu shortcut says, a silent uninstall that leaves nothing behind."""

import re
import shutil
import struct
import subprocess
import time
import zipfile
from pathlib import Path

import pytest
from PIL import Image, ImageChops

from helpers import (
    clipboard,
    find_windows,
    key,
    move_pointer,
    process_ended,
    type_text,
    wait_until,
    window_geometry,
    window_icon_sizes,
    window_pid,
)
from layout import FORM1, FORM2, rect
from main_window import CLIENT_SIZE, MainWindow
import pictures
from pe_file import PeFile
from pixels import BLACK, WHITE, count, differing_pixels, has, is_all, region
from program import program_environment, sprite_name
# The command line's pixels: a selection shown, dark text or caret; the layout is the same.
from test_e2e import dark, highlighted
from servers import Xvfb
from wine import Wine, wait_window, wait_window_gone, wine_windows

MAIN_TITLE = FORM1["caption"]
HELP_TITLE = FORM2["caption"]
# The application title, made from the executable's name ravinelle.exe: the error box's caption.
BOX_TITLE = "ravinelle"
DRAWING = rect(FORM1, "P")  # the drawing area in the client area: x, y, width, height
# Where the sprite stands at start: the corner that start-up gives it; the turtle itself is at
# the drawing area's centre (332, 180), client (340, 188).
START_SPRITE = (332, 180, 27, 27)


def steady(take, what, timeout=15):
    """The picture that take() gives once it has stayed the same for a fifth of a second; take()
    gives None while the picture is not the one awaited."""
    seen = {}

    def check():
        picture, now = take(), time.monotonic()
        if picture is None or "picture" not in seen or differing_pixels(seen["picture"], picture):
            seen.clear()
            if picture is not None:
                seen.update(picture=picture, since=now)
            return None
        return picture if now - seen["since"] >= 0.2 else None

    return wait_until(check, timeout, what)


class SettlingMainWindow(MainWindow):
    def settled_client(self):
        """The client area once every key typed so far has been handled, the focus left where it
        was. The sentinel: Alt+A opens the help window only once the keys before it have been
        handled; Alt+F closes it, and the focus goes back where it was. The client area is taken
        once the main window has painted over the help window's top edge again."""
        display = self.display
        key(display, "alt+a")
        help_window = wait_window(display, HELP_TITLE, self.program.pid, timeout=20)
        box = window_geometry(display, help_window).box
        edge = (box[0], box[1], box[2], box[1] + 8)  # its frame or face, over the drawing area
        # painted: the face at its bottom, below "&Fermer", where the drawing area is white
        bottom = (box[0] + 4, box[3] - 10, box[2] - 4, box[3] - 4)
        shown = wait_until(
            lambda: (lambda s: s if not has(s.crop(bottom), WHITE) else None)(self.xvfb.screenshot()),
            10, "the help window painted",
        ).crop(edge)
        key(display, "alt+f")
        wait_window_gone(display, help_window)
        area = shown.width * shown.height
        # most of it: the drawing area is white where the frame or the face was
        wait_until(lambda: differing_pixels(self.xvfb.screenshot().crop(edge), shown) > area // 2,
                   10, "the main window painted where the help window was")
        return self.client()

    def close_with_alt_f(self):
        key(self.display, "alt+f")
        status = self.program.wait(20)
        assert status == 0, f"Alt+F ended the program with status {status}"


def client_origin(geometry):
    """Where on the screen the client area of CLIENT_SIZE starts in a main window of geometry.
    There is no window manager: Wine draws the frame and caption of its windows itself, the
    frame as wide on the sides as below; the Linux program's X window is its client area."""
    border, odd = divmod(geometry.width - CLIENT_SIZE[0], 2)
    caption = geometry.height - CLIENT_SIZE[1] - 2 * border
    assert not odd and border >= 0 and caption >= 0, (
        f"a window of {geometry.width} x {geometry.height} has no client area of {CLIENT_SIZE}"
        " inside an even frame"
    )
    return geometry.x + border, geometry.y + border + caption


def open_main_window(xvfb, program, pid=True):
    """The program's main window once it shows, painted, with the focus; pid=False finds it by
    its caption alone, for a program that another one starts."""
    window = wait_window(xvfb.display, MAIN_TITLE, program.pid if pid else None, timeout=60)
    x, y = client_origin(window_geometry(xvfb.display, window))
    return SettlingMainWindow.take(xvfb, program, window, x, y)


@pytest.fixture
def windows_program(xvfb, wine, win64_dir, sprite_folder, start_program):
    """start() -> MainWindow of ravinelle.exe started in a folder of the 37 pictures."""

    def start():
        argv = wine.argv(win64_dir / "win32" / "ravinelle.exe")
        return open_main_window(xvfb, start_program(argv, sprite_folder(), wine.env))

    return start


@pytest.fixture
def main_window(windows_program):
    return windows_program()


def test_window_placed_wholly_on_a_small_screen(wine, wine_prefix, win64_dir, sprite_folder, start_program):
    # On a screen of 800 x 600 the designed place (216, 238) would put the command line and the
    # buttons below the screen's edge, and "Exécuter" past its right: the window moves up and left
    # just enough, and no further. (Under Xvfb, Wine takes the screen's size from its RandR
    # modes, where 1024 x 600 is not one: it would see 1024 x 768.)
    # Wine's processes take the screen's size from the prefix's running desktop process: the
    # prefix's processes are ended before, to start afresh on the small screen, and after.
    small = Xvfb(800, 600)
    small_wine = Wine(small, wine_prefix)
    wine.end_all()
    try:
        env = small_wine.env
        program = start_program(wine.argv(win64_dir / "win32" / "ravinelle.exe"), sprite_folder(), env)
        window = wait_window(small.display, MAIN_TITLE, program.pid, timeout=60)
        geometry = window_geometry(small.display, window)
        assert (geometry.x + geometry.width, geometry.y + geometry.height) == (800, 600), (
            f"the main window at {geometry} on an 800 x 600 screen"
        )
        key(small.display, "alt+f")
        assert program.wait(20) == 0
    finally:
        small_wine.end_all()
        small.close()


# Lines in every direction, across the turtle, off the drawing area and back, with the pen up,
# cleared, and the turtle hidden and shown in headings whose pictures come from the folder.
SAME_DRAWING = [
    ("eight directions", ["AV 100", "DR 45", "AV 80", "DR 45", "AV 60", "DR 45", "RE 70",
                          "GA 135", "AV 50", "DR 170", "AV 120", "GA 95", "AV 33"]),
    ("off the area and back", ["DR 30", "AV 2147483647", "ORIGINE", "GA 60", "AV 500",
                               "RE 1000", "DR 200", "AV 190"]),
    ("pen up, cleared, hidden and shown", ["AV 40", "VG", "DR 10", "AV 90", "LC", "RE 45", "BC",
                                           "GA 20", "AV 60", "CT", "DR 73", "AV 25", "MT"]),
]


@pytest.mark.parametrize("what, lines", SAME_DRAWING, ids=[r[0] for r in SAME_DRAWING])
def test_drawing_is_the_linux_programs(
    xvfb, windows_program, program_path, sprite_folder, start_program, artifacts_dir, what, lines
):
    # One program after the other at the same place of the screen; the Linux program's drawing
    # area is the reference.
    def linux_program():
        env = program_environment(xvfb.env)
        return open_main_window(xvfb, start_program([program_path], sprite_folder(), env))

    drawings = []
    for start in (windows_program, linux_program):
        window = start()
        window.enter(*lines)
        drawings.append(region(window.settled_client(), *DRAWING))
        window.close_with_alt_f()
        wait_window_gone(xvfb.display, window.window)
    windows, linux = drawings
    assert not is_all(linux, WHITE), "the Linux program drew nothing"
    differing = differing_pixels(windows, linux)
    if differing:
        name = what.replace(" ", "-").replace(",", "")
        for program, picture in (("windows", windows), ("linux", linux)):
            picture.save(artifacts_dir / f"test_windows-drawing-{name}-{program}.png")
        raise AssertionError(
            f"{differing} pixels of the drawing differ from the Linux program's, within"
            f" {ImageChops.difference(windows, linux).getbbox()} (pictures in {artifacts_dir})"
        )


# (Windows' resolution, as Wine's LogPixels gives it; the scale)
SCALES = [(192, 2), (144, 1.5)]
SCALED_LINES = ["AV 100", "DR 90", "AV 50", "GA 135", "AV 70"]


@pytest.mark.parametrize("dpi, scale", SCALES, ids=[f"{s:g}x" for _, s in SCALES])
def test_scaled_screen(
    xvfb, wine, wine_prefix, win64_dir, program_path, sprite_folder, start_program, artifacts_dir,
    dpi, scale,
):
    # Declared per-monitor DPI-aware, the program scales itself: the client area and the layout
    # by the screen's scale, the text drawn at that size (its ink as much taller), and each pixel
    # of the drawing a solid block of the device pixels that map to it, showing the drawing of
    # the Linux program at 100 %.
    linux = open_main_window(
        xvfb, start_program([program_path], sprite_folder(name="linux"), program_environment(xvfb.env))
    )
    linux.enter(*SCALED_LINES)
    reference = region(linux.settled_client(), *DRAWING)
    linux.close_with_alt_f()

    big = Xvfb(2200, 1600)
    scaled_wine = Wine(big, wine_prefix)
    wine.end_all()
    desktop = r"HKCU\Control Panel\Desktop"
    try:
        assert scaled_wine.run("reg", "add", desktop, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                               str(dpi), "/f")[0] == 0
        scaled_wine.end_all()  # read at the next start of the prefix's processes
        program = start_program(
            wine.argv(win64_dir / "win32" / "ravinelle.exe"), sprite_folder(name="windows"), scaled_wine.env
        )
        # a prefix started afresh on a new display: slow on a loaded machine
        window = wait_window(big.display, MAIN_TITLE, program.pid, timeout=120)
        geometry = window_geometry(big.display, window)
        width, height = (int(n * scale) for n in CLIENT_SIZE)
        border = (geometry.width - width) // 2
        x, y = geometry.x + border, geometry.y + geometry.height - border - height
        assert geometry.width - 2 * border == width, f"a client area {width} wide in {geometry}"
        main = SettlingMainWindow.take(big, program, window, x, y)
        move_pointer(big.display, 2199, 1599)  # out of the larger window's way
        main.enter(*SCALED_LINES)

        def device_of(n, size, design_size):  # the first device pixel that shows design pixel n
            return -(-n * size // design_size)

        def design_of(d, size, design_size):  # the design pixel that device pixel d shows
            return d * design_size // size

        p_left, p_top, p_width, p_height = DRAWING
        columns = range(device_of(p_left, width, CLIENT_SIZE[0]),
                        device_of(p_left + p_width, width, CLIENT_SIZE[0]))
        rows = range(device_of(p_top, height, CLIENT_SIZE[1]),
                     device_of(p_top + p_height, height, CLIENT_SIZE[1]))

        def drawn():
            shot = big.screenshot().crop((x, y, x + width, y + height))
            pixels = shot.load()
            design = Image.new("RGB", (p_width, p_height))
            design.putdata([
                pixels[device_of(p_left + px, width, CLIENT_SIZE[0]),
                       device_of(p_top + py, height, CLIENT_SIZE[1])]
                for py in range(p_height) for px in range(p_width)
            ])
            return shot if differing_pixels(design, reference) == 0 else None

        shot = wait_until(drawn, 30, f"the Linux program's drawing shown at {scale:g} x")
        pixels = shot.load()
        unlike = [
            (dx, dy) for dy in rows for dx in columns
            if pixels[dx, dy] != pixels[device_of(design_of(dx, width, CLIENT_SIZE[0]), width, CLIENT_SIZE[0]),
                                        device_of(design_of(dy, height, CLIENT_SIZE[1]), height, CLIENT_SIZE[1])]
        ]
        if unlike:
            shot.save(artifacts_dir / f"test_windows-scaled-{scale:g}.png")
        assert not unlike, f"{len(unlike)} device pixels unlike their block at {scale:g} x, first {unlike[:3]}"
        # the labels' text at the scaled size: "Cap: ..." drawn as many times taller as the scale
        label = region(shot, int(24 * scale), int(385 * scale), int(80 * scale), int(16 * scale))
        ink = label.convert("L").point(lambda v: 255 if v < 100 else 0).getbbox()
        assert ink and ink[3] - ink[1] >= 8 * scale, f"the label's ink {ink} at {scale:g} x"
        key(big.display, "alt+f")
        assert program.wait(20) == 0
    finally:
        scaled_wine.run("reg", "delete", desktop, "/v", "LogPixels", "/f")
        scaled_wine.end_all()
        big.close()


# (lines, the sprite's top-left corner in the client area, the heading of its picture). The
# built-in turtle that the sprite shows at start has the shape of Tortue000.bmp.
SPRITE_PLACES = [
    ([], START_SPRITE[:2], 0),  # the built-in turtle, where start-up puts it
    (["AV 0"], (325, 173), 0),  # moved: centred on the turtle
    (["DR 90", "AV 50"], (375, 173), 90),  # the line runs under its transparent pixels
    (["GA 135", "LC", "AV 100", "ORIGINE"], START_SPRITE[:2], 0),
]


@pytest.mark.parametrize("lines, corner, heading", SPRITE_PLACES)
def test_sprite_stands_where_the_turtle_is(main_window, assets_dir, lines, corner, heading):
    with Image.open(assets_dir / sprite_name(heading)) as picture:
        picture = picture.convert("RGB")
    transparent = picture.getpixel((0, picture.height - 1))
    opaque = Image.new("L", picture.size)
    opaque.putdata([0 if rgb == transparent else 255 for rgb in picture.getdata()])
    box = (*corner, corner[0] + picture.width, corner[1] + picture.height)

    main_window.enter(*lines)
    part = main_window.settled_client().crop(box)
    # the picture's own pixels where it is opaque; the drawing shows through elsewhere
    assert differing_pixels(Image.composite(picture, part, opaque), part) == 0, (
        f"{sprite_name(heading)} is not shown with its corner at {corner}"
    )
    main_window.close_with_alt_f()


def close_error_box(main_window):
    """Waits for the error box, the program's own window captioned with the application title,
    closes it with Enter (its OK button) and waits for it to leave the screen."""
    display = main_window.xvfb.display
    box = wait_window(display, BOX_TITLE, main_window.program.pid, timeout=10)
    # Wine gives the box the X keyboard focus, and the main window again once the box has gone:
    # the test moves no focus itself.
    key(display, "Return")
    wait_window_gone(display, box)


# (what, the line, keys before Enter, keys after the box, the line then typed, a client box that
# shows the next command run, and its colour)
AFTER_THE_BOX = [
    # the line stays, the caret after it: two backspaces leave "AV ", and 50 makes it a command
    ("AV 1o: the line kept, nothing selected", "AV 1o", [], ["BackSpace", "BackSpace"], "50",
     (340, 150, 1, 38), BLACK),
    # the failed line stays as selected as before, with the focus: typing replaces it
    ("AV selected: the selection kept", "AV", ["shift+Home"], [], "CT", START_SPRITE, WHITE),
]


@pytest.mark.parametrize(
    "what, line, before, after, then, box, colour", AFTER_THE_BOX, ids=[r[0] for r in AFTER_THE_BOX]
)
def test_error_box_then_the_program_goes_on(
    main_window, what, line, before, after, then, box, colour
):
    display = main_window.xvfb.display
    type_text(display, line)
    key(display, *before, "Return")
    close_error_box(main_window)
    if before:
        main_window.wait_client(lambda c: highlighted(c) > 50, "the selection shown after the box")
    if after:
        key(display, *after)
    main_window.enter(then)
    main_window.wait_client(
        lambda c: is_all(region(c, *box), colour), f"{then} run after the box: {box} all {colour}"
    )
    main_window.close_with_alt_f()


RED = (255, 0, 0)
# Tortue090.bmp too big for the window to make, or far larger than its file holds: DR 90 reports
# the first in the error box, and shows the second at once, its red pixels at the sprite's corner
# and its black (the transparent colour) letting the drawing through. The program goes on.
BIG_PICTURES = [
    ("too big to make", pictures.LINE_TOO_LONG, None),
    ("8192 x 8192 declared, 100 pixels in the file", pictures.BIG_RED_CORNER, (332, 180, 100, 1)),
]


@pytest.mark.parametrize("what, data, red", BIG_PICTURES, ids=[r[0] for r in BIG_PICTURES])
def test_big_picture_file(xvfb, wine, win64_dir, sprite_folder, start_program, what, data, red):
    argv = wine.argv(win64_dir / "win32" / "ravinelle.exe")
    folder = sprite_folder(replace={"Tortue090.bmp": data})
    window = open_main_window(xvfb, start_program(argv, folder, wine.env))
    window.enter("DR 90")
    if red is None:
        close_error_box(window)
        key(xvfb.display, *["BackSpace"] * len("DR 90"))  # the failed line stays
    else:
        window.wait_client(lambda c: is_all(region(c, *red), RED), f"the red pixels of {what}")
    window.enter("AV 100")
    window.wait_client(
        lambda c: is_all(region(c, 341, 188, 60, 1), BLACK), f"the line of AV 100 after {what}"
    )
    window.close_with_alt_f()


# How the focus goes round from the command line: Tab or Shift+Tab pressed, then Enter.
TAB_ORDER = [
    ("Tab: Fermer", ["Tab"], "ends"),
    ("Tab Tab: Exécuter", ["Tab", "Tab"], "runs, the focus on the button"),
    ("Tab x3: Aide", ["Tab"] * 3, "opens the help"),
    ("Tab x4: the command line again", ["Tab"] * 4, "runs, the focus in the command line"),
    ("Shift+Tab: Aide", ["shift+Tab"], "opens the help"),
]


@pytest.mark.parametrize("what, keys, then", TAB_ORDER, ids=[r[0] for r in TAB_ORDER])
def test_tab_order(main_window, what, keys, then):
    display = main_window.xvfb.display
    key(display, *keys, "Return")
    if then == "ends":
        status = main_window.program.wait(20)
        assert status == 0, f"Enter on Fermer ended the program with status {status}"
        return
    if then == "opens the help":
        help_window = wait_window(display, HELP_TITLE, main_window.program.pid, timeout=10)
        key(display, "Return")  # its "&Fermer" has the focus
        wait_window_gone(display, help_window)
    else:
        # the empty line run: the answer stands in the command line, all selected, the
        # selection drawn only while the command line has the focus
        answered = main_window.wait_client(
            lambda c: dark(c) > 100 or highlighted(c) > 500, "the answer to the empty line"
        )
        shown = highlighted(answered) > 500
        assert shown == then.endswith("command line"), f"selection shown: {shown}"
    main_window.close_with_alt_f()


# On a button a letter alone is its Alt+letter: Right goes from "&Fermer" to "Exécuter", where X
# does nothing and A opens the help; closed, the help gives the focus back to "Exécuter", where
# Enter runs the empty line and F ends the program.
def test_letters_and_arrows_on_a_button(main_window):
    display = main_window.xvfb.display
    key(display, "Tab", "Right", "x", "a")
    help_window = wait_window(display, HELP_TITLE, main_window.program.pid, timeout=10)
    key(display, "Return")  # its "&Fermer" has the focus
    wait_window_gone(display, help_window)
    key(display, "Return")
    main_window.wait_client(lambda c: dark(c) > 100, "the answer to the empty line")
    key(display, "f")
    status = main_window.program.wait(20)
    assert status == 0, f"F on Exécuter ended the program with status {status}"


def test_error_box_fits_the_screen(main_window):
    # A line of 100,000 characters quoted in the box's text: the box lies wholly on the screen,
    # its caption and its OK with it, and Enter (OK) closes it; the program goes on.
    display = main_window.xvfb.display
    with clipboard(display, "AV " + "x" * 100000):
        key(display, "ctrl+v", "Return")
        box = wait_window(display, BOX_TITLE, main_window.program.pid, timeout=10)
    geometry = window_geometry(display, box)
    width, height = main_window.xvfb.size
    assert geometry.x >= 0 and geometry.y >= 0, f"the box at {geometry}"
    assert geometry.x + geometry.width <= width and geometry.y + geometry.height <= height, (
        f"the box at {geometry} on a screen of {width} x {height}"
    )
    # OK at the bottom, in the middle: its frame and caption are dark on the face
    def ok_shown():
        picture = main_window.xvfb.screenshot().crop(geometry.box)
        middle = picture.crop((picture.width // 2 - 60, picture.height - 60,
                               picture.width // 2 + 60, picture.height))
        return count(middle, lambda r, g, b: max(r, g, b) < 100) > 20

    wait_until(ok_shown, 10, "the OK button at the bottom of the box")
    key(display, "Return")
    wait_window_gone(display, box)
    key(display, "Home", "shift+End")  # the failed line, all selected: typing replaces it
    main_window.enter("AV 30")
    main_window.wait_client(
        lambda c: is_all(region(c, 340, 160, 1, 20), BLACK), "the line of AV 30 after the box"
    )
    main_window.close_with_alt_f()


def test_windows_carry_the_icon(main_window):
    # The task switcher's and the task bar's icon: on the main window, on the help window, and on
    # the application's hidden window, which owns the task-bar entry (Wine maps it as 1 x 1).
    display = main_window.xvfb.display
    pid = main_window.program.pid
    key(display, "alt+a")
    help_window = wait_window(display, HELP_TITLE, pid, timeout=10)
    hidden = [w for w in find_windows(display, name=f"^{BOX_TITLE}$", pid=pid)
              if window_geometry(display, w).width == 1]
    assert hidden, "the application's hidden window"
    for what, window in (("main", main_window.window), ("help", help_window),
                         ("application", hidden[0])):
        sizes = window_icon_sizes(display, window)
        assert sizes and all(w == h and w >= 16 for w, h in sizes), f"the {what} window's icons: {sizes}"
    key(display, "alt+f")
    wait_window_gone(display, help_window)
    main_window.close_with_alt_f()


# Pasted lines longer than an edit box takes by default (30,000 characters) run whole: AV with a
# distance of 60 written with leading zeros.
LONG_LINES = [31000, 100000]


@pytest.mark.parametrize("length", LONG_LINES)
def test_long_pasted_line_runs_whole(main_window, length):
    display = main_window.xvfb.display
    with clipboard(display, "AV " + "0" * (length - 5) + "60"):
        key(display, "ctrl+v")
        key(display, "Return")
        main_window.wait_client(
            lambda c: is_all(region(c, 340, 150, 1, 30), BLACK),
            f"the line of a {length}-character AV 60",
            timeout=30,  # Wine takes its time over a paste of 100,000 characters on a busy machine
        )
    assert not wine_windows(display, BOX_TITLE), "an error box opened"
    main_window.close_with_alt_f()


# The keys of the help window at its first showing, where its "&Fermer" has the focus.
HELP_KEYS = [("Return", True), ("space", True), ("alt+f", True), ("f", True), ("Escape", False)]


@pytest.mark.parametrize("key_name, closes", HELP_KEYS)
def test_help_window_keys(main_window, key_name, closes):
    display = main_window.xvfb.display
    key(display, "alt+a")
    help_window = wait_window(display, HELP_TITLE, main_window.program.pid, timeout=10)
    if closes:
        key(display, key_name)
    else:
        # Tab after the key moves the focus to the text: once that shows, the key has been
        # handled, and the window must still be there; Alt+F closes it then.
        geometry = window_geometry(display, help_window)
        xvfb = main_window.xvfb
        before = steady(lambda: xvfb.screenshot().crop(geometry.box), "the help window painted")
        key(display, key_name, "Tab")
        wait_until(
            lambda: differing_pixels(xvfb.screenshot().crop(geometry.box), before),
            10,
            "the focus moved to the help text",
        )
        assert help_window in wine_windows(display, HELP_TITLE), f"{key_name} closed the help"
        key(display, "alt+f")
    wait_window_gone(display, help_window)
    # Alt+A left the focus in the command line: a command typed now runs.
    main_window.enter("AV 30")
    main_window.wait_client(
        lambda c: is_all(region(c, 340, 160, 1, 20), BLACK), "the line of AV 30 after the help"
    )
    main_window.close_with_alt_f()


UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ravinelle"
INSTALL_FOLDERS = {
    "programs": r"C:\Program Files",
    "shortcuts": r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs",
}
INSTALLED_NAMES = sorted(
    ["ravinelle.exe", "uninstall.exe", "LICENSE.txt", "README.txt"]
    + [sprite_name(h) for h in range(0, 361, 10)]
)
# A user's own pictures beside the installed ones, named like them.
USER_FILES = ["TortueRouge.bmp", "Tortue090-original.bmp", "Tortues de Léa.bmp"]


class Installs:
    """The installer and the uninstaller run in the module's Wine prefix, silently (/S)."""

    def __init__(self, wine, setup):
        self.wine = wine
        self.setup = setup

    def install(self, folder=None):
        """Runs the installer, into folder (a Windows path) when given; its exit status."""
        args = [f"/D={folder}"] if folder else []
        status, self.output = self.wine.run(self.setup, "/S", *args)
        return status

    def registered(self):
        """The values of the Add/Remove programs entry, {} when there is none."""
        status, output = self.wine.run("reg", "query", UNINSTALL_KEY)
        if status != 0:
            return {}
        values = {}
        for line in output.splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                values[parts[0]] = int(parts[2], 16) if parts[1] == "REG_DWORD" else parts[2]
        return values

    def uninstall(self, folder):
        """Runs the folder's uninstaller silently, as Add/Remove programs' QuietUninstallString
        says; returns its exit status once it has ended, its work done."""
        command = self.registered().get("QuietUninstallString")
        if not command:  # no entry, or not this folder's: the uninstaller itself
            command = f'"{folder / "uninstall.exe"}" /S'
        program, args = re.fullmatch(r'"([^"]+)"((?: \S+)*)', command).groups()
        status, self.output = self.wine.run(program, *args.split())
        return status

    def uninstalled(self, folder):
        """Uninstalls, checking that it succeeded: when it returns, the program's files and its
        entry are gone; the uninstaller's own file goes a moment later, deleted by its copy in
        the temporary folder once it has ended."""
        status = self.uninstall(folder)
        assert status == 0, f"the silent uninstall failed with status {status}:\n{self.output}"
        assert not self.registered(), "the entry left after the uninstaller ended"
        left = {p.name for p in folder.iterdir()} & set(INSTALLED_NAMES) if folder.exists() else set()
        assert left <= {"uninstall.exe"}, f"installed files left after the uninstaller ended: {left}"
        wait_until(lambda: not (folder / "uninstall.exe").exists(), 30, "the uninstaller's file deleted")


@pytest.fixture
def installs(wine, win64_dir):
    """Installs; after the test, what it installed is uninstalled and its folders removed, so that
    the next test finds the prefix as it was."""
    setups = sorted(win64_dir.glob("ravinelle-*-setup.exe"))
    assert len(setups) == 1, f"one installer in {win64_dir}: {setups}"
    made = Installs(wine, setups[0])
    yield made
    wine.end_all()  # a program the test left running would keep the uninstaller from its work
    try:
        location = made.registered().get("InstallLocation")
        if location:
            folder = wine.unix_path(location)
            if (folder / "uninstall.exe").exists():
                made.uninstalled(folder)
    finally:
        for folder in (r"C:\Program Files\Ravinelle", r"C:\Jeux", r"C:\bloque"):
            path = wine.unix_path(folder)
            if path.is_dir():
                shutil.rmtree(path, ignore_errors=True)
            else:
                path.unlink(missing_ok=True)
        wine.unix_path(INSTALL_FOLDERS["shortcuts"] + r"\Ravinelle.lnk").unlink(missing_ok=True)
        wine.run("reg", "delete", UNINSTALL_KEY, "/f")


def shortcut_working_folder(link):
    """The working folder that a shell link (.lnk) file names, or None."""
    data = link.read_bytes()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C  # after the header
    if flags & 0x01:  # a target ID list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & 0x02:  # link information
        at += struct.unpack_from("<I", data, at)[0]
    unicode = flags & 0x80
    for bit in (0x04, 0x08, 0x10):  # its strings in this order: name, relative path, folder
        if not flags & bit:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        size = count * (2 if unicode else 1)
        text = data[at + 2 : at + 2 + size].decode("utf-16-le" if unicode else "cp1252")
        at += 2 + size
        if bit == 0x10:
            return text.rstrip("\x00")  # Wine counts the terminating null in
    return None


# Where Wine's menu builder, left on, writes the Start menu's entries: outside the test's folders.
HOME_MENU_FOLDERS = [".local/share/applications", ".local/share/desktop-directories",
                     ".local/share/icons", ".config/menus"]


def test_installer_installs_starts_and_uninstalls(xvfb, wine, installs, start_program, tmp_path):
    folders = {what: wine.unix_path(path) for what, path in INSTALL_FOLDERS.items()}
    folders.update((name, Path.home() / name) for name in HOME_MENU_FOLDERS)

    def files():
        return {what: sorted(map(str, folder.rglob("*"))) for what, folder in folders.items()}

    before = files()
    assert installs.install() == 0, f"the silent install failed:\n{installs.output}"
    installed = folders["programs"] / "Ravinelle"
    link = folders["shortcuts"] / "Ravinelle.lnk"
    names = sorted(p.name for p in installed.iterdir())
    assert names == INSTALLED_NAMES, "the installed files"
    now = files()
    assert {f: now[f] for f in HOME_MENU_FOLDERS} == {f: before[f] for f in HOME_MENU_FOLDERS}, (
        "Start-menu files written into the home folder"
    )
    working = shortcut_working_folder(link)
    assert working and wine.unix_path(working) == installed, "the shortcut's working folder"
    assert wine.run("reg", "query", UNINSTALL_KEY)[0] == 0, "Add/Remove programs' key"

    # Started from a folder without pictures as the Start menu starts it: turning loads a picture
    # from the working folder, so the line after it is drawn and no error box opens. start returns
    # once the program runs (Wine 10's start /wait does not wait for a shortcut's program); the
    # program is the process that shows the window.
    launcher = start_program(wine.argv("start", "/unix", link), tmp_path, wine.env)
    status = launcher.wait(60)
    assert status == 0, f"starting the shortcut failed with status {status}:\n{launcher.output()}"
    window = open_main_window(xvfb, launcher, pid=False)
    pid = window_pid(xvfb.display, window.window)
    window.enter("DR 90", "AV 40")
    client = window.settled_client()
    assert is_all(region(client, 341, 188, 39, 1), BLACK), "the line of AV 40 at heading 90"
    assert not wine_windows(xvfb.display, BOX_TITLE), "an error box opened"
    key(xvfb.display, "alt+f")
    wait_window_gone(xvfb.display, window.window)
    wait_until(lambda: process_ended(pid), 20, "the program to end after Alt+F")

    installs.uninstalled(installed)
    assert not installed.exists(), f"{installed} left"
    assert files() == before, "files left behind"


def test_add_remove_programs_entry(wine, installs):
    assert installs.install() == 0, f"the silent install failed:\n{installs.output}"
    installed = wine.unix_path(r"C:\Program Files\Ravinelle")
    entry = installs.registered()
    size = sum(p.stat().st_size for p in installed.iterdir())
    assert entry["InstallLocation"] == r"C:\Program Files\Ravinelle"
    assert entry["DisplayIcon"] == r"C:\Program Files\Ravinelle\ravinelle.exe,0"
    assert re.fullmatch(r"\d+\.\d+\.\d+", entry["DisplayVersion"]), entry["DisplayVersion"]
    assert abs(entry["EstimatedSize"] - size / 1024) < 64, f"EstimatedSize {entry} for {size} bytes"


def test_uninstaller_keeps_the_users_files(wine, installs):
    assert installs.install() == 0, f"the silent install failed:\n{installs.output}"
    installed = wine.unix_path(r"C:\Program Files\Ravinelle")
    for name in USER_FILES:
        (installed / name).write_bytes(b"BM a picture of the user's")
    installs.uninstalled(installed)
    assert sorted(p.name for p in installed.iterdir()) == sorted(USER_FILES), (
        "exactly the installed files removed, the folder kept for the user's"
    )


def test_reinstall_goes_into_the_first_folder(wine, installs):
    chosen = r"C:\Jeux\Ravinelle"
    assert installs.install(chosen) == 0, f"the first install failed:\n{installs.output}"
    assert installs.install() == 0, f"the silent reinstall failed:\n{installs.output}"
    assert sorted(p.name for p in wine.unix_path(chosen).iterdir()) == INSTALLED_NAMES
    assert not wine.unix_path(r"C:\Program Files\Ravinelle").exists(), "a second copy"
    assert installs.registered()["InstallLocation"] == chosen


def test_reinstall_elsewhere_removes_the_first_copy(wine, installs):
    # /D= takes no quotes, and Wine quotes an argument with a blank: folders without blanks
    first, second = r"C:\Jeux\Ravinelle", r"C:\Jeux\Tortue"
    assert installs.install(first) == 0, f"the first install failed:\n{installs.output}"
    (wine.unix_path(first) / USER_FILES[0]).write_bytes(b"BM the user's")
    assert installs.install(second) == 0, f"the second install failed:\n{installs.output}"
    assert [p.name for p in wine.unix_path(first).iterdir()] == [USER_FILES[0]], (
        "the first copy removed by its uninstaller, the user's file kept"
    )
    assert sorted(p.name for p in wine.unix_path(second).iterdir()) == INSTALLED_NAMES
    assert installs.registered()["InstallLocation"] == second


# The installer's and the uninstaller's exit codes (README.md, "Windows").
EXIT_RUNNING, EXIT_FOLDER, EXIT_OLD_COPY, EXIT_KEPT = 3, 4, 5, 6


def test_install_and_uninstall_refused_while_the_program_runs(xvfb, wine, installs, start_program):
    windows_folder = r"C:\Jeux\Ravinelle"
    assert installs.install(windows_folder) == 0, f"the silent install failed:\n{installs.output}"
    installed = wine.unix_path(windows_folder)
    program = start_program(wine.argv(installed / "ravinelle.exe"), installed, wine.env)
    window = open_main_window(xvfb, program)
    stamps = {p.name: p.stat().st_mtime_ns for p in installed.iterdir()}

    assert installs.install() == EXIT_RUNNING, "an install over the running program"
    # the silent uninstall that a deployment tool runs waits, and says it removed nothing
    assert installs.uninstall(installed) == EXIT_RUNNING, "an uninstall under the running program"
    assert {p.name: p.stat().st_mtime_ns for p in installed.iterdir()} == stamps, "files changed"
    assert installs.registered(), "the entry removed"

    window.close_with_alt_f()
    installs.uninstalled(installed)  # once closed: done, and all gone, when it returns
    assert not installed.exists(), f"{installed} left"


# (what, the folder given to /D=, made a file first)
UNUSABLE_FOLDERS = [
    ("a file's path", r"C:\bloque", True),
    ("a missing drive", r"Q:\Ravinelle", False),
]


@pytest.mark.parametrize("what, folder, is_file", UNUSABLE_FOLDERS, ids=[r[0] for r in UNUSABLE_FOLDERS])
def test_silent_install_that_cannot_install_says_so(wine, wine_prefix, installs, what, folder, is_file):
    if is_file:
        wine.unix_path(folder).write_bytes(b"not a folder")
    else:
        assert not (wine_prefix / "dosdevices" / folder[:2].lower()).exists(), f"{folder[:2]} exists"
    before = sorted(map(str, wine.unix_path(r"C:\Program Files").rglob("*")))
    assert installs.install(folder) == EXIT_FOLDER, f"installing into {what}:\n{installs.output}"
    assert not installs.registered(), "an entry in Add/Remove programs"
    assert sorted(map(str, wine.unix_path(r"C:\Program Files").rglob("*"))) == before
    if is_file:
        assert wine.unix_path(folder).read_bytes() == b"not a folder", "the file changed"


def test_install_keeps_an_old_copy_that_cannot_be_removed(wine, win64_dir, installs):
    # A picture of the old copy held open by another program (a picture viewer) cannot be
    # deleted: its uninstaller fails, and the install stops with the old copy and its entry kept.
    first, second = r"C:\Jeux\Ravinelle", r"C:\Jeux\Tortue"
    assert installs.install(first) == 0, f"the first install failed:\n{installs.output}"
    holder = subprocess.Popen(wine.argv(win64_dir / "tests" / "hold_file.exe", first + r"\Tortue090.bmp"),
                              env=wine.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        assert holder.stdout.readline().strip() == b"held", "hold_file did not open the picture"
        assert installs.install(second) == EXIT_OLD_COPY, f"the second install:\n{installs.output}"
        kept = sorted(p.name for p in wine.unix_path(first).iterdir())
        assert "Tortue090.bmp" in kept and "uninstall.exe" in kept, f"the old copy's files: {kept}"
        assert not wine.unix_path(second).exists() or not any(wine.unix_path(second).iterdir()), (
            "files installed into the new folder"
        )
        assert installs.registered()["InstallLocation"] == first
    finally:
        holder.stdin.close()
        holder.wait(30)
    # the old copy's uninstaller, kept, finishes the work once the picture is free
    assert installs.install(second) == 0, f"the install once the file is free:\n{installs.output}"
    assert not wine.unix_path(first).exists(), "the old copy left"
    assert sorted(p.name for p in wine.unix_path(second).iterdir()) == INSTALLED_NAMES


def test_downloads_as_windows_opens_them(win64_dir):
    # The zip's texts as every Notepad since Windows 7 reads them; the program stripped; each of
    # the three executables with its own version information, the release's version in it, and
    # declared DPI-aware.
    (setup,) = win64_dir.glob("ravinelle-*-setup.exe")
    version = setup.name[len("ravinelle-"):-len("-setup.exe")]
    with zipfile.ZipFile(win64_dir / f"ravinelle-{version}-win64.zip") as archive:
        texts = {name: archive.read(f"ravinelle-{version}-win64/{name}") for name in ("README.txt", "LICENSE.txt")}
    for name, text in texts.items():
        assert text.count(b"\n") == text.count(b"\r\n") > 10, f"{name}: not CRLF throughout"
    readme = texts["README.txt"]
    assert readme.startswith(b"\xef\xbb\xbf"), "README.txt has no UTF-8 byte-order mark"
    assert "Entrée" in readme[3:].decode("utf-8")
    # the commands' two columns apart
    assert re.search(r"de n degrés {2,}GA n ", readme.decode("utf-8-sig")), "DR n and GA n run together"

    program = PeFile(win64_dir / "win32" / "ravinelle.exe")
    assert (program.symbol_table, program.symbols) == (0, 0), "ravinelle.exe has a symbol table"
    debug = [name for name, *_ in program.sections if name.startswith((".debug", "/"))]
    assert not debug, f"ravinelle.exe has debug sections {debug}"

    described = {
        win64_dir / "win32" / "ravinelle.exe": ("ravinelle.exe", "Ravinelle, la tortue Logo"),
        setup: (setup.name, "Installation de Ravinelle"),
        win64_dir / "win32" / "uninstall.exe": ("uninstall.exe", "Désinstallation de Ravinelle"),
    }
    for path, (name, description) in described.items():
        fields = PeFile(path).version_strings()
        expected = {"CompanyName": "Ravinelle", "ProductName": "Ravinelle", "ProductVersion": version,
                    "FileVersion": version, "OriginalFilename": name, "FileDescription": description}
        assert {k: fields.get(k) for k in expected} == expected, f"{path.name}: {fields}"
        assert fields.get("LegalCopyright"), f"{path.name}: no LegalCopyright"
        # sharp at any scale: Windows would otherwise stretch the window's bitmap
        assert re.search(r"<(\w+:)?dpiAware[^>]*>\s*true", PeFile(path).manifest()), (
            f"{path.name} is not declared DPI-aware"
        )
