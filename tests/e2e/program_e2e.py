#!/usr/bin/env python3
"""KELDRIX itself in a real terminal (tmux, 80 x 25), as its users meet it.

The walks type their way through every screen: the title, the menus, a
circuit of each arrangement with its results, every navigation choice, the
complex conversions, the help pages and both exits. At the stable screens
the terminal's cells, glyphs and colours, are held against the screen
keldrix-replay computes for the same keys on the virtual platform. Other
runs end the program with SIGINT, SIGTERM and SIGHUP at different screens,
shrink the terminal below 80 x 25 and back, and start it without colours.
Every run must leave `stty -g` as it was and write nothing on standard
error.
"""

import argparse
import os
import shlex
import shutil
import signal
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from replay_screen import asset_files, differences, replay  # noqa: E402
from tmux_pane import DONE_MARK, Pane, ShellPane  # noqa: E402

PROGRAM = REPLAY = ASSETS = None
CLOCK_ROW = 21          # row 22: the menus' date and clock
SCROLL_ROW = 23         # row 24: the help pages' running text
TITLE_TEXT = "AC circuit calculator"
MAIN_MENU = "AC CIRCUIT SOLUTIONS"
# How long the title takes from its first sight to the main menu (9.4 s on
# a quiet run: its last click is at 115 ticks, then 2 s on show), and what a
# busy machine may add to our seeing it.
TITLE_SECONDS = 9.5
TITLE_SLACK_SECONDS = 3.0
CIRCUIT_MENU = "AC CIRCUITS TO SOLVE"
COMPLEX_MENU = "[1] Solve for R --► P"
NAVIGATION = "[R]epeat"
PRESS_ANY_KEY = "Press any key to continue"

R, L, C, V, F = "100", "10m", "1u", "10", "1k"
# The values each circuit asks for, in order.
CIRCUITS = {
    1: [R, L, V, F], 2: [R, C, V, F], 3: [L, C, V, F], 4: [R, L, C, V, F],
    5: [R, L, V, F], 6: [R, C, V, F], 7: [L, C, V, F], 8: [R, L, C, V, F],
}


class Run:
    """The program in a pane, and the keys typed so far in replay's syntax."""

    def __init__(self, test, term="xterm-256color", env=None, mono=False, with_pictures=True):
        self.test = test
        self.mono = mono
        settings = {"TERM": term}
        settings.update(env or {})
        files = asset_files(ASSETS) if with_pictures else ()
        self.pane = Pane(PROGRAM, env=settings, files=files)
        self.script = ""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.pane.close()

    def wait(self, text, timeout=20.0):
        return self.pane.wait_for_text(text, timeout)

    def key(self, name, token=None):
        """Types one key: a tmux key name, and its token for the replay."""
        self.pane.keys(name)
        self.script += token if token is not None else name

    def text(self, text):
        self.pane.literal(text)
        self.script += text

    def enter(self, value):
        self.text(value)
        self.key("Enter", "<Enter>")

    def same_as_replay(self, skip_rows=(CLOCK_ROW,), what="the screen"):
        """Waits until the terminal shows what the virtual platform shows."""
        expected = replay(REPLAY, ASSETS, self.script, mono=self.mono)
        found = []

        def matches(_):
            found[:] = differences(self.pane.cells(), expected, skip_rows, colours=not self.mono)
            return not found

        try:
            self.pane.wait_for(matches, timeout=10.0, what=what)
        except AssertionError as failure:
            self.test.fail(f"{what} differs from keldrix-replay after {self.script!r}: "
                           f"{found}\n{failure}")

    def ended(self, status):
        self.test.assertEqual(self.pane.status(timeout=10.0), status)
        before, after = self.pane.modes()
        self.test.assertEqual(before, after, "stty -g changed")
        lines = self.pane.wait_for_text(DONE_MARK)
        self.test.assertFalse(any(MAIN_MENU in line or NAVIGATION in line for line in lines),
                              "the program's screen was not left")
        self.test.assertEqual(self.pane.errors(), "")


class Walks(unittest.TestCase):
    def run_circuit(self, run, kind, again=False):
        """From the circuit menu (or the prompt, `again`) to the results."""
        if again:
            run.key("r", "r")
        else:
            run.key(str(kind), str(kind))
        for value in CIRCUITS[kind]:
            run.enter(value)
        run.wait(PRESS_ANY_KEY)
        run.key("Space", " ")
        run.wait(NAVIGATION)
        run.same_as_replay(skip_rows=(), what=f"the results of circuit {kind}")

    def test_every_circuit_and_the_main_menu_exit(self):
        with Run(self) as run:
            run.wait(TITLE_TEXT)
            run.wait(MAIN_MENU)
            run.same_as_replay(what="the main menu")
            run.key("x")  # refused: the chime, nothing else
            run.same_as_replay(what="the main menu after a refused key")
            run.key("1")
            run.wait(CIRCUIT_MENU)
            run.same_as_replay(what="the circuit menu")
            for kind in CIRCUITS:
                self.run_circuit(run, kind)
                if kind == 1:
                    self.run_circuit(run, kind, again=True)  # Repeat
                if kind < 8:
                    run.key("l", "l")  # Last menu: the circuit menu
                    run.wait(CIRCUIT_MENU)
            run.key("m", "m")  # Main menu
            run.wait(MAIN_MENU)
            run.same_as_replay(what="the main menu again")
            run.key("3")
            run.ended(0)

    def test_complex_numbers_help_pages_and_the_prompt_exit(self):
        with Run(self) as run:
            run.wait(MAIN_MENU)
            run.key("F1", "<F1>")
            run.wait("HELP  -  MAIN MENU")
            run.same_as_replay(skip_rows=(SCROLL_ROW,), what="the main menu's help")
            run.key("Space", " ")
            run.wait(MAIN_MENU)
            run.key("2")
            run.wait(COMPLEX_MENU)
            run.same_as_replay(what="the complex numbers menu")
            run.key("F1", "<F1>")
            run.wait("HELP  -  COMPLEX NUMBERS")
            run.same_as_replay(skip_rows=(SCROLL_ROW,), what="the complex numbers help")
            run.key("Space", " ")
            run.wait(COMPLEX_MENU)
            # Shrunk below 80 x 25: the notice; large again: all of it again.
            run.pane.resize(60, 20)
            run.wait("needs a terminal of at least 80 x 25")
            run.pane.resize(80, 25)
            run.same_as_replay(what="the complex numbers menu after the terminal grew again")
            run.key("1")
            run.enter("3")
            run.enter("4")
            run.wait(NAVIGATION)
            run.same_as_replay(skip_rows=(), what="rectangular to polar")
            run.key("r")  # Repeat the conversion
            run.enter("5")
            run.enter("-12")
            run.wait("13.000")
            run.same_as_replay(skip_rows=(), what="rectangular to polar repeated")
            run.key("l")  # Last menu: the complex numbers menu
            run.wait(COMPLEX_MENU)
            run.key("2")
            run.enter("10")
            run.enter("30")
            run.wait(NAVIGATION)
            run.same_as_replay(skip_rows=(), what="polar to rectangular")
            run.key("m")
            run.wait(MAIN_MENU)
            run.key("1")
            run.wait(CIRCUIT_MENU)
            run.key("F1", "<F1>")
            run.wait("HELP  -  AC CIRCUITS")
            run.same_as_replay(skip_rows=(SCROLL_ROW,), what="the circuit menu's help")
            run.key("Space", " ")
            run.wait(CIRCUIT_MENU)
            run.key("9")  # back to the main menu
            run.wait(MAIN_MENU)
            run.key("2")
            run.wait(COMPLEX_MENU)
            run.key("1")
            run.enter("1")
            run.enter("1")
            run.wait(NAVIGATION)
            run.key("e")  # Exit from the prompt
            run.ended(0)

    def test_monochrome_without_colours(self):
        with Run(self, env={"NO_COLOR": "1"}, mono=True) as run:
            run.wait(MAIN_MENU)
            run.same_as_replay(what="the monochrome main menu")
            coloured = [c for row in run.pane.cells() for c in row
                        if c.fg is not None or c.bg is not None]
            self.assertEqual(coloured[:3], [])
            self.assertTrue(any(c.reverse for row in run.pane.cells() for c in row))
            run.key("3")
            run.ended(0)


class Resize(unittest.TestCase):
    def test_keys_typed_during_the_notice_are_dropped(self):
        with Run(self) as run:
            run.wait(MAIN_MENU)
            run.key("1")
            run.wait(CIRCUIT_MENU)
            run.key("4")
            run.text("10")
            run.wait("►10")
            run.pane.resize(60, 20)
            run.wait("needs a terminal of at least 80 x 25")
            run.pane.literal("x")  # not in the script: the screen must not show it
            time.sleep(0.3)
            run.pane.resize(80, 25)
            run.same_as_replay(what="the field after the notice")
            run.enter("")
            run.wait("Enter Inductance")
            run.same_as_replay(what="the next field")
            os.kill(Signals.program_pid(self, run), signal.SIGTERM)
            run.ended(-signal.SIGTERM)


class Pictures(unittest.TestCase):
    def test_started_in_a_folder_without_pictures(self):
        """The build's own pictures are found, and nothing is left behind."""
        with Run(self, with_pictures=False) as run:
            run.wait(MAIN_MENU)
            run.same_as_replay(what="the main menu from the build's pictures")
            run.key("3")
            run.ended(0)
            self.assertEqual(sorted(os.listdir(run.pane.dir)),
                             ["after", "before", "status", "stderr"])


class Flood(unittest.TestCase):
    def test_a_flood_of_keys_then_3_exits_within_5_seconds(self):
        # Keys typed faster than the program reads them wait fifteen at
        # most; a malformed escape sequence is one refused key, however long.
        with Run(self) as run:
            run.wait(MAIN_MENU)
            started = time.monotonic()
            run.pane.literal("x" * 100)
            run.pane.keys(*["F2", "Up"] * 50)
            run.pane.raw(b"\x1b[" + b"1;" * 300)
            run.pane.literal("7" * 199)
            time.sleep(0.5)
            typed = time.monotonic()
            run.pane.literal("3")
            run.ended(0)
            ended = time.monotonic()
            print(f"flood typed in {typed - started:.2f} s; exit {ended - typed:.2f} s after the 3",
                  file=sys.stderr)
            self.assertLess(ended - typed, 5.0)


class TitleFlood(unittest.TestCase):
    """Keys typed on and on during the title find the keyboard buffer full;
    their chimes must not hold the title's own clicks and waits back."""

    def flood_the_title(self, keys_per_second):
        with Run(self) as run:
            run.wait(TITLE_TEXT)
            shown = time.monotonic()
            stop = threading.Event()
            # Fast floods go out several keys to a tmux call.
            batch = max(1, keys_per_second // 40)

            def type_on():
                due = time.monotonic()
                while not stop.is_set():
                    run.pane.literal("x" * batch)
                    due += batch / keys_per_second
                    stop.wait(max(0.0, due - time.monotonic()))

            typist = threading.Thread(target=type_on)
            typist.start()
            try:
                run.wait(MAIN_MENU, timeout=TITLE_SECONDS + 60)
            finally:
                stop.set()
                typist.join()
            took = time.monotonic() - shown
            print(f"title under {keys_per_second} keys/s: {took:.2f} s", file=sys.stderr)
            self.assertLess(took, TITLE_SECONDS + TITLE_SLACK_SECONDS)
            # The fifteen kept keys are refused by the menu; then it exits.
            run.key("3")
            run.ended(0)

    def test_8_keys_a_second(self):
        self.flood_the_title(8)

    def test_400_keys_a_second(self):
        self.flood_the_title(400)


class Signals(unittest.TestCase):
    def test_sigint_during_the_title(self):
        with Run(self) as run:
            run.wait(TITLE_TEXT)
            run.key("C-c")
            run.ended(-signal.SIGINT)

    def test_sigterm_in_a_field(self):
        with Run(self) as run:
            run.wait(MAIN_MENU)
            run.key("1")
            run.wait(CIRCUIT_MENU)
            run.key("4")
            run.text("2.2")
            run.wait("►2.2")
            os.kill(self.program_pid(run), signal.SIGTERM)
            run.ended(-signal.SIGTERM)

    def test_sighup_at_the_prompt(self):
        with Run(self) as run:
            run.wait(MAIN_MENU)
            run.key("2")
            run.wait(COMPLEX_MENU)
            run.key("1")
            run.enter("3")
            run.enter("4")
            run.wait(NAVIGATION)
            os.kill(self.program_pid(run), signal.SIGHUP)
            run.ended(-signal.SIGHUP)

    def test_one_ctrl_c_ends_a_shell_loop(self):
        # The shell stops its loop only when it sees its command die of the
        # interrupt; a program that merely exits with 130 runs again.
        with ShellPane(env={"TERM": "xterm-256color"}) as pane:
            for name in asset_files(ASSETS):
                shutil.copy(name, pane.dir)
            pane.run(f"for i in 1 2 3; do echo $i >> runs; {shlex.quote(PROGRAM)}; done")
            pane.wait_for_text(TITLE_TEXT, timeout=20.0)
            pane.keys("C-c")
            pane.wait_for(lambda lines: TITLE_TEXT not in "".join(lines), what="the program's end")
            time.sleep(2.0)  # time enough for a second run to start, if the loop went on
            pane.run("echo over > over")
            pane.wait_for(lambda _: os.path.exists(pane.path("over")), what="the shell's prompt")
            with open(pane.path("runs")) as f:
                self.assertEqual(f.read().split(), ["1"])

    def program_pid(self, run):
        # The pane's shell runs the reporter of the ending, which runs the
        # program.
        pid = int(run.pane.tmux("display-message", "-p", "-t", "e2e", "#{pane_pid}"))
        for _ in range(2):
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                children = f.read().split()
            self.assertEqual(len(children), 1, children)
            pid = int(children[0])
        return pid


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--assets", required=True)
    args, rest = parser.parse_known_args()
    PROGRAM, REPLAY, ASSETS = (os.path.abspath(p) for p in (args.program, args.replay, args.assets))
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)
