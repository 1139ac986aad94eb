"""Fixtures of the real-window tests. Each starts one real resource and ends it again:

- xvfb (one per test module): a private Xvfb display, see servers.Xvfb;
- sprite_folder: a function making a temporary working folder with the turtle pictures;
- start_program: a function starting a program as a child process, ended after the test.

The paths come from the environment, which CTest sets (tests/CMakeLists.txt):
RAVINELLE_PROGRAM (the built program), RAVINELLE_ASSETS_DIR (the turtle pictures),
RAVINELLE_SOURCE_DIR (the checkout), RAVINELLE_ARTIFACTS_DIR (where failing tests leave their
screenshots; the system's temporary folder if unset).
"""

import os
import tempfile
from pathlib import Path

import pytest

from program import Program, make_sprite_folder
from servers import Weston, Xvfb

pytest_plugins = ["wine"]  # the Windows program's fixtures: its Wine prefix


def _path_from_env(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} is not set: run these tests through ctest, or set it to the path")
    path = Path(value)
    if not path.exists():
        pytest.fail(f"{name}={value} does not exist (build it first)")
    return path


@pytest.fixture(scope="session")
def program_path():
    return _path_from_env("RAVINELLE_PROGRAM")


@pytest.fixture(scope="session")
def assets_dir():
    return _path_from_env("RAVINELLE_ASSETS_DIR")


@pytest.fixture(scope="session")
def source_dir():
    return _path_from_env("RAVINELLE_SOURCE_DIR")


def _artifacts():
    path = Path(os.environ.get("RAVINELLE_ARTIFACTS_DIR") or tempfile.gettempdir())
    path.mkdir(parents=True, exist_ok=True)
    return path


@pytest.fixture(scope="session")
def artifacts_dir():
    """Where tests keep pictures for a person to look at."""
    return _artifacts()


@pytest.fixture(scope="module")
def xvfb():
    """A private Xvfb display for the module: .display, .env, .screenshot()."""
    server = Xvfb()
    yield server
    server.close()


@pytest.fixture
def sprite_folder(tmp_path, assets_dir):
    """make(headings=all 37, replace={name: bytes}, name="run"): a folder under the test's temporary
    folder holding the turtle pictures of those headings, with the replaced files written over."""

    def make(headings=range(0, 361, 10), replace=None, name="run"):
        return make_sprite_folder(tmp_path / name, assets_dir, headings, replace)

    return make


class ProgramStarter:
    """start_program(argv, cwd, env) -> Program; .started lists the programs started."""

    def __init__(self, log_dir):
        self.log_dir = log_dir
        self.started = []

    def __call__(self, argv, cwd, env):
        program = Program(argv, cwd, env, self.log_dir / f"program{len(self.started)}.log")
        self.started.append(program)
        return program


@pytest.fixture
def start_program(tmp_path):
    """start(argv, cwd, env) -> Program; every program started is ended after the test."""
    starter = ProgramStarter(tmp_path)
    yield starter
    for program in starter.started:
        program.close()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """Keeps the screen of a failing test that has a display, as PNG in the artifacts folder, and
    adds the programs' output to its report; also when a fixture failed to start the program (its
    window never came), with the fixtures set up by then."""
    outcome = yield
    report = outcome.get_result()
    if report.when in ("setup", "call") and report.failed:
        for server_name in ("xvfb", "weston"):
            server = item.funcargs.get(server_name)
            if server is None:
                continue
            name = "".join(c if c.isalnum() or c in "-_" else "_" for c in item.name)
            shot = _artifacts() / f"{item.module.__name__}-{name}-{report.when}.png"
            try:
                server.screenshot().save(shot)
                report.sections.append(("screenshot", f"the screen at the failure: {shot}"))
            except (OSError, ValueError, AssertionError) as error:
                report.sections.append(("screenshot", f"no screenshot: {error}"))
            if hasattr(server, "log"):
                tail = "\n".join(server.log().splitlines()[-40:])
                report.sections.append((f"{server_name}'s output, last lines", tail))
        starter = item.funcargs.get("start_program")
        for program in starter.started if starter else ():
            report.sections.append((f"output of {program.argv[0]}", program.output()))


@pytest.fixture(scope="module")
def weston():
    """A headless Weston with a private runtime folder and D-Bus session: .env, .screenshot(),
    .bus (servers.DBusSession)."""
    server = Weston()
    yield server
    server.close()
