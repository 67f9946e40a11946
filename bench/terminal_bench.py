#!/usr/bin/env python3
"""Figures of the terminal platform, measured on a pseudo-terminal.

The program under test (the terminal probe of tests/e2e, or keldrix itself)
runs on a pseudo-terminal of 80 x 25 with TERM=xterm-256color; this script
owns the other end, so it sees every byte the program sends with the time it
arrived, and types keys with the time they were sent.

    bench/terminal_bench.py [--build DIR] [--seconds S] idle      CPU while waiting
    bench/terminal_bench.py [--build DIR] latency                 key to changed screen
    bench/terminal_bench.py [--build DIR] bytes                   bytes per repaint and tick
    bench/terminal_bench.py [--build DIR] all

idle: CPU time (from /proc/PID/schedstat, in nanoseconds) used over S
seconds (default 10) while the probe waits for a key with its clock ticking,
and while keldrix waits in a field (EditField), in a help page (ScrollText)
and in the three menus (the menu clock ticking).
latency: from writing a key to the pseudo-terminal to the first byte of the
changed screen and to the last byte of that update (the update is over when
no byte follows for 30 ms), for the probe, a keldrix field and a keldrix
menu choice; median and worst of 40 keys.
bytes: bytes for one full-screen repaint (the probe turning every cell
over; a full redraw from a cleared terminal after SIGWINCH, for the probe
and for keldrix's main menu), per clock tick (the probe's clock and the
main menu's clock, each second), and of the first tick after each menu is
drawn (the AC circuits menu, the main menu reached from it, the complex
numbers menu, the main menu reached from that), with the two after it.

DIR defaults to build-terminal next to this folder and needs the targets
keldrix and terminal_probe.
"""

import argparse
import fcntl
import glob
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

from screen_model import Screen

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
QUIET_NS = 30_000_000


class Session:
    """A program on a pseudo-terminal; every byte it writes, with its time."""

    def __init__(self, argv, cwd):
        controller, terminal = os.openpty()
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color")
        env.pop("NO_COLOR", None)
        self.proc = subprocess.Popen(
            argv, cwd=cwd, env=env, stdin=terminal, stdout=terminal, stderr=terminal,
            start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(terminal)
        self.controller = controller
        self.chunks = []  # (nanoseconds, bytes)
        self.screen = Screen()
        self.fed = 0
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self.controller, 65536)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.chunks.append((time.monotonic_ns(), data))

    def send(self, data):
        sent = time.monotonic_ns()
        os.write(self.controller, data)
        return sent

    def text(self):
        with self.lock:
            return b"".join(d for _, d in self.chunks)

    def wait_for(self, *words, timeout=30.0):
        """Waits until the screen shows each word (the screen, not the byte
        stream: only changed cells are sent, in any order)."""
        deadline = time.monotonic() + timeout
        while True:
            with self.lock:
                fresh = self.chunks[self.fed:]
                self.fed = len(self.chunks)
            for _, data in fresh:
                self.screen.feed(data)
            if self.screen.shows(words):
                return
            if time.monotonic() > deadline:
                raise SystemExit(f"timed out waiting for {words!r}")
            time.sleep(0.01)

    def quiet(self, quiet_ns=QUIET_NS, timeout=10.0):
        """Waits until nothing has arrived for `quiet_ns`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                last = self.chunks[-1][0] if self.chunks else 0
            if time.monotonic_ns() - last >= quiet_ns:
                return
            time.sleep(0.005)

    def update_after(self, moment, quiet_ns=QUIET_NS, timeout=5.0):
        """First and last arrival, and the byte count, of the update after
        `moment` (over when no byte follows for `quiet_ns`)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                after = [(t, len(d)) for t, d in self.chunks if t >= moment]
            if after and time.monotonic_ns() - after[-1][0] >= quiet_ns:
                burst = [after[0]]
                for t, n in after[1:]:
                    if t - burst[-1][0] >= quiet_ns:
                        break
                    burst.append((t, n))
                return burst[0][0], burst[-1][0], sum(n for _, n in burst)
            time.sleep(0.002)
        raise SystemExit("no update arrived")

    def bytes_between(self, start, end):
        with self.lock:
            return sum(len(d) for t, d in self.chunks if start <= t < end)

    def cpu_ns(self):
        with open(f"/proc/{self.proc.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def close(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        # The reader ends at the terminal's end of file; it must be done
        # before the descriptor is closed, or it could read the next
        # session's pseudo-terminal, which may get the same number.
        self.reader.join(timeout=5)
        os.close(self.controller)


def probe(build):
    return Session([os.path.join(build, "tests", "e2e", "terminal_probe")], cwd=HERE)


def keldrix(build, workdir):
    for name in glob.glob(os.path.join(ROOT, "assets", "*.BIN")) + \
            glob.glob(os.path.join(ROOT, "assets", "*.PSL")):
        shutil.copy(name, workdir)
    session = Session([os.path.join(build, "keldrix")], cwd=workdir)
    session.wait_for("Select", "Response")
    session.quiet(300_000_000)
    return session


def cpu_over(session, seconds):
    before, start = session.cpu_ns(), time.monotonic_ns()
    time.sleep(seconds)
    used, elapsed = session.cpu_ns() - before, time.monotonic_ns() - start
    return 100.0 * used / elapsed, used


def command_idle(args):
    print(f"CPU while waiting, over {args.seconds:g} s (target: under 1% of one core; "
          f"in a menu under 0.5%)")
    rows = []
    session = probe(args.build)
    try:
        session.wait_for("seen")
        session.quiet()
        rows.append(("probe, key wait with a clock", *cpu_over(session, args.seconds)))
    finally:
        session.close()
    with tempfile.TemporaryDirectory() as work:
        session = keldrix(args.build, work)
        try:
            rows.append(("keldrix main menu", *cpu_over(session, args.seconds)))
            session.send(b"1")
            session.wait_for("SOLVE")
            session.quiet(300_000_000)
            rows.append(("keldrix circuit menu", *cpu_over(session, args.seconds)))
            session.send(b"\x1bOP")  # F1: the help page's running text
            session.wait_for("HELP")
            session.quiet(300_000_000)
            rows.append(("keldrix help page (ScrollText)", *cpu_over(session, args.seconds)))
            session.send(b" ")
            session.wait_for("Select", "Response")
            session.send(b"4")
            session.wait_for("Resistance")
            session.quiet(300_000_000)
            rows.append(("keldrix field (EditField)", *cpu_over(session, args.seconds)))
        finally:
            session.close()
        session = keldrix(args.build, work)
        try:
            session.send(b"2")
            session.wait_for("Solve")
            session.quiet(300_000_000)
            rows.append(("keldrix complex numbers menu", *cpu_over(session, args.seconds)))
        finally:
            session.close()
    for what, percent, used in rows:
        print(f"  {what:34s} {percent:7.3f}%  ({used / 1e6:.2f} ms of CPU)")


def latencies(session, keys, expect_update=True):
    firsts, lasts = [], []
    for key in keys:
        session.quiet()
        sent = session.send(key)
        first, last, _ = session.update_after(sent)
        firsts.append((first - sent) / 1e6)
        lasts.append((last - sent) / 1e6)
    return firsts, lasts


def report_latency(what, firsts, lasts):
    print(f"  {what:34s} first byte median {statistics.median(firsts):6.2f} ms, "
          f"worst {max(firsts):6.2f};  update done median {statistics.median(lasts):6.2f} ms, "
          f"worst {max(lasts):6.2f}")


def command_latency(args):
    print("Key to changed screen (target: under 10 ms)")
    session = probe(args.build)
    try:
        session.wait_for("seen")
        report_latency("probe, any key", *latencies(session, [b"a", b"\x1bOP", b"7", b"\x1b[1;5D"] * 10))
        # A lone Esc waits for the escape delay before it can be told from
        # the start of a sequence.
        report_latency("probe, lone Esc", *latencies(session, [b"\x1b"] * 10))
    finally:
        session.close()
    with tempfile.TemporaryDirectory() as work:
        session = keldrix(args.build, work)
        try:
            sent = session.send(b"1")  # a menu choice: the screen starts changing
            first, _, _ = session.update_after(sent, quiet_ns=500_000_000)
            menu_first = [(first - sent) / 1e6]
            session.wait_for("SOLVE")
            session.quiet(300_000_000)
            sent = session.send(b"4")
            first, _, _ = session.update_after(sent, quiet_ns=500_000_000)
            menu_first.append((first - sent) / 1e6)
            session.wait_for("Resistance")
            session.quiet(300_000_000)
            typed = []
            for _ in range(20):  # type a digit, then take it back
                typed += [b"5", b"\x7f"]
            report_latency("keldrix field, typing", *latencies(session, typed))
            print(f"  {'keldrix menu choice':34s} first byte "
                  + ", ".join(f"{m:.2f} ms" for m in menu_first))
        finally:
            session.close()


def command_bytes(args):
    print("Bytes sent to the terminal (target: at most 40 per menu-clock tick)")
    session = probe(args.build)
    try:
        session.wait_for("seen")
        session.quiet()
        sizes = []
        for _ in range(4):
            session.quiet()
            sent = session.send(b"\x1b[23~")  # F11: every cell turned over
            sizes.append(session.update_after(sent)[2])
        print(f"  {'probe, every cell changed':34s} {statistics.median(sizes):7.0f} bytes")
        session.quiet()
        moment = time.monotonic_ns()
        os.kill(session.proc.pid, signal.SIGWINCH)  # same size: a full redraw
        print(f"  {'probe, full redraw (cleared)':34s} {session.update_after(moment)[2]:7d} bytes")
        ticks = seconds_of_ticks(session, 6)
        print(f"  {'probe, one clock tick':34s} {statistics.median(ticks):7.0f} bytes "
              f"(each of {len(ticks)} ticks: {ticks})")
    finally:
        session.close()
    with tempfile.TemporaryDirectory() as work:
        session = keldrix(args.build, work)
        try:
            moment = time.monotonic_ns()
            os.kill(session.proc.pid, signal.SIGWINCH)
            print(f"  {'keldrix main menu, full redraw':34s} "
                  f"{session.update_after(moment)[2]:7d} bytes")
            ticks = seconds_of_ticks(session, 6)
            print(f"  {'keldrix main menu, clock tick':34s} {statistics.median(ticks):7.0f} bytes "
                  f"(each of {len(ticks)} ticks: {ticks})")
            # The first tick after a menu is drawn writes the whole time
            # over the frame; every later one only the digits that changed.
            for key, words, menu in ((b"1", ("AC CIRCUITS TO SOLVE",), "AC circuits menu"),
                                     (b"9", ("AC CIRCUIT SOLUTIONS",), "main menu"),
                                     (b"2", ("Go To Main Menu",), "complex numbers menu"),
                                     (b"3", ("AC CIRCUIT SOLUTIONS",), "main menu")):
                session.quiet()
                session.send(key)
                session.wait_for(*words)
                session.quiet(300_000_000)
                ticks = seconds_of_ticks(session, 3, quiet=False)
                print(f"  {'first tick after the ' + menu:34s} {ticks[0]:7d} bytes "
                      f"(then {ticks[1:]})")
        finally:
            session.close()


def seconds_of_ticks(session, count, quiet=True):
    """Bytes of each of the next `count` once-a-second updates."""
    if quiet:
        session.quiet()
    sizes = []
    moment = time.monotonic_ns()
    for _ in range(count):
        first, last, size = session.update_after(moment, timeout=3.0)
        sizes.append(size)
        moment = last + 1
    return sizes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-terminal"))
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("what", choices=["idle", "latency", "bytes", "all"])
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    for what, command in (("idle", command_idle), ("latency", command_latency),
                          ("bytes", command_bytes)):
        if args.what in (what, "all"):
            command(args)


if __name__ == "__main__":
    sys.exit(main())
