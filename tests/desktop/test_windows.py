"""The Windows program, ravinelle.exe of build-win64, under Wine in a real X window: commands
typed as a user types them, pixels read from the X server's framebuffer."""
import subprocess

import pytest
from PIL import Image, ImageChops

from wine import ASSETS, P_ORIGIN, poll
from wine import display, linux_program, sprite_dir, wine_env, windows_program  # noqa: F401

BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def pixel(image, x, y):
    return image.getpixel((x, y))


def test_drawing_matches_the_linux_program(windows_program, linux_program, display):
    lines = ["AV 100", "DR 90", "AV 50", "GA 45", "RE 80", "LC", "AV 30", "BC", "DR 200",
             "AV 2147483647", "ORIGINE", "GA 30", "AV 120", "CT"]
    win = windows_program()
    win.type(*lines)
    # The last line ends at (272, 76); its pixel next to the end shows that all have run.
    windows_drawing = poll(lambda: win.drawing() if pixel(win.drawing(), 273, 78) == BLACK
                           else None, what="the Windows drawing")
    win.key("alt+f")
    assert win.wait_end() == 0
    poll(lambda: not display.windows("Ravinelle"), what="the Windows program to leave the screen")

    linux = linux_program()
    linux.type(*lines)
    linux_drawing = poll(lambda: linux.drawing() if pixel(linux.drawing(), 273, 78) == BLACK
                         else None, what="the Linux drawing")
    linux.key("alt+f")
    assert linux.wait_end() == 0

    difference = ImageChops.difference(windows_drawing, linux_drawing).getbbox()
    assert difference is None, f"the drawings differ within {difference}"


@pytest.mark.parametrize("lines, left_top, picture", [
    ([], (332, 180), "Tortue000.bmp"),  # the built-in turtle, at rest
    (["AV 0"], (325, 173), "Tortue000.bmp"),
    (["DR 90", "AV 50"], (375, 173), "Tortue090.bmp"),
    (["GA 135", "LC", "AV 100", "ORIGINE"], (332, 180), "Tortue000.bmp"),
])
def test_sprite_stands_where_the_turtle_is(windows_program, lines, left_top, picture):
    win = windows_program()
    win.type(*lines)
    sprite = Image.open(ASSETS / picture).convert("RGB")
    transparent = pixel(sprite, 0, sprite.height - 1)
    left, top = left_top

    def shown():
        client = win.client()
        for y in range(sprite.height):
            for x in range(sprite.width):
                colour = pixel(sprite, x, y)
                if colour != transparent and pixel(client, left + x, top + y) != colour:
                    return None
        return client

    client = poll(shown, what=f"{picture} at {left_top}")
    # The transparent pixels let the drawing show: white here, away from any line.
    assert pixel(client, left, top) == WHITE
    win.key("alt+f")
    assert win.wait_end() == 0


def test_error_box_then_the_program_goes_on(windows_program, display):
    win = windows_program()
    win.type("AV 1o")
    box = poll(lambda: display.windows("ravinelle"), what="the error box")  # the title
    win.key("Return")  # OK
    poll(lambda: not display.windows("ravinelle"), what="the error box to close")
    # The failed line is still there, the caret after it and nothing selected: two backspaces
    # leave "AV ", and the 50 typed after them makes a command that draws.
    win.key("BackSpace", "BackSpace")
    win.type("50")
    x, y = 332 + P_ORIGIN[0], 180 + P_ORIGIN[1]
    client = poll(lambda: win.client() if pixel(win.client(), x, y - 49) == BLACK else None,
                  what="the line of AV 50")
    assert pixel(client, x, y - 75) == WHITE  # above the sprite: the line is 50 long
    assert box
    win.key("alt+f")
    assert win.wait_end() == 0


@pytest.mark.parametrize("keys, then", [
    (["Tab"], "ends"),                   # "&Fermer" comes first after the command line
    (["Tab", "Tab"], "answers"),          # "Exécuter" runs the empty line
    (["Tab", "Tab", "Tab"], "helps"),     # "&Aide"
    (["Tab", "Tab", "Tab", "Tab"], "answers"),  # round again to the command line
    (["shift+Tab"], "helps"),
])
def test_tab_order(windows_program, display, keys, then):
    win = windows_program()
    win.key(*keys, "Return")
    if then == "ends":
        assert win.wait_end() == 0
        return
    if then == "helps":
        poll(lambda: display.windows("Ravinelle - Aide"), what="the help window")
        win.key("Return")
        poll(lambda: not display.windows("Ravinelle - Aide"), what="the help window to close")
    else:
        # The unknown-command answer: the command line holds dark text now.
        x0, y0 = 304 + 4, 384 + 4
        poll(lambda: any(pixel(win.client(), x, y) == BLACK
                         for x in range(x0, x0 + 150) for y in range(y0, y0 + 15)),
             what="the answer in the command line")
    assert win.process.poll() is None
    win.key("alt+f")
    assert win.wait_end() == 0


@pytest.mark.parametrize("key, closes", [("Escape", False), ("Return", True), ("space", True),
                                         ("alt+f", True), ("f", True)])
def test_help_window_keys(windows_program, display, key, closes):
    win = windows_program()
    win.key("alt+a")
    poll(lambda: display.windows("Ravinelle - Aide"), what="the help window")
    win.key(key)
    if closes:
        poll(lambda: not display.windows("Ravinelle - Aide"), what="the help window to close")
    else:
        subprocess.run(["sleep", "1"])
        assert display.windows("Ravinelle - Aide"), f"{key} closed the help window"
        win.key("Return")
        poll(lambda: not display.windows("Ravinelle - Aide"), what="the help window to close")
    # Alt+A left the focus in the command line: a typed command runs.
    win.type("AV 30")
    x, y = 332 + P_ORIGIN[0], 180 + P_ORIGIN[1]
    poll(lambda: pixel(win.client(), x, y - 29) == BLACK, what="the line of AV 30")
    win.key("alt+f")
    assert win.wait_end() == 0
