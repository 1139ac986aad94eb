"""What a blind pupil hears: the Linux program, and the page in Chromium, read by Orca (GNOME's
screen reader) on a private Xvfb, keys typed as a pupil types them. The phrases Orca says come
from its debug output (screen_reader.Orca)."""

import os
import shutil
import subprocess
import tempfile
import threading
from pathlib import Path

import pytest

from helpers import find_windows, focus_window, key, type_text, wait_until
from layout import HELP_LINES
from program import make_sprite_folder, program_environment
from screen_reader import Orca
from servers import stop

# Phrases as said, less a closing period, which Orca 48 leaves out where Orca 43 writes it, and
# with "push button" (Orca 43) said "button" as Orca 48 says it.
OPENING = ["Ravinelle frame", "Ligne de commande text"]

# (what the pupil types, what must be said after it, and nothing else)
COMMANDS = [
    ("AV 100", ["Tortue en X 0, Y 100, cap 0, crayon baissé"]),
    ("DR 90", ["Tortue en X 0, Y 100, cap 90, crayon baissé"]),
]
ERROR_TEXT = "'1O' is not a valid integer value"
OK = "OK button"
FERMER = "Fermer button"


@pytest.fixture(scope="module")
def orca(xvfb, artifacts_dir):
    """Orca on the module's display; all it wrote is kept as orca-debug.txt among the artifacts."""
    reader = Orca(xvfb.display)
    yield reader
    reader.close(keep=artifacts_dir / "orca-debug.txt")


def listen(orca, mark, predicate, what, timeout=20):
    """The phrases Orca said after mark, plain as above, once predicate(phrases) holds and Orca
    has gone quiet."""
    def plain(phrases):
        return [(p[:-1] if p.endswith(".") else p).replace(" push button", " button")
                for p in phrases]

    return plain(orca.wait_for(mark, lambda p: predicate(plain(p)), what, timeout))


def words(text):
    """text with every run of blanks and line feeds made one blank: how it sounds."""
    return " ".join(text.split())


def type_line(orca, display, line):
    """Types line, then Enter once Orca has said what it says of the typing: the moment the phrases
    of the line's command start from, returned."""
    type_text(display, line, delay_ms=60)
    orca.quiet()
    mark = orca.mark()
    key(display, "Return")
    return mark


def hear_commands(orca, display):
    """Each command of COMMANDS: its phrases exactly, once each, the focus staying where it was
    (no control is named again)."""
    for line, expected in COMMANDS:
        mark = type_line(orca, display, line)
        heard = listen(orca, mark, lambda p: len(p) >= len(expected), f"what {line} says")
        assert heard == expected, (line, heard)


def hear_help(orca, heard):
    """The help window's caption, each line of its list in order, then its focused button."""
    dialog = next((p for p in heard if "Ravinelle - Aide" in p), None)
    assert dialog is not None, heard
    spoken = words(dialog)
    position = 0
    for line in filter(None, (words(line) for line in HELP_LINES)):
        found = spoken.find(line, position)
        assert found >= 0, f"{line!r} not read in order in {dialog!r}"
        position = found + len(line)
    assert heard.index(dialog) < heard.index(FERMER), heard


def test_linux_program_is_heard(orca, xvfb, program_path, assets_dir, tmp_path, start_program):
    folder = make_sprite_folder(tmp_path / "run", assets_dir, range(0, 361, 10), None)
    mark = orca.mark()
    program = start_program([str(program_path)], folder,
                            program_environment(orca.env, QT_QPA_PLATFORM="xcb"))
    window = wait_until(lambda: find_windows(xvfb.display, name="^Ravinelle$", pid=program.pid),
                        20, "the main window")[0]
    focus_window(xvfb.display, window)
    heard = listen(orca, mark, lambda p: OPENING[-1] in p, "the window's opening")
    assert heard[-len(OPENING):] == OPENING

    hear_commands(orca, xvfb.display)

    mark = type_line(orca, xvfb.display, "AV 1o")
    heard = listen(orca, mark, lambda p: OK in p, "the error box")
    assert ERROR_TEXT in heard and heard.index(ERROR_TEXT) < heard.index(OK)
    mark = orca.mark()
    key(xvfb.display, "Return")  # OK
    listen(orca, mark, lambda p: OPENING[-1] in p, "the command line again")

    mark = orca.mark()
    key(xvfb.display, "alt+a")
    hear_help(orca, listen(orca, mark, lambda p: FERMER in p, "the help window"))
    mark = orca.mark()
    key(xvfb.display, "Return")  # "Fermer"
    listen(orca, mark, lambda p: OPENING[-1] in p, "the command line after the help")
    assert program.running()


PAGE_FILES = ("index.html", "ravinelle.js", "ravinelle.wasm")


@pytest.fixture
def page_url(tmp_path, assets_dir):
    web_dir = Path(os.environ.get("RAVINELLE_WEB_DIR") or "")
    if not (web_dir / "site" / "ravinelle.wasm").is_file():
        pytest.skip(f"the page is not built in {web_dir}/site (tools/test-stages/web.sh)")
    import sys

    sys.path.insert(0, str(Path(os.environ["RAVINELLE_SOURCE_DIR"]) / "web"))
    from serve import make_server

    folder = make_sprite_folder(tmp_path / "site", assets_dir, range(0, 361, 10), None)
    for name in PAGE_FILES:
        shutil.copyfile(web_dir / "site" / name, folder / name)
    server = make_server(folder, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    yield f"http://127.0.0.1:{server.server_address[1]}/index.html"
    server.shutdown()
    server.server_close()


@pytest.fixture
def chromium(orca, page_url):
    """Chromium showing the page in a window of its own (not headless: Orca reads what a
    window shows), its accessibility on from the start, in a profile of its own."""
    profile = tempfile.mkdtemp(prefix="ravinelle-chromium-")
    # No offer to translate the French page: its bubble would take Orca's attention at the start.
    (Path(profile) / "Default").mkdir()
    (Path(profile) / "Default" / "Preferences").write_text('{"translate": {"enabled": false}}')
    log = open(Path(profile).parent / (Path(profile).name + ".log"), "wb")
    process = subprocess.Popen(
        ["chromium", "--no-sandbox", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
         "--password-store=basic", "--disable-extensions", "--disable-features=Translate",
         "--force-renderer-accessibility",
         f"--user-data-dir={profile}", "--window-position=0,0", "--window-size=900,700",
         f"--app={page_url}"],
        env=orca.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
        start_new_session=True,
    )
    yield process
    stop(process, grace=5)
    log.close()
    shutil.rmtree(profile, ignore_errors=True)
    os.unlink(log.name)


def test_page_is_heard(orca, xvfb, chromium):
    mark = orca.mark()
    window = wait_until(lambda: find_windows(xvfb.display, name="Ravinelle", pid=chromium.pid),
                        60, "Chromium's window")[0]
    focus_window(xvfb.display, window)
    opening = "Tortue en X 0, Y 0, cap 0, crayon baissé"
    heard = listen(orca, mark, lambda p: opening in p, "the page's opening", timeout=60)
    assert heard.count(opening) == 1, heard
    assert any("Ligne de commande entry" in said for said in heard), heard

    hear_commands(orca, xvfb.display)

    mark = type_line(orca, xvfb.display, "AV 1o")
    heard = listen(orca, mark, lambda p: any(ERROR_TEXT in said for said in p), "the error box")
    assert OK in heard, heard
    mark = orca.mark()
    key(xvfb.display, "Return")  # OK
    listen(orca, mark, lambda p: any("Ligne de commande" in said for said in p), "the command line")

    mark = orca.mark()
    key(xvfb.display, "alt+a")
    heard = listen(orca, mark, lambda p: FERMER in p, "the help window")
    hear_help(orca, heard)
    mark = orca.mark()
    key(xvfb.display, "Return")  # "Fermer"
    listen(orca, mark, lambda p: any("Ligne de commande" in said for said in p),
           "the command line after the help")
