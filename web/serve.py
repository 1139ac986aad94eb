#!/usr/bin/python3
"""Serves the page's folder on this machine only: web/serve.py [FOLDER] [--port N]

FOLDER is build-web/site by default. Every answer tells the browser to check again before it
uses a copy it keeps, so that a turtle picture changed in the folder shows at its next load, as
the page reads them. Only the standard library.
"""
import argparse
import functools
import http.server
from pathlib import Path

HOST = "127.0.0.1"


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".bmp": "image/bmp",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if self.server.quiet:
            return
        super().log_message(format, *args)


def make_server(folder, port=0, quiet=False):
    """A server of folder on 127.0.0.1 (port 0: one the system picks), not yet serving:
    .serve_forever(), .shutdown(), .server_address."""
    handler = functools.partial(PageHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer((HOST, port), handler)
    server.quiet = quiet
    return server


def main():
    default = Path(__file__).resolve().parent.parent / "build-web" / "site"
    parser = argparse.ArgumentParser(description="Serves the Ravinelle page on 127.0.0.1.")
    parser.add_argument("folder", nargs="?", type=Path, default=default)
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not (args.folder / "index.html").is_file():
        raise SystemExit(f"{args.folder} holds no index.html: build the page first (./serve.sh)")
    server = make_server(args.folder, args.port)
    print(f"Ravinelle: http://{HOST}:{server.server_address[1]}/ (Ctrl+C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
