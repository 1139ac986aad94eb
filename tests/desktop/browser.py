"""The page, build-web/site, in the three engines of our users' browsers, served by the page's own
server (web/serve.py) on 127.0.0.1 from a folder of the test's own: the page's files and the
turtle pictures, damaged ones written over where a test asks.

- Chromium: headless, through chromium-driver and Selenium;
- Firefox ESR: headless, over WebDriver BiDi, the browser's own remote protocol (Debian has no
  geckodriver), spoken as JSON over websocket-client (Debian's python3-websocket);
- WebKitGTK: its MiniBrowser through WebKitWebDriver and Selenium, on a private Xvfb.

Each engine is a browser with one small interface: .name, .scale (device pixels per CSS pixel),
open(url), js(script, *args) (a function's body, its arguments in `arguments`, as WebDriver runs
scripts), press(actions) (key downs and ups), click(x, y) (viewport CSS pixels), screenshot() (the
viewport in device pixels), has_accessible(name, role) and close(); Chromium alone also gives
accessible_description(name).

Fixtures: web_dir (RAVINELLE_WEB_DIR), browser (one browser a module and an engine, at device
scale 1; the tests that take it run in each of ENGINES), start_page (a folder served and the page
opened in a browser: a Page)."""

import base64
import io
import itertools
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

import pytest
import websocket
from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.options import Options as ChromeOptions
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.options import Options as WebKitGTKOptions
from selenium.webdriver.webkitgtk.service import Service as WebKitGTKService

from helpers import wait_until
from program import make_sprite_folder
from servers import Xvfb, clean_environment, stop

PAGE_FILES = ("index.html", "ravinelle.js", "ravinelle.wasm")
# Room around the page's 688 x 470 window and its dialogs.
WINDOW_SIZE = (900, 700)

# WebDriver's key values (the same in Selenium and in BiDi) by the names xdotool gives them
# elsewhere.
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


# The page's server is the program's own, the one a user starts by hand, from this checkout.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "web"))
from serve import make_server  # noqa: E402


def _png(data):
    return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")


class SeleniumBrowser:
    """What Chromium and WebKitGTK share: a Selenium driver (.driver) in the W3C protocol."""

    name = "?"

    def open(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def press(self, actions):
        """actions: ("down" or "up", key value) in turn."""
        chain = ActionChains(self.driver)
        for kind, value in actions:
            (chain.key_down if kind == "down" else chain.key_up)(value)
        chain.perform()

    def click(self, x, y):
        """A mouse click at x, y of the viewport, in CSS pixels."""
        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(int(x), int(y))
        builder.pointer_action.click()
        builder.perform()

    def screenshot(self):
        return _png(self.driver.get_screenshot_as_base64())


class Chromium(SeleniumBrowser):
    """Headless Chromium driven through chromium-driver, in a profile folder of its own."""

    name = "chromium"

    def __init__(self, scale=1):
        self.profile = tempfile.mkdtemp(prefix="ravinelle-chromium-")
        self.scale = scale
        options = ChromeOptions()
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
        self.driver = webdriver.Chrome(service=ChromeService("/usr/bin/chromedriver"),
                                       options=options)

    def _accessible_nodes(self):
        """The named nodes of the accessibility tree that are not ignored, through the DevTools
        protocol."""
        tree = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})
        return [node for node in tree["nodes"]
                if not node.get("ignored") and node.get("name", {}).get("value")]

    def has_accessible(self, name, role):
        return any(node["name"]["value"] == name and node.get("role", {}).get("value") == role
                   for node in self._accessible_nodes())

    def accessible_description(self, name):
        """The description of the first node of that name."""
        for node in self._accessible_nodes():
            if node["name"]["value"] == name:
                return node.get("description", {}).get("value", "")
        raise AssertionError(f"no accessible {name!r}")

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


class WebKit(SeleniumBrowser):
    """WebKitGTK's MiniBrowser through WebKitWebDriver, on an Xvfb of its own (its window is a real
    GTK window); GDK_SCALE gives it the device scale."""

    name = "webkit"

    def __init__(self, scale=1):
        self.scale = scale
        self.xvfb = Xvfb(WINDOW_SIZE[0] * scale + 200, WINDOW_SIZE[1] * scale + 200)
        try:
            # Xvfb has no GPU: WebKit draws without its accelerated compositing.
            env = clean_environment(DISPLAY=self.xvfb.display, GDK_SCALE=str(scale),
                                    GDK_BACKEND="x11", WEBKIT_DISABLE_COMPOSITING_MODE="1")
            # The driver started here and spoken to as a remote one: the Selenium of Debian 12
            # gives its WebKitGTK class no environment for the browser.
            self.service = WebKitGTKService("/usr/bin/WebKitWebDriver", env=env)
            self.service.start()
            self.driver = webdriver.Remote(command_executor=self.service.service_url,
                                           options=WebKitGTKOptions())
            self.driver.set_window_rect(0, 0, *WINDOW_SIZE)
        except BaseException:
            self.close()
            raise

    def has_accessible(self, name, role):
        """Among the page's elements with an id, one of that computed role and name (WebDriver's
        computedrole and computedlabel)."""
        for id_ in self.js("return [...document.querySelectorAll('[id]')].map(e => e.id)"):
            element = self.driver.find_element(By.ID, id_)
            if element.accessible_name == name and element.aria_role == role:
                return True
        return False

    def close(self):
        try:
            if getattr(self, "driver", None):
                self.driver.quit()
        finally:
            if getattr(self, "service", None):
                self.service.stop()
            self.xvfb.close()


class BiDiError(AssertionError):
    pass


class Firefox:
    """Headless Firefox ESR over WebDriver BiDi: the browser started with a fresh profile and its
    remote agent on a port it picks, one session, its first tab; commands sent as JSON over
    websocket-client and their answers awaited, events ignored."""

    name = "firefox"

    def __init__(self, scale=1):
        self.scale = scale
        self.profile = Path(tempfile.mkdtemp(prefix="ravinelle-firefox-"))
        (self.profile / "user.js").write_text(
            "".join(f'user_pref("{k}", {json.dumps(v)});\n' for k, v in {
                "browser.shell.checkDefaultBrowser": False,
                "browser.startup.homepage_override.mstone": "ignore",
                "datareporting.policy.dataSubmissionEnabled": False,
                "toolkit.telemetry.reportingpolicy.firstRun": False,
                "browser.aboutwelcome.enabled": False,
                "app.update.disabledForTesting": True,
            }.items()))
        self.log_path = self.profile / "firefox.log"
        self._ids = itertools.count(1)
        with open(self.log_path, "wb") as log:
            env = clean_environment(MOZ_HEADLESS="1", MOZ_HEADLESS_WIDTH=str(WINDOW_SIZE[0]),
                                    MOZ_HEADLESS_HEIGHT=str(WINDOW_SIZE[1]))
            self.process = subprocess.Popen(
                ["/usr/bin/firefox-esr", "--headless", "--no-remote", "--profile",
                 str(self.profile), "--remote-debugging-port=0", "about:blank"],
                stdout=log, stderr=subprocess.STDOUT, env=env, start_new_session=True)
        try:
            address = wait_until(self._listening, 60, "Firefox's remote agent listening")
            # No Origin header: the remote agent refuses connections from pages.
            self.socket = websocket.create_connection(f"{address}/session", timeout=300,
                                                      suppress_origin=True)
            self.command("session.new", capabilities={})
            self.context = self.command("browsingContext.getTree", maxDepth=0)["contexts"][0][
                "context"]
            self.command("browsingContext.setViewport", context=self.context,
                         viewport={"width": WINDOW_SIZE[0], "height": WINDOW_SIZE[1]},
                         devicePixelRatio=scale)
        except BaseException:
            self.close()
            raise

    def _listening(self):
        if self.process.poll() is not None:
            raise AssertionError(f"Firefox ended at its start: {self.log_path.read_text()}")
        for line in self.log_path.read_text(errors="replace").splitlines():
            if "WebDriver BiDi listening on " in line:
                return line.split("listening on ", 1)[1].strip()
        return None

    def command(self, method, **params):
        """Sends one command and gives its result; a BiDi error raises BiDiError."""
        number = next(self._ids)
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") != number:
                continue  # an event
            if message.get("type") == "error":
                raise BiDiError(f"{method}: {message.get('error')}: {message.get('message')}")
            return message["result"]

    def open(self, url):
        self.command("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def js(self, script, *args):
        answer = self.command(
            "script.callFunction", functionDeclaration=f"function() {{ {script} }}",
            arguments=[_local_value(a) for a in args], target={"context": self.context},
            awaitPromise=False, resultOwnership="none")
        if answer["type"] == "exception":
            raise BiDiError(f"the script failed: {answer['exceptionDetails'].get('text')}")
        return _python_value(answer["result"])

    def press(self, actions):
        steps = [{"type": "keyDown" if kind == "down" else "keyUp", "value": value}
                 for kind, value in actions]
        self.command("input.performActions", context=self.context,
                     actions=[{"type": "key", "id": "keyboard", "actions": steps}])
        self.command("input.releaseActions", context=self.context)

    def click(self, x, y):
        self.command("input.performActions", context=self.context, actions=[{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                        {"type": "pointerDown", "button": 0},
                        {"type": "pointerUp", "button": 0}]}])
        self.command("input.releaseActions", context=self.context)

    def has_accessible(self, name, role):
        """A node of the accessibility tree of that name and role (BiDi's accessibility locator)."""
        found = self.command("browsingContext.locateNodes", context=self.context, locator={
            "type": "accessibility", "value": {"name": name, "role": role}})
        return bool(found["nodes"])

    def screenshot(self):
        return _png(self.command("browsingContext.captureScreenshot", context=self.context)["data"])

    def close(self):
        try:
            if getattr(self, "socket", None):
                try:
                    self.command("browser.close")
                except (BiDiError, websocket.WebSocketException, OSError):
                    pass
                self.socket.close()
        finally:
            stop(self.process)
            shutil.rmtree(self.profile, ignore_errors=True)


def _local_value(value):
    """A Python value as a BiDi script argument."""
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [_local_value(v) for v in value]}
    if isinstance(value, dict):
        return {"type": "object", "value": [[k, _local_value(v)] for k, v in value.items()]}
    raise TypeError(f"no BiDi value for {value!r}")


def _python_value(remote):
    """A script's BiDi result as Python, as Selenium gives it: undefined is None."""
    kind = remote["type"]
    if kind in ("undefined", "null"):
        return None
    if kind in ("string", "boolean"):
        return remote["value"]
    if kind == "number":
        value = remote["value"]
        return value if not isinstance(value, str) else float(value.replace("Infinity", "inf"))
    if kind == "array":
        return [_python_value(v) for v in remote.get("value", [])]
    if kind == "object":
        return {k if isinstance(k, str) else _python_value(k): _python_value(v)
                for k, v in remote.get("value", [])}
    raise BiDiError(f"the script gave a {kind}, which the tests do not read")


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}


class Page:
    """The program in one page load: keys typed into whatever has the focus, the page's state read
    through its elements, its window's pixels read from a screenshot."""

    def __init__(self, browser, url, folder):
        self.browser = browser
        self.url = url
        self.folder = folder  # the files the server gives: change one to see it at its next load

    def open(self):
        self.browser.open(self.url)
        wait_until(
            lambda: self.js("return document.activeElement.id === 'Edit1'"
                            " || document.getElementById('ErrorBox').open"),
            20,
            "the page ready: the command line focused",
        )
        return self

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def element(self, id_, what):
        return self.js(f"return document.getElementById(arguments[0]).{what}", id_)

    def focused(self):
        return self.js("return document.activeElement.id")

    def keys(self, *names):
        """Presses each key in turn: "Return", "shift+Tab", "alt+f", "a" ..."""
        actions = []
        for name in names:
            *modifiers, last = name.split("+")
            held = [MODIFIERS[m] for m in modifiers]
            key = KEYS.get(last, last)
            actions += [("down", m) for m in held] + [("down", key), ("up", key)]
            actions += [("up", m) for m in reversed(held)]
        self.browser.press(actions)
        self.settle()

    def settle(self):
        """Waits while a command waits for its picture from the server (the page's root has the
        class "waiting" from the key that started it until the command has gone on)."""
        wait_until(lambda: not self.js(
            "return document.documentElement.classList.contains('waiting')"), 15,
            "the command's picture")

    def type(self, text):
        self.browser.press([(kind, c) for c in text for kind in ("down", "up")])

    def enter(self, *lines):
        for line in lines:
            self.type(line)
            self.keys("Return")

    def click(self, id_):
        """A mouse click in the middle of the element."""
        x, y = self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2];", id_)
        self.browser.click(x, y)
        self.settle()

    def screenshot(self):
        """The viewport in device pixels, RGB, once the page has shown two more frames: what the
        program last painted is on the screen (WebKitGTK may otherwise give the frame before)."""
        self.js("window.framesShown = 0;"
                " requestAnimationFrame(() => { window.framesShown = 1;"
                " requestAnimationFrame(() => { window.framesShown = 2; }); });")
        wait_until(lambda: self.js("return window.framesShown") == 2, 5, "two frames shown")
        return self.browser.screenshot()

    def client(self):
        """The main window's client area as a screenshot shows it now, in device pixels."""
        box = self.js("const r = document.getElementById('Form1').getBoundingClientRect();"
                      " return [r.left, r.top, r.width, r.height];")
        s = self.browser.scale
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


@pytest.fixture(scope="module", params=list(ENGINES))
def browser(request):
    """One browser of each engine for the module, at device scale 1."""
    started = ENGINES[request.param]()
    yield started
    started.close()


def skip_in(browser, engines, reason):
    """Skips the test in those engines, for the reason given: what their automation cannot do."""
    if browser.name in engines:
        pytest.skip(f"{browser.name}: {reason}")


@pytest.fixture
def start_page(tmp_path, web_dir, assets_dir):
    """start(browser, headings=all 37, replace={name: bytes}) -> Page, opened: a folder of the
    page's files and those pictures, served on 127.0.0.1."""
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
