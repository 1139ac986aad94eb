#!/usr/bin/env python3
"""Writes a UTF-8 text file as Windows' Notepad reads it in every version since Windows 7:
windows_text.py IN OUT [--bom]. Line ends become CRLF; --bom starts the file with UTF-8's
byte-order mark, without which Notepad before Windows 10 1903 reads it as the ANSI code page."""

import sys


def main(argv):
    if len(argv) not in (2, 3) or argv[2:] not in ([], ["--bom"]):
        sys.exit(__doc__)
    with open(argv[0], encoding="utf-8", newline="") as source:
        text = source.read()
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    with open(argv[1], "w", encoding="utf-8-sig" if argv[2:] else "utf-8", newline="") as out:
        out.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])
