#!/usr/bin/python3
"""The page's start-up beside a bare page (bench/bare_page.html: one canvas and one text field), in
each browser engine that the page's tests drive (tests/desktop/browser.py: Chromium, Firefox,
WebKitGTK): the time from navigation to the "ready" mark that each sets at the first frame after
its drawing area is painted and its command line focused, medians of several loads of each, taking
turns in the same browser. Then the time of one command in the page, from the Enter key to its
drawing on the canvas, and what a visitor downloads, compressed with gzip as a server would send
it.

    bench/page_startup.py SITE_FOLDER [--runs N] [--engines chromium,firefox,webkit]
"""
import argparse
import gzip
import shutil
import statistics
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "web"))
sys.path.insert(0, str(ROOT / "tests" / "desktop"))
from browser import ENGINES  # noqa: E402
from serve import make_server  # noqa: E402

# Runs the lines as typed into the command line and ended with Enter, the given number of rounds,
# and gives the median time of one round in milliseconds: the page handles the key and paints what
# changed before dispatchEvent returns.
COMMANDS = """
const [lines, rounds] = arguments;
const edit = document.getElementById("Edit1");
const times = [];
for (let r = 0; r < rounds; ++r) {
  const start = performance.now();
  for (const line of lines) {
    edit.value = line;
    edit.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", code: "Enter", bubbles: true}));
  }
  times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
return times[Math.floor(rounds / 2)];
"""

READY = "const m = performance.getEntriesByName('ready'); return m.length ? m[0].startTime : null"


# Each set leaves the drawing as it found it, so that every round does the same.
COMMAND_LINES = {
    "AV 10, RE 10": ["AV 10", "RE 10"],
    "DR 10, GA 10": ["DR 10", "GA 10"],  # each turn requests its picture from the server
    "VG": ["VG"],  # and so does VG
}


def load_time(browser, url):
    browser.open(url)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        ready = browser.js(READY)
        if ready is not None:
            return ready
        time.sleep(0.01)
    raise SystemExit(f"{url} never marked itself ready in {browser.name}")


def measure(engine, base, runs):
    """{page: [load times]} and {command set: microseconds a line} in one browser of the engine."""
    browser = ENGINES[engine]()
    try:
        pages = {"Ravinelle": base + "index.html", "bare page": base + "bare.html"}
        for url in pages.values():  # once each first, so that the browser itself is warm
            load_time(browser, url)
        times = {name: [] for name in pages}
        for _ in range(runs):
            for name, url in pages.items():
                times[name].append(load_time(browser, url))
        load_time(browser, pages["Ravinelle"])
        if hasattr(browser, "driver"):
            browser.driver.set_script_timeout(300)  # 2,100 picture requests for a set of turns
        # 100 lines a round: the timer of a page is coarse (0.1 ms, 1 ms in Firefox).
        commands = {name: browser.js(COMMANDS, lines * (100 // len(lines)), 21) / 100 * 1000
                    for name, lines in COMMAND_LINES.items()}
    finally:
        browser.close()
    return times, commands


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", type=Path)
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--engines", default=",".join(ENGINES),
                        help="the engines to measure, by name: " + ", ".join(ENGINES))
    args = parser.parse_args()
    engines = args.engines.split(",")
    unknown = [e for e in engines if e not in ENGINES]
    if unknown:
        parser.error(f"no engine {', '.join(unknown)}: choose among {', '.join(ENGINES)}")

    folder = Path(tempfile.mkdtemp(prefix="ravinelle-bench-"))
    results = {}
    try:
        for f in args.site.iterdir():
            shutil.copy(f, folder / f.name)
        shutil.copy(ROOT / "bench" / "bare_page.html", folder / "bare.html")
        folder.chmod(0o755)
        server = make_server(folder, quiet=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = f"http://127.0.0.1:{server.server_address[1]}/"
        try:
            for engine in engines:
                results[engine] = measure(engine, base, args.runs)
        finally:
            server.shutdown()
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    for engine, (times, commands) in results.items():
        medians = {name: statistics.median(t) for name, t in times.items()}
        print(f"{engine}: navigation to ready, medians of {args.runs} loads:")
        for name, median in medians.items():
            print(f"  {name:10} {median:7.1f} ms")
        ratio = medians["Ravinelle"] / medians["bare page"]
        goal = f" (goal at most 1.5) {'ok' if ratio <= 1.5 else 'MISSED'}"
        print(f"  ratio      {ratio:7.2f}{goal if engine == 'chromium' else ''}")
        print(f"{engine}: one command in the page, from Enter to its drawing, median of 21 rounds"
              " of 100 lines:")
        for name, micro in commands.items():
            print(f"  {name:22} {micro:8.1f} us a line")
    total = 0
    print("transfer, compressed (gzip -9):")
    for name in ("index.html", "ravinelle.js", "ravinelle.wasm"):
        data = (args.site / name).read_bytes()
        size = len(gzip.compress(data, 9))
        total += size
        print(f"  {name:15} {len(data):8} bytes, {size:7} compressed")
    pictures = sum(len(gzip.compress(p.read_bytes(), 9)) for p in args.site.glob("Tortue*.bmp"))
    print(f"  all but the pictures {total / 1024:.1f} KiB (goal at most 150 KB)"
          f" {'ok' if total <= 150_000 else 'MISSED'}; the 37 pictures {pictures / 1024:.1f} KiB")


if __name__ == "__main__":
    main()
