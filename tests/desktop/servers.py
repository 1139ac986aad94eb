"""The display servers the tests run the program under, each private to one test module: an Xvfb
with its framebuffer in a file, and a headless Weston in a session of its own (runtime folder,
home and D-Bus session bus with its accessibility bus)."""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

from framebuffer import read_image
from helpers import wait_until

# What a caller's own desktop session would leak into a private one.
SESSION_VARIABLES = (
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "DBUS_SESSION_BUS_ADDRESS",
    "AT_SPI_BUS_ADDRESS",
    "QT_QPA_PLATFORM",
    "XDG_CONFIG_HOME",
    "XDG_CACHE_HOME",
    "XDG_DATA_HOME",
    "XDG_SESSION_TYPE",
    "XAUTHORITY",
)


def clean_environment(**extra):
    """os.environ without the caller's session, with extra added."""
    env = {k: v for k, v in os.environ.items() if k not in SESSION_VARIABLES}
    env.update(extra)
    return env


def stop(process, grace=3):
    """Ends process (a Popen) and the process group it leads: SIGTERM, then SIGKILL after grace
    seconds. Returns its exit status."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
    return process.returncode


class Xvfb:
    """A private Xvfb server on a display number it picks itself (-displayfd), kept alive between
    clients (-noreset), with its screen in a framebuffer file (-fbdir).

    .display is ":N", .env an environment for clients (DISPLAY set, no Wayland or Qt platform of
    the caller's), .framebuffer the XWD file, .screenshot() the screen now as a PIL RGB Image.
    Screenshots come from the framebuffer, not from a capture through the server, which leaves
    windows of another depth (dialogs) black.
    """

    def __init__(self, width=1280, height=1024, depth=24):
        self.size = (width, height)
        self._dir = Path(tempfile.mkdtemp(prefix="ravinelle-xvfb-"))
        read_end, write_end = os.pipe()
        self._log = open(self._dir / "xvfb.log", "wb")
        self._process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
             "-fbdir", str(self._dir), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self._log, stderr=subprocess.STDOUT,
            start_new_session=True,
        )
        os.close(write_end)
        try:
            number = self._read_display_number(read_end)
        except BaseException:
            self.close()
            raise
        finally:
            os.close(read_end)
        self.display = f":{number}"
        self.env = clean_environment(DISPLAY=self.display)
        self.framebuffer = self._dir / "Xvfb_screen0"
        wait_until(self.framebuffer.exists, 10, f"Xvfb's framebuffer file {self.framebuffer}")

    def _read_display_number(self, fd, timeout=20):
        deadline = time.monotonic() + timeout
        text = b""
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([fd], [], [], max(left, 0))
            if not ready:
                raise RuntimeError(f"Xvfb gave no display number within {timeout} s: {self.log()}")
            chunk = os.read(fd, 64)
            if not chunk:
                raise RuntimeError(f"Xvfb ended before giving a display number: {self.log()}")
            text += chunk
        return int(text)

    def log(self):
        self._log.flush()
        return (self._dir / "xvfb.log").read_text(errors="replace").strip()

    def screenshot(self):
        """The whole screen as it is now, a PIL RGB Image."""
        return read_image(self.framebuffer)

    def close(self):
        stop(self._process)
        self._log.close()
        shutil.rmtree(self._dir, ignore_errors=True)
