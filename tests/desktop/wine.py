"""Fixtures for the Windows program under Wine: a private X server whose framebuffer gives the
screenshots, a private Wine prefix, a folder holding the 37 turtle pictures, and the running
program driven with xdotool as a user drives it."""
import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import pytest
from PIL import Image

ROOT = Path(__file__).resolve().parents[2]
WIN64 = Path(os.environ.get("RAVINELLE_WIN64_DIR", ROOT / "build-win64"))
LINUX_PROGRAM = Path(os.environ.get("RAVINELLE_LINUX_PROGRAM", ROOT / "build/app/ravinelle"))
ASSETS = ROOT / "assets"
SPRITES = [f"Tortue{h:03d}.bmp" for h in range(0, 361, 10)]
P_ORIGIN = (8, 8)  # the drawing area's place in the main window's client area
P_SIZE = (665, 361)


def poll(condition, timeout=20.0, what="the condition"):
    """Waits until condition() gives a true value and returns it (a closed window takes about two
    seconds to leave a Wine screen: poll, never sleep a guess)."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


class Display:
    """A private Xvfb server; screenshots come from its framebuffer file."""

    def __init__(self, folder):
        self.fbdir = Path(folder)
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-fbdir",
             str(self.fbdir), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        poll(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0,
             what="the X server")

    def screenshot(self):
        out = subprocess.run(["convert", f"xwd:{self.fbdir / 'Xvfb_screen0'}", "png:-"],
                             capture_output=True, check=True).stdout
        path = self.fbdir / "shot.png"
        path.write_bytes(out)
        return Image.open(path).convert("RGB")

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)

    def windows(self, name):
        """The viewable top-level windows with exactly this name, as (id, x, y, w, h)."""
        tree = subprocess.run(["xwininfo", "-root", "-children"], env=self.env,
                              capture_output=True, text=True).stdout
        found = []
        for m in re.finditer(r"^\s+(0x[0-9a-f]+) \"(.*?)\".*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)",
                             tree, re.M):
            if m.group(2) != name:
                continue
            info = subprocess.run(["xwininfo", "-id", m.group(1)], env=self.env,
                                  capture_output=True, text=True).stdout
            w, h, x, y = (int(m.group(i)) for i in range(3, 7))
            if "IsViewable" in info and w > 1 and h > 1:  # not the application's own 1x1
                found.append((m.group(1), x, y, w, h))
        return found

    def close(self):
        self.process.terminate()
        self.process.wait()


class Program:
    """A running program: its main window found by caption, keys typed as a user would."""

    def __init__(self, display, command, cwd, env, caption="Ravinelle"):
        self.display = display
        self.caption = caption
        self.process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = poll(lambda: self.display.windows(caption), timeout=60,
                           what=f"the window {caption}")[0]
        # The pointer is drawn into the framebuffer: out of the way, in the screen's far corner.
        self.display.xdotool("mousemove", "1279", "1023")
        self.display.xdotool("windowfocus", self.window[0])
        time.sleep(0.3)

    def type(self, *lines):
        for line in lines:
            self.display.xdotool("type", "--delay", "20", line)
            self.display.xdotool("key", "Return")

    def key(self, *keys):
        for k in keys:
            self.display.xdotool("key", k)

    def client(self):
        _, x, y, w, h = self.window
        return self.display.screenshot().crop((x, y, x + w, y + h))

    def drawing(self):
        x, y = P_ORIGIN
        return self.client().crop((x, y, x + P_SIZE[0], y + P_SIZE[1]))

    def wait_end(self, timeout=30):
        return self.process.wait(timeout=timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


@pytest.fixture(scope="session")
def display(tmp_path_factory):
    screen = Display(tmp_path_factory.mktemp("fb"))
    yield screen
    screen.close()


@pytest.fixture(scope="session")
def wine_env(display, tmp_path_factory):
    """The environment for Wine: the prefix that CTest made for the run, or one of its own."""
    env = dict(display.env, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    if "WINEPREFIX" not in os.environ:
        prefix = tmp_path_factory.mktemp("wine") / "prefix"
        subprocess.run([ROOT / "tests/win32/wine-prefix.sh", prefix], check=True)
        env["WINEPREFIX"] = str(prefix)
    # One wineserver for the whole session: each program then starts in a second or two.
    subprocess.run(["wineserver", "-p"], env=env)  # 2 when one already runs: used as it is
    yield env
    subprocess.run(["wineserver", "-k"], env=env)


@pytest.fixture
def sprite_dir(tmp_path):
    """A working folder that holds the 37 turtle pictures and nothing else."""
    for name in SPRITES:
        shutil.copy(ASSETS / name, tmp_path / name)
    return tmp_path


@pytest.fixture
def windows_program(display, wine_env, sprite_dir):
    """Starts build-win64's ravinelle.exe in the pictures' folder; killed if a test leaves it."""
    exe = WIN64 / "win32/ravinelle.exe"
    assert exe.exists(), f"{exe} is missing: run tools/test-stages/windows.sh"
    started = []

    def start():
        started.append(Program(display, ["wine", str(exe)], sprite_dir, wine_env))
        return started[-1]

    yield start
    for program in started:
        program.kill()
    poll(lambda: not display.windows("Ravinelle"), what="the windows to leave the screen")


@pytest.fixture
def linux_program(display, sprite_dir):
    assert LINUX_PROGRAM.exists(), f"{LINUX_PROGRAM} is missing: build build/"
    env = dict(display.env, QT_QPA_PLATFORM="xcb")
    started = []

    def start():
        started.append(Program(display, [str(LINUX_PROGRAM)], sprite_dir, env))
        return started[-1]

    yield start
    for program in started:
        program.kill()
    poll(lambda: not display.windows("Ravinelle"), what="the window to leave the screen")
