"""The program in a real X window under a private Xvfb: keys typed as a user types them, the
screen read from the server's framebuffer, the exit status after Alt+F."""

import os
import re

import pytest

from helpers import (
    click,
    clipboard,
    find_windows,
    focus_window,
    key,
    move_pointer,
    type_text,
    wait_until,
    window_class,
    window_geometry,
    window_name,
)
import pictures
from pixels import BLACK, WHITE, count, differing_pixels, is_all, region
from layout import FORM1
from main_window import CLIENT_SIZE, MainWindow
from program import Program, executable_title, make_sprite_folder, program_environment
from servers import Xvfb

MAIN_TITLE = "^Ravinelle$"
# poDesigned: where the window stands; with no window manager the frame is the client area itself.
CLIENT_POSITION = tuple(FORM1["place"])


class LinuxMainWindow(MainWindow):
    def other_window(self, name):
        """A visible window named exactly name other than the main window, or None."""
        named = find_windows(self.display, name=f"^{re.escape(name)}$")
        found = [w for w in named if w != self.window]
        return found[0] if found else None

    def wait_window(self, name):
        return wait_until(lambda: self.other_window(name), 10, f"a window named {name}")

    def wait_closed(self, name):
        wait_until(lambda: self.other_window(name) is None, 10, f"the window named {name} to close")


def open_main_window(xvfb, program_path, folder, start):
    """Starts the program in folder, and returns its main window once it is painted."""
    program = start([program_path], folder, program_environment(xvfb.env))

    def window():
        assert program.running(), f"the program ended before its window:\n{program.output()}"
        found = find_windows(xvfb.display, name=MAIN_TITLE)
        return found[0] if found else None

    wid = wait_until(window, 15, "a window named Ravinelle")
    geometry = window_geometry(xvfb.display, wid)
    return LinuxMainWindow.take(xvfb, program, wid, geometry.x, geometry.y)


@pytest.fixture
def main_window(xvfb, program_path, sprite_folder, start_program):
    return open_main_window(xvfb, program_path, sprite_folder(), start_program)


def test_window_size_place_and_class(xvfb, main_window, program_path):
    geometry = window_geometry(xvfb.display, main_window.window)
    assert (geometry.width, geometry.height) == CLIENT_SIZE, "the main window's client size"
    assert (geometry.x, geometry.y) == CLIENT_POSITION, "the main window's designed place"
    # The application title, from the executable's name, is the window class.
    assert window_class(xvfb.display, main_window.window) == (
        program_path.name,
        executable_title(program_path),
    ), "WM_CLASS: the executable's name and the application title"


# (screen size, the main window's place on it): the designed place where the whole window fits,
# else moved just enough up or left.
SMALL_SCREENS = [
    ((1024, 600), (CLIENT_POSITION[0], 600 - CLIENT_SIZE[1])),
    ((800, 480), (800 - CLIENT_SIZE[0], 480 - CLIENT_SIZE[1])),
    ((904, 708), CLIENT_POSITION),  # exactly the room of the designed place
]


@pytest.mark.parametrize("screen, place", SMALL_SCREENS, ids=[f"{w}x{h}" for (w, h), _ in SMALL_SCREENS])
def test_window_placed_wholly_on_a_small_screen(program_path, sprite_folder, start_program, screen, place):
    small = Xvfb(*screen)
    try:
        window = open_main_window(small, program_path, sprite_folder(), start_program)
        geometry = window_geometry(small.display, window.window)
        assert (geometry.x, geometry.y) == place, f"the main window's place on a {screen} screen"
        key(small.display, "alt+f")
        assert window.program.wait(20) == 0
    finally:
        small.close()


@pytest.mark.parametrize("length", [33000, 100000])
def test_long_pasted_line_runs_whole(xvfb, main_window, length):
    # Longer than the 32,767 characters that a Qt line edit takes by default.
    with clipboard(xvfb.display, "AV " + "0" * (length - 5) + "60"):
        key(xvfb.display, "ctrl+v", "Return")
        main_window.wait_client(
            lambda c: is_all(region(c, 340, 150, 1, 30), BLACK), f"the line of a {length}-character AV 60"
        )
    key(xvfb.display, "alt+f")
    assert main_window.program.wait(20) == 0


@pytest.fixture(scope="module")
def pen_up_then_down(xvfb, program_path, assets_dir, tmp_path_factory):
    """The client area after LC, AV 50, BC, AV 50 from the start."""
    folder = make_sprite_folder(tmp_path_factory.mktemp("pen"), assets_dir)
    programs = []

    def start(argv, cwd, env):
        programs.append(Program(argv, cwd, env, folder / "program.log"))
        return programs[-1]

    try:
        window = open_main_window(xvfb, program_path, folder, start)
        window.enter("LC", "AV 50", "BC", "AV 50")
        # the second half of the line, drawn by the last command
        return window.wait_client(
            lambda c: is_all(region(c, 340, 100, 1, 39), BLACK),
            "the line of the last AV 50 at client column 340, rows 100 to 138",
        )
    finally:
        for program in programs:
            program.close()


# Client coordinates: the drawing area lies at (8, 8), so the turtle's column 332 is x 340. The pen
# was up for the first 50 pixels (rows 180 to 131) and down for the next 50 (130 to 81). The
# sprite stands at (325, 73), 27 x 27: it covers rows 73 to 99 of the window.
PEN_UP_THEN_DOWN = [
    ("the second half, drawn with the pen down", (340, 100, 1, 39), BLACK),
    ("the first half, not drawn with the pen up", (340, 139, 1, 50), WHITE),
    ("left of the line: one pixel wide", (339, 120, 1, 1), WHITE),
    ("right of the line: one pixel wide", (341, 120, 1, 1), WHITE),
    ("a black pixel of the turtle", (331, 87, 1, 1), BLACK),
    ("a white pixel of the turtle: the drawing shows", (325, 73, 1, 1), WHITE),
    ("the line through a white pixel of the turtle", (340, 98, 1, 1), BLACK),
    ("nothing left where the turtle started", (345, 181, 1, 1), WHITE),
]


@pytest.mark.parametrize(
    "what, box, colour", PEN_UP_THEN_DOWN, ids=[r[0] for r in PEN_UP_THEN_DOWN]
)
def test_pen_up_then_down(pen_up_then_down, what, box, colour):
    part = region(pen_up_then_down, *box)
    assert is_all(part, colour), f"{what}: {box} should be all {colour}, holds {part.getcolors()}"


# The command line's text area, inside its frame (client 304, 384, 281 x 23); the frame itself is
# drawn in the highlight colour while the command line has the focus.
EDIT_AREA = (308, 388, 273, 15)


def highlighted(client):
    """Pixels of the command line's text area in the (blue) highlight colour."""
    return count(region(client, *EDIT_AREA), lambda r, g, b: b - r > 0.25 * 255)


def dark(client):
    """Pixels of the command line's text area darker than 65 % grey: black text, or the grey
    highlight of a disabled edit box, but not the light grey text of one."""
    return count(region(client, *EDIT_AREA), lambda r, g, b: max(r, g, b) < 0.65 * 255)


def test_selection_drawn_only_with_the_focus(xvfb, main_window):
    # "Exécuter" clicked on the empty line: the answer stands selected in the command line, but its
    # selection is not drawn while the button has the focus, nor while the help window is open.
    d = xvfb.display
    click(d, main_window.x + 637, main_window.y + 396)
    move_pointer(d, 1279, 1023)
    client = main_window.wait_client(
        lambda c: dark(c) > 100, "the answer in the command line after Exécuter"
    )
    assert highlighted(client) == 0, "the command line draws its selection without the focus"

    key(d, "alt+a")
    help_window = main_window.wait_window("Ravinelle - Aide")
    client = main_window.wait_client(
        lambda c: dark(c) < 50, "the command line drawn disabled under the help window"
    )
    assert (
        highlighted(client) == 0
    ), "the command line, disabled under the help window, draws its selection"

    focus_window(d, help_window)
    key(d, "Return")  # "&Fermer" has the focus
    main_window.wait_closed("Ravinelle - Aide")
    key(d, "shift+Tab", "shift+Tab")  # from "Exécuter" back to the command line: all selected
    main_window.wait_client(
        lambda c: highlighted(c) > 500, "the selection shown with the focus back"
    )


def close_error_box(xvfb, window, title):
    """Waits for the error box captioned title, closes it with Enter (its OK button) once it is
    painted, and returns its picture."""
    box = window.wait_window(title)
    assert window_name(xvfb.display, box) == title, "the error box's caption"
    geometry = window_geometry(xvfb.display, box)
    pictures = []

    def painted():
        picture = xvfb.screenshot().crop(geometry.box)
        pictures.append(picture)
        # painted: black text shows, and two pictures in a row are alike
        return (
            len(pictures) > 1
            and differing_pixels(pictures[-2], picture) == 0
            and count(picture, lambda r, g, b: max(r, g, b) < 64) > 20
        )

    wait_until(painted, 10, f"the error box {title} painted")
    focus_window(xvfb.display, box)
    key(xvfb.display, "Return")
    window.wait_closed(title)
    return pictures[-1]


def test_error_box_shows_its_text_as_it_is(xvfb, main_window, program_path):
    # The reference line says the same characters with the tags in an order that never reads as
    # markup; both boxes must come out as wide, and alike beyond the tags.
    title = executable_title(program_path)
    boxes = []
    # "'</B>1<B> &AMP;' is not a valid integer value." and "'<B>1</B> &AMP;' ..."
    for line in ["AV </b>1<b> &amp;", "AV <b>1</b> &amp;"]:
        key(xvfb.display, "ctrl+a")
        main_window.enter(line)
        boxes.append(close_error_box(xvfb, main_window, title))
    plain, tagged = boxes
    assert tagged.size == plain.size, (
        f"the error box for <b>1</b> &amp; is {tagged.size}, its text read as markup"
        f" ({plain.size} shown as it is)"
    )

    def right_half(picture):
        return picture.crop((picture.width - picture.width // 2, 0, picture.width, picture.height))

    assert differing_pixels(right_half(tagged), right_half(plain)) == 0, (
        "the error box's text after the tags differs from the same text shown as it is"
    )
    assert differing_pixels(tagged, plain) != 0, "the two error boxes show the same text"


def test_failed_line_stays_selected_after_the_error_box(xvfb, main_window, program_path):
    # After the box the command line is as the failing command left it: AV, all selected by
    # Shift+Home, with the focus; typing replaces the selection, and the next command runs.
    d = xvfb.display
    title = executable_title(program_path)
    key(d, "ctrl+a")
    type_text(d, "AV")
    key(d, "shift+Home", "Return")
    close_error_box(xvfb, main_window, title)
    main_window.wait_client(
        lambda c: highlighted(c) > 50, "the failed line shown selected after the box"
    )
    main_window.enter("CT")
    main_window.wait_client(
        lambda c: c.getpixel((331, 87)) == WHITE,
        "the turtle hidden by CT, typed over the selected line",
    )


def test_alt_f_ends_the_program_with_status_0(xvfb, main_window):
    key(xvfb.display, "alt+f")  # clicks "&Fermer"
    status = main_window.program.wait(5)
    assert status == 0, f"the program ended with status {status}:\n{main_window.program.output()}"


# Tortue090.bmp missing, cut short, or no picture at all: DR 90 reports it in an error box and
# keeps the old turtle picture; the program goes on, the heading turned.
BAD_TORTUE090 = [
    ("missing", [h for h in range(0, 361, 10) if h != 90], {}),
    ("cut to 10 bytes", range(0, 361, 10), {"Tortue090.bmp": b"BM" + bytes(8)}),
    ("a text file", range(0, 361, 10), {"Tortue090.bmp": (b"no picture here\n" * 7)[:100]}),
    ("too big to make", range(0, 361, 10), {"Tortue090.bmp": pictures.LINE_TOO_LONG}),
]


@pytest.mark.parametrize(
    "what, headings, replace", BAD_TORTUE090, ids=[r[0] for r in BAD_TORTUE090]
)
def test_bad_picture_file_is_reported_and_the_program_goes_on(
    xvfb, program_path, sprite_folder, start_program, what, headings, replace
):
    d = xvfb.display
    folder = sprite_folder(headings=headings, replace=replace)
    window = open_main_window(xvfb, program_path, folder, start_program)
    centre = (308, 148, 64, 64)  # the turtle at the drawing area's centre, and around it
    before = region(window.client(), *centre)
    window.enter("DR 90")
    close_error_box(xvfb, window, executable_title(program_path))
    after = region(window.client(), *centre)
    assert (
        differing_pixels(before, after) == 0
    ), f"DR 90 with Tortue090.bmp {what} changed the turtle"
    # The failed line stays in the command line: replaced, it runs, heading 90: a line to the right
    # along client row 188 from column 340.
    key(d, "ctrl+a")
    window.enter("AV 100")
    window.wait_client(
        lambda c: is_all(region(c, 341, 188, 60, 1), BLACK),
        f"the line of AV 100 at heading 90 after the box for Tortue090.bmp {what}",
    )
    key(d, "alt+f")
    assert window.program.wait(5) == 0, "the exit status after Alt+F"


def peak_memory_kib(pid):
    """The process's peak resident memory (VmHWM), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmHWM in /proc/{pid}/status")


def turtle_after_dr_90(xvfb, program_path, folder, start_program):
    """The drawing area's centre after DR 90, once the turtle there has changed, and the program."""
    window = open_main_window(xvfb, program_path, folder, start_program)
    centre = (308, 148, 64, 64)  # the turtle at the drawing area's centre, and around it
    before = region(window.client(), *centre)
    window.enter("DR 90")
    after = window.wait_client(
        lambda c: differing_pixels(region(c, *centre), before) > 0,
        "the turtle turned to 90 degrees",
    )
    return region(after, *centre), window


def test_huge_sparse_picture_file_is_read_only_as_far_as_its_picture(
    xvfb, program_path, sprite_folder, start_program
):
    # A valid Tortue090.bmp followed by 6 GiB of zeros (a sparse file, as a broken copy can leave):
    # the program reads the picture and no further, so DR 90 shows it at once and the memory stays
    # the size of a small program's.
    expected, window = turtle_after_dr_90(
        xvfb, program_path, sprite_folder(name="whole"), start_program
    )
    key(xvfb.display, "alt+f")
    assert window.program.wait(5) == 0, "the exit status after Alt+F"

    folder = sprite_folder(name="sparse")
    os.truncate(folder / "Tortue090.bmp", 6 << 30)
    shown, window = turtle_after_dr_90(xvfb, program_path, folder, start_program)
    assert differing_pixels(shown, expected) == 0, "the 90-degree turtle, as from the whole file"
    assert window.other_window(executable_title(program_path)) is None, "no error box"
    peak = peak_memory_kib(window.program.pid)
    assert peak < 100 * 1024, f"peak memory {peak} KiB, 100 MiB at most"
    key(xvfb.display, "alt+f")
    assert window.program.wait(5) == 0, "the exit status after Alt+F"


RED = (255, 0, 0)
# Pictures far larger than their files, which load at the cost of their bytes: (what, the file,
# the client box that shows their red pixels at the sprite's corner (332, 180)).
BIG_PICTURES = [
    ("8192 x 8192 declared, 100 pixels in the file", pictures.BIG_RED_CORNER, (332, 180, 100, 1)),
    ("1 x 2 RLE8 and 64 MiB of runs past its edge", pictures.runs_past_the_edge(64), (332, 180, 1, 1)),
]


@pytest.mark.parametrize("what, data, box", BIG_PICTURES, ids=[r[0] for r in BIG_PICTURES])
def test_big_picture_loads_and_shows_its_part(
    xvfb, program_path, sprite_folder, start_program, what, data, box
):
    folder = sprite_folder(replace={"Tortue090.bmp": data})
    window = open_main_window(xvfb, program_path, folder, start_program)
    window.enter("DR 90")
    window.wait_client(lambda c: is_all(region(c, *box), RED), f"the red pixels of {what}")
    assert window.other_window(executable_title(program_path)) is None, "no error box"
    # Its black is transparent: the drawing shows through, and the next command draws there.
    window.enter("AV 100")
    window.wait_client(
        lambda c: is_all(region(c, 341, 188, 60, 1), BLACK), f"the line of AV 100 under {what}"
    )
    peak = peak_memory_kib(window.program.pid)
    assert peak < 100 * 1024, f"peak memory {peak} KiB, 100 MiB at most"
    key(xvfb.display, "alt+f")
    assert window.program.wait(5) == 0, "the exit status after Alt+F"
