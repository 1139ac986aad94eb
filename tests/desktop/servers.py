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


class DBusSession:
    """A private D-Bus session bus listening in folder, for processes run with env; services it
    starts on demand (the accessibility bus) run in its process group and end with it."""

    def __init__(self, folder, env):
        self._log = open(Path(folder) / "dbus.log", "wb")
        self._process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address=unix:path={Path(folder) / 'bus'}"],
            env=env, stdout=subprocess.PIPE, stderr=self._log, start_new_session=True,
        )
        ready, _, _ = select.select([self._process.stdout], [], [], 20)
        line = self._process.stdout.readline().decode().strip() if ready else ""
        if not line:
            self.close()
            raise RuntimeError("dbus-daemon gave no address within 20 s")
        self.address = line

    def connection(self):
        """A Gio.DBusConnection to this bus."""
        from gi.repository import Gio

        flags = (
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        )
        return Gio.DBusConnection.new_for_address_sync(self.address, flags, None, None)

    def enable_accessibility(self):
        """Turns assistive technologies on, as a desktop's accessibility setting does (Qt then
        publishes its controls), and returns the accessibility bus's address."""
        from gi.repository import Gio, GLib

        bus = self.connection()
        enabled = GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True)))
        bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      enabled, None, Gio.DBusCallFlags.NONE, 20000, None)
        reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 20000, None)
        bus.close_sync(None)
        return reply.unpack()[0]

    def close(self):
        stop(self._process)
        self._process.stdout.close()
        self._log.close()


class Weston:
    """A headless Weston (pixman renderer, its debug protocols on for the screenshooter) in a
    session of its own: a private runtime folder (0700) and home, and a private D-Bus session bus
    (.bus) with its accessibility bus. .env is the environment for the session's clients,
    .screenshot() the whole output as a PIL RGB Image, .log() Weston's output."""

    SOCKET = "ravinelle-wayland"

    def __init__(self, width=1024, height=768):
        self._dir = Path(tempfile.mkdtemp(prefix="ravinelle-weston-"))
        self.runtime = self._dir / "runtime"
        self.runtime.mkdir(mode=0o700)
        (self._dir / "home").mkdir()
        self.session_env = clean_environment(
            HOME=str(self._dir / "home"), XDG_RUNTIME_DIR=str(self.runtime)
        )
        self.bus = DBusSession(self._dir, self.session_env)
        self.env = dict(self.session_env, DBUS_SESSION_BUS_ADDRESS=self.bus.address,
                        WAYLAND_DISPLAY=self.SOCKET)
        self._log_path = self._dir / "weston.log"
        self._log = open(self._log_path, "wb")
        self._process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={self.SOCKET}",
             "--idle-time=0", "--debug", f"--width={width}", f"--height={height}"],
            env=self.env, stdout=self._log, stderr=subprocess.STDOUT, start_new_session=True,
        )
        try:
            socket = self.runtime / self.SOCKET

            def up():
                if self._process.poll() is not None:
                    raise RuntimeError(f"Weston ended at start: {self.log()}")
                return socket.is_socket()

            wait_until(up, 10, f"Weston's socket {socket}")
        except BaseException:
            self.close()
            raise

    def log(self):
        self._log.flush()
        return self._log_path.read_text(errors="replace").strip()

    def screenshot(self):
        """The whole output now, taken by weston-screenshooter (which names its file after the
        time, in its working folder)."""
        shots = Path(tempfile.mkdtemp(dir=self._dir, prefix="shot-"))
        try:
            result = subprocess.run(["weston-screenshooter"], cwd=shots, env=self.env,
                                    capture_output=True, text=True, timeout=30)
            files = sorted(shots.glob("*.png"))
            if result.returncode != 0 or len(files) != 1:
                raise AssertionError(
                    f"weston-screenshooter saved {len(files)} pictures, status"
                    f" {result.returncode}: {result.stderr.strip()}"
                )
            return read_image(files[0])
        finally:
            shutil.rmtree(shots, ignore_errors=True)

    def close(self):
        if hasattr(self, "_process"):
            stop(self._process)
            self._log.close()
        self.bus.close()
        shutil.rmtree(self._dir, ignore_errors=True)
