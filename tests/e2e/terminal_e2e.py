#!/usr/bin/env python3
"""The terminal platform in a real terminal, through the probe program.

Keys typed in tmux under several terminal descriptions reach the program as
PC keys; the colours come out as the colour map says; every way out hands
the terminal back with `stty -g` unchanged and the alternate screen left;
a small terminal gets the notice and a full redraw afterwards; standard
input or output that is not a terminal gives one line and status 2.
"""

import argparse
import ctypes
import errno
import fcntl
import os
import pty
import re
import resource
import select
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_pane import DONE_MARK, Pane, ShellPane  # noqa: E402

PROBE = None
# A bound on how long the probe may take over one key, the first chime's
# loading of the audio library included; only a probe that hangs reaches it.
HANDLED_WITHIN = 30.0
# Tones queued within this time of the end of the ones before form one burst
# with them: one tick of the PC clock, and a millisecond more.
BURST_GAP_NANOS = 1_000_000_000 * 65536 // 1193180 + 1_000_000
TITLE = "KELDRIX terminal probe"
LAST_GLYPH_ROW = "≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■"

# tmux key names and the PC key the probe must show for each (hex, with
# a colon between code 0 and the scan code).
KEYS = [
    ("F1", "00:3B"), ("F2", "00:3C"), ("F3", "00:3D"), ("F4", "00:3E"), ("F5", "00:3F"),
    ("F6", "00:40"), ("F7", "00:41"), ("F8", "00:42"), ("F9", "00:43"), ("F10", "00:44"),
    ("Home", "00:47"), ("End", "00:4F"), ("Left", "00:4B"), ("Right", "00:4D"),
    ("Up", "00:48"), ("Down", "00:50"), ("PPage", "00:49"), ("NPage", "00:51"),
    ("IC", "00:52"), ("DC", "00:53"), ("C-Left", "00:73"), ("C-Right", "00:74"),
    ("Enter", "0D"), ("BSpace", "08"), ("C-d", "04"), ("C-t", "14"), ("Tab", "09"),
    ("M-a", "00:1E"), ("M-n", "00:31"), ("4", "34"), ("k", "6B"), ("Escape", "1B"),
]
# Typed characters with a code page 437 glyph, and one without.
TEXT = [("µ", "E6"), ("Ω", "EA"), ("±", "F1"), ("€", "00:00")]
# Other terminals' spellings, sent as raw bytes.
RAW = [
    (b"\x1b[11~", "00:3B"),   # rxvt F1
    (b"\x1b[[A", "00:3B"),    # Linux console F1
    (b"\x1b[7~", "00:47"),    # rxvt Home
    (b"\x1b[8~", "00:4F"),    # rxvt End
    (b"\x1bOd", "00:73"),     # rxvt Ctrl+Left
    (b"\x1b[1;3A", "00:00"),  # Alt+Up: refused, as one key
]


# How many times Ctrl+Z and fg go round under a parent process.
SUSPENSIONS_UNDER_A_PARENT = 30


def process_state(pid):
    """The one-letter state of a process (T when stopped), or None."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def probe_command(pane_args=""):
    return f"{PROBE} --pid-file pid {pane_args}"


class ProbeView:
    """Reads the probe's screen in a pane."""

    def __init__(self, pane):
        self.pane = pane

    def seen(self):
        for line in self.pane.capture():
            if line.startswith("keys seen: "):
                return int(line.split()[2])
        return -1

    def last_key(self):
        for line in self.pane.capture():
            if line.startswith("last key: "):
                return line.split()[2]
        return None

    def expect_key(self, test, send, expected, what):
        # The count is read off the probe's screen, which is missing while
        # the probe redraws it (after a continue or a resize): wait for it.
        self.pane.wait_for(lambda _: self.seen() >= 0, what="the probe's key count")
        before = self.seen()
        send()
        self.pane.wait_for(lambda _: self.seen() > before, what=f"the key {what}")
        test.assertEqual(self.seen(), before + 1, f"{what} arrived as more than one key")
        test.assertEqual(self.last_key(), expected, what)

    def ended(self, test, status):
        # A sanitizer's report on standard error says why a status is wrong.
        test.assertEqual(self.pane.status(), status, self.pane.errors())
        before, after = self.pane.modes()
        test.assertEqual(before, after, "stty -g changed")
        lines = self.pane.wait_for_text(DONE_MARK)
        test.assertFalse(any(TITLE in line for line in lines), "the full screen was not left")
        test.assertEqual(self.pane.errors(), "", "something on standard error")


class ProbePane(Pane):
    def __init__(self, term="xterm-256color", env=None, **size):
        settings = {"TERM": term}
        settings.update(env or {})
        super().__init__(probe_command(), env=settings, **size)
        self.view = ProbeView(self)

    def up(self):
        self.wait_for_text(TITLE)
        self.pid()
        return self

    def expect_key(self, test, send, expected, what):
        self.view.expect_key(test, send, expected, what)

    def ended(self, test, status):
        self.view.ended(test, status)


class Keys(unittest.TestCase):
    def test_every_key_under_each_description(self):
        for term in ("xterm-256color", "tmux-256color", "screen", "linux"):
            with self.subTest(term=term), ProbePane(term) as pane:
                pane.up()
                for name, expected in KEYS:
                    pane.expect_key(self, lambda: pane.keys(name), expected, f"{name} ({term})")
                    if name == "Escape":  # a key soon after a lone Esc stays a key of its own
                        time.sleep(0.1)
                        pane.expect_key(self, lambda: pane.keys("x"), "78", f"x after Esc ({term})")
                for text, expected in TEXT:
                    pane.expect_key(self, lambda: pane.literal(text), expected, f"{text} ({term})")
                pane.keys("F12")
                pane.ended(self, 0)

    def test_other_terminals_spellings(self):
        with ProbePane("xterm-256color") as pane:
            pane.up()
            for data, expected in RAW:
                pane.expect_key(self, lambda: pane.raw(data), expected, repr(data))


class HandingBack(unittest.TestCase):
    def test_signals_and_crash_leave_the_terminal_as_found(self):
        # Each ends the program by its own signal once the terminal is back,
        # so that the parent learns how it ended.
        ways = [
            ("Ctrl+C", lambda pane: pane.keys("C-c"), signal.SIGINT),
            ("SIGTERM", lambda pane: os.kill(pane.pid(), signal.SIGTERM), signal.SIGTERM),
            ("SIGHUP", lambda pane: os.kill(pane.pid(), signal.SIGHUP), signal.SIGHUP),
            ("SIGQUIT", lambda pane: os.kill(pane.pid(), signal.SIGQUIT), signal.SIGQUIT),
            ("crash", lambda pane: pane.keys("C-k"), signal.SIGSEGV),
        ]
        for what, end, ending in ways:
            with self.subTest(what), ProbePane() as pane:
                pane.up()
                pane.keys("C-u")  # a visible cursor, which must be put back too
                pane.wait_for_text("underline")
                end(pane)
                pane.ended(self, -ending)

    def test_an_ending_signal_ignored_at_the_start_stays_ignored(self):
        # As under nohup: SIGHUP ignored by the parent changes nothing.
        command = "sh -c " + shlex.quote("trap '' HUP; exec " + probe_command())
        with Pane(command, env={"TERM": "xterm-256color"}) as pane:
            view = ProbeView(pane)
            pane.wait_for_text(TITLE)
            os.kill(pane.pid(), signal.SIGHUP)
            view.expect_key(self, lambda: pane.keys("F1"), "00:3B", "F1 after SIGHUP")
            pane.keys("F12")
            view.ended(self, 0)

    def test_suspend_and_continue(self):
        # Stopping needs a shell with job control: the kernel does not stop a
        # process group without one.
        with ShellPane(env={"TERM": "xterm-256color"}) as pane:
            pane.run("stty -g > before")
            pane.run(probe_command() + " 2> stderr")
            pane.wait_for_text(TITLE)
            pid = pane.pid()
            pane.keys("C-z")
            pane.wait_for_text("Stopped")
            # Stopped: the shell has its screen and the terminal's modes back.
            self.assertFalse(any(TITLE in line for line in pane.capture()))
            pane.run("stty -g > during")
            pane.wait_for(lambda _: os.path.exists(pane.path("during")), what="stty")
            time.sleep(0.1)
            with open(pane.path("before")) as f, open(pane.path("during")) as g:
                self.assertEqual(g.read().strip(), f.read().strip())
            pane.run("fg")
            probe = ProbeView(pane)
            pane.wait_for(lambda lines: TITLE in lines[0] and LAST_GLYPH_ROW in lines[17],
                          what="the redraw after continuing")
            probe.expect_key(self, lambda: pane.keys("F1"), "00:3B", "F1 after continuing")
            pane.keys("F12")
            # What is typed before the probe has ended would reach it as keys.
            pane.wait_for(lambda lines: not any(TITLE in line for line in lines),
                          what="the probe's end")
            pane.run("echo $? > status.part; mv status.part status; "
                     f"stty -g > after.part; mv after.part after; echo {DONE_MARK}")
            probe.ended(self, 0)
            with self.assertRaises(ProcessLookupError):
                os.kill(pid, 0)

    def test_suspend_and_continue_under_a_parent_in_the_same_job(self):
        # Under `bash -c 'probe; ...'` Ctrl+Z stops the parent too, and the
        # shell may take the terminal back before the probe has put the
        # terminal's modes back: that must not stop it halfway, or `fg`
        # finds it stopping a second time and the screen never returns.
        # The race goes either way, so it is run many times.
        with ShellPane(env={"TERM": "xterm-256color"}) as pane:
            inner = probe_command() + "; echo ended $? > status.part; mv status.part status"
            pane.run("bash -c " + shlex.quote(inner))
            pane.wait_for_text(TITLE)
            pid = pane.pid()
            probe = ProbeView(pane)
            for attempt in range(SUSPENSIONS_UNDER_A_PARENT):
                pane.keys("C-z")
                pane.wait_for(lambda lines: process_state(pid) == "T" and
                              not any(TITLE in line for line in lines),
                              what=f"the shell's screen after Ctrl+Z {attempt + 1}")
                pane.run("fg")
                pane.wait_for(lambda lines: TITLE in lines[0] and LAST_GLYPH_ROW in lines[17],
                              what=f"the redraw after fg {attempt + 1}")
                probe.expect_key(self, lambda: pane.keys("F1"), "00:3B",
                                 f"F1 after fg {attempt + 1}")
            pane.keys("F12")
            pane.wait_for(lambda _: os.path.exists(pane.path("status")), what="the probe's end")
            with open(pane.path("status")) as f:
                self.assertEqual(f.read().split(), ["ended", "0"])

    def test_stopped_from_outside_and_continued(self):
        # SIGSTOP cannot be caught; whatever changed the terminal's modes
        # meanwhile is put right when the program continues.
        with ProbePane() as pane:
            pid = pane.up().pid()
            os.kill(pid, signal.SIGSTOP)
            subprocess.run(["stty", "-F", pane.tty(), "icrnl", "ixon", "echo"], check=True)
            os.kill(pid, signal.SIGCONT)
            pane.expect_key(self, lambda: pane.keys("Enter"), "0D", "Enter after continuing")
            pane.expect_key(self, lambda: pane.keys("C-s"), "13", "Ctrl+S after continuing")
            pane.keys("F12")
            pane.ended(self, 0)

    def test_gone_terminal_ends_the_program(self):
        with ProbePane() as pane:
            pid = pane.up().pid()
            pane.tmux("kill-pane", "-t", "e2e")
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                try:
                    os.kill(pid, 0)
                except ProcessLookupError:
                    break
                time.sleep(0.05)
            else:
                self.fail("the program outlived its terminal")
            # Whether the hang-up came as the signal or as the end of input,
            # the program ends by SIGHUP (the pane's shell is gone, so the
            # reporter's file is read directly).
            while not os.path.exists(pane.path("status")) and time.monotonic() < deadline:
                time.sleep(0.05)
            with open(pane.path("status")) as f:
                self.assertEqual(int(f.read()), -signal.SIGHUP)


    def test_closed_terminal_without_a_signal_ends_by_sighup(self):
        # A terminal that is not the controlling one sends no SIGHUP when it
        # closes; the program notices the end of its input and ends the same
        # way as on the signal.
        controller, terminal = pty.openpty()
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        probe = subprocess.Popen([PROBE], stdin=terminal, stdout=terminal, stderr=terminal,
                                 env=dict(os.environ, TERM="xterm-256color"),
                                 start_new_session=True)
        os.close(terminal)
        output = bytearray()
        deadline = time.monotonic() + 5
        while b"seen" not in output and time.monotonic() < deadline:
            if select.select([controller], [], [], 0.05)[0]:
                output.extend(os.read(controller, 65536))
        os.close(controller)
        try:
            self.assertEqual(probe.wait(timeout=5), -signal.SIGHUP)
        finally:
            probe.kill()
            probe.wait()


class Screen(unittest.TestCase):
    def test_too_small_notice_and_redraw(self):
        with ProbePane(width=60, height=20) as pane:
            pane.wait_for_text("needs a terminal of at least 80 x 25")
            pane.wait_for_text("this one is 60 x 20")
            pane.resize(80, 25)
            lines = pane.wait_for(lambda lines: TITLE in lines[0] and LAST_GLYPH_ROW in lines[17],
                                  what="the full redraw")
            self.assertFalse(any("needs a terminal" in line for line in lines))
            pane.resize(79, 25)
            pane.wait_for_text("this one is 79 x 25")
            pane.resize(100, 30)  # larger: the screen at the top left
            lines = pane.wait_for(lambda lines: TITLE in lines[0] and LAST_GLYPH_ROW in lines[17],
                                  what="the redraw in a larger terminal")
            self.assertTrue(lines[0].startswith(" " + TITLE))
            pane.keys("F12")
            pane.ended(self, 0)

    def test_colours_on_sixteen_and_eight_colour_terminals(self):
        # Cell (3 + background, 40 + foreground) shows that pair of colours.
        def cell(cells, fg, bg):
            return cells[2 + bg][39 + fg]

        with ProbePane("xterm-256color") as pane:
            pane.up()
            cells = pane.cells()
            yellow_on_blue = cell(cells, 14, 1)
            self.assertEqual((yellow_on_blue.fg, yellow_on_blue.bg), (11, 4), yellow_on_blue)
            self.assertEqual((cell(cells, 4, 6).fg, cell(cells, 4, 6).bg), (1, 3))  # red on brown
            self.assertTrue(cells[11][39].blink)
            # Text in its own background colour is a blank on that colour,
            # never the terminal's default colours.
            for pc, ansi in ((0, 0), (1, 4), (7, 7)):
                hidden = cell(cells, pc, pc)
                self.assertEqual((hidden.text, hidden.bg), (" ", ansi), hidden)
            self.assertEqual(cells[0][1].text, "K")
        with ProbePane("screen") as pane:
            pane.up()
            cells = pane.cells()
            yellow_on_blue = cell(cells, 14, 1)
            self.assertEqual((yellow_on_blue.fg, yellow_on_blue.bg, yellow_on_blue.bold),
                             (3, 4, True), yellow_on_blue)
            light_blue_on_blue = cell(cells, 9, 1)
            self.assertNotEqual(light_blue_on_blue.fg, light_blue_on_blue.bg, light_blue_on_blue)

    def test_monochrome_without_colours_or_with_no_color(self):
        for term, env in (("xterm-256color", {"NO_COLOR": "1"}), ("vt100", {})):
            with self.subTest(term=term, env=env), ProbePane(term, env) as pane:
                pane.up()
                pane.wait_for_text("monochrome: yes")
                cells = pane.cells()
                coloured = [c for row in cells for c in row if c.fg is not None or c.bg is not None]
                self.assertEqual(coloured, [])
                self.assertTrue(cells[2 + 7][39 + 0].reverse)  # black on light grey
                pane.keys("F12")
                pane.ended(self, 0)
        with ProbePane("xterm-256color") as pane:
            pane.wait_for_text("monochrome: no")


def audio_library_path():
    """Where the loader finds the audio library, or None when it is not
    installed or cannot be loaded."""
    # ldconfig lives in /sbin, which a normal user's PATH often lacks.
    ldconfig = shutil.which("ldconfig") or "/sbin/ldconfig"
    listing = subprocess.run([ldconfig, "-p"], capture_output=True, text=True).stdout
    for line in listing.splitlines():
        name, _, path = line.strip().partition(" => ")
        if name.startswith("libSDL2-2.0.so.0 ") and os.path.exists(path):
            try:
                ctypes.CDLL(path)
            except OSError:
                return None
            return path
    return None


class Bell(unittest.TestCase):
    def bells(self, env_extra, wrapper=()):
        """Starts the probe on a pseudo-terminal of our own and counts the bell
        characters after a chime, two chimes back to back and a plain key.

        The probe logs each key once it has done all it does for it, the bell
        included (the first chime waits for the audio library to load and the
        device to fail): the bells are counted when the log says so, however
        long the machine took."""
        controller, terminal = pty.openpty()
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", **env_extra)
        scratch = tempfile.mkdtemp(prefix="keldrix-bell-")
        key_log = os.path.join(scratch, "keys")
        probe = subprocess.Popen([*wrapper, PROBE, "--key-log", key_log], stdin=terminal,
                                 stdout=terminal, stderr=terminal, env=env,
                                 start_new_session=True)
        os.close(terminal)
        output = bytearray()

        def read_until(done, what):
            deadline = time.monotonic() + HANDLED_WITHIN
            while not done():
                if time.monotonic() > deadline:
                    self.fail(f"the probe did not get to {what} in {HANDLED_WITHIN} s")
                ready, _, _ = select.select([controller], [], [], 0.02)
                if ready:
                    output.extend(os.read(controller, 65536))
            # What the probe wrote before it logged the key is all there.
            while select.select([controller], [], [], 0)[0]:
                output.extend(os.read(controller, 65536))

        def logged():
            """(keys handled, when the tone queue runs dry) from the log."""
            try:
                with open(key_log) as f:
                    lines = f.read().splitlines()
            except OSError:
                lines = []
            if not lines:
                return 0, 0
            seen, tones_end = lines[-1].split()
            return int(seen), int(tones_end)

        def bells_after(keys):
            # A chime queued within a tick of the end of the one before joins
            # its burst and rings no bell of its own: each step starts once
            # the last one's tones are over.
            seen, tones_end = logged()
            while time.monotonic_ns() <= tones_end + BURST_GAP_NANOS:
                time.sleep(0.01)
            before = output.count(b"\x07")
            os.write(controller, keys)
            read_until(lambda: logged()[0] >= seen + len(keys), f"key {seen + len(keys)}")
            return output.count(b"\x07") - before

        try:
            read_until(lambda: b"seen" in output, "its first screen")
            return [bells_after(b"\x02"), bells_after(b"\x02\x02"), bells_after(b"a")]
        finally:
            probe.terminate()
            probe.wait(timeout=5)
            os.close(controller)
            shutil.rmtree(scratch, ignore_errors=True)

    def test_one_bell_per_chime_without_a_sound_device(self):
        # The chime: one bell; the second queued behind the first: still one.
        self.assertEqual(self.bells({"SDL_AUDIODRIVER": "no-such-driver"}), [1, 1, 0])

    def test_the_bell_when_the_audio_library_cannot_be_loaded(self):
        # The silent driver opens a device wherever the library loads, so no
        # bell rings; with the library's file hidden (an empty file mounted
        # over it, in a mount namespace of the probe's own) the bell rings.
        library = audio_library_path()
        if library is None:
            self.skipTest("no audio library to load: the bell test above covers it")
        hide = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                'mount --bind /dev/null "$0" && exec "$@"', os.path.realpath(library)]
        if subprocess.run([*hide, "true"], capture_output=True).returncode != 0:
            self.skipTest("cannot make a mount namespace here")
        silent = {"SDL_AUDIODRIVER": "dummy"}
        self.assertEqual(self.bells(silent), [0, 0, 0])
        self.assertEqual(self.bells(silent, hide), [1, 1, 0])


# A stack frame in the curses library: its shared object, or where it is
# linked into the program, one of its functions (the library's internals are
# all named _nc_...).
CURSES_FRAME = re.compile(r"libncurses|libtinfo|\((_nc_\w+|tputs|putp|doupdate|wrefresh|"
                          r"endwin|delscreen|newterm\w*)\+")


class OneWriter(unittest.TestCase):
    @unittest.skipUnless(shutil.which("strace"), "strace is not installed")
    def test_the_curses_library_writes_only_at_the_start_and_the_hand_back(self):
        """Every write to the terminal while the probe runs (full repaints, the
        clock, the bell, the too-small notice and the redraw after it) comes
        from the screen writer; the library's writes, told by their stacks,
        come only before the first of them and after the last."""
        controller, terminal = pty.openpty()
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", SDL_AUDIODRIVER="no-such-driver")
        # The leak checker of a sanitizer build cannot run under a tracer
        # and aborts the traced program at its exit; the other checks stay.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"),
                                                      "detect_leaks=0"]))
        trace = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"keldrix-writes-{os.getpid()}")
        probe = subprocess.Popen(
            ["strace", "-f", "-qq", "-k", "-s", "0", "-e", "trace=write", "-e", "signal=none",
             "-o", trace, PROBE], stdin=terminal, stdout=terminal, stderr=subprocess.DEVNULL,
            env=env, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(terminal)
        output = bytearray()

        def read_until(wanted, start, what):
            deadline = time.monotonic() + 20
            while wanted not in output[start:]:
                self.assertLess(time.monotonic(), deadline, f"no {what}")
                ready, _, _ = select.select([controller], [], [], 0.05)
                if ready:
                    try:
                        output.extend(os.read(controller, 65536))
                    except OSError:
                        return

        def resize(rows, columns):
            fcntl.ioctl(controller, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

        try:
            read_until(b"seen", 0, "first screen")
            for keys, wanted, what in ((b"\x1b[23~", TITLE.encode(), "turned cells"),
                                       (b"\x02", b"\x07", "bell")):
                start = len(output)
                os.write(controller, keys)
                read_until(wanted, start, what)
            start = len(output)
            resize(20, 60)
            read_until(b"larger", start, "too-small notice")
            start = len(output)
            resize(25, 80)
            read_until(b"\x1b[H\x1b[2J", start, "clearing")
            read_until(TITLE.encode(), start, "redraw")
            os.write(controller, b"\x1b[24~")  # F12: the probe ends
            read_until(b"\x1b[?1049l", len(output) - 1 if output else 0, "hand-back")
            self.assertEqual(probe.wait(timeout=20), 0)
            with open(trace) as f:
                lines = f.read().splitlines()
        finally:
            if probe.poll() is None:
                probe.kill()
                probe.wait()
            os.close(controller)
            if os.path.exists(trace):
                os.remove(trace)
        writes = []  # (to standard output, from the curses library)
        for line in lines:
            if " write(" in line:
                writes.append([" write(1," in line, False])
            elif line.startswith(" > ") and writes and CURSES_FRAME.search(line):
                writes[-1][1] = True
        ours = [k for k, (to_terminal, library) in enumerate(writes) if to_terminal and not library]
        theirs = [k for k, (to_terminal, library) in enumerate(writes) if to_terminal and library]
        self.assertTrue(ours and theirs, f"writes told apart: ours {ours}, the library's {theirs}")
        between = [k for k in theirs if ours[0] < k < ours[-1]]
        self.assertEqual(between, [], "the library wrote while the screen writer was drawing")


class NotATerminal(unittest.TestCase):
    def check(self, stdin, stdout):
        result = subprocess.run([PROBE], stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                                timeout=10)
        self.assertEqual(result.returncode, 2)
        lines = result.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("terminal", lines[0])

    def test_one_line_and_status_2(self):
        self.check(subprocess.DEVNULL, subprocess.PIPE)
        controller, terminal = pty.openpty()
        try:
            self.check(terminal, subprocess.PIPE)  # input a terminal, output not
            self.check(subprocess.DEVNULL, terminal)  # output a terminal, input not
        finally:
            os.close(controller)
            os.close(terminal)

    def test_a_terminal_type_without_cursor_addressing(self):
        controller, terminal = pty.openpty()
        try:
            result = subprocess.run([PROBE], stdin=terminal, stdout=terminal,
                                    stderr=subprocess.PIPE, env=dict(os.environ, TERM="dumb"),
                                    timeout=10)
            self.assertEqual(result.returncode, 2)
            lines = result.stderr.decode().splitlines()
            self.assertEqual(lines, ['keldrix: the terminal type "dumb" cannot move the cursor; '
                                     'a full-screen terminal is needed'])
            os.set_blocking(controller, False)
            try:
                sent = os.read(controller, 4096)
            except BlockingIOError:
                sent = b""
            self.assertEqual(sent, b"", "the terminal was written to")
        finally:
            os.close(controller)
            os.close(terminal)

    def test_out_of_file_descriptors_says_so(self):
        # Standard input, output and error are a terminal; the wake-up pipe
        # takes the last two of five descriptors, so none is left for the
        # terminal's description. The first line is about descriptors, not
        # an unknown terminal type.
        controller, terminal = pty.openpty()

        def five_descriptors():
            resource.setrlimit(resource.RLIMIT_NOFILE, (5, 5))

        try:
            result = subprocess.run([PROBE], stdin=terminal, stdout=terminal,
                                    stderr=subprocess.PIPE, preexec_fn=five_descriptors,
                                    env=dict(os.environ, TERM="xterm-256color"), timeout=10)
            self.assertEqual(result.returncode, 2)
            self.assertEqual(result.stderr.decode().splitlines(),
                             ["keldrix: cannot read the terminal's description: "
                              + os.strerror(errno.EMFILE)])
        finally:
            os.close(controller)
            os.close(terminal)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    args, rest = parser.parse_known_args()
    PROBE = os.path.abspath(args.probe)
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
