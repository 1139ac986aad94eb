"""The page, build-web/site, in headless Chromium through chromium-driver and Selenium, served by
the page's own server (web/serve.py) on 127.0.0.1 from a folder of the test's own: the page's
files and the turtle pictures, damaged ones written over where a test asks.

Fixtures: web_dir (RAVINELLE_WEB_DIR), chromium (one browser a module, at device scale 1),
start_page (a folder served and the page opened in a browser: a Page)."""

import base64
import io
import os
import shutil
import sys
import tempfile
import threading
from pathlib import Path

import pytest
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from helpers import wait_until
from program import make_sprite_folder

PAGE_FILES = ("index.html", "ravinelle.js", "ravinelle.wasm")
# Room around the page's 688 x 470 window and its dialogs.
WINDOW_SIZE = (900, 700)

# Selenium's names of the keys the tests press, by the names xdotool gives them elsewhere.
KEYS = {
    "Return": Keys.ENTER,
    "Tab": Keys.TAB,
    "Escape": Keys.ESCAPE,
    "space": " ",
    "BackSpace": Keys.BACKSPACE,
    "Home": Keys.HOME,
    "Up": Keys.ARROW_UP,
    "Down": Keys.ARROW_DOWN,
    "Left": Keys.ARROW_LEFT,
    "Right": Keys.ARROW_RIGHT,
}
MODIFIERS = {"shift": Keys.SHIFT, "alt": Keys.ALT, "ctrl": Keys.CONTROL}


def _source_path(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} is not set: run these tests through ctest")
    return Path(value)


# The page's server is the program's own, the one a user starts by hand.
sys.path.insert(0, str(_source_path("RAVINELLE_SOURCE_DIR") / "web"))
from serve import make_server  # noqa: E402


class Chromium:
    """Headless Chromium driven through chromium-driver, in a profile folder of its own."""

    def __init__(self, scale=1):
        self.profile = tempfile.mkdtemp(prefix="ravinelle-chromium-")
        self.scale = scale
        options = Options()
        options.binary_location = "/usr/bin/chromium"
        for argument in (
            "--headless=new",
            "--no-sandbox",  # CI runs the tests as root
            "--disable-gpu",
            "--no-first-run",
            f"--user-data-dir={self.profile}",
            f"--window-size={WINDOW_SIZE[0]},{WINDOW_SIZE[1]}",
            f"--force-device-scale-factor={scale}",
            "--font-render-hinting=none",
        ):
            options.add_argument(argument)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """The program in one page load: keys typed into whatever has the focus, the page's state read
    through its elements, its window's pixels read from a screenshot."""

    def __init__(self, chromium, url, folder):
        self.chromium = chromium
        self.driver = chromium.driver
        self.url = url
        self.folder = folder  # the files the server gives: change one to see it at its next load

    def open(self):
        self.driver.get(self.url)
        wait_until(
            lambda: self.js("return document.activeElement.id === 'Edit1'"
                            " || document.getElementById('ErrorBox').open"),
            20,
            "the page ready: the command line focused",
        )
        return self

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, id_, what):
        return self.js(f"return document.getElementById(arguments[0]).{what}", id_)

    def focused(self):
        return self.js("return document.activeElement.id")

    def keys(self, *names):
        """Presses each key in turn: "Return", "shift+Tab", "alt+f", "a" ..."""
        actions = ActionChains(self.driver)
        for name in names:
            *modifiers, last = name.split("+")
            for modifier in modifiers:
                actions.key_down(MODIFIERS[modifier])
            actions.send_keys(KEYS.get(last, last))
            for modifier in reversed(modifiers):
                actions.key_up(MODIFIERS[modifier])
        actions.perform()
        self.settle()

    def settle(self):
        """Waits while a command waits for its picture from the server (the page's root has the
        class "waiting" from the key that started it until the command has gone on)."""
        wait_until(lambda: not self.js(
            "return document.documentElement.classList.contains('waiting')"), 15,
            "the command's picture")

    def type(self, text):
        ActionChains(self.driver).send_keys(text).perform()

    def enter(self, *lines):
        for line in lines:
            self.type(line)
            self.keys("Return")

    def screenshot(self):
        """The viewport in device pixels, RGB."""
        data = base64.b64decode(self.driver.get_screenshot_as_base64())
        return Image.open(io.BytesIO(data)).convert("RGB")

    def client(self):
        """The main window's client area as a screenshot shows it now, in device pixels."""
        box = self.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                      " return [r.left, r.top, r.width, r.height];")
        s = self.chromium.scale
        left, top, width, height = (round(v * s) for v in box)
        return self.screenshot().crop((left, top, left + width, top + height))

    def ended(self):
        return self.element("Ended", "hidden") is False and self.element("Form1", "hidden")


@pytest.fixture(scope="session")
def web_dir():
    path = _source_path("RAVINELLE_WEB_DIR")
    if not (path / "site" / "index.html").is_file():
        pytest.fail(f"{path}/site holds no page: tools/test-stages/web.sh builds it")
    return path


@pytest.fixture(scope="module")
def chromium():
    browser = Chromium()
    yield browser
    browser.close()


@pytest.fixture
def start_page(tmp_path, web_dir, assets_dir):
    """start(chromium=the module's, headings=all 37, replace={name: bytes}) -> Page, opened: a
    folder of the page's files and those pictures, served on 127.0.0.1."""
    servers = []

    def start(browser, headings=range(0, 361, 10), replace=None):
        folder = make_sprite_folder(tmp_path / f"site{len(servers)}", assets_dir, headings, replace)
        for name in PAGE_FILES:
            shutil.copyfile(web_dir / "site" / name, folder / name)
        server = make_server(folder, quiet=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        servers.append(server)
        url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        return Page(browser, url, folder).open()

    yield start
    for server in servers:
        server.shutdown()
        server.server_close()
