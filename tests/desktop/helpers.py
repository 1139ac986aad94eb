"""Driving an X display as a user does: keys and clicks through xdotool, windows found by name or
process, and polling instead of fixed waits."""

import re
import subprocess
import time
from contextlib import contextmanager
from dataclasses import dataclass
from pathlib import Path


def wait_until(predicate, timeout, what, interval=0.05):
    """Calls predicate until it returns something true, and returns that; fails the test after
    timeout seconds with "timed out after ... waiting for <what>"."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _xdotool(display, *args, check=True):
    result = subprocess.run(
        ["xdotool", *args],
        env={"DISPLAY": display, "PATH": "/usr/bin:/bin"},
        capture_output=True,
        text=True,
        timeout=30,
    )
    if check and result.returncode != 0:
        raise AssertionError(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
    return result


def type_text(display, text, delay_ms=20):
    """Types text on display as keystrokes, delay_ms between keys."""
    _xdotool(display, "type", "--delay", str(delay_ms), text)


@contextmanager
def clipboard(display, text):
    """Puts text on display's clipboard for the time of the with block: xclip holds it and hands
    it to whoever pastes, as a program that copied it would."""
    holder = subprocess.Popen(
        ["xclip", "-quiet", "-selection", "clipboard", "-in"],
        env={"DISPLAY": display, "PATH": "/usr/bin:/bin"},
        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
    )
    holder.stdin.write(text.encode())
    holder.stdin.close()
    try:
        # xclip owns the clipboard only once it has read its input: a paste before that would
        # paste nothing, or what was there before.
        wait_until(lambda: _clipboard_text(display) == text, 10, "the text on the clipboard")
        yield
    finally:
        holder.terminate()
        holder.wait(10)


def _clipboard_text(display):
    """What pasting on display would give now; None when nobody holds the clipboard."""
    result = subprocess.run(
        ["xclip", "-out", "-selection", "clipboard"], env={"DISPLAY": display, "PATH": "/usr/bin:/bin"},
        stdin=subprocess.DEVNULL, capture_output=True, timeout=10,
    )
    return result.stdout.decode(errors="replace") if result.returncode == 0 else None


def key(display, *keysyms):
    """Presses and releases each key (an X keysym, with modifiers as in "alt+f") in turn."""
    _xdotool(display, "key", *keysyms)


def click(display, x, y, button=1):
    """Clicks at screen position (x, y)."""
    _xdotool(display, "mousemove", str(x), str(y), "click", str(button))


def move_pointer(display, x, y):
    """Moves the pointer, which an Xvfb framebuffer shows, to (x, y)."""
    _xdotool(display, "mousemove", str(x), str(y))


def focus_window(display, window):
    """Gives the window the keyboard focus, and returns once it has it."""
    _xdotool(display, "windowfocus", "--sync", str(window))


def find_windows(display, name=None, pid=None):
    """The visible windows on display whose name matches the regular expression name (as xdotool
    matches it: anywhere in the name, without case) and/or that belong to the process pid."""
    args = ["search", "--onlyvisible"]
    if pid is not None:
        args += ["--pid", str(pid)]
    if name is not None:
        args += ["--name", name]
    elif pid is None:
        raise ValueError("find_windows needs a name or a pid")
    result = _xdotool(display, *args, check=False)
    return [int(w) for w in result.stdout.split()]


@dataclass(frozen=True)
class Geometry:
    x: int
    y: int
    width: int
    height: int

    @property
    def box(self):
        """The (left, upper, right, lower) box of PIL's crop."""
        return (self.x, self.y, self.x + self.width, self.y + self.height)


def window_geometry(display, window):
    """The window's position on the screen and its size: the X window's, which is a Qt window's
    client area when no window manager runs, and a whole window with its frame for Wine."""
    out = _xdotool(display, "getwindowgeometry", "--shell", str(window)).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return Geometry(int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))


def window_pid(display, window):
    """The process that shows the window, as the window says (_NET_WM_PID)."""
    return int(_xdotool(display, "getwindowpid", str(window)).stdout)


def process_ended(pid):
    """Whether the process pid has ended (gone, or a zombie that nobody has reaped yet)."""
    try:
        return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] == "Z"
    except (FileNotFoundError, ProcessLookupError):
        return True


def window_name(display, window):
    return _xdotool(display, "getwindowname", str(window)).stdout.rstrip("\n")


def _xprop(display, window, atom, check=True):
    """What xprop prints of the window's property."""
    return subprocess.run(
        ["xprop", "-id", str(window), atom],
        env={"DISPLAY": display, "PATH": "/usr/bin:/bin"},
        capture_output=True,
        text=True,
        timeout=30,
        check=check,
    ).stdout


def window_class(display, window):
    """The window's WM_CLASS as the pair (instance, class)."""
    out = _xprop(display, window, "WM_CLASS")
    found = re.fullmatch(r'WM_CLASS\(STRING\) = "(.*)", "(.*)"\n?', out)
    if not found:
        raise AssertionError(f"window {window} has no WM_CLASS pair: {out.strip()}")
    return found.group(1), found.group(2)


def window_icon_sizes(display, window):
    """The sizes of the icons that the window offers the desktop (_NET_WM_ICON), as (w, h) pairs."""
    out = _xprop(display, window, "_NET_WM_ICON", check=False)
    return [(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", out)]
