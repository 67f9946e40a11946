#!/usr/bin/env python3
"""Benchmarks of the real keldrix program in a pseudo-terminal.

Each subcommand starts the program (or the wipe driver) on a pseudo-terminal
of 80x25 with TERM=xterm-256color, inside the assets folder, records every
byte it writes with the time it arrived, types keys at it, and prints its
figures. bench/perf_README.md describes each subcommand and its last figures.

    bench/perf_bench.py [--build DIR] wipes       transitions as the program runs them
    bench/perf_bench.py [--build DIR] wipes-all   every style, both directions (driver)
    bench/perf_bench.py [--build DIR] tour        bytes of one scripted tour, start to exit
    bench/perf_bench.py [--build DIR] title       title sequence: wall clock against ticks
    bench/perf_bench.py [--build DIR] idle        CPU while waiting in fields, help, menus
    bench/perf_bench.py [--build DIR] startup     start to the first title frame
    bench/perf_bench.py [--build DIR] memory [N ...]  peak memory after N Repeat cycles
    bench/perf_bench.py [--build DIR] all

DIR defaults to build-bench next to this folder; it needs the keldrix and
keldrix-replay targets (wipes-all also builds its perf_wipe_driver target,
bench/perf_wipe_driver.cpp).
"""

import argparse
import fcntl
import os
import re
import select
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

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(SOURCE_DIR, "assets")
TICKS_PER_SECOND = 1193180 / 65536
CLOCK_TICK = os.sysconf("SC_CLK_TCK")

F1 = b"\x1bOP"
ENTER = b"\r"
ESC = b"\x1b"
# Drawn once the main menu's window is on the screen (after its wipe).
MAIN_MENU_TEXT = b"AC CIRCUIT SOLUTIONS"
CIRCUIT_MENU_TEXT = b"AC CIRCUITS TO SOLVE"
# The navigation bar's last hot letter is followed by this text.
NAVIGATION_TEXT = b"]xit"
# The circuit results wait for any key under this text.
ANY_KEY_TEXT = b"continue"
# A quiet spell this long ends a transition: longer than the longest pause
# inside one (the five-tick pause after the circuit menu's wipe, 275 ms),
# shorter than the menu clock's one second between updates.
QUIET = 0.45


class Session:
    """The program on a pseudo-terminal, its output recorded with times."""

    def __init__(self, argv, env_extra=None, reader_thread=True):
        """With `reader_thread`, a thread reads the output as it comes and the
        waits sleep; without, the waits themselves read it (select on the
        terminal), so that a chunk's time is taken the moment it can be read,
        with no second thread to wake and no lock to wait for."""
        self.chunks = []  # (seconds since the fork, bytes)
        self.screen = Screen()  # what the terminal shows after the chunks fed to it
        self.fed = 0
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color")
        env.pop("NO_COLOR", None)
        env.update(env_extra or {})
        self.t0 = time.monotonic()
        pid = os.fork()
        if pid == 0:  # the child: a session of its own on the slave side
            try:
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1):
                    os.dup2(slave, fd)
                log = os.open("/dev/null", os.O_WRONLY)
                os.dup2(log, 2)
                os.chdir(ASSETS)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid = pid
        self.master = master
        self.slave = slave  # kept open: the terminal stays up while we read
        self.reader = None
        if reader_thread:
            self.reader = threading.Thread(target=self._read_output, daemon=True)
            self.reader.start()

    def _read_output(self):
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.chunks.append((time.monotonic() - self.t0, data))

    def pause(self, seconds):
        """Sleeps `seconds`, or, without the reader thread, until output
        arrives within them (read and recorded at once)."""
        if self.reader is not None:
            time.sleep(seconds)
            return
        readable, _, _ = select.select([self.master], [], [], seconds)
        if not readable:
            return
        arrived = time.monotonic() - self.t0
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        if data:
            self.chunks.append((arrived, data))
        else:
            time.sleep(seconds)  # the program has ended: nothing more comes

    def now(self):
        return time.monotonic() - self.t0

    def send(self, data):
        os.write(self.master, data)

    def mark(self):
        return len(self.chunks)

    def output(self, start=0, end=None):
        return b"".join(d for _, d in self.chunks[start:end])

    def wait_for(self, pattern, start=0, timeout=30.0):
        """Waits until the screen shows `pattern` after output from chunk
        `start` on; returns the index of the chunk that completes it. The
        screen, not the byte stream, is searched: the cells of an update may
        arrive in any order."""
        deadline = time.monotonic() + timeout
        text = pattern.decode()
        while time.monotonic() < deadline:
            while self.fed < len(self.chunks):
                self.screen.feed(self.chunks[self.fed][1])
                self.fed += 1
                if self.fed > start and self.screen.shows([text]):
                    return self.fed - 1
            self.pause(0.005)
        raise TimeoutError("no %r on the screen" % pattern)

    def wait_quiet(self, quiet=QUIET, timeout=30.0, after=None):
        """Waits until nothing has arrived for `quiet` seconds (and, with
        `after`, until something has arrived past chunk `after`); returns
        the number of chunks then."""
        deadline = time.monotonic() + timeout
        while after is not None and len(self.chunks) <= after:
            if time.monotonic() >= deadline:
                raise TimeoutError("no output")
            self.pause(0.002)
        while time.monotonic() < deadline:
            last = self.chunks[-1][0] if self.chunks else 0.0
            if self.now() - last >= quiet:
                return len(self.chunks)
            self.pause(0.01)
        raise TimeoutError("the output never went quiet")

    def wait_until_waiting(self, start, timeout=10.0, patience=0.3):
        """Waits until the terminal's input queue is empty and the program
        sleeps (it then waits for a key with every key typed before taken),
        and output has arrived past chunk `start` or `patience` seconds have
        passed. Returns False when it ended without new output."""
        t0 = time.monotonic()
        buffer = bytearray(4)
        while time.monotonic() - t0 < timeout:
            fcntl.ioctl(self.slave, termios.FIONREAD, buffer)
            if struct.unpack("i", buffer)[0] == 0:
                with open("/proc/%d/stat" % self.pid) as f:
                    sleeping = f.read().rsplit(")", 1)[1].split()[0] == "S"
                if sleeping and len(self.chunks) > start:
                    return True
                if sleeping and time.monotonic() - t0 > patience:
                    return False
            self.pause(0.0005)
        raise TimeoutError("the program did not come back to a key wait")

    def cpu(self):
        """(utime + stime in seconds from /proc/PID/stat, run time of all
        threads in seconds from their schedstat, voluntary + involuntary
        context switches of all threads, thread count)."""
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        stat_seconds = (int(fields[11]) + int(fields[12])) / CLOCK_TICK
        run_ns = 0
        switches = 0
        tasks = os.listdir("/proc/%d/task" % self.pid)
        for task in tasks:
            with open("/proc/%d/task/%s/schedstat" % (self.pid, task)) as f:
                run_ns += int(f.read().split()[0])
            with open("/proc/%d/task/%s/status" % (self.pid, task)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        return stat_seconds, run_ns / 1e9, switches, len(tasks)

    def status_kib(self, field):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
        raise KeyError(field)

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        self.release()

    def release(self):
        """Closes the terminal once the program has ended. The reader must be
        done before the controlling side is closed: the next session's
        pseudo-terminal may get the same descriptor number, and a reader
        still looping would take that session's first output."""
        os.close(self.slave)
        if self.reader is not None:
            self.reader.join(timeout=5)
        os.close(self.master)


ESCAPES = re.compile(rb"\x1b(\[[0-?]*[ -/]*[@-~]|[()][0-9A-Za-z]|[=>78cDEHM])|[\x07\x08\r\n]")


def draws_cells(data):
    """True when `data` puts a character on the screen (not only controls)."""
    return bool(ESCAPES.sub(b"", data))


def first_frame_time(session):
    for t, data in session.chunks:
        if draws_cells(data):
            return t
    return None


def program(build):
    path = os.path.join(build, "keldrix")
    if not os.access(path, os.X_OK):
        sys.exit("no %s: build the keldrix target first" % path)
    return [path]


def type_and_wait(session, keys, pattern):
    """Types `keys`, waits for `pattern` in what follows, then for quiet."""
    start = session.mark()
    session.send(keys)
    session.wait_for(pattern, start)
    session.wait_quiet()


def start_at_main_menu(build, reader_thread=True):
    session = Session(program(build), reader_thread=reader_thread)
    session.wait_for(MAIN_MENU_TEXT, timeout=30)
    session.wait_quiet()
    return session


# ---------------------------------------------------------------- wipes


def transition(session, key):
    """Bytes from the key to the settled screen, the seconds from its first
    to its last byte, the CPU seconds the program used meanwhile, and the
    milliseconds from the key to the first byte."""
    session.wait_quiet()
    start = session.mark()
    cpu_before = session.cpu()[1]
    sent = session.now()
    session.send(key)
    end = session.wait_quiet(after=start)
    cpu = session.cpu()[1] - cpu_before
    data = session.output(start, end)
    first_byte_ms = (session.chunks[start][0] - sent) * 1000
    session.last_transition = (start, end)
    return (len(data), session.chunks[end - 1][0] - session.chunks[start][0], breakdown(data),
            cpu, first_byte_ms)


def full_repaint(session):
    """Bytes of the whole screen drawn again (a resize signal, same size), and
    the CPU seconds it took."""
    session.wait_quiet()
    start = session.mark()
    cpu_before = session.cpu()[1]
    os.kill(session.pid, signal.SIGWINCH)
    end = session.wait_quiet(after=start)
    return len(session.output(start, end)), session.cpu()[1] - cpu_before


FLOOR_REPLAYS = 3


def floor_cpu(floor, chunks):
    """The CPU seconds of perf_step_floor writing `chunks` (time, bytes) at
    their times after the first: the wake-ups and writes alone, measured as
    the program's are (the median of FLOOR_REPLAYS replays)."""
    with tempfile.NamedTemporaryFile(suffix=".chunks", delete=False) as f:
        for t, data in chunks:
            f.write(b"%d %d\n" % (round((t - chunks[0][0]) * 1e9), len(data)) + data)
        path = f.name
    session = Session([floor, path])
    try:
        session.wait_for(b"ready", timeout=10)
        times = []
        for _ in range(FLOOR_REPLAYS):
            session.wait_quiet(0.1)
            start = session.mark()
            cpu_before = session.cpu()[1]
            session.send(b"g")
            session.wait_quiet(after=start)
            times.append(session.cpu()[1] - cpu_before)
    finally:
        session.close()
        os.unlink(path)
    return statistics.median(times)


def command_wipes(args):
    floor = compile_target(args.build, "perf_step_floor")
    session = start_at_main_menu(args.build)
    rows = []

    def measure(label, key):
        size, seconds, parts, cpu, _ = transition(session, key)
        start, end = session.last_transition
        chunks = session.chunks[start:end]
        full, full_cpu = full_repaint(session)
        rows.append((label, size, seconds, full, parts, cpu, full_cpu, chunks))

    try:
        measure("main '1': style 0 dir 1 to the AC circuits menu", b"1")
        measure("circuits '9': centre wipe dir 1 to the main menu", b"9")
        measure("main '2': style 2 dir 1 to the complex menu", b"2")
        measure("complex '1': style 2 dir 2 to the conversion screen", b"1")
        type_and_wait(session, b"470\r470\r", NAVIGATION_TEXT)
        measure("navigation 'L': style 5 dir 1 to the complex menu", b"L")
        measure("complex '3': style 6 dir 2 to the main menu", b"3")
        type_and_wait(session, b"1", CIRCUIT_MENU_TEXT)
        type_and_wait(session, b"1", b"Data Entry")
        type_and_wait(session, b"100\r10m\r1k\r10\r", ANY_KEY_TEXT)
        type_and_wait(session, b"\r", NAVIGATION_TEXT)
        measure("navigation 'L': style 1 dir 1 to the AC circuits menu", b"L")
        type_and_wait(session, b"9", MAIN_MENU_TEXT)
        type_and_wait(session, b"2", b"Go To Main Menu")
        type_and_wait(session, b"1", b"Enter Reactance")
        type_and_wait(session, b"470\r470\r", NAVIGATION_TEXT)
        measure("navigation 'M': style 6 dir 2 to the main menu", b"M")
    finally:
        session.close()
    rows = [row[:-1] + (len(row[-1]), floor_cpu(floor, row[-1])) for row in rows]
    print("Transitions of the program: bytes from the key to the settled screen (the")
    print("wipe and everything drawn over it), against the full repaint of that same")
    print("screen (a SIGWINCH to the same size: cleared and drawn whole). 80x25,")
    print("TERM=xterm-256color.")
    print()
    print("CPU: the program's run time from the key to the settled screen, against")
    print("that of the repaint (milliseconds). Floor: the run time of perf_step_floor")
    print("writing the same chunks at the same times and doing nothing else (the median")
    print("of %d replays), against the same repaint: no transition shown in that many" % FLOOR_REPLAYS)
    print("writes can cost less. cpu/flr: the program's CPU over the floor's (target 1.5).")
    print()
    print("%-56s %8s %7s %8s %6s %7s %7s %6s %6s %7s %7s %7s   %s" % (
        "transition", "bytes", "seconds", "repaint", "ratio", "cpu ms", "rep. ms", "cpu x",
        "chunks", "floor", "floor x", "cpu/flr", "cursor/colour/other/characters"))
    for label, size, seconds, full, parts, cpu, full_cpu, writes, floor_seconds in rows:
        print("%-56s %8d %7.2f %8d %6.2f %7.2f %7.2f %6.2f %6d %7.2f %7.2f %7.2f   %s" % (
            label, size, seconds, full, size / full, cpu * 1000, full_cpu * 1000,
            cpu / full_cpu if full_cpu else float("nan"), writes, floor_seconds * 1000,
            floor_seconds / full_cpu if full_cpu else float("nan"),
            cpu / floor_seconds if floor_seconds else float("nan"),
            "/".join(str(part) for part in parts)))
    if args.presses:
        first_bytes(args)


def schedstat(pid, tid=None):
    """(run time, time waiting on a run queue for a CPU) in seconds, summed
    over the threads of `pid` (or of thread `tid` alone)."""
    tasks = [tid] if tid is not None else os.listdir("/proc/%d/task" % pid)
    run = wait = 0
    for task in tasks:
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
            fields = f.read().split()
        run += int(fields[0])
        wait += int(fields[1])
    return run / 1e9, wait / 1e9


def percentiles(values):
    values = sorted(values)
    p99 = values[min(len(values) - 1, int(round(0.99 * (len(values) - 1))))]
    return statistics.median(values), p99, values[-1]


def first_bytes(args):
    """Main menu '1' to the first byte of the answer, pressed again and again
    (back to the main menu with the circuit menu's '9' in between). The
    output is read by the waits themselves, not by a thread (see Session):
    the time is the program's, not that of waking a reader. Beside each
    time, from the schedstat of the program and of the timing thread: how
    long each of them waited on a run queue for a CPU within it."""
    session = start_at_main_menu(args.build, reader_thread=args.reader == "thread")
    harness = (os.getpid(), threading.get_native_id())
    presses = []  # (ms to the first byte, program's run ms, program's wait ms, harness's wait ms)
    try:
        for _ in range(args.presses):
            session.wait_quiet()
            start = session.mark()
            program_before = schedstat(session.pid)
            harness_before = schedstat(*harness)
            sent = session.now()
            session.send(b"1")
            while len(session.chunks) <= start:
                session.pause(0.002)
            program_after = schedstat(session.pid)
            harness_after = schedstat(*harness)
            presses.append(((session.chunks[start][0] - sent) * 1000,
                            (program_after[0] - program_before[0]) * 1000,
                            (program_after[1] - program_before[1]) * 1000,
                            (harness_after[1] - harness_before[1]) * 1000))
            session.wait_quiet(after=start)
            session.wait_for(CIRCUIT_MENU_TEXT, start)
            type_and_wait(session, b"9", MAIN_MENU_TEXT)
    finally:
        session.close()
    times = sorted(press[0] for press in presses)
    print()
    print("main '1' to the first byte, %d presses (output read %s): median %.2f ms, p99 %.2f ms, "
          "worst %.2f ms" % ((len(times), "by a reader thread" if args.reader == "thread" else
                              "by the waiting thread") + percentiles(times)))
    print("the slowest five: " + ", ".join("%.2f" % t for t in times[-5:]))
    print("meanwhile (median, p99, worst ms): the program ran %.2f %.2f %.2f and waited for a "
          "CPU %.2f %.2f %.2f;" % (percentiles([p[1] for p in presses]) +
                                  percentiles([p[2] for p in presses])))
    print("the timing thread waited for a CPU %.2f %.2f %.2f; the program's part (ran + waited) "
          "%.2f %.2f %.2f" % (percentiles([p[3] for p in presses]) +
                              percentiles([p[1] + p[2] for p in presses])))
    print("the slowest five, each as ms to the first byte = program ran + program waited + "
          "the rest:")
    for press in sorted(presses)[-5:]:
        print("  %.2f = %.2f + %.2f + %.2f (of which the timing thread waited %.2f)" % (
            press[0], press[1], press[2], press[0] - press[1] - press[2], press[3]))


def compile_target(build, target):
    # The drivers are targets of the build (bench/CMakeLists.txt); this brings one up to date.
    subprocess.run(["cmake", "--build", build, "--target", target], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, target)


MARK = re.compile(rb"\x1b\]bench;([^\x07]*)\x07")


def run_driver(driver, source, target):
    """{phase name: (bytes, seconds from its first to its last chunk)}."""
    session = Session([driver, source, target])
    try:
        os.waitpid(session.pid, 0)
        time.sleep(0.1)
    finally:
        session.release()
    # Byte offsets of the chunks' ends, to turn a byte position into a time.
    stream = b""
    ends = []
    for t, data in session.chunks:
        stream += data
        ends.append((len(stream), t))

    def time_at(offset):
        for end, t in ends:
            if end > offset:
                return t
        return ends[-1][1]

    figures = {}
    previous = 0
    for match in MARK.finditer(stream):
        name = match.group(1).decode()
        size = match.start() - previous
        seconds = time_at(match.start() - 1) - time_at(previous) if size else 0.0
        figures[name] = (size, seconds, breakdown(stream[previous:match.start()]))
        previous = match.end()
    return figures


CURSOR = re.compile(rb"\x1b\[[0-9;]*[HdGCABDf]|[\x08\r\n]")
COLOUR = re.compile(rb"\x1b\[[0-9;]*m|\x1b\(B")
OTHER = re.compile(rb"\x1b(\[[0-?]*[ -/]*[@-~]|[()][0-9A-Za-z]|[=>78cDEHM])|\x07")


def breakdown(data):
    """Bytes of cursor movement, of colour changes, of other controls, and
    of the characters themselves."""
    cursor = sum(len(m.group()) for m in CURSOR.finditer(data))
    rest = CURSOR.sub(b"", data)
    colour = sum(len(m.group()) for m in COLOUR.finditer(rest))
    rest = COLOUR.sub(b"", rest)
    other = sum(len(m.group()) for m in OTHER.finditer(rest))
    return cursor, colour, other, len(OTHER.sub(b"", rest))


def command_wipes_all(args):
    driver = compile_target(args.build, "perf_wipe_driver")
    pairs = [("-", "KELDRIX.BIN", "blank screen to the AC circuits picture"),
             ("SOLVE.BIN", "KELDRIX.BIN", "main menu picture to the AC circuits picture"),
             ("KELDRI.BIN", "SOLVE.BIN", "title picture to the main menu picture")]
    for source, target, label in pairs:
        figures = run_driver(driver, source, target)
        print("%s (%s -> %s). Bytes of the wipe against the same picture painted" % (
            label, source, target))
        print("in one update over the same screen (once) and drawn whole on a cleared one (full).")
        print("%-10s %8s %7s %8s %8s %10s %10s   %s" % (
            "wipe", "bytes", "seconds", "once", "full", "wipe/once", "wipe/full",
            "wipe bytes: cursor/colour/other/characters"))
        for name, (size, seconds, parts) in figures.items():
            if not name.startswith("wipe "):
                continue
            what = name[5:]
            once = figures["once " + what][0]
            full = figures["full " + what][0]
            print("%-10s %8d %7.2f %8d %8d %10.2f %10.2f   %s" % (
                what, size, seconds, once, full, size / once, size / full,
                "/".join(str(part) for part in parts)))
        once_parts = figures["once centre 1"][2]
        full_parts = figures["full centre 1"][2]
        print("once: cursor/colour/other/characters %s; full: %s" % (
            "/".join(str(part) for part in once_parts), "/".join(str(part) for part in full_parts)))
        print()


# ---------------------------------------------------------------- tour

# The whole tour: the title, the main menu's help page, the AC circuits
# menu, a series RL circuit, the main menu, the complex numbers menu, a
# conversion, the main menu, and the exit. Each step: keys, then the text
# that shows it has arrived. The help page's hint moves ten times a second
# and never goes quiet: the tour stays on it for 1.5 s.
HELP_PAGE_STAY = 1.5
TOUR = [
    (F1, b"HELP  -  MAIN MENU"),
    (ESC, MAIN_MENU_TEXT),
    (b"1", CIRCUIT_MENU_TEXT),
    (b"1", b"Data Entry"),
    (b"100\r10m\r1k\r10\r", ANY_KEY_TEXT),
    (b"\r", NAVIGATION_TEXT),
    (b"M", MAIN_MENU_TEXT),
    (b"2", b"Go To Main Menu"),
    (b"1", b"Enter Reactance"),
    (b"470\r470\r", NAVIGATION_TEXT),
    (b"M", MAIN_MENU_TEXT),
]


def command_tour(args):
    print("One scripted tour, every byte from the start to the exit: the title, the main")
    print("menu's help page (1.5 s of its moving hint), the AC circuits menu, a series RL circuit, the complex")
    print("numbers menu, a conversion, back to the main menu each time, then '3' to end.")
    print("The next keys go once the screen shows what they wait for and 0.45 s have")
    print("passed quietly (before a menu's clock first ticks).")
    print("%-4s %9s %8s" % ("run", "bytes", "seconds"))
    totals = []
    for run in range(args.runs):
        session = Session(program(args.build))
        try:
            session.wait_for(MAIN_MENU_TEXT, timeout=30)
            session.wait_quiet()
            for keys, pattern in TOUR:
                if keys == F1:
                    start = session.mark()
                    session.send(keys)
                    session.wait_for(pattern, start)
                    time.sleep(HELP_PAGE_STAY)
                else:
                    type_and_wait(session, keys, pattern)
            session.send(b"3")
            os.waitpid(session.pid, 0)
            time.sleep(0.1)
            data = session.output()
            seconds = session.chunks[-1][0]
        finally:
            session.release()
        totals.append(len(data))
        print("%-4d %9d %8.1f" % (run + 1, len(data), seconds))
    print("median %d bytes" % statistics.median(totals))


# ---------------------------------------------------------------- title


def virtual_title_ticks(build):
    """The tick at which the main menu, after its wipe, first reads a key:
    the start of the chime that a refused key plays there."""
    replay = os.path.join(build, "keldrix-replay")
    result = subprocess.run([replay, "--sounds"], input=b"x", cwd=ASSETS, capture_output=True,
                            check=True)
    lines = result.stdout.decode().split("-- sounds\n", 1)[1].split("\n")
    tones = [line.split() for line in lines if line.strip()]
    chime = [tone for tone in tones if tone[1] == "784"]
    return float(chime[-1][0]), len(tones) - 2


def command_title(args):
    ticks, clicks = virtual_title_ticks(args.build)
    print("Tick rate 1193180/65536 = %.4f per second." % TICKS_PER_SECOND)
    print("Virtual platform (keldrix-replay --sounds, script 'x'): the main menu reads")
    print("its first key at tick %.3f = %.3f s after the first title frame (%d title clicks)."
          % (ticks, ticks / TICKS_PER_SECOND, clicks))
    print()
    print("%-4s %12s %12s %12s %10s" % ("run", "first frame", "menu drawn", "length s", "vs ticks"))
    lengths = []
    for run in range(args.runs):
        session = Session(program(args.build))
        try:
            end = session.wait_for(MAIN_MENU_TEXT, timeout=30)
            first = first_frame_time(session)
            drawn = session.chunks[end][0]
        finally:
            session.close()
        length = drawn - first
        lengths.append(length)
        print("%-4d %12.4f %12.4f %12.4f %+9.2f%%" % (
            run + 1, first, drawn, length, 100 * (length * TICKS_PER_SECOND / ticks - 1)))
    mean = statistics.mean(lengths)
    print("mean length %.4f s = %.2f ticks, %+.2f%% against %.3f ticks" % (
        mean, mean * TICKS_PER_SECOND, 100 * (mean * TICKS_PER_SECOND / ticks - 1), ticks))


# ---------------------------------------------------------------- idle


def sample_cpu(session, seconds):
    start_bytes = session.mark()
    before = session.cpu()
    t0 = time.monotonic()
    time.sleep(seconds)
    after = session.cpu()
    elapsed = time.monotonic() - t0
    written = len(session.output(start_bytes))
    return {
        "stat": (after[0] - before[0]) / elapsed * 100,
        "run": (after[1] - before[1]) / elapsed * 100,
        "wakeups": (after[2] - before[2]) / elapsed,
        "threads": after[3],
        "bytes": written / elapsed,
        "elapsed": elapsed,
    }


def command_idle(args):
    rows = []
    session = start_at_main_menu(args.build)
    try:
        rows.append(("main menu", 20, sample_cpu(session, 20 * args.scale)))
        session.send(F1)
        time.sleep(1.5)  # the hint scrolls all the time: no quiet spell here
        rows.append(("help page (ScrollText hint)", 10, sample_cpu(session, 10 * args.scale)))
        type_and_wait(session, ESC, MAIN_MENU_TEXT)
        type_and_wait(session, b"1", CIRCUIT_MENU_TEXT)
        rows.append(("AC circuits menu", 20, sample_cpu(session, 20 * args.scale)))
        type_and_wait(session, b"1", b"Data Entry")
        rows.append(("series RL field (EditField)", 10, sample_cpu(session, 10 * args.scale)))
        type_and_wait(session, b"100\r10m\r1k\r10\r", ANY_KEY_TEXT)
        type_and_wait(session, b"\r", NAVIGATION_TEXT)
        type_and_wait(session, b"M", MAIN_MENU_TEXT)
        type_and_wait(session, b"2", b"Go To Main Menu")
        rows.append(("complex numbers menu", 20, sample_cpu(session, 20 * args.scale)))
    finally:
        session.close()
    print("CPU of the waiting program, all threads (%d), %% of one core." % rows[0][2]["threads"])
    print("stat: utime+stime from /proc/PID/stat (%d Hz ticks); run: schedstat run time." % CLOCK_TICK)
    print("%-30s %7s %8s %8s %10s %9s" % ("state", "seconds", "stat %", "run %", "wakeups/s",
                                          "bytes/s"))
    for label, _, figures in rows:
        print("%-30s %7.1f %8.3f %8.4f %10.1f %9.1f" % (
            label, figures["elapsed"], figures["stat"], figures["run"], figures["wakeups"],
            figures["bytes"]))


# ---------------------------------------------------------------- startup


def command_startup(args):
    print("Fork to the first bytes that draw the title picture (ms), %d runs each." % args.runs)
    print("The audio library is loaded only when a tone is to play, on a thread of its")
    print("own; the second row names SDL's silent driver, which makes it load at once.")
    print("%-28s %7s %7s %7s   %s" % ("environment", "min", "median", "max", "all"))
    for label, extra in (("as found", {}), ("SDL_AUDIODRIVER=dummy", {"SDL_AUDIODRIVER": "dummy"})):
        times = []
        for _ in range(args.runs):
            session = Session(program(args.build), env_extra=extra)
            try:
                deadline = time.monotonic() + 10
                while first_frame_time(session) is None and time.monotonic() < deadline:
                    time.sleep(0.002)
                times.append(1000 * first_frame_time(session))
            finally:
                session.close()
        times.sort()
        print("%-28s %7.1f %7.1f %7.1f   %s" % (label, times[0], statistics.median(times), times[-1],
                                               " ".join("%.0f" % t for t in times)))


# ---------------------------------------------------------------- memory


def command_memory(args):
    counts = sorted(args.cycles)
    session = start_at_main_menu(args.build)
    try:
        session.send(b"2")
        session.wait_quiet()
        session.send(b"1")
        session.wait_quiet()
        session.send(b"470\r470\r")
        session.wait_quiet()
        print("Repeat cycles of a conversion: 'R', '470', Enter, then '560' or '470'")
        print("(in turn, so that every cycle changes the screen), Enter. The next cycle")
        print("is typed once the screen has changed and the program sleeps waiting for")
        print("a key with its terminal's input queue empty.")
        print("%-10s %10s %10s %10s" % ("cycles", "VmHWM KiB", "VmRSS KiB", "seconds"))
        print("%-10d %10d %10d %10s" % (0, session.status_kib("VmHWM"), session.status_kib("VmRSS"),
                                        "-"))
        done = 0
        silent = 0
        t0 = time.monotonic()
        for target in counts:
            while done < target:
                start = session.mark()
                session.send(b"R470\r" + (b"560\r" if done % 2 == 0 else b"470\r"))
                if not session.wait_until_waiting(start):
                    silent += 1
                done += 1
            print("%-10d %10d %10d %10.1f" % (done, session.status_kib("VmHWM"),
                                              session.status_kib("VmRSS"), time.monotonic() - t0))
        print("cycles that ended with no new output (caught up by the next): %d" % silent)
    finally:
        session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(SOURCE_DIR, "build-bench"))
    sub = parser.add_subparsers(dest="command", required=True)
    wipes = sub.add_parser("wipes")
    wipes.add_argument("--presses", type=int, default=100,
                       help="main '1' presses timed to the first byte after the table (0: none)")
    wipes.add_argument("--reader", choices=("direct", "thread"), default="direct",
                       help="who reads the output while the presses are timed: the waiting "
                       "thread itself (direct) or a reader thread, as for the table")
    sub.add_parser("wipes-all")
    title = sub.add_parser("title")
    title.add_argument("--runs", type=int, default=3)
    idle = sub.add_parser("idle")
    idle.add_argument("--scale", type=float, default=1.0,
                      help="multiplies the waiting times (1: 20 s menus, 10 s field and help)")
    tour = sub.add_parser("tour")
    tour.add_argument("--runs", type=int, default=3)
    startup = sub.add_parser("startup")
    startup.add_argument("--runs", type=int, default=20)
    memory = sub.add_parser("memory")
    memory.add_argument("cycles", type=int, nargs="*", default=[100, 10000])
    sub.add_parser("all")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    commands = {"wipes": command_wipes, "wipes-all": command_wipes_all, "tour": command_tour,
                "title": command_title,
                "idle": command_idle, "startup": command_startup, "memory": command_memory}
    if args.command == "all":
        for name in ("startup", "title", "wipes", "wipes-all", "tour", "idle", "memory"):
            print("==== %s" % name)
            defaults = parser.parse_args(["--build", args.build, name])
            commands[name](defaults)
            print()
    else:
        commands[args.command](args)


if __name__ == "__main__":
    main()
