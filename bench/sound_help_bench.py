#!/usr/bin/env python3
"""Figures of the audio library's loading and of the help page's key wait.

Runs the real keldrix on a pseudo-terminal as bench/perf_bench.py does
(80x25, TERM=xterm-256color, inside assets/), with its Session.

    bench/sound_help_bench.py [--build DIR] memory [--runs N]    resident memory at the main menu
    bench/sound_help_bench.py [--build DIR] help-key [--presses N]  key on a help page to the next screen

memory: the program is started, left until the main menu has settled (its
title and wipe done, so every tone of the title has been played), and its
VmRSS and VmHWM read from /proc, with whether the audio library is mapped
then; once as found and once with SDL_AUDIODRIVER=dummy (a device that
opens at once, for comparison).

help-key: at the main menu, F1; once the help page's hint is on the screen,
a pause of 50 to 350 ms (so that the key falls anywhere in the hint's
tenth-of-a-second step), then a key; the time from writing the key to the
first bytes of the next screen (output that is not one of the hint's own
steps). Then back at the menu, the next press.

DIR defaults to build-bench next to this folder (a RelWithDebInfo build of
the keldrix target). Benchmarks: they print figures and check nothing.
"""

import argparse
import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import perf_bench  # noqa: E402
from perf_bench import ESCAPES, F1, MAIN_MENU_TEXT, Session, program  # noqa: E402

HINT = b"Press any key to continue...     "


def is_hint_step(data):
    """True when `data` draws nothing but a rotation of the hint."""
    text = ESCAPES.sub(b"", data)
    return bool(text) and text in HINT + HINT


def command_memory(args):
    print("Resident memory at the settled main menu, %d runs each (KiB)." % args.runs)
    print("%-24s %9s %9s %9s  %s" % ("environment", "VmRSS", "VmHWM", "threads", "audio library"))
    for label, extra in (("as found", {}), ("SDL_AUDIODRIVER=dummy", {"SDL_AUDIODRIVER": "dummy"})):
        rss, hwm, threads, mapped = [], [], [], []
        for _ in range(args.runs):
            session = Session(program(args.build), env_extra=extra)
            try:
                session.wait_for(MAIN_MENU_TEXT, timeout=30)
                session.wait_quiet()
                rss.append(session.status_kib("VmRSS"))
                hwm.append(session.status_kib("VmHWM"))
                threads.append(session.cpu()[3])
                with open("/proc/%d/maps" % session.pid) as f:
                    mapped.append("libSDL2" in f.read())
            finally:
                session.close()
        print("%-24s %9d %9d %9d  %s" % (label, statistics.median(rss), statistics.median(hwm),
                                        statistics.median(threads),
                                        "mapped" if any(mapped) else "not mapped"))


def command_help_key(args):
    rng = random.Random(18)
    session = Session(program(args.build))
    times = []
    try:
        session.wait_for(MAIN_MENU_TEXT, timeout=30)
        session.wait_quiet()
        for _ in range(args.presses):
            start = session.mark()
            session.send(F1)
            session.wait_for(HINT[:13], start)
            time.sleep(rng.uniform(0.05, 0.35))
            start = session.mark()
            sent = session.now()
            session.send(b"x")
            index = start
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                if index < len(session.chunks):
                    t, data = session.chunks[index]
                    if t >= sent and not is_hint_step(data):
                        times.append(1000 * (t - sent))
                        break
                    index += 1
                else:
                    time.sleep(0.0005)
            else:
                raise TimeoutError("no screen after the key")
            session.wait_for(MAIN_MENU_TEXT, start)
            session.wait_quiet()
    finally:
        session.close()
    times.sort()
    print("Key on the main menu's help page to the next screen's first bytes (ms), %d presses."
          % len(times))
    print("%7s %7s %7s %7s" % ("min", "median", "p90", "max"))
    print("%7.2f %7.2f %7.2f %7.2f" % (times[0], statistics.median(times),
                                      times[int(0.9 * (len(times) - 1))], times[-1]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(perf_bench.SOURCE_DIR, "build-bench"))
    sub = parser.add_subparsers(dest="command", required=True)
    memory = sub.add_parser("memory")
    memory.add_argument("--runs", type=int, default=5)
    help_key = sub.add_parser("help-key")
    help_key.add_argument("--presses", type=int, default=50)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    {"memory": command_memory, "help-key": command_help_key}[args.command](args)


if __name__ == "__main__":
    main()
