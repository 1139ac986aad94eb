"""Desktop entries read through GLib's KeyFile (string escapes undone as a desktop undoes them),
and programs started from their entry as a GNOME desktop starts them (Gio.DesktopAppInfo: Exec=
split by GLib's shell rules, field codes dropped, Path= as the working folder)."""

import os

from gi.repository import Gio, GLib

from helpers import wait_until

GROUP = "Desktop Entry"


def read_entry(path):
    """The desktop entry file path as a GLib.KeyFile."""
    entry = GLib.KeyFile()
    entry.load_from_file(str(path), GLib.KeyFileFlags.NONE)
    return entry


def entry_value(path, key):
    """The value of key in the [Desktop Entry] group of the file path, escapes undone; None when
    the key is missing."""
    try:
        return read_entry(path).get_string(GROUP, key)
    except GLib.Error:
        return None


def exec_argv(path):
    """The command line of the entry's Exec= key as a list, split as GLib splits it, field codes
    (%f, %U ...) left out and %% read as %."""
    _, argv = GLib.shell_parse_argv(entry_value(path, "Exec"))
    codes = {f"%{c}" for c in "fFuUdDnNickvm"}
    return [a.replace("%%", "%") for a in argv if a not in codes]


class LaunchedProgram:
    """A program the test process started from a desktop entry: a child of this process, so that
    its exit status can be read."""

    def __init__(self, pid, argv, log_path, log):
        self.pid = pid
        self.argv = argv
        self.log_path = log_path
        self._log = log
        self._status = None

    def _reap(self, flags):
        if self._status is None:
            pid, status = os.waitpid(self.pid, flags)
            if pid == self.pid:
                self._status = os.waitstatus_to_exitcode(status)
        return self._status

    def running(self):
        return self._reap(os.WNOHANG) is None

    def wait(self, timeout):
        wait_until(lambda: not self.running(), timeout, f"{self.argv[0]} to end")
        return self._status

    def output(self):
        self._log.flush()
        return self.log_path.read_text(errors="replace")

    def close(self):
        if self.running():
            os.kill(self.pid, 15)
            try:
                self.wait(3)
            except AssertionError:
                os.kill(self.pid, 9)
                self._reap(0)
        self._log.close()
        return self._status


def launch_entry(path, env, log_path):
    """Starts the program of the desktop entry file path in the environment env (a dict, the whole
    environment), its output into log_path; returns a LaunchedProgram."""
    info = Gio.DesktopAppInfo.new_from_filename(str(path))
    if info is None:
        raise AssertionError(f"GLib does not take {path} for a desktop entry")
    context = Gio.AppLaunchContext()
    for name in os.environ:
        if name not in env:
            context.unsetenv(name)
    for name, value in env.items():
        context.setenv(name, value)
    log = open(log_path, "wb")
    pids = []
    with open(os.devnull, "rb") as stdin:
        info.launch_uris_as_manager_with_fds(
            [], context, GLib.SpawnFlags.DO_NOT_REAP_CHILD, None, None,
            lambda _info, pid, _data: pids.append(pid), None,
            stdin.fileno(), log.fileno(), log.fileno(),
        )
    if len(pids) != 1:
        log.close()
        raise AssertionError(f"launching {path} started {len(pids)} processes, not one")
    return LaunchedProgram(pids[0], exec_argv(path), log_path, log)
