"""The program under test as a child process, and the working folder it reads its turtle pictures
from."""

import os
import shutil
import subprocess
from pathlib import Path

from servers import stop

HEADINGS = range(0, 361, 10)


def sprite_name(heading):
    """The file name of the turtle picture for a heading in steps of ten: Tortue090.bmp."""
    return f"Tortue{heading:03d}.bmp"


def make_sprite_folder(folder, assets, headings=HEADINGS, replace=None):
    """Fills folder with the turtle pictures of assets for headings (all 37 by default), then
    writes each {file name: bytes} of replace over them, to have damaged pictures. Returns
    folder."""
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for heading in headings:
        shutil.copyfile(Path(assets) / sprite_name(heading), folder / sprite_name(heading))
    for name, data in (replace or {}).items():
        (folder / name).write_bytes(data)
    return folder


class Program:
    """A program started with argv in the folder cwd, its output in log_path. The process leads a
    process group of its own, which close() ends as a whole if it still runs."""

    def __init__(self, argv, cwd, env, log_path):
        self.argv = [str(a) for a in argv]
        self.log_path = Path(log_path)
        self._log = open(self.log_path, "wb")
        self._process = subprocess.Popen(
            self.argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=self._log,
            stderr=subprocess.STDOUT, start_new_session=True,
        )
        self.pid = self._process.pid

    def running(self):
        return self._process.poll() is None

    def wait(self, timeout):
        """The exit status once the program has ended; fails the test if it runs on after timeout
        seconds."""
        try:
            return self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.argv[0]} still runs {timeout} s later") from None

    def output(self):
        self._log.flush()
        return self.log_path.read_text(errors="replace")

    def close(self):
        """Ends the program if it still runs; returns its exit status."""
        status = stop(self._process)
        self._log.close()
        return status


def program_environment(base, **extra):
    """base without the variables that would choose the program's platform for it, with extra."""
    env = {k: v for k, v in base.items() if k != "QT_QPA_PLATFORM"}
    env.update(extra)
    return env


def executable_title(program):
    """The application title the program gives itself: its executable's name up to the first dot,
    first letter kept, the rest in lower case."""
    name = os.path.basename(program).split(".", 1)[0]
    return name[:1] + name[1:].lower()
