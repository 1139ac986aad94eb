"""The page, build-web/site, in Chromium, Firefox and WebKitGTK (browser.py: each test runs in each
engine, one browser of each for the module), beside the Linux program for the drawing: lines typed
as a user types them, the window's pixels read from the browser's screenshots, the page's state
from its elements, the accessibility tree's roles and names (and in Chromium its descriptions)."""

import os
import zipfile

import pytest
from PIL import Image, ImageChops

import pictures

from browser import browser, skip_in, start_page, web_dir  # noqa: F401 (fixtures)
from helpers import wait_until
from layout import FORM1, FORM2, HELP_LINES, rect
from pixels import BLACK, WHITE, differing_pixels, is_all, region
from program import sprite_name
from test_e2e import open_main_window
from test_windows import DRAWING, SAME_DRAWING, SPRITE_PLACES, steady

# The application title, from the loader's name ravinelle.js: the error box's caption.
BOX_TITLE = "ravinelle"


@pytest.fixture(scope="module")
def linux_drawing(xvfb, program_path):
    """linux_drawing(folder, start_program, lines): the Linux program's drawing area after the
    lines, once it stays the same; drawn once for the module's engines."""
    drawn = {}

    def draw(folder, start_program, lines):
        if tuple(lines) not in drawn:
            window = open_main_window(xvfb, program_path, folder, start_program)
            window.enter(*lines)
            drawn[tuple(lines)] = steady(lambda: region(window.client(), *DRAWING),
                                         "the Linux program's drawing")
        return drawn[tuple(lines)]

    return draw


def page_drawing(page):
    return steady(lambda: region(page.client(), *DRAWING), "the page's drawing")


def save_difference(artifacts_dir, name, pictures):
    for what, picture in pictures.items():
        picture.save(artifacts_dir / f"test_web-{name}-{what}.png")


@pytest.mark.parametrize("what, lines", SAME_DRAWING, ids=[r[0] for r in SAME_DRAWING])
def test_drawing_is_the_linux_programs(
    browser, start_page, linux_drawing, sprite_folder, start_program, artifacts_dir, what, lines
):
    page = start_page(browser)
    page.enter(*lines)
    web = page_drawing(page)
    linux = linux_drawing(sprite_folder(), start_program, lines)
    assert not is_all(linux, WHITE), "the Linux program drew nothing"
    differing = differing_pixels(web, linux)
    if differing:
        name = what.replace(" ", "-").replace(",", "")
        save_difference(artifacts_dir, name, {"web": web, "linux": linux})
        raise AssertionError(
            f"{differing} pixels of the drawing differ from the Linux program's, within"
            f" {ImageChops.difference(web, linux).getbbox()} (pictures in {artifacts_dir})"
        )


@pytest.mark.parametrize("lines, corner, heading", SPRITE_PLACES)
def test_sprite_stands_where_the_turtle_is(browser, start_page, assets_dir, lines, corner, heading):
    with Image.open(assets_dir / sprite_name(heading)) as picture:
        picture = picture.convert("RGB")
    transparent = picture.getpixel((0, picture.height - 1))
    opaque = Image.new("L", picture.size)
    opaque.putdata([0 if rgb == transparent else 255 for rgb in picture.getdata()])
    box = (*corner, corner[0] + picture.width, corner[1] + picture.height)

    page = start_page(browser)
    page.enter(*lines)
    part = page.client().crop(box)
    # the picture's own pixels where it is opaque; the drawing shows through elsewhere
    assert differing_pixels(Image.composite(picture, part, opaque), part) == 0, (
        f"{sprite_name(heading)} is not shown with its corner at {corner}"
    )


def test_sprite_is_cut_at_the_client_areas_edge(browser, start_page):
    page = start_page(browser)
    # heading 90, 340 pixels right: the sprite's corner at 665, 22 of its 27 columns outside
    page.enter("DR 90", "LC", "AV 340")
    width = FORM1["client"][0]
    assert page.element("T1", "width") == width - (332 + 340 - 7), "the sprite's visible columns"
    client = page.client()
    assert client.width == width, "the window is cut at its client area"


def box_state(page):
    return page.js(
        "const b = document.getElementById('ErrorBox');"
        " return b.open ? [document.getElementById('ErrorCaption').textContent,"
        " document.getElementById('ErrorText').textContent, document.activeElement.id] : null;"
    )


def wait_box(page):
    return wait_until(lambda: box_state(page), 10, "the error box")


# (the line typed, how it is run, the box's text)
FAILURES = [
    ("AV 1o", "Return", "'1O' is not a valid integer value."),
    ("AV", "Return", "'' is not a valid integer value."),
    ("AVANCE 10", "Return", "'NCE 10' is not a valid integer value."),
    ("av <b>1</b>", "Exécuter", "'<B>1</B>' is not a valid integer value."),
]


@pytest.mark.parametrize("line, run, text", FAILURES, ids=[r[0] for r in FAILURES])
def test_error_box_text_and_caption(browser, start_page, line, run, text):
    page = start_page(browser)
    page.type(line)
    if run == "Return":
        page.keys("Return")
    else:
        page.js("document.getElementById('ButtonExec').click()")
    assert wait_box(page) == [BOX_TITLE, text, "ErrorOK"], "the box: caption, text, focus on OK"
    assert page.js("return document.getElementById('ErrorBox').matches(':modal')"), "modal"


# The box closes with each of these keys; the failed line stays, with its selection and the focus,
# and the next command runs.
@pytest.mark.parametrize("close", ["Return", "space", "Escape", "OK"])
def test_error_box_closes_and_the_program_goes_on(browser, start_page, close):
    page = start_page(browser)
    page.type("AV")
    page.keys("shift+Home", "Return")
    wait_box(page)
    if close == "OK":
        page.js("document.getElementById('ErrorOK').click()")
    else:
        page.keys(close)
    wait_until(lambda: box_state(page) is None, 10, "the box closed")
    assert page.focused() == "Edit1", "the focus back in the command line"
    assert page.element("Edit1", "value") == "AV", "the failed line kept"
    assert [page.element("Edit1", "selectionStart"), page.element("Edit1", "selectionEnd")] == [
        0, 2], "its selection kept"
    page.type("CT")  # typed over the selection
    page.keys("Return")
    assert page.element("Edit1", "value") == "", "the next command ran"
    assert page.js("return getComputedStyle(document.getElementById('T1')).visibility") == "hidden"


# (what, the files the folder lacks or holds damaged, the lines, the box's text)
TEN_BYTES = bytes(10)
NOT_A_PICTURE = b"This is a text file of a hundred bytes, saved under a picture's name." + bytes(31)
BAD_PICTURES = [
    ("missing on a turn", {"missing": [90]}, ["DR 90"], "Cannot open file Tortue090.bmp."),
    ("missing on ORIGINE", {"missing": [0]}, ["ORIGINE"], "Cannot open file Tortue000.bmp."),
    ("ten bytes", {"replace": {"Tortue090.bmp": TEN_BYTES}}, ["DR 90"], "Stream read error."),
    ("not a picture", {"replace": {"Tortue350.bmp": NOT_A_PICTURE}}, ["GA 10"],
     "Bitmap image is not valid."),
]


@pytest.mark.parametrize("what, files, lines, text", BAD_PICTURES, ids=[r[0] for r in BAD_PICTURES])
def test_bad_pictures_fail_as_on_the_desktop(browser, start_page, what, files, lines, text):
    headings = [h for h in range(0, 361, 10) if h not in files.get("missing", [])]
    page = start_page(browser, headings=headings, replace=files.get("replace"))
    page.enter(*lines)
    assert wait_box(page)[1] == text
    page.keys("Return")
    assert page.element("Edit1", "value") == lines[-1], "the failed line kept"
    if lines[-1].startswith(("DR", "GA")):
        assert page.element("LabelCap", "textContent") != "Cap: 0", "the turn itself is done"


def test_pictures_are_read_anew_at_every_load(browser, start_page):
    page = start_page(browser)
    page.enter("DR 90", "GA 90")  # Tortue000.bmp read once, well
    assert box_state(page) is None
    # changed on the server within the second of its last load: the same Last-Modified date
    path = page.folder / "Tortue000.bmp"
    before = path.stat()
    path.write_bytes(TEN_BYTES)
    os.utime(path, ns=(before.st_atime_ns, before.st_mtime_ns))
    page.enter("ORIGINE")
    assert wait_box(page)[1] == "Stream read error.", "the changed file read at the next load"


def test_help_window_is_placed_over_the_main_window(browser, start_page):
    page = start_page(browser)
    page.keys("alt+a")
    wait_until(lambda: page.element("Form2", "open"), 10, "the help window")
    main, help_ = (
        page.js(f"const r = document.getElementById('{id_}').getBoundingClientRect();"
                " return [r.left, r.top, r.width, r.height];")
        for id_ in ("Form1", "Form2")
    )
    expected = [max(0, int(main[0] + (main[2] - help_[2]) // 2)),
                max(0, int(main[1] + (main[3] - help_[3]) // 2))]
    assert [int(help_[0]), int(help_[1])] == expected, "centred on the main window"
    assert page.element("Memo1", "value") == "\n".join(HELP_LINES), "the help text"
    assert page.element("Form2Caption", "textContent") == FORM2["caption"]
    assert page.focused() == "Form2BitBtn1", "the focus on Fermer at the first showing"


# The keys of the help window at its first showing, where its "&Fermer" has the focus.
HELP_KEYS = [("Return", True), ("space", True), ("alt+f", True), ("f", True), ("Escape", False),
             ("Tab", False), ("x", False)]


@pytest.mark.parametrize("key_name, closes", HELP_KEYS)
def test_help_window_keys(browser, start_page, key_name, closes):
    if key_name == "space":
        skip_in(browser, ("firefox",), "keys sent over BiDi do not activate a focused native"
                " <button>, which the space bar clicks on the help window")
    page = start_page(browser)
    page.keys("alt+a")
    wait_until(lambda: page.element("Form2", "open"), 10, "the help window")
    page.keys(key_name)
    assert page.element("Form2", "open") is not closes, f"{key_name} closes the help: {closes}"
    if not closes:
        page.keys("alt+f")
    assert not page.element("Form2", "open")
    # Alt+A left the focus in the command line: a command typed now runs.
    assert page.focused() == "Edit1"
    page.enter("AV 30")
    assert page.element("LabelY", "textContent") == "Y : 30"


def test_help_text_takes_no_typing(browser, start_page):
    page = start_page(browser)
    page.keys("alt+a", "Tab")
    assert page.focused() == "Memo1"
    page.keys("Return", "x", "Tab")
    assert page.focused() == "Form2BitBtn1", "Tab goes round the two controls"
    assert page.element("Memo1", "value") == "\n".join(HELP_LINES), "the text unchanged"


# How the focus goes round from the command line: Tab or Shift+Tab pressed, then Enter.
TAB_ORDER = [
    ("Tab: Fermer", ["Tab"], "BitBtn1", "ends"),
    ("Tab Tab: Exécuter", ["Tab", "Tab"], "ButtonExec", "runs"),
    ("Tab x3: Aide", ["Tab"] * 3, "BitBtn2", "opens the help"),
    ("Tab x4: the command line again", ["Tab"] * 4, "Edit1", "runs"),
    ("Shift+Tab: Aide", ["shift+Tab"], "BitBtn2", "opens the help"),
    ("Right twice: Exécuter", ["Tab", "Right"], "ButtonExec", "runs"),
    ("Up from Fermer: the command line", ["Tab", "Up"], "Edit1", "runs"),
]


@pytest.mark.parametrize("what, keys, focused, then", TAB_ORDER, ids=[r[0] for r in TAB_ORDER])
def test_tab_order(browser, start_page, what, keys, focused, then):
    page = start_page(browser)
    page.keys(*keys)
    assert page.focused() == focused
    page.keys("Return")
    if then == "ends":
        assert page.ended(), "Enter on Fermer ended the program"
    elif then == "opens the help":
        assert page.element("Form2", "open"), "Enter on Aide opened the help"
        page.keys("Return")
        assert page.focused() == focused, "the focus back on Aide"
    else:
        # the empty line run: the answer stands in the command line, all selected
        assert page.element("Edit1", "value") == "Commande non reconnue"
        assert page.focused() == focused


# The space bar clicks the focused button of the main window, as Enter does: a line typed, the
# button reached by Tab, then the space bar.
SPACE_ON_BUTTONS = [
    ("Fermer", 1, "BitBtn1", "ends"),
    ("Exécuter", 2, "ButtonExec", "runs"),
    ("Aide", 3, "BitBtn2", "opens the help"),
]


@pytest.mark.parametrize("button, tabs, id_, then", SPACE_ON_BUTTONS,
                         ids=[r[0] for r in SPACE_ON_BUTTONS])
def test_space_clicks_the_focused_button(browser, start_page, button, tabs, id_, then):
    skip_in(browser, ("firefox",), "keys sent over BiDi do not activate a focused native"
            " button, as the browser's own press of the space bar does")
    page = start_page(browser)
    page.type("AV 40")
    page.keys(*["Tab"] * tabs)
    assert page.focused() == id_
    page.keys("space")
    if then == "ends":
        assert page.ended(), "space on Fermer ended the program"
        return
    if then == "opens the help":
        wait_until(lambda: page.element("Form2", "open"), 10, "space on Aide opening the help")
        page.keys("space")  # on the help window's Fermer
        assert not page.element("Form2", "open"), "space on its Fermer closed the help"
        assert page.element("Edit1", "value") == "AV 40", "the line not run"
    else:
        assert page.element("LabelY", "textContent") == "Y : 40", "space on Exécuter ran the line"
        assert page.element("Edit1", "value") == ""
    assert page.focused() == id_, f"the focus still on {button}"


# Every way a line is run, with a turn that reads its picture from the server: the command waits
# for the picture in the middle of the calls that the event started, and goes on where it stopped.
RUN_WAYS = [
    ("Enter in the command line", ["Return"]),
    ("Enter on Exécuter", ["Tab", "Tab", "Return"]),
    ("space on Exécuter", ["Tab", "Tab", "space"]),
    ("a click on Exécuter", "click"),
]


@pytest.mark.parametrize("what, keys", RUN_WAYS, ids=[r[0] for r in RUN_WAYS])
def test_each_way_of_running_a_line_waits_for_its_picture(browser, start_page, what, keys):
    if "space" in keys:
        skip_in(browser, ("firefox",), "keys sent over BiDi do not activate a focused native"
                " button, as the browser's own press of the space bar does")
    page = start_page(browser)
    for line, heading in (("DR 90", 90), ("GA 40", 50)):
        page.js("document.getElementById('Edit1').focus()")
        page.type(line)
        if keys == "click":
            page.click("ButtonExec")
        else:
            page.keys(*keys)
        page.settle()
        assert box_state(page) is None, f"{line} run by {what}: no box"
        assert page.element("Stopped", "hidden"), "the program goes on"
        assert page.element("LabelCap", "textContent") == f"Cap: {heading}"
        assert page.element("Edit1", "value") == "", "the line run and cleared"
        # set once the command has come back from its wait (the first, once the page has loaded)
        described = f"Tortue en X 0, Y 0, cap {heading}, crayon baissé"
        wait_until(lambda: page.element("PDescription", "textContent") == described, 10,
                   f"the description after {line}")


# Accelerators and letters: where the focus is, the keys, what happens.
ACCELERATORS = [
    ("Alt+A from the command line", [], ["alt+a"], "help", "Edit1"),
    ("A typed in the command line", [], ["a"], "typed", "Edit1"),
    ("A on Exécuter", ["Tab", "Tab"], ["a"], "help", "ButtonExec"),
    ("F on Exécuter", ["Tab", "Tab"], ["f"], "ends", None),
    ("X on Exécuter", ["Tab", "Tab"], ["x"], "nothing", "ButtonExec"),
    ("Alt+F from the command line", [], ["alt+f"], "ends", None),
    ("Escape", [], ["Escape"], "nothing", "Edit1"),
]


@pytest.mark.parametrize("what, before, keys, then, focus", ACCELERATORS,
                         ids=[r[0] for r in ACCELERATORS])
def test_accelerators(browser, start_page, what, before, keys, then, focus):
    page = start_page(browser)
    page.keys(*before)
    page.keys(*keys)
    if then == "ends":
        assert page.ended(), f"{what} ended the program"
        return
    if then == "help":
        assert page.element("Form2", "open"), f"{what} opened the help"
        page.keys("alt+f")
    assert page.element("Edit1", "value") == ("a" if then == "typed" else "")
    assert page.focused() == focus, "an accelerator leaves the focus where it was"


@pytest.mark.parametrize("how", ["click", "Enter on it", "Alt+F"])
def test_fermer_ends_and_a_reload_starts_again(browser, start_page, how):
    page = start_page(browser)
    page.enter("AV 50")
    if how == "click":
        page.js("document.getElementById('BitBtn1').click()")
    elif how == "Enter on it":
        page.keys("Tab", "Return")
    else:
        page.keys("alt+f")
    assert page.ended(), "the page says that the program has ended"
    page.keys("Return")  # nothing answers any more
    assert page.ended()
    page.open()  # a reload starts the program again, from its start
    assert page.element("LabelY", "textContent") == "Y: 0"
    assert not page.ended()


ACCESSIBLE = [
    ("Zone de dessin", "image"),
    ("Tortue", "image"),
    ("Ligne de commande", "textbox"),
    ("Fermer", "button"),
    ("Exécuter", "button"),
    ("Aide", "button"),
]


def test_accessibility_tree(browser, start_page):
    page = start_page(browser)
    for name, role in ACCESSIBLE:
        assert browser.has_accessible(name, role), f"no accessible {role} {name!r}"
    page.keys("alt+a")
    wait_until(lambda: page.element("Form2", "open"), 10, "the help window")
    assert browser.has_accessible("Aide : liste des commandes", "textbox")
    assert browser.has_accessible(FORM2["caption"], "dialog")


def test_drawing_describes_the_turtle(browser, start_page):
    skip_in(browser, ("firefox", "webkit"), "an accessible description is read only through"
            " Chromium's DevTools protocol; BiDi and WebKitWebDriver give roles and names alone")
    page = start_page(browser)
    # described once the page has loaded, a frame after its load
    wait_until(lambda: browser.accessible_description("Zone de dessin") == (
        "Tortue en X 0, Y 0, cap 0, crayon baissé"), 10, "the drawing's first description")
    page.enter("DR 90", "LC", "AV 20", "CT")
    assert browser.accessible_description("Zone de dessin") == (
        "Tortue cachée en X 20, Y 0, cap 90, crayon levé"
    ), "the description follows the turtle"


def not_doubled(picture):
    """How many 2 x 2 blocks of the picture are not of one colour: drawn at the device's own
    pixels rather than enlarged."""
    pixels = picture.load()
    return sum(
        1
        for y in range(0, picture.height - 1, 2)
        for x in range(0, picture.width - 1, 2)
        if len({pixels[x, y], pixels[x + 1, y], pixels[x, y + 1], pixels[x + 1, y + 1]}) > 1
    )


def test_drawing_at_device_scale_2(
    browser, start_page, linux_drawing, sprite_folder, start_program, artifacts_dir
):
    lines = SAME_DRAWING[0][1]
    x, y, width, height = DRAWING
    doubled_browser = type(browser)(scale=2)
    try:
        page = start_page(doubled_browser)
        page.enter(*lines)
        # the drawing once it stays the same (the command line's caret may blink)
        box = (2 * x, 2 * y, 2 * (x + width), 2 * (y + height))
        doubled = steady(lambda: page.client().crop(box), "the page's drawing at scale 2")
        client = page.client()
    finally:
        doubled_browser.close()
    linux = linux_drawing(sprite_folder(), start_program, lines)
    # each pixel a solid 2 x 2 block of the Linux program's pixel
    expected = linux.resize((2 * linux.width, 2 * linux.height), Image.NEAREST)
    differing = differing_pixels(doubled, expected)
    if differing:
        save_difference(artifacts_dir, "scale2", {"web": doubled, "linux": expected})
        raise AssertionError(f"{differing} device pixels differ from 2 x 2 blocks of the Linux"
                             f" program's drawing (pictures in {artifacts_dir})")
    # the labels' and the buttons' text drawn at the device's pixels: sharp, not enlarged
    lx, ly, lw, lh = rect(FORM1, "LabelCap")
    label = client.crop((2 * lx, 2 * ly, 2 * (lx + lw), 2 * (ly + lh)))
    assert not_doubled(label) > 20, "the heading label's text is enlarged, not sharp"


def test_zip_holds_the_whole_page(web_dir):
    zips = sorted(web_dir.glob("ravinelle-web-*.zip"))
    assert len(zips) == 1, f"one zip in {web_dir}: {zips}"
    with zipfile.ZipFile(zips[0]) as packed:
        names = sorted(packed.namelist())
        assert names == sorted(
            ["index.html", "ravinelle.js", "ravinelle.wasm"]
            + [sprite_name(h) for h in range(0, 361, 10)]
        ), "the page's files, flat"
        assert packed.read("ravinelle.wasm") == (web_dir / "site" / "ravinelle.wasm").read_bytes()


RED = (255, 0, 0)
# Tortue090.bmp far larger than its file holds: DR 90 shows it at once, its red pixels at the
# sprite's corner and the rest (black, its transparent colour) letting the drawing through; the
# page makes the pictures that fit in its memory, so the one a desktop cannot make loads too,
# transparent whole. The program goes on.
BIG_PICTURES = [
    ("a line of 2^31 bits", pictures.LINE_TOO_LONG, None),
    ("8192 x 8192 declared, 100 pixels in the file", pictures.BIG_RED_CORNER, (332, 180, 100, 1)),
]


@pytest.mark.parametrize("what, data, red", BIG_PICTURES, ids=[r[0] for r in BIG_PICTURES])
def test_big_picture_file(browser, start_page, what, data, red):
    page = start_page(browser, replace={"Tortue090.bmp": data})
    page.enter("DR 90")
    assert box_state(page) is None, f"{what}: {box_state(page)}"
    client = page.client()
    if red:
        assert is_all(region(client, *red), RED), f"the red pixels of {what}"
    else:  # its one row, transparent, over the drawing's white
        assert is_all(region(client, 332, 180, 340, 1), WHITE), f"{what} lets the drawing show"
    page.enter("AV 100")
    assert is_all(region(page.client(), 341, 188, 60, 1), BLACK), f"the line of AV 100 after {what}"


# Keys in the command line holding "AV 10" with the caret at its end: the selection after them.
CARET_KEYS = [
    ("Up moves back", ["Up"], [4, 4]),
    ("Up twice, Down once", ["Up", "Up", "Down"], [4, 4]),
    ("Shift+Up selects back", ["shift+Up", "shift+Up"], [3, 5]),
    ("Down at the end stays", ["Down"], [5, 5]),
]


@pytest.mark.parametrize("what, keys, selection", CARET_KEYS, ids=[r[0] for r in CARET_KEYS])
def test_up_and_down_move_the_caret(browser, start_page, what, keys, selection):
    page = start_page(browser)
    page.type("AV 10")
    page.keys(*keys)
    assert [page.element("Edit1", "selectionStart"), page.element("Edit1", "selectionEnd")] == (
        selection
    )


def test_pressing_the_drawing_keeps_the_focus(browser, start_page):
    page = start_page(browser)
    page.type("AV 2")
    page.click("P")
    assert page.focused() == "Edit1", "the focus stays in the command line"
    page.type("0")
    page.keys("Return")
    assert page.element("LabelY", "textContent") == "Y : 20"
