"""A program in a tmux pane of its own server, for end-to-end checks.

Each Pane starts a private tmux server (its own socket in a folder of its
own, no configuration file), runs one command in an 80 x 25 window through a small shell script
that records `stty -g` before and after and how the command ended (its
exit status, or minus the signal that ended it), and is read back through capture-pane, with the colours parsed into cells.
Every wait polls with a bounded timeout; close() kills the server and
removes its socket, which the server leaves behind.
"""

import os
import signal
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

DONE_MARK = "KELDRIX-E2E-DONE"
REPORTER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "report_ending.py")
# The longest socket path a Unix socket address holds, with room to spare.
LONGEST_SOCKET_PATH = 100


def _server_socket():
    """A socket path in a new folder of its own: in the temporary folder the
    tests were given, or in /tmp where that path would be too long."""
    folder = tempfile.mkdtemp(prefix="keldrix-tmux-")
    if len(folder) + len("/server") > LONGEST_SOCKET_PATH:
        os.rmdir(folder)
        folder = tempfile.mkdtemp(prefix="keldrix-tmux-", dir="/tmp")
    return os.path.join(folder, "server")


class Timeout(AssertionError):
    pass


class Cell:
    """One captured cell: its text and the attributes tmux holds for it."""

    def __init__(self, text, state):
        self.text = text
        self.fg = state["fg"]
        self.bg = state["bg"]
        self.bold = state["bold"]
        self.dim = state["dim"]
        self.blink = state["blink"]
        self.reverse = state["reverse"]

    def __repr__(self):
        flags = "".join(f for f, on in (("B", self.bold), ("D", self.dim), ("K", self.blink),
                                        ("R", self.reverse)) if on)
        return f"<{self.text!r} fg={self.fg} bg={self.bg} {flags}>"


def _apply_sgr(state, params):
    numbers = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    i = 0
    while i < len(numbers):
        n = numbers[i]
        if n == 0:
            state.update(fg=None, bg=None, bold=False, dim=False, blink=False, reverse=False)
        elif n == 1:
            state["bold"] = True
        elif n == 2:
            state["dim"] = True
        elif n == 5:
            state["blink"] = True
        elif n == 7:
            state["reverse"] = True
        elif n == 22:
            state["bold"] = state["dim"] = False
        elif n == 25:
            state["blink"] = False
        elif n == 27:
            state["reverse"] = False
        elif 30 <= n <= 37:
            state["fg"] = n - 30
        elif 90 <= n <= 97:
            state["fg"] = n - 90 + 8
        elif n == 39:
            state["fg"] = None
        elif 40 <= n <= 47:
            state["bg"] = n - 40
        elif 100 <= n <= 107:
            state["bg"] = n - 100 + 8
        elif n == 49:
            state["bg"] = None
        elif n in (38, 48) and i + 2 < len(numbers) and numbers[i + 1] == 5:
            state["fg" if n == 38 else "bg"] = numbers[i + 2]
            i += 2
        i += 1


def parse_cells(text):
    """Rows of Cells from `capture-pane -e` output."""
    state = dict(fg=None, bg=None, bold=False, dim=False, blink=False, reverse=False)
    rows = []
    for line in text.split("\n"):
        row = []
        for part in re.split(r"(\x1b\[[0-9;]*m)", line):
            if part.startswith("\x1b["):
                _apply_sgr(state, part[2:-1])
            else:
                row.extend(Cell(ch, state) for ch in part if ch not in "\x0e\x0f")
        rows.append(row)
    return rows


class Pane:
    def __init__(self, command, env=None, width=80, height=25, files=()):
        """Runs `command` in a fresh directory holding copies of `files`."""
        self.socket = _server_socket()
        self.dir = tempfile.mkdtemp(prefix="keldrix-e2e-")
        for name in files:
            shutil.copy(name, self.dir)
        settings = " ".join(f"{k}={shlex.quote(v)}" for k, v in (env or {}).items())
        d = shlex.quote(self.dir)
        # The shell itself must outlive the signals the terminal sends its
        # whole process group (Ctrl+C); a trap does that and still leaves
        # the command their default handling. The shell ends in `exec sleep`,
        # so that the pane's last process goes with the server's hang-up.
        report = f"{shlex.quote(sys.executable)} {shlex.quote(REPORTER)} status"
        script = (f"trap : INT TERM HUP QUIT; cd {d}; stty -g > before; "
                  f"{report} env {settings} {command} 2> stderr; "
                  f"stty -g > after.part; mv after.part after; "
                  f"echo {DONE_MARK}; exec sleep 120")
        self.tmux("new-session", "-d", "-x", str(width), "-y", str(height), "-s", "e2e",
                  "sh", "-c", script)
        self.group = self._pane_process()

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-u", "-S", self.socket, "-f", "/dev/null", *args],
                              check=check, capture_output=True, text=True).stdout

    def path(self, name):
        return os.path.join(self.dir, name)

    def capture(self):
        return self.tmux("capture-pane", "-p", "-t", "e2e").split("\n")

    def cells(self):
        return parse_cells(self.tmux("capture-pane", "-p", "-e", "-t", "e2e"))

    def wait_for(self, predicate, timeout=5.0, what="the screen"):
        deadline = time.monotonic() + timeout
        while True:
            lines = self.capture()
            if predicate(lines):
                return lines
            if time.monotonic() > deadline:
                raise Timeout(f"timed out waiting for {what}; screen:\n" + "\n".join(lines))
            time.sleep(0.02)

    def wait_for_text(self, text, timeout=5.0):
        return self.wait_for(lambda lines: any(text in line for line in lines), timeout,
                             repr(text))

    def keys(self, *names):
        self.tmux("send-keys", "-t", "e2e", *names)

    def literal(self, text):
        self.tmux("send-keys", "-t", "e2e", "-l", "--", text)

    def raw(self, data):
        self.tmux("send-keys", "-t", "e2e", "-H", *[f"{b:02x}" for b in data])

    def resize(self, width, height):
        self.tmux("resize-window", "-t", "e2e", "-x", str(width), "-y", str(height))

    def tty(self):
        return self.tmux("display-message", "-p", "-t", "e2e", "#{pane_tty}").strip()

    def pid(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                with open(self.path("pid")) as f:
                    return int(f.read())
            except (OSError, ValueError):
                time.sleep(0.02)
        raise Timeout("the program never wrote its process id")

    def status(self, timeout=5.0):
        """The command's exit status once it has ended, or minus the number
        of the signal that ended it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.path("after")):
                with open(self.path("status")) as f:
                    return int(f.read())
            time.sleep(0.02)
        raise Timeout("the command did not end; screen:\n" + "\n".join(self.capture()))

    def errors(self):
        """What the command wrote on standard error."""
        try:
            with open(self.path("stderr"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def modes(self):
        with open(self.path("before")) as f, open(self.path("after")) as g:
            return f.read().strip(), g.read().strip()

    def _pane_process(self):
        """The pane's first process, the leader of its process group."""
        pid = self.tmux("display-message", "-p", "-t", "e2e", "#{pane_pid}", check=False).strip()
        return int(pid) if pid.isdigit() else None

    def close(self):
        self.tmux("kill-server", check=False)
        # The pane's shell is the leader of its process group. It ignores the
        # hang-up (its trap), and a program still running may outlast the
        # server: whatever is left of the group ends here, so that no test
        # leaves a process behind.
        if self.group is not None:
            try:
                os.killpg(self.group, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.rmtree(os.path.dirname(self.socket), ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class ShellPane(Pane):
    """An interactive shell with job control in the pane, typed into."""

    def __init__(self, env=None, width=80, height=25):
        self.socket = _server_socket()
        self.dir = tempfile.mkdtemp(prefix="keldrix-e2e-")
        settings = {"PS1": "$ ", "HISTFILE": "/dev/null"}
        settings.update(env or {})
        self.tmux("new-session", "-d", "-x", str(width), "-y", str(height), "-s", "e2e",
                  "env", *[f"{k}={v}" for k, v in settings.items()],
                  "bash", "--norc", "--noprofile", "-i")
        self.group = self._pane_process()
        self.wait_for(lambda lines: any(line.startswith("$") for line in lines), what="the prompt")
        self.run(f"cd {shlex.quote(self.dir)}")

    def run(self, command_line):
        self.literal(command_line)
        self.keys("Enter")
