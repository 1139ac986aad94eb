"""The installer ravinelle-VERSION-setup.exe under Wine: a silent install, the program started as
its Start-menu shortcut says, a silent uninstall that leaves nothing behind."""
import struct
import subprocess
from pathlib import Path

import pytest

from wine import P_ORIGIN, WIN64, Program, poll
from wine import display, wine_env  # noqa: F401

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ravinelle"
BLACK = (0, 0, 0)


def working_dir_of(link):
    """The working folder stored in a shell link (.lnk) file."""
    data = link.read_bytes()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x01:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    if flags & 0x02:  # HasLinkInfo
        at += struct.unpack_from("<I", data, at)[0]
    unicode = flags & 0x80
    for bit in (0x04, 0x08, 0x10):  # name, relative path, working folder, in this order
        if not flags & bit:
            continue
        count = struct.unpack_from("<H", data, at)[0]
        size = count * (2 if unicode else 1)
        text = data[at + 2 : at + 2 + size].decode("utf-16-le" if unicode else "cp1252")
        text = text.rstrip("\x00")  # Wine counts the terminating null too
        at += 2 + size
        if bit == 0x10:
            return text
    return None


def windows_path(env, path):
    return Path(subprocess.run(["winepath", "-u", path], env=env, capture_output=True,
                               text=True, check=True).stdout.strip())


def test_install_start_uninstall(display, wine_env):
    setups = sorted(WIN64.glob("ravinelle-*-setup.exe"))
    assert setups, f"no installer in {WIN64}: run tools/test-stages/windows.sh"
    subprocess.run(["wine", str(setups[-1]), "/S"], env=wine_env, check=True, timeout=120)

    folder = windows_path(wine_env, r"C:\Program Files\Ravinelle")
    link = windows_path(wine_env, r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Ravinelle.lnk")
    assert (folder / "ravinelle.exe").exists()
    assert len(list(folder.glob("Tortue*.bmp"))) == 37
    assert link.exists()
    working = working_dir_of(link)
    assert working and windows_path(wine_env, working) == folder
    assert subprocess.run(["wine", "reg", "query", UNINSTALL_KEY], env=wine_env,
                          capture_output=True).returncode == 0

    # Started as the shortcut starts it: the turning loads a picture from the working folder, so
    # no error box opens and the line after it is drawn.
    program = Program(display, ["wine", "start", "/wait", "/unix", str(link)], folder, wine_env)
    try:
        program.type("DR 90", "AV 40")
        x, y = 332 + P_ORIGIN[0], 180 + P_ORIGIN[1]
        poll(lambda: program.client().getpixel((x + 39, y)) == BLACK, what="the line of AV 40")
        assert not display.windows("ravinelle"), "an error box opened"
        program.key("alt+f")
        assert program.wait_end() == 0
    finally:
        program.kill()
    # The program has gone once its window has: its file is free to be removed.
    poll(lambda: not display.windows("Ravinelle"), what="the program to leave the screen")

    subprocess.run(["wine", str(folder / "uninstall.exe"), "/S"], env=wine_env, check=True,
                   timeout=120)
    # The uninstaller runs on from a copy of itself in the temp folder: wait for its work.
    try:
        poll(lambda: not folder.exists(), timeout=60, what="the folder to go")
    except AssertionError:
        raise AssertionError(f"left behind: {sorted(p.name for p in folder.iterdir())}")
    assert not link.exists()
    assert subprocess.run(["wine", "reg", "query", UNINSTALL_KEY], env=wine_env,
                          capture_output=True).returncode != 0
