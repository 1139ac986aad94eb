"""The installed program: the files that `cmake --install` puts into a prefix and the .deb holds
(program, pictures, desktop entry, metainfo, icons, manual page, licence, changelog), the .deb's
fields and lintian's verdict, and the program started from the installed desktop entry under an
Xvfb, for the prefix and for the package installed with dpkg (as root; removed again afterwards).

RAVINELLE_INSTALL_DIR is the folder that prepare_install.sh filled (CTest runs it first): the
.deb, and the file prefix naming the install's prefix (".../pre fix": a blank, which Exec= must
quote).
"""

import gzip
import os
import re
import shlex
import subprocess
import time
from pathlib import Path

import pytest
from PIL import Image

from desktop_entry import entry_value, exec_argv, launch_entry
from helpers import (
    find_windows,
    focus_window,
    key,
    type_text,
    wait_until,
    window_class,
    window_geometry,
)
from pixels import BLACK, WHITE, differing_pixels, is_all, region
from program import HEADINGS, program_environment, sprite_name

APP_ID = "io.github.ravinelle.Ravinelle"
ICON_SIZES = (32, 64, 128, 256)
PACKAGE_DEPENDS = ("libc6", "libqt6widgets6", "fonts-dejavu-core", "qt6-translations-l10n")
COPYRIGHT_FORMAT = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def run(argv, **kwargs):
    argv = [str(a) for a in argv]
    return subprocess.run(argv, capture_output=True, text=True, timeout=300, **kwargs)


@pytest.fixture(scope="module")
def install_dir():
    value = os.environ.get("RAVINELLE_INSTALL_DIR")
    if not value or not Path(value).is_dir():
        pytest.fail(
            f"RAVINELLE_INSTALL_DIR={value} is no folder:"
            " run tests/desktop/prepare_install.sh first"
        )
    return Path(value)


@pytest.fixture(scope="module")
def prefix(install_dir):
    path = Path((install_dir / "prefix").read_text().rstrip("\n"))
    assert path.is_dir(), f"no install at {path}"
    return path


@pytest.fixture(scope="module")
def deb(install_dir):
    debs = sorted(install_dir.glob("ravinelle_*.deb"))
    assert len(debs) == 1, f"cpack made {len(debs)} ravinelle_*.deb in {install_dir}, not one"
    return debs[0]


def deb_field(deb, name):
    return run(["dpkg-deb", "-f", deb, name], check=True).stdout.strip()


class Tree:
    """Installed files for prefix, found under root + prefix (root is "/" for a plain install)."""

    def __init__(self, root, prefix):
        self.prefix = Path(prefix)
        self.path = Path(root) / Path(prefix).relative_to("/")
        self.entry = self.path / "share/applications" / f"{APP_ID}.desktop"
        self.metainfo = self.path / "share/metainfo" / f"{APP_ID}.metainfo.xml"
        self.doc = self.path / "share/doc/ravinelle"


@pytest.fixture(scope="module", params=["prefix", "deb"], ids=["cmake --install", "the .deb"])
def tree(request, prefix, deb, tmp_path_factory):
    if request.param == "prefix":
        return Tree("/", prefix)
    unpacked = tmp_path_factory.mktemp("deb")
    run(["dpkg-deb", "-x", deb, unpacked], check=True)
    return Tree(unpacked, "/usr")


def test_program_and_pictures(tree, assets_dir):
    program = tree.path / "bin/ravinelle"
    assert program.is_file() and os.access(program, os.X_OK), f"no program at {program}"
    for heading in HEADINGS:
        installed = tree.path / "share/ravinelle" / sprite_name(heading)
        assert installed.is_file(), f"{installed} is missing"
        assert installed.read_bytes() == (assets_dir / sprite_name(heading)).read_bytes(), (
            f"{installed} differs from assets/{sprite_name(heading)}"
        )


def appstream_predates_1_0():
    version = run(["appstreamcli", "--version"]).stdout
    return re.search(r"\b0\.\d+\.\d+", version) is not None


@pytest.mark.parametrize(
    "what, argv",
    [
        ("desktop-file-validate", ["desktop-file-validate", "{entry}"]),
        (
            "appstreamcli validate",
            ["appstreamcli", "validate", "--no-net", "--strict", "{metainfo}"],
        ),
        (
            "appstreamcli validate-tree",
            ["appstreamcli", "validate-tree", "--no-net", "--strict", "{tree}"],
        ),
    ],
)
def test_validators_pass(tree, what, argv):
    assert tree.entry.is_file(), f"no desktop entry at {tree.entry}"
    assert tree.metainfo.is_file(), f"no metainfo at {tree.metainfo}"
    paths = {"entry": tree.entry, "metainfo": tree.metainfo, "tree": tree.path}
    result = run([a.format(**paths) for a in argv])
    output = result.stdout + result.stderr
    if what.startswith("appstreamcli") and result.returncode != 0 and appstream_predates_1_0():
        # The metainfo is written in the AppStream 1.0 form, whose <developer> element AppStream
        # 0.16 (Debian 12) does not know yet: there, that one remark and nothing else is allowed.
        remarks = [line.strip() for line in output.splitlines() if re.match(r"\s*[EWIP]: ", line)]
        assert remarks and all(r.endswith(": unknown-tag developer") for r in remarks), output
        assert not re.search(r"(errors|warnings): [1-9]", output), output
        return
    assert result.returncode == 0, f"{what}: {output}"
    if what == "desktop-file-validate":  # it warns with status 0
        assert result.stdout + result.stderr == "", f"{what}: {result.stdout}{result.stderr}"


def test_desktop_entry_names_the_installed_program(tree):
    program, folder = str(tree.prefix / "bin/ravinelle"), str(tree.prefix / "share/ravinelle")
    assert exec_argv(tree.entry) == [program], "Exec= runs the installed program"
    assert entry_value(tree.entry, "Path") == folder, "Path=, the pictures' folder"
    assert entry_value(tree.entry, "Icon") == APP_ID, "Icon="


@pytest.mark.parametrize("size", ICON_SIZES)
def test_icon_is_the_program_icon_pixel_for_pixel(tree, source_dir, size):
    # Larger sizes repeat each pixel; transparency counts, the colour under a transparent pixel not.
    png = tree.path / f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"
    assert png.is_file(), f"no icon at {png}"
    with Image.open(png) as image:
        icon = image.convert("RGBA")
    assert icon.size == (size, size), f"{png} is {icon.size[0]}x{icon.size[1]}"
    with Image.open(source_dir / "assets/MAINICON.xpm") as image:
        want = image.convert("RGBA").resize((size, size), Image.Resampling.NEAREST)
    alpha = differing_pixels(icon.getchannel("A"), want.getchannel("A"))
    assert alpha == 0, f"{png}'s transparency differs from assets/MAINICON.xpm in {alpha} pixels"
    opaque = Image.new("RGB", icon.size)
    colours = differing_pixels(
        Image.composite(icon.convert("RGB"), opaque, icon.getchannel("A")),
        Image.composite(want.convert("RGB"), opaque, want.getchannel("A")),
    )
    assert colours == 0, f"{png} differs from assets/MAINICON.xpm in {colours} pixels"


def test_manual_page(tree):
    # It renders without a warning (checked as lintian does), and, on lines too wide to break, names
    # the installed folder and menu entry; its shell line changes to that folder.
    page = tree.path / "share/man/man1/ravinelle.1.gz"
    assert page.is_file(), f"no manual page at {page}"
    env = {k: v for k, v in os.environ.items() if k not in ("MANWIDTH", "COLUMNS")}
    env["LC_ALL"] = "C.UTF-8"
    warned = run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", page], env=env)
    assert warned.returncode == 0, f"man could not show {page}: {warned.stderr}"
    assert warned.stderr == "", f"man warns about {page}: {warned.stderr}"
    shown = run(["man", "-E", "UTF-8", "-l", page], env=dict(env, MANWIDTH="1000"))
    text = run(["col", "-bx"], input=shown.stdout).stdout
    folder = str(tree.prefix / "share/ravinelle")
    assert folder in text, f"{page} does not name {folder}"
    menu = str(tree.prefix / "share/applications" / f"{APP_ID}.desktop")
    assert menu in text, f"{page} does not name the menu entry {menu}"
    cd_lines = re.findall(r"^ *cd (.*) && ravinelle$", text, re.M)
    assert [shlex.split(line) for line in cd_lines] == [[folder]], (
        f"{page}'s shell line {cd_lines} should change to {folder}"
    )


def changelog_version(tree):
    """The latest version of the installed Debian changelog."""
    path = tree.doc / "changelog.gz"
    assert path.is_file(), f"no {path}"
    text = gzip.decompress(path.read_bytes()).decode()
    result = run(["dpkg-parsechangelog", "-l", "-", "-S", "Version"], input=text)
    assert result.returncode == 0, f"{path} is no Debian changelog: {result.stderr}"
    return result.stdout.strip()


def test_licence_and_changelog(tree, deb):
    copyright = tree.doc / "copyright"
    assert copyright.is_file(), f"no {copyright}"
    lines = copyright.read_text().splitlines()
    assert lines[:1] == [COPYRIGHT_FORMAT], f"{copyright} is not machine-readable"
    assert "License: Expat" in lines, "the copyright file names the MIT (Expat) licence"
    version = changelog_version(tree)
    if tree.prefix == Path("/usr"):
        assert version == deb_field(deb, "Version"), "the changelog's latest version, the package's"


def package_names(field):
    """The package names of a Depends- or Recommends-like field, versions and alternatives apart."""
    alternatives = [alt.strip() for part in field.split(",") for alt in part.split("|")]
    return {re.split(r"[ (:]", alt)[0] for alt in alternatives if alt}


def test_package_fields(deb):
    assert deb_field(deb, "Package") == "ravinelle", f"{deb} is the package ravinelle"
    depends = deb_field(deb, "Depends")
    missing = [p for p in PACKAGE_DEPENDS if p not in package_names(depends)]
    assert not missing, f"{deb} does not depend on {missing} (Depends: {depends})"
    recommends = deb_field(deb, "Recommends")
    assert "qt6-wayland" in package_names(recommends), f"{deb} recommends qt6-wayland: {recommends}"


def test_lintian_finds_no_error_or_warning(deb):
    # A distribution's own check of the package; information tags pass.
    result = run(["lintian", "--fail-on", "error,warning", deb])
    assert (
        result.returncode == 0
    ), f"lintian: errors or warnings in {deb}:\n{result.stdout}{result.stderr}"


# --- The program started from its desktop entry ---

# The line of AV 100: the turtle starts at raster (332, 180), the raster's top-left is at client
# (8, 8), and the line leaves out its end point, so client column 340, rows 89 to 188, one pixel
# wide. Rows 73 to 99 are under the sprite, whose black pixels stand beside the line there.
LINE_OF_AV_100 = [
    ((340, 89, 1, 100), BLACK),
    ((339, 100, 1, 89), WHITE),
    ((341, 100, 1, 89), WHITE),
    ((340, 189, 1, 20), WHITE),
]
SPRITE_AFTER_AV_100 = (325, 73, 27, 27)


@pytest.fixture(scope="module")
def installed_package(deb, tmp_path_factory):
    """The .deb installed with dpkg, purged again afterwards."""
    if os.geteuid() != 0:
        pytest.skip(f"installing {deb} needs root")
    status = run(["dpkg-query", "-W", "-f=${Status}", "ravinelle"]).stdout
    if "install ok installed" in status:
        pytest.fail(
            "the package ravinelle is already installed here;"
            " dpkg --purge ravinelle, then run again"
        )
    try:
        # Another dpkg run (apt-get of a set-up) may hold the lock: wait for it.
        def installed():
            result = run(["dpkg", "-i", deb])
            if result.returncode == 0:
                return True
            if "lock" in result.stderr:
                time.sleep(2)
                return False
            raise AssertionError(f"dpkg -i {deb}: {result.stdout}{result.stderr}")

        wait_until(installed, 300, f"dpkg -i {deb.name} (the dpkg lock)", interval=0.5)
        yield Path("/")
    finally:
        wait_until(
            lambda: run(["dpkg", "--purge", "ravinelle"]).returncode == 0,
            300,
            "dpkg --purge ravinelle (the dpkg lock)",
            interval=2,
        )


@pytest.fixture(params=["prefix", "package"], ids=["the prefix's entry", "the package's entry"])
def entry(request, prefix):
    if request.param == "prefix":
        return prefix / "share/applications" / f"{APP_ID}.desktop"
    request.getfixturevalue("installed_package")
    return Path("/usr/share/applications") / f"{APP_ID}.desktop"


def test_starts_from_its_desktop_entry(xvfb, entry, tmp_path):
    # As a desktop session gives it: a runtime folder of its own.
    folder = entry_value(entry, "Path")
    assert folder and Path(folder).is_dir(), f"Path={folder} of {entry} is not a folder"
    runtime = tmp_path / "runtime"
    runtime.mkdir(mode=0o700)
    env = program_environment(xvfb.env, XDG_RUNTIME_DIR=str(runtime))
    program = launch_entry(entry, env, tmp_path / "program.log")
    try:
        d = xvfb.display

        def windows():
            name = program.argv[0]
            assert program.running(), f"{name} ended before a window:\n{program.output()}"
            return find_windows(d, pid=program.pid)

        shown = wait_until(windows, 20, f"a window of {program.argv[0]}")
        assert len(shown) == 1, f"{program.argv[0]} showed {len(shown)} windows at start"
        window = shown[0]
        # The desktop matches the window to its entry by the window's class.
        wm_class = entry_value(entry, "StartupWMClass")
        assert window_class(d, window)[1] == wm_class, f"window class, StartupWMClass={wm_class}"
        geometry = window_geometry(d, window)

        def client():
            return xvfb.screenshot().crop(geometry.box)

        wait_until(
            lambda: is_all(region(client(), 340, 89, 1, 82), WHITE),
            10,
            "the drawing area white at start",
        )
        focus_window(d, window)
        type_text(d, "AV 100")
        key(d, "Return")
        def line_drawn():
            shot = client()
            return shot if all(is_all(region(shot, *box), c) for box, c in LINE_OF_AV_100) else None

        drawn = wait_until(
            line_drawn, 10, "the line of AV 100 at client column 340, rows 89 to 188"
        )
        before = region(drawn, *SPRITE_AFTER_AV_100)
        # DR 90 loads Tortue090.bmp from the working folder; a failed load would keep the old
        # picture and open an error box.
        type_text(d, "DR 90")
        key(d, "Return")
        wait_until(
            lambda: differing_pixels(region(client(), *SPRITE_AFTER_AV_100), before) != 0,
            10,
            f"DR 90 to turn the turtle's picture (Tortue090.bmp in {entry_value(entry, 'Path')})",
        )
        shown = find_windows(d, pid=program.pid)
        assert shown == [window], "a second window (an error box?) after DR 90"
        key(d, "alt+f")
        status = program.wait(10)
        assert status == 0, f"the program ended with status {status}:\n{program.output()}"
    finally:
        program.close()
