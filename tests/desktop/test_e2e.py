"""The program in a real X window under a private Xvfb: keys typed as a user types them, the
screen read from the server's framebuffer, the exit status after Alt+F."""

from dataclasses import dataclass

import pytest

from helpers import (
    find_windows,
    focus_window,
    key,
    move_pointer,
    type_text,
    wait_until,
    window_class,
    window_geometry,
)
from pixels import BLACK, WHITE, is_all, region
from program import Program, executable_title, make_sprite_folder, program_environment

MAIN_TITLE = "^Ravinelle$"
CLIENT_SIZE = (688, 470)
# poDesigned: where the window stands; with no window manager the frame is the client area itself.
CLIENT_POSITION = (216, 238)


@dataclass
class MainWindow:
    program: Program
    window: int
    x: int
    y: int
    display: str

    def client(self, image):
        """The main window's client area cut out of a screenshot."""
        return image.crop((self.x, self.y, self.x + CLIENT_SIZE[0], self.y + CLIENT_SIZE[1]))


def open_main_window(display, env, program_path, folder, start):
    program = start([program_path], folder, program_environment(env))

    def window():
        assert program.running(), f"the program ended before showing its window:\n{program.output()}"
        found = find_windows(display, name=MAIN_TITLE)
        return found[0] if found else None

    wid = wait_until(window, 15, "a window named Ravinelle")
    geometry = window_geometry(display, wid)
    focus_window(display, wid)
    move_pointer(display, 1279, 1023)  # the pointer, which the framebuffer shows, out of the way
    return MainWindow(program, wid, geometry.x, geometry.y, display)


def run_lines(display, lines):
    for line in lines:
        type_text(display, line)
        key(display, "Return")


@pytest.fixture
def main_window(xvfb, program_path, sprite_folder, start_program):
    return open_main_window(xvfb.display, xvfb.env, program_path, sprite_folder(), start_program)


def test_window_size_place_and_class(xvfb, main_window, program_path):
    geometry = window_geometry(xvfb.display, main_window.window)
    assert (geometry.width, geometry.height) == CLIENT_SIZE, "the main window's client size"
    assert (geometry.x, geometry.y) == CLIENT_POSITION, "the main window's designed place"
    # The application title, from the executable's name, is the window class.
    assert window_class(xvfb.display, main_window.window) == (
        program_path.name,
        executable_title(program_path),
    ), "WM_CLASS: the executable's name and the application title"


@pytest.fixture(scope="module")
def pen_up_then_down(xvfb, program_path, assets_dir, tmp_path_factory):
    """The client area after LC, AV 50, BC, AV 50 from the start."""
    folder = make_sprite_folder(tmp_path_factory.mktemp("pen"), assets_dir)
    programs = []

    def start(argv, cwd, env):
        programs.append(Program(argv, cwd, env, folder / "program.log"))
        return programs[-1]

    try:
        window = open_main_window(xvfb.display, xvfb.env, program_path, folder, start)
        run_lines(xvfb.display, ["LC", "AV 50", "BC", "AV 50"])
        # the second half of the line, drawn by the last command
        return wait_until(
            lambda: (lambda c: c if is_all(region(c, 340, 100, 1, 39), BLACK) else None)(
                window.client(xvfb.screenshot())
            ),
            10,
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


@pytest.mark.parametrize("what, box, colour", PEN_UP_THEN_DOWN, ids=[r[0] for r in PEN_UP_THEN_DOWN])
def test_pen_up_then_down(pen_up_then_down, what, box, colour):
    part = region(pen_up_then_down, *box)
    assert is_all(part, colour), f"{what}: {box} should be all {colour}, holds {part.getcolors()}"
