#!/usr/bin/env python3
"""Packs files into a zip that is the same to the byte whenever the same files are packed:
zip_files.py OUT.zip EPOCH FOLDER [PREFIX/] FILE...

Each FILE (a path relative to FOLDER) is stored under PREFIX + FILE, in the order given, with the
time EPOCH (seconds since 1970, UTC: the sources' time, SOURCE_DATE_EPOCH) and the permissions of
a plain file (0644) or of a program (0755), whoever built it and whenever; compressed at the
highest level. A time before 1980, which a zip cannot hold, is written as 1980-01-01."""

import sys
import time
import zipfile
from pathlib import Path


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    out, epoch, folder, *names = argv
    prefix = names.pop(0) if names and names[0].endswith("/") else ""
    if not names:
        sys.exit("zip_files.py: no file to pack")
    stamp = max(time.gmtime(int(epoch))[:6], (1980, 1, 1, 0, 0, 0))
    partial = Path(out + ".part")
    with zipfile.ZipFile(partial, "w") as archive:
        for name in names:
            path = Path(folder, name)
            info = zipfile.ZipInfo(prefix + name, date_time=stamp)
            info.create_system = 3  # Unix, for the permissions below
            mode = 0o755 if path.stat().st_mode & 0o111 else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, path.read_bytes(), compresslevel=9)
    partial.replace(out)


if __name__ == "__main__":
    main(sys.argv[1:])
