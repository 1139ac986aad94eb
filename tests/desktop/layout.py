"""The windows' shared layout and the help text, as the program's own sources give them
(engine/Layout.h, engine/HelpText.cpp), read from the JSON that the build writes from them
(RAVINELLE_LAYOUT, set by CTest)."""

import json
import os
from pathlib import Path


def _load():
    path = os.environ.get("RAVINELLE_LAYOUT")
    if not path or not Path(path).exists():
        raise RuntimeError(
            f"RAVINELLE_LAYOUT={path!r}: run these tests through ctest after a build, which "
            "writes layout.json"
        )
    return json.loads(Path(path).read_text(encoding="ascii"))


LAYOUT = _load()
FORM1 = LAYOUT["Form1"]
FORM2 = LAYOUT["Form2"]
HELP_LINES = LAYOUT["help"]


def rect(form, control):
    """A control's (x, y, width, height) in its window's client area."""
    return tuple(form["controls"][control]["rect"])


def caption(form, control):
    return form["controls"][control]["caption"]
