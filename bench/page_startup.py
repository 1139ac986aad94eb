#!/usr/bin/python3
"""The page's start-up beside a bare page (bench/bare_page.html: one canvas and one text field), in
each browser engine that the page's tests drive (tests/desktop/browser.py: Chromium, Firefox,
WebKitGTK): the time from navigation to the "ready" mark that each sets at the first frame after
its drawing area is painted and its command line focused, medians of several loads of each, taking
turns in the same browser. Then the time of one command in the page, from the Enter key to its
drawing on the canvas, its picture read from the server included, and what a visitor downloads,
compressed with gzip as a server would send it. With --against, the same for another build of the
page (another commit's), side by side in the same run.

    bench/page_startup.py SITE_FOLDER [--against OTHER_SITE_FOLDER] [--runs N]
                          [--engines chromium,firefox,webkit]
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
# and leaves the median time of one round in milliseconds in window.benchResult. A line that reads
# a picture from the server ends when the page stops waiting for it (the "waiting" class of the
# page's root goes); one that does not, and every line of a page that reads its pictures
# synchronously, has ended when dispatchEvent returns, painted. The script returns at once and the
# result is polled, as every engine's automation can.
COMMANDS = """
const [lines, rounds] = arguments;
const edit = document.getElementById("Edit1");
const root = document.documentElement;
window.benchResult = null;
const settled = () => new Promise((resolve) => {
  if (!root.classList.contains("waiting")) return resolve();
  const observer = new MutationObserver(() => {
    if (!root.classList.contains("waiting")) { observer.disconnect(); resolve(); }
  });
  observer.observe(root, {attributes: true, attributeFilter: ["class"]});
});
(async () => {
  const times = [];
  for (let r = 0; r < rounds; ++r) {
    const start = performance.now();
    for (const line of lines) {
      edit.value = line;
      edit.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", code: "Enter", bubbles: true}));
      await settled();
    }
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  window.benchResult = times[Math.floor(rounds / 2)];
})();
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


def command_time(browser, lines):
    """Microseconds a line, 100 lines a round: the timer of a page is coarse (0.1 ms, 1 ms in
    Firefox)."""
    browser.js(COMMANDS, lines * (100 // len(lines)), 21)
    deadline = time.monotonic() + 300  # 2,100 picture requests for a set of turns
    while time.monotonic() < deadline:
        result = browser.js("return window.benchResult")
        if result is not None:
            return result / 100 * 1000
        time.sleep(0.05)
    raise SystemExit(f"the commands {lines} never ended in {browser.name}")


def measure(engine, pages, sites, runs):
    """{page: [load times]} and {site: {command set: microseconds a line}} in one browser of the
    engine."""
    browser = ENGINES[engine]()
    try:
        for url in pages.values():  # once each first, so that the browser itself is warm
            load_time(browser, url)
        times = {name: [] for name in pages}
        for _ in range(runs):
            for name, url in pages.items():
                times[name].append(load_time(browser, url))
        commands = {}
        for name in sites:
            load_time(browser, pages[name])
            commands[name] = {what: command_time(browser, lines)
                              for what, lines in COMMAND_LINES.items()}
    finally:
        browser.close()
    return times, commands


def serve(site, folder):
    for f in site.iterdir():
        shutil.copy(f, folder / f.name)
    shutil.copy(ROOT / "bench" / "bare_page.html", folder / "bare.html")
    folder.chmod(0o755)
    server = make_server(folder, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def transfer(site):
    """{file: (bytes, compressed bytes)} of what a visitor downloads, the pictures apart."""
    return {name: (len(data), len(gzip.compress(data, 9)))
            for name in ("index.html", "ravinelle.js", "ravinelle.wasm")
            for data in [(site / name).read_bytes()]}


def report(engine, times, commands, runs):
    columns = list(commands)
    medians = {name: statistics.median(t) for name, t in times.items()}
    print(f"{engine}: navigation to ready, medians of {runs} loads:")
    for name, median in medians.items():
        print(f"  {name:10} {median:7.1f} ms")
    for name in columns:
        ratio = medians[name] / medians["bare page"]
        goal = f" (goal at most 1.5) {'ok' if ratio <= 1.5 else 'MISSED'}"
        print(f"  ratio, {name:10} {ratio:5.2f} to the bare page"
              f"{goal if engine == 'chromium' else ''}")
    print(f"{engine}: one command in the page, from Enter to its drawing (its picture read from the"
          " server included), median of 21 rounds of 100 lines, microseconds a line:")
    print(f"  {'':22} " + " ".join(f"{name:>12}" for name in columns))
    for what in COMMAND_LINES:
        print(f"  {what:22} " + " ".join(f"{commands[name][what]:12.1f}" for name in columns))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", type=Path)
    parser.add_argument("--against", type=Path, help="another build's site folder, shown beside")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--engines", default=",".join(ENGINES),
                        help="the engines to measure, by name: " + ", ".join(ENGINES))
    args = parser.parse_args()
    engines = args.engines.split(",")
    unknown = [e for e in engines if e not in ENGINES]
    if unknown:
        parser.error(f"no engine {', '.join(unknown)}: choose among {', '.join(ENGINES)}")

    sites = {"this build": args.site}
    if args.against:
        sites["against"] = args.against
    folders = {name: Path(tempfile.mkdtemp(prefix="ravinelle-bench-")) for name in sites}
    servers = []
    results = {}
    try:
        pages = {}
        for name, site in sites.items():
            server, base = serve(site, folders[name])
            servers.append(server)
            pages[name] = base + "index.html"
        pages["bare page"] = base + "bare.html"
        for engine in engines:
            results[engine] = measure(engine, pages, sites, args.runs)
    finally:
        for server in servers:
            server.shutdown()
        for folder in folders.values():
            shutil.rmtree(folder, ignore_errors=True)

    for engine, (times, commands) in results.items():
        report(engine, times, commands, args.runs)

    columns = list(sites)
    print("transfer, compressed (gzip -9), bytes:")
    sizes = {name: transfer(site) for name, site in sites.items()}
    print(f"  {'':15} " + " ".join(f"{name:>22}" for name in columns))
    for file in ("index.html", "ravinelle.js", "ravinelle.wasm"):
        print(f"  {file:15} " + " ".join(
            f"{sizes[name][file][0]:10} {sizes[name][file][1]:10}" + "  " for name in columns))
    for name in columns:
        total = sum(compressed for _, compressed in sizes[name].values())
        print(f"  {name}: all but the pictures {total / 1000:.1f} KB compressed (goal at most"
              f" 150 KB) {'ok' if total <= 150_000 else 'MISSED'}")
    pictures = sum(len(gzip.compress(p.read_bytes(), 9)) for p in args.site.glob("Tortue*.bmp"))
    print(f"  the 37 pictures {pictures / 1000:.1f} KB")


if __name__ == "__main__":
    main()
