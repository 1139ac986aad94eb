#!/usr/bin/python3
"""The page behind hostile servers, in headless Chromium, as the page's tests set them up
(tests/desktop/test_web_servers.py): its folder served by a real nginx, the turtle's picture for
heading 90 replaced by a huge file or by a header alone, then a server that stalls 30 s on that
picture. For each huge file, the time from the Enter key of "DR 90" to its answer (median of
several loads of the page) and how much the renderer's memory grew meanwhile (the most of those
loads), against the goals of 0.5 s and 400 MiB; for the stall, the slowest answer to a script
(and to a screenshot) while the command waits, against 0.5 s, and the time to its error box, the
page's own limit being 10 s.

    bench/web_servers.py SITE_FOLDER [--runs N]
"""
import argparse
import os
import statistics
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "desktop"))
import pictures  # noqa: E402
from browser import Chromium  # noqa: E402
from test_web_servers import (BIG, HUGE_FILES, MIB, RUN, Nginx, answer_through_wait,  # noqa: E402
                              open_page, run_line, site, sprite_then_zeros, stalling_server)

ASSETS = ROOT / "assets"
AT_ONCE = 0.5  # seconds
MOST_GROWTH = 400 * MIB
STALL_LIMIT = 10.0  # the page's own, after which a picture that has not come is missing


def verdict(met):
    return "ok" if met else "MISSED"


def huge_files(browser, web_dir, runs):
    """[(what, [seconds], [growths], [answers])] of each huge file, its page loaded anew a run."""
    nginx = Nginx()
    try:
        results = []
        for what, folder, size in HUGE_FILES:
            data = (sprite_then_zeros(ASSETS / "Tortue090.bmp", size) if size
                    else pictures.bmp(BIG, BIG, 32))
            site(nginx.root, folder, web_dir, ASSETS, replace={"Tortue090.bmp": data})
            seconds, growths, answers = [], [], []
            for _ in range(runs):
                open_page(browser, nginx.url(folder))
                answer, elapsed, growth = run_line(browser, "DR 90")
                seconds.append(elapsed)
                growths.append(growth)
                answers.append(answer)
            results.append((what, seconds, growths, answers))
        return results
    finally:
        nginx.close()


def stall(browser, web_dir):
    """(answer, seconds to it, [(script seconds, screenshot seconds)]) of "DR 90" whose picture
    stalls."""
    with tempfile.TemporaryDirectory(prefix="ravinelle-bench-stall-") as folder:
        with stalling_server(site(Path(folder), "stall", web_dir, ASSETS)) as server:
            open_page(browser, f"http://127.0.0.1:{server.server_address[1]}/index.html")
            start = time.monotonic()
            browser.driver.execute_script(RUN, "DR 90")
            if not server.stalled.wait(5):
                raise SystemExit("the stalled picture was never asked for")
            answer, polls = answer_through_wait(browser.driver, start)
            return answer, time.monotonic() - start, polls


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", type=Path)
    parser.add_argument("--runs", type=int, default=5, help="loads of the page for each huge file")
    args = parser.parse_args()
    if not (args.site / "index.html").is_file():
        parser.error(f"{args.site} holds no page: build it first (bench/web.sh)")

    # The tests' helpers take the build folder, whose site/ holds the page.
    with tempfile.TemporaryDirectory(prefix="ravinelle-bench-web-") as web_dir:
        os.symlink(args.site.resolve(), Path(web_dir) / "site")
        browser = Chromium()
        try:
            files = huge_files(browser, Path(web_dir), args.runs)
            stalled = stall(browser, Path(web_dir))
        finally:
            browser.close()

    print(f"chromium, the page behind nginx: DR 90 whose picture is a hostile file, from Enter to"
          f" the answer, median of {args.runs} loads, and the renderer's growth, the most of them"
          f" (goals at most {AT_ONCE} s and {MOST_GROWTH // MIB} MiB):")
    for what, seconds, growths, answers in files:
        median, growth = statistics.median(seconds), max(growths)
        wrong = [a for a in answers if a != ""]
        print(f"  {what:46} {median:6.3f} s {verdict(median <= AT_ONCE):6}"
              f" {growth / MIB:6.0f} MiB {verdict(growth <= MOST_GROWTH):6}"
              f" (slowest {max(seconds):.3f} s){f' the box said {wrong[0]!r}' if wrong else ''}")

    answer, seconds, polls = stalled
    script = max(s for s, _ in polls)
    both = max(s + shot for s, shot in polls)
    print(f"chromium, a server that stalls 30 s on the picture, {len(polls)} polls while DR 90"
          " waits:")
    print(f"  slowest answer to a script            {script:6.3f} s {verdict(script <= AT_ONCE)}"
          f" (goal at most {AT_ONCE} s)")
    print(f"  slowest script and screenshot         {both:6.3f} s")
    about_limit = STALL_LIMIT - 1 <= seconds <= STALL_LIMIT + 1
    print(f"  the error box after                   {seconds:6.1f} s {verdict(about_limit)}"
          f" (goal about {STALL_LIMIT:.0f} s)"
          f"{'' if answer == 'Cannot open file Tortue090.bmp.' else f', the box said {answer!r}'}")


if __name__ == "__main__":
    main()
