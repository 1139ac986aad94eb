"""What the Windows program's tests need of Wine itself: the private Wine prefix, Windows programs
started under Wine on a test display, and the windows they open, found as Wine shows them.

Paths from the environment, which CTest sets: RAVINELLE_WIN64_DIR (the MinGW-w64 build) and
WINEPREFIX (the prefix the CTest fixture windows_prefix made for the run; without it, a prefix of
the test session's own is made, which takes about 20 s).
"""

import os
import re
import subprocess
import tempfile
from pathlib import Path

import pytest

from helpers import find_windows, wait_until, window_geometry, window_name

# No Mono or Gecko install dialog (the program uses neither), no debug output, no menu builder
# (it writes the Start menu's entries into the real home folder).
WINE_SETTINGS = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}
MAKE_PREFIX = Path(__file__).resolve().parents[1] / "win32" / "wine-prefix.sh"


@pytest.fixture(scope="session")
def win64_dir():
    """The MinGW-w64 build folder (build-win64)."""
    value = os.environ.get("RAVINELLE_WIN64_DIR")
    if not value or not Path(value, "win32", "ravinelle.exe").exists():
        pytest.fail(f"RAVINELLE_WIN64_DIR={value} holds no win32/ravinelle.exe:"
                    " run tools/test-stages/windows.sh, then these tests through ctest")
    return Path(value)


@pytest.fixture(scope="session")
def wine_prefix(tmp_path_factory):
    value = os.environ.get("WINEPREFIX")
    if value:
        return Path(value)
    prefix = tmp_path_factory.mktemp("wine") / "prefix"
    subprocess.run(["bash", str(MAKE_PREFIX), str(prefix)], check=True, timeout=300)
    return prefix


class Wine:
    """Wine in prefix, its programs shown on the display of xvfb: .env is their environment."""

    def __init__(self, xvfb, prefix):
        self.display = xvfb.display
        self.env = dict(xvfb.env, WINEPREFIX=str(prefix), **WINE_SETTINGS)

    def argv(self, *args):
        """The command line that starts a Windows program (or a Wine tool) with args."""
        return ["wine", *map(str, args)]

    def run(self, *args, timeout=120):
        """Runs a Windows program (or a Wine tool) to its end; returns its exit status and its
        output. The output goes through a file, not a pipe: a wineserver or a Wine service that
        this run starts would hold a pipe open long after the program."""
        with tempfile.TemporaryFile() as output:
            status = subprocess.run(self.argv(*args), env=self.env, stdout=output,
                                    stderr=subprocess.STDOUT, timeout=timeout).returncode
            output.seek(0)
            return status, output.read().decode(errors="replace")

    def unix_path(self, path):
        """The Unix path of a Windows path in the prefix."""
        status, output = self.run("winepath", "-u", path, timeout=60)
        assert status == 0, f"winepath -u {path}: {output}"
        return Path(output.strip().splitlines()[-1])

    def end_all(self):
        """Ends every process of the prefix and its wineserver."""
        for argv in (["wineserver", "-k"], ["wineserver", "-w"]):
            subprocess.run(argv, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=60)


@pytest.fixture(scope="module")
def wine(xvfb, wine_prefix):
    """Wine on the module's display; every process left in the prefix is ended after the module,
    so that the next module starts with a wineserver of its own display."""
    wine = Wine(xvfb, wine_prefix)
    yield wine
    wine.end_all()


def wine_windows(display, name, pid=None):
    """The visible top-level windows named exactly name (case counts), of the process pid when
    given. Wine maps each program's hidden application window as a 1 x 1 window named after the
    application title: it is left out."""
    found = []
    for window in find_windows(display, name=f"^{re.escape(name)}$", pid=pid):
        geometry = window_geometry(display, window)
        if geometry.width > 1 and geometry.height > 1 and window_name(display, window) == name:
            found.append(window)
    return found


def wait_window(display, name, pid=None, timeout=30):
    """The window named exactly name once it shows."""
    return wait_until(lambda: (wine_windows(display, name, pid) or [None])[0], timeout,
                      f"a window named {name!r}")


def wait_window_gone(display, window, timeout=10):
    """Returns once window has left the screen: Wine unmaps a closed window a moment after the
    program has closed it."""
    wait_until(lambda: window not in find_windows(display, name=".*"), timeout,
               f"window {window} to leave the screen")
