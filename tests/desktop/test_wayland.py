"""The program on Wayland, natively (QT_QPA_PLATFORM=wayland), under a headless Weston of its own.
A headless Weston has no keyboard or pointer to send, so the program is driven as a screen reader
drives it, over the accessibility bus (AT-SPI) of the session's private D-Bus."""

import re
import subprocess

import pytest

from desktop_entry import entry_value
from helpers import wait_until
from pixels import BLACK, WHITE, has, is_all, region, find_white_rectangle
from program import program_environment
from servers import stop

AREA_SIZE = (665, 361)

# At start the turtle's 27 x 27 picture has its top-left corner at the window's (332, 180), that is
# (324, 172) of the drawing area, which lies at (8, 8); everything else is white.
START_PICTURE = [
    ("the turtle at the centre", (324, 172, 27, 27), has, BLACK),
    ("above the turtle", (0, 0, 665, 172), is_all, WHITE),
    ("below the turtle", (0, 199, 665, 162), is_all, WHITE),
    ("left of the turtle", (0, 172, 324, 27), is_all, WHITE),
    ("right of the turtle", (351, 172, 314, 27), is_all, WHITE),
]
# The line of AV 100 from the centre (332, 180): column 332, rows 81 to 180 (the end point is left
# out), one pixel wide. The turtle's picture now covers rows 65 to 91, beside the line's top.
LINE_OF_AV_100 = [
    ("the line", (332, 81, 1, 100), is_all, BLACK),
    ("left of the line", (331, 92, 1, 89), is_all, WHITE),
    ("right of the line", (333, 92, 1, 89), is_all, WHITE),
    ("below the start", (332, 181, 1, 20), is_all, WHITE),
]


def unmet(screenshot, checks):
    """The checks that the drawing area in screenshot does not meet (all of them when no drawing
    area shows), by their names."""
    corner = find_white_rectangle(screenshot, *AREA_SIZE)
    if corner is None:
        return ["a white 665 x 361 drawing area"]
    x0, y0 = corner
    return [
        what for what, (x, y, w, h), test, colour in checks
        if not test(region(screenshot, x0 + x, y0 + y, w, h), colour)
    ]


def wait_picture(weston, program, checks, what, timeout=20):
    """The first screenshot that meets every check; on a timeout, the checks the last one missed."""
    last = {}

    def meets():
        assert program.running(), f"the program ended early:\n{program.output()}"
        last["shot"] = weston.screenshot()
        last["unmet"] = unmet(last["shot"], checks)
        return last["shot"] if not last["unmet"] else None

    try:
        return wait_until(meets, timeout, what, interval=0.3)
    except AssertionError as error:
        lacks = ", ".join(last.get("unmet", []))
        raise AssertionError(f"{error}; the last screenshot lacks: {lacks}") from None


@pytest.fixture(scope="module")
def atspi(weston):
    """pyatspi, speaking to the accessibility bus of Weston's session. A process speaks to one
    accessibility bus only: the one of the first module that asks."""
    address = weston.bus.enable_accessibility()
    with pytest.MonkeyPatch.context() as patch:
        patch.setenv("DBUS_SESSION_BUS_ADDRESS", weston.bus.address)
        patch.setenv("AT_SPI_BUS_ADDRESS", address)
        patch.delenv("DISPLAY", raising=False)
        import pyatspi

        yield pyatspi


@pytest.fixture
def on_wayland(weston, atspi, program_path, sprite_folder, start_program):
    """The program started natively on Weston, in a folder with the turtle pictures."""
    env = program_environment(weston.env, QT_QPA_PLATFORM="wayland")
    return start_program([program_path], sprite_folder(), env)


def application(atspi, program):
    """The program's application object on the accessibility bus."""

    def find():
        assert program.running(), f"the program ended early:\n{program.output()}"
        desktop = atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == program.pid:
                return app
        return None

    return wait_until(find, 10, "the program on the accessibility bus", interval=0.2)


def control(atspi, app, role, name):
    """The descendant of app with the role (a pyatspi ROLE_ name, such as "ROLE_PUSH_BUTTON") and
    the accessible name; by the role's number, since AT-SPI's role names change between releases
    ("push button" in 2.46, "button" later)."""
    wanted = getattr(atspi, role)
    found = atspi.findDescendant(app, lambda a: a.getRole() == wanted and a.name == name)
    assert found is not None, f'no {role} "{name}" on the accessibility bus'
    return found


def press(atspi, app, name):
    """Presses the push button name through its first accessible action, "Press"."""
    actions = control(atspi, app, "ROLE_PUSH_BUTTON", name).queryAction()
    assert actions.getName(0) == "Press", f'the first action of "{name}"'
    assert actions.doAction(0), f'pressing "{name}" failed'


def test_start_picture_and_application_id(weston, atspi, program_path, sprite_folder, start_program,
                                          source_dir, artifacts_dir, tmp_path):
    # Weston's protocol log shows the requests of the program's window.
    proto_log = tmp_path / "proto.log"
    with open(proto_log, "wb") as log:
        proto = subprocess.Popen(["weston-debug", "proto"], env=weston.env, stdout=log,
                                 stderr=subprocess.STDOUT, start_new_session=True)
        try:
            # listening once the screenshooter's requests show in the log (the protocol it speaks
            # changes between Weston releases; every client starts with get_registry)
            wait_until(
                lambda: weston.screenshot() and ".get_registry(" in proto_log.read_text(),
                10,
                "weston-debug proto to log the protocol",
                interval=0.2,
            )
            env = program_environment(weston.env, QT_QPA_PLATFORM="wayland")
            program = start_program([program_path], sprite_folder(), env)
            shot = wait_picture(
                weston, program, START_PICTURE,
                "a white 665 x 361 drawing area with the turtle at its centre",
            )
            shot.save(artifacts_dir / "wayland-start.png")
        finally:
            stop(proto)
    # The desktop matches the window to its menu entry by the window's application id, as by the
    # window class on X11.
    ids = re.findall(r'xdg_toplevel@\d+\.set_app_id\("(.*)"\)$', proto_log.read_text(), re.M)
    template = source_dir / "assets/io.github.ravinelle.Ravinelle.desktop.in"
    wm_class = entry_value(template, "StartupWMClass")
    assert ids[:1] == [wm_class], f"the window's application id, StartupWMClass={wm_class}"


def test_av_100_through_the_accessibility_bus(weston, atspi, on_wayland, artifacts_dir):
    app = application(atspi, on_wayland)
    line = control(atspi, app, "ROLE_TEXT", "Ligne de commande")
    assert line.queryEditableText().setTextContents("AV 100"), "the command line took no text"
    press(atspi, app, "Exécuter")
    shot = wait_picture(weston, on_wayland, LINE_OF_AV_100, "the line of AV 100 up from the centre")
    shot.save(artifacts_dir / "wayland-av100.png")


def test_fermer_ends_the_program_with_status_0(atspi, on_wayland):
    press(atspi, application(atspi, on_wayland), "Fermer")
    status = on_wayland.wait(10)
    assert status == 0, f"the program ended with status {status}:\n{on_wayland.output()}"
