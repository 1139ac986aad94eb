"""A real screen reader for the tests: Orca, GNOME's, on a display of the caller's, with a session
of its own: a private home, D-Bus session bus and accessibility bus (at-spi-bus-launcher and
at-spi2-registryd, which the bus starts), and speech-dispatcher speaking through espeak-ng to
ALSA's null device. What Orca says is read from its debug output, where each phrase it hands to
speech carries its time:

    22:40:10.497241 - SPEECH OUTPUT: 'Tortue en X 0, Y 0, cap 0, crayon baissé.'

Orca writes that output to a file through a buffer that it empties only as it ends, and it may end
by killing itself when something hangs. Here it writes to a terminal instead (its debug output is
then line-buffered), which `script` makes and copies to a file as it comes: each phrase can be read
as soon as it is said.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from pathlib import Path

from helpers import wait_until
from servers import DBusSession, clean_environment, stop

# Orca's own settings: no braille display to look for, no sounds, no echo of typed keys (the keys
# are not what the tests listen for), and no reading of a whole page as it loads: while it reads,
# Orca stays in browse mode and takes the letters typed into the page's command line for its own
# commands (a pupil presses Orca+A first). Without this file Orca writes its defaults and starts all
# the same; it never runs its setup assistant unasked.
ORCA_SETTINGS = {
    "sayAllOnLoad": False,
    "pageSummaryOnLoad": False,
    "enableBraille": False,
    "enableSound": False,
    "enableKeyEcho": False,
    "enableEchoByCharacter": False,
    "enableEchoByWord": False,
    "enableEchoBySentence": False,
}

# speech-dispatcher's own defaults try PulseAudio first and hang without it: ALSA only, to the
# null device (~/.asoundrc), with espeak-ng.
SPEECHD_CONF = """\
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
"""

# Orca is started from a shell: started straight from Python, it stalls at its launch. Its debug
# output goes to the terminal that `script` makes, its own output to a file.
ORCA_SCRIPT = """\
#!/bin/sh
cd "$HOME" || exit 1
exec script --quiet --flush --return \\
    --command 'exec orca --debug-file=/dev/tty >"$HOME/orca.log" 2>&1' "$HOME/orca-debug.txt"
"""

# Orca refuses to start beside another Orca of the same user, which it looks for with pgrep: each
# test's Orca has a display and buses of its own, so the launch is given a pgrep that finds none.
NO_OTHER_ORCA = "#!/bin/sh\nexit 1\n"

# Orca 43 writes the voice right after the phrase, Orca 48 after a blank.
_PHRASE = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'(?:\s*[\[{].*)?$", re.S)
_ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")


class Phrase:
    """One phrase Orca said: .text, and .time in seconds since midnight (Orca's clock, local)."""

    def __init__(self, time_of_day, text):
        self.time = time_of_day
        self.text = text

    def __repr__(self):
        return f"Phrase({self.time:.3f}, {self.text!r})"


def read_phrases(text):
    """The phrases in Orca's debug output text, in order. An entry runs on over the lines below it
    that do not start with a time (a phrase may hold line feeds)."""
    entries, current = [], None
    for line in text.replace("\r\n", "\n").split("\n"):
        if _ENTRY.match(line):
            if current is not None:
                entries.append(current)
            current = line
        elif current is not None:
            current += "\n" + line[18:] if line.startswith(" " * 18) else "\n" + line
    if current is not None:
        entries.append(current)
    phrases = []
    for entry in entries:
        match = _PHRASE.match(entry.rstrip())
        if match:
            hours, minutes, seconds, said = match.groups()
            phrases.append(Phrase(int(hours) * 3600 + int(minutes) * 60 + float(seconds), said))
    return phrases


def _children(pid):
    """The pids of the children of process pid (none once it has ended)."""
    try:
        return [int(c) for c in Path(f"/proc/{pid}/task/{pid}/children").read_text().split()]
    except OSError:
        return []


class Orca:
    """Orca for the clients of display (":N"), in a session of its own. .env is the environment
    for a program that Orca is to read (the display, the session bus, the private home); .heard()
    the phrases said so far; .mark() and .since(mark) the phrases said after a moment."""

    def __init__(self, display):
        self._dir = Path(tempfile.mkdtemp(prefix="ravinelle-orca-"))
        home = self._dir / "home"
        runtime = self._dir / "runtime"
        tools = self._dir / "bin"
        for folder in (home, tools):
            folder.mkdir()
        runtime.mkdir(mode=0o700)
        self.home = home
        self._processes = []
        session = clean_environment(
            DISPLAY=display, HOME=str(home), XDG_RUNTIME_DIR=str(runtime),
            XDG_CONFIG_HOME=str(home / ".config"), XDG_DATA_HOME=str(home / ".local/share"),
            XDG_CACHE_HOME=str(home / ".cache"), LANG="C.UTF-8", LC_ALL="C.UTF-8",
            NO_AT_BRIDGE="0",
        )
        (home / ".asoundrc").write_text("pcm.!default { type null }\nctl.!default { type null }\n")
        speechd = home / ".config/speech-dispatcher"
        speechd.mkdir(parents=True)
        (speechd / "speechd.conf").write_text(SPEECHD_CONF)
        orca_data = home / ".local/share/orca"
        orca_data.mkdir(parents=True)
        profile = dict(ORCA_SETTINGS, profile=["Default", "default"])
        (orca_data / "user-settings.conf").write_text(json.dumps({
            "general": ORCA_SETTINGS, "profiles": {"default": profile},
            "pronunciations": {}, "keybindings": {},
        }))
        (tools / "pgrep").write_text(NO_OTHER_ORCA)
        (tools / "pgrep").chmod(0o755)
        (tools / "orca-session").write_text(ORCA_SCRIPT)
        (tools / "orca-session").chmod(0o755)
        self.debug_file = home / "orca-debug.txt"
        try:
            self.bus = DBusSession(self._dir, session)
            self.env = dict(session, DBUS_SESSION_BUS_ADDRESS=self.bus.address)
            self.bus.enable_accessibility()
            self._start(["speech-dispatcher", "--run-single", "--timeout", "0"], "speechd.log")
            socket = runtime / "speech-dispatcher/speechd.sock"
            wait_until(socket.exists, 20, f"speech-dispatcher's socket {socket}")
            self._orca = self._start([str(tools / "orca-session")], "session.log",
                                     PATH=f"{tools}:{os.environ.get('PATH', '/usr/bin:/bin')}")
            try:
                wait_until(lambda: self._said("Screen reader on."), 60, "Orca to say it is on")
            except AssertionError as error:
                raise AssertionError(f"{error}; Orca wrote:\n{self.log()}") from None
        except BaseException:
            self.close()
            raise

    def _start(self, argv, log_name, **extra):
        log = open(self._dir / log_name, "wb")
        process = subprocess.Popen(argv, env=dict(self.env, **extra), stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self._processes.append((process, log))
        return process

    def _said(self, text):
        if self._orca.poll() is not None:
            raise AssertionError(f"Orca ended (status {self._orca.returncode}): {self.log()}")
        return any(p.text == text for p in self.heard())

    def heard(self):
        """Every phrase said so far."""
        try:
            return read_phrases(self.debug_file.read_text(errors="replace"))
        except FileNotFoundError:
            return []

    def mark(self):
        """A moment to read from: the number of phrases said by now."""
        return len(self.heard())

    def since(self, mark):
        return [p.text for p in self.heard()[mark:]]

    def quiet(self, settle=0.5, timeout=10):
        """Returns once Orca has said nothing new for settle seconds."""
        deadline = time.monotonic() + timeout
        count = len(self.heard())
        while time.monotonic() < deadline:
            time.sleep(settle)
            now = len(self.heard())
            if now == count:
                return
            count = now

    def wait_for(self, mark, predicate, what, timeout=20, settle=1.0):
        """The phrases said after mark once predicate(phrases) holds, and Orca has said nothing
        more for settle seconds (so that a phrase said twice is seen twice)."""
        def done():
            phrases = self.since(mark)
            return phrases if predicate(phrases) else None

        try:
            wait_until(done, timeout, what, interval=0.2)
        except AssertionError as error:
            raise AssertionError(f"{error}; Orca said {self.since(mark)}") from None
        while True:
            count = len(self.since(mark))
            time.sleep(settle)
            if len(self.since(mark)) == count:
                return self.since(mark)

    def log(self):
        """Orca's own output and the end of its debug output, for a failure's report."""
        parts = []
        for name in ("orca.log",):
            path = self.home / name
            if path.exists():
                parts.append(path.read_text(errors="replace")[-2000:])
        if self.debug_file.exists():
            parts.append(self.debug_file.read_text(errors="replace")[-3000:])
        return "\n".join(parts)

    def close(self, keep=None):
        """Ends the session; keep: where to copy Orca's debug output first."""
        # Orca runs in a session of its own under script's terminal, out of script's process
        # group: it is ended by its pid.
        orca = _children(self._orca.pid) if hasattr(self, "_orca") else []
        for process, log in reversed(self._processes):
            stop(process)
            log.close()
        for pid in orca:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if keep is not None and self.debug_file.exists():
            shutil.copyfile(self.debug_file, keep)
        if hasattr(self, "bus"):
            self.bus.close()
        shutil.rmtree(self._dir, ignore_errors=True)
