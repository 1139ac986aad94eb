"""The page behind real and hostile web servers, in headless Chromium: its folder served by nginx
(Range requests, as every ordinary server answers them), by nginx told to ignore Range, and, for a
server that stalls, by a server of the test's own. Huge and stalling picture files are answered at
once and cost what their pictures need; a page that cannot start says why, in French."""

import contextlib
import http.server
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
from pathlib import Path

import pytest

import pictures
from browser import PAGE_FILES, Chromium, web_dir  # noqa: F401 (fixture)
from helpers import wait_until
from program import make_sprite_folder
from servers import stop

MIB = 1 << 20
# What "at once" allows here: a busy machine (CI runs the tests side by side on two cores) takes
# more than a quiet one's 0.5 s, but far less than a picture downloaded whole or a frozen tab.
ANSWERED_AT_ONCE = 3.0
BIG = 8192  # the largest picture the reader takes: 8192 x 8192, 256 MiB once decoded

# The folders nginx serves, each a copy of the page with its pictures; how nginx serves each one
# beyond its files.
NGINX_LOCATIONS = r"""
        location /no-ranges/ { max_ranges 0; }
        location = /refused/ravinelle.wasm { return 403; }
        location = /html-for-wasm/ravinelle.wasm { default_type text/html; return 200 "<p>Not here</p>"; }
        location ~ ^/octet-stream/.*\.wasm$ { types { } default_type application/octet-stream; }
"""
NGINX_CONFIG = """
{user}
worker_processes 1;
daemon off;
pid {dir}/nginx.pid;
error_log {dir}/error.log;
events {{ worker_connections 64; }}
http {{
    access_log {dir}/access.log;
    client_body_temp_path {dir}/body;
    proxy_temp_path {dir}/proxy;
    fastcgi_temp_path {dir}/fastcgi;
    uwsgi_temp_path {dir}/uwsgi;
    scgi_temp_path {dir}/scgi;
    types {{ text/html html; text/javascript js; application/wasm wasm; image/bmp bmp; }}
    default_type application/octet-stream;
    sendfile on;
    server {{
        listen 127.0.0.1:{port};
        root {root};
{locations}
    }}
}}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Nginx:
    """nginx as a process of the test's own, on a free port, with its config, logs and served
    folder in a temporary folder that its unprivileged workers can read."""

    def __init__(self):
        self.dir = Path(tempfile.mkdtemp(prefix="ravinelle-nginx-"))
        self.dir.chmod(0o755)
        self.root = self.dir / "www"
        self.root.mkdir(mode=0o755)
        self.root.chmod(0o755)
        self.port = free_port()
        config = self.dir / "nginx.conf"
        # As root, the workers run as the web server's own user (nginx's default names a group
        # Debian does not have).
        user = "user www-data www-data;" if os.geteuid() == 0 else ""
        config.write_text(NGINX_CONFIG.format(user=user, dir=self.dir, port=self.port, root=self.root,
                                              locations=NGINX_LOCATIONS))
        self._log = open(self.dir / "stderr.log", "wb")
        self._process = subprocess.Popen(
            ["/usr/sbin/nginx", "-p", str(self.dir), "-c", str(config), "-e", str(self.dir / "error.log")],
            stdout=self._log, stderr=subprocess.STDOUT, start_new_session=True)
        wait_until(self._answers, 10, f"nginx on port {self.port} ({self.dir}/error.log)")

    def _answers(self):
        if self._process.poll() is not None:
            raise AssertionError(f"nginx ended: {(self.dir / 'error.log').read_text()}")
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                return True
        except OSError:
            return False

    def url(self, folder):
        return f"http://127.0.0.1:{self.port}/{folder}/index.html"

    def close(self):
        stop(self._process)
        self._log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


@pytest.fixture(scope="module")
def nginx():
    server = Nginx()
    yield server
    server.close()


@pytest.fixture(scope="module")
def chromium():
    browser = Chromium()
    yield browser
    browser.close()


def site(root, name, web_dir, assets_dir, page_files=PAGE_FILES, replace=None):
    """root/name: the page's files and the 37 pictures, readable by others; replace writes
    {file name: bytes, or a callable given the path} over them."""
    folder = make_sprite_folder(root / name, assets_dir)
    for parent in [folder, *folder.relative_to(root).parents]:
        (root / parent).chmod(0o755)
    for page_file in page_files:
        shutil.copyfile(web_dir / "site" / page_file, folder / page_file)
    for file_name, data in (replace or {}).items():
        if callable(data):
            data(folder / file_name)
        else:
            (folder / file_name).write_bytes(data)
    for path in folder.iterdir():
        path.chmod(0o644)
    return folder


def sprite_then_zeros(source, size):
    """The picture file source, then zeros up to size bytes: sparse, no disk is used for them."""
    def write(path):
        shutil.copyfile(source, path)
        os.truncate(path, size)
    return write


# The renderer processes of a browser: what the page's tab costs.
def renderer_memory(browser):
    children = {}
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                ppid = int((entry / "stat").read_text().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(ppid, []).append(int(entry.name))
    pending, total = [browser.driver.service.process.pid], 0
    while pending:
        pid = pending.pop()
        pending.extend(children.get(pid, []))
        try:
            if b"--type=renderer" not in Path(f"/proc/{pid}/cmdline").read_bytes():
                continue
            for line in Path(f"/proc/{pid}/status").read_text().splitlines():
                if line.startswith("VmRSS:"):
                    total += int(line.split()[1]) * 1024
        except OSError:
            continue
    return total


def open_page(browser, url):
    browser.driver.get(url)
    wait_until(lambda: browser.driver.execute_script(
        "return document.activeElement.id === 'Edit1'"), 20, f"the page ready at {url}")


# A line run as typed and ended with Enter, without waiting for it.
RUN = """
const edit = document.getElementById("Edit1");
edit.value = arguments[0];
edit.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", code: "Enter", bubbles: true}));
"""
# The command's answer once it has one: the error box's text, or "" when the command line emptied.
ANSWER = """
if (document.documentElement.classList.contains("waiting")) return null;
const box = document.getElementById("ErrorBox");
if (box.open) return document.getElementById("ErrorText").textContent;
return document.getElementById("Edit1").value === "" ? "" : null;
"""
CLOSE_BOX = "const box = document.getElementById('ErrorBox'); if (box.open) document.getElementById('ErrorOK').click();"
# The sprite's canvas: how many of its pixels show, and the colour of the first that does.
SPRITE_PIXELS = """
const canvas = document.getElementById("T1");
if (canvas.style.visibility === "hidden") return [0, null];
const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
let shown = 0, first = null;
for (let i = 0; i < data.length; i += 4)
  if (data[i + 3] !== 0) { ++shown; if (!first) first = [data[i], data[i + 1], data[i + 2]]; }
return [shown, first];
"""


def run_line(browser, line, timeout=20):
    """Runs the line; returns (answer, seconds to it, the renderer's memory growth meanwhile)."""
    driver = browser.driver
    before = renderer_memory(browser)
    peak = before
    start = time.monotonic()
    driver.execute_script(RUN, line)
    while True:
        answer = driver.execute_script(ANSWER)
        elapsed = time.monotonic() - start
        peak = max(peak, renderer_memory(browser))
        if answer is not None:
            return answer, elapsed, peak - before
        assert elapsed < timeout, f"{line}: no answer after {timeout} s"


# Files far larger than their pictures, and a header that declares a picture its file does not
# hold: each answered at once, costing the page what the picture needs and no more.
HUGE_FILES = [
    ("a 6 GiB sparse file", "sparse-6gib", 6 << 30),
    ("a 1.1 GB file", "file-1.1gb", 1_100_000_000),
    ("a 6 GiB file from a server that ignores Range", "no-ranges/sparse-6gib", 6 << 30),
    ("a 54-byte header declaring 8192 x 8192 x 32", "header-only", None),
]


@pytest.mark.parametrize("what, folder, size", HUGE_FILES, ids=[c[0] for c in HUGE_FILES])
def test_huge_files_are_answered_at_once(nginx, chromium, web_dir, assets_dir, what, folder, size):
    data = (sprite_then_zeros(assets_dir / "Tortue090.bmp", size) if size
            else pictures.bmp(BIG, BIG, 32))
    site(nginx.root, folder, web_dir, assets_dir, replace={"Tortue090.bmp": data})
    open_page(chromium, nginx.url(folder))
    answer, seconds, growth = run_line(chromium, "DR 90")
    assert answer == "", f"{what}: the box says {answer!r}"
    # Under 0.5 s on a quiet machine; a download of the whole file takes tens of seconds, so the
    # bound leaves room for a busy one and still tells the two apart.
    assert seconds < ANSWERED_AT_ONCE, f"{what}: answered after {seconds:.2f} s"
    # A picture's pixels that its file does not hold are never written, so cost no memory: the
    # header's 256 MiB are not even cleared.
    most = 400 * MIB if size else 64 * MIB
    assert growth <= most, f"{what}: the renderer grew by {growth / MIB:.0f} MiB"
    label = chromium.driver.execute_script("return document.getElementById('LabelCap').textContent")
    assert label == "Cap: 90"
    if size:  # the sprite's own picture shows, turned right
        shown, _ = chromium.driver.execute_script(SPRITE_PIXELS)
        assert shown > 0, f"{what}: the turtle shows"


def pattern_picture(size):
    """size x size at 24 bits, top-down, each pixel (x, y) of colour (x, y, x ^ y) modulo 256:
    every byte in its place, so that a byte lost, doubled or moved where two answers or two
    chunks of one meet shows."""
    rows = bytearray()
    for y in range(size):
        rows += b"".join(bytes([(x ^ y) & 255, y & 255, x & 255]) for x in range(size))
    return pictures.bmp(size, -size, 24, bytes(rows))


# The pixels of the sprite's canvas that are not transparent, each against its colour in
# pattern_picture: the sprite's corner lies in the client area, so canvas (x, y) is picture (x, y).
PATTERN_MISMATCHES = """
const canvas = document.getElementById("T1");
const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
let checked = 0, wrong = [];
for (let y = 0; y < canvas.height; ++y)
  for (let x = 0; x < canvas.width; ++x) {
    const i = 4 * (y * canvas.width + x);
    if (data[i + 3] === 0) continue;
    ++checked;
    if (data[i] !== (x & 255) || data[i + 1] !== (y & 255) || data[i + 2] !== ((x ^ y) & 255))
      if (wrong.length < 5) wrong.push([x, y, data[i], data[i + 1], data[i + 2]]);
  }
return [checked, wrong];
"""
# A picture read in several answers (768 KiB: Range chunks of 64, 128, 256 and 512 KiB) or in one
# streamed answer, and a file of zero bytes, which is an empty picture and no failure.
READS = [
    ("in several Range answers", "pattern", pattern_picture(512)),
    ("streamed from a server that ignores Range", "no-ranges/pattern", pattern_picture(512)),
    ("a file of zero bytes", "zero-bytes", b""),
]


@pytest.mark.parametrize("what, folder, data", READS, ids=[c[0] for c in READS])
def test_pictures_read_whole_across_answers(nginx, chromium, web_dir, assets_dir, what, folder,
                                            data):
    site(nginx.root, folder, web_dir, assets_dir, replace={"Tortue000.bmp": data})
    open_page(chromium, nginx.url(folder))
    answer, _, _ = run_line(chromium, "ORIGINE")  # the sprite's corner stays at (332, 180)
    assert answer == "", f"{what}: the box says {answer!r}"
    if data:
        checked, wrong = chromium.driver.execute_script(PATTERN_MISMATCHES)
        assert checked > 300 * 250 and wrong == [], f"{what}: pixels (x, y, r, g, b) {wrong}"
    else:
        assert chromium.driver.execute_script(SPRITE_PIXELS) == [0, None]


def test_big_pictures_in_turn_load_again(nginx, chromium, web_dir, assets_dir):
    """Two 8192 x 8192 pictures, red and blue, loaded in turn, twice: each time the same picture,
    the memory of the one dropped given back. Then a header-only one in the memory they used:
    its pixels are all 0 (transparent), nothing of theirs shows through."""
    row = bytes(BIG // 8)  # 1 bit a pixel, all index 0
    red = pictures.bmp(BIG, BIG, 1, row * BIG, palette=[(255, 0, 0), (255, 255, 255)])
    blue = pictures.bmp(BIG, BIG, 1, row * BIG, palette=[(0, 0, 255), (255, 255, 255)])
    site(nginx.root, "in-turn", web_dir, assets_dir, replace={
        "Tortue090.bmp": red, "Tortue180.bmp": blue, "Tortue270.bmp": pictures.bmp(BIG, BIG, 32)})
    open_page(chromium, nginx.url("in-turn"))
    colours = []
    for line in ("DR 90", "DR 90", "GA 90", "DR 90"):
        answer, _, _ = run_line(chromium, line)
        assert answer == "", f"{line} after {colours}: the box says {answer!r}"
        shown, colour = chromium.driver.execute_script(SPRITE_PIXELS)
        assert shown > 0
        colours.append(tuple(colour))
    assert colours == [(255, 0, 0), (0, 0, 255), (255, 0, 0), (0, 0, 255)]
    answer, _, _ = run_line(chromium, "GA 180")  # 0: Tortue000.bmp
    assert answer == ""
    answer, _, _ = run_line(chromium, "DR 270")
    assert answer == ""
    assert chromium.driver.execute_script(SPRITE_PIXELS) == [0, None], "old pixels show through"


class StallingHandler(http.server.SimpleHTTPRequestHandler):
    """The page's files at once; Tortue090.bmp after 30 s."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm"}

    def do_GET(self):
        if self.path.endswith("/Tortue090.bmp"):
            self.server.stalled.set()
            if self.server.stop.wait(30):
                return
        super().do_GET()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass


@contextlib.contextmanager
def stalling_server(folder):
    """folder served by StallingHandler on a free port, in a thread, while the block runs:
    .stalled is set once the picture is asked for, .stop ends the stall."""
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), lambda *a: StallingHandler(*a, directory=str(folder)))
    server.daemon_threads = True
    server.stalled, server.stop = threading.Event(), threading.Event()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield server
    finally:
        server.stop.set()
        server.shutdown()
        server.server_close()


def answer_through_wait(driver, start, timeout=20):
    """Asks for the command's answer and for a screenshot every 0.2 s until it comes; returns it
    and, for each time, the seconds the script and the screenshot took."""
    polls, answer = [], None
    while answer is None:
        t = time.monotonic()
        answer = driver.execute_script(ANSWER)
        answered = time.monotonic()
        driver.get_screenshot_as_base64()
        polls.append((answered - t, time.monotonic() - answered))
        assert time.monotonic() - start < timeout, f"no answer after {timeout} s"
        time.sleep(0.2)
    return answer, polls


def test_a_stalling_server_freezes_nothing(chromium, web_dir, assets_dir, tmp_path):
    folder = site(tmp_path, "stall", web_dir, assets_dir)
    driver = chromium.driver
    with stalling_server(folder) as server:
        open_page(chromium, f"http://127.0.0.1:{server.server_address[1]}/index.html")
        start = time.monotonic()
        driver.execute_script(RUN, "DR 90")
        assert server.stalled.wait(5), "the picture was never asked for"
        # Waiting: the wait cursor over the window, and the page takes no input meanwhile.
        assert driver.execute_script(
            "return getComputedStyle(document.getElementById('Form1'), '::after').cursor") == "wait"
        driver.execute_script(RUN.replace("edit.value = arguments[0];", ""), "")  # Enter again
        driver.execute_script("document.getElementById('BitBtn2').click()")  # "&Aide"
        driver.execute_cdp_cmd("Input.insertText", {"text": "AV 50"})  # a tablet's typing
        answer, polls = answer_through_wait(driver, start)
        slowest = max(script + screenshot for script, screenshot in polls)
        seconds = time.monotonic() - start
        assert answer == "Cannot open file Tortue090.bmp."
        assert 9 <= seconds <= 15, f"the box came after {seconds:.1f} s"
        # Under 0.5 s on a quiet machine: a frozen tab would take the whole stall.
        assert slowest < ANSWERED_AT_ONCE, \
            f"a script and a screenshot took {slowest:.2f} s during the wait"
        state = driver.execute_script(
            "return [document.getElementById('Edit1').value, document.getElementById('LabelCap').textContent,"
            " document.getElementById('Form2').open, document.documentElement.className]")
        # The turn and its label were done, the emptying of the command line (a later step) was
        # not; nothing held ran.
        assert state == ["DR 90", "Cap: 90", False, ""]
        driver.execute_script(CLOSE_BOX)
        server.stop.set()
        answer, _, _ = run_line(chromium, "AV 10")  # the program goes on, its heading 90
        assert answer == ""
        assert driver.execute_script("return document.getElementById('LabelX').textContent") == "X : 10"


# Why the page cannot start, as it says it: how the page is reached, what it shows.
START_FAILURES = [
    ("no ravinelle.wasm", "missing-wasm", "ravinelle.wasm"),
    ("ravinelle.wasm refused (403)", "refused", "ravinelle.wasm"),
    ("a page given for ravinelle.wasm", "html-for-wasm", "ravinelle.wasm"),
    ("no ravinelle.js", "missing-js", "ravinelle.js"),
    ("opened from the disk", "file", "depuis le disque (file://)"),
    ("no WebAssembly", "no-webassembly", "pas WebAssembly"),
]
START_FAILURE = """
const failure = document.getElementById("StartFailure");
return failure.hidden ? null : failure.textContent.replace(/\\s+/g, " ").trim();
"""


@pytest.mark.parametrize("what, how, cause", START_FAILURES, ids=[c[0] for c in START_FAILURES])
def test_a_page_that_cannot_start_says_why(nginx, web_dir, assets_dir, what, how, cause):
    files = {"missing-wasm": ("index.html", "ravinelle.js"),
             "missing-js": ("index.html", "ravinelle.wasm")}.get(how, PAGE_FILES)
    folder = site(nginx.root, how, web_dir, assets_dir, page_files=files)
    browser = Chromium()  # a fresh one: a script added to every page stays in its browser
    try:
        url = folder.joinpath("index.html").as_uri() if how == "file" else nginx.url(how)
        if how == "no-webassembly":
            browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                           {"source": "delete globalThis.WebAssembly;"})
        browser.driver.get(url)
        # Within a few seconds (the page's own start takes under one here; the machine may be busy).
        text = wait_until(lambda: browser.driver.execute_script(START_FAILURE), 8, f"{what}: the message")
        assert text.startswith("Ravinelle ne peut pas démarrer."), text
        assert cause in text, f"{what}: {text}"
        for advice in ("http:// ou https://", "fichiers .wasm", "navigateur récent"):
            assert advice in text, f"{what}: {text}"
        assert browser.driver.execute_script("return document.getElementById('Form1').hidden")
    finally:
        browser.close()


def test_a_wasm_of_another_type_still_starts(nginx, chromium, web_dir, assets_dir):
    """A server that does not know .wasm gives it as application/octet-stream: the loader reads it
    all the same."""
    site(nginx.root, "octet-stream", web_dir, assets_dir)
    open_page(chromium, nginx.url("octet-stream"))
    assert chromium.driver.execute_script(START_FAILURE) is None
