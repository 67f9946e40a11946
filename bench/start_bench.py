#!/usr/bin/env python3
"""What the command line costs to start, next to its floors: the CPU time
(user plus system, as the kernel counts it for the child) of `/bin/true`,
of a wholly static C++ program that prints a line (perf_static_hello), of
`keldrix --version` and of one `keldrix solve`, as medians of interleaved
runs, with each one's ratio to `/bin/true` and to the static program; and
the full-screen program's first frame: the time from its start to the
first byte it writes to a pseudo-terminal of 80 x 25.

    python3 bench/start_bench.py [--build DIR] [--runs N] [--also PROGRAM]...

--also measures another keldrix binary beside the build's (say, one built
before a change) in the same interleaved runs.
Targets: solve <= 1.3x /bin/true, --version <= 1.2x.
"""

import argparse
import os
import pty
import select
import statistics
import struct
import fcntl
import termios
import time

SOLVE = ["solve", "series-rlc", "R=100", "L=10m", "C=470n", "V=120", "F=1.25k"]


def cpu_microseconds(argv):
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
    finally:
        os.close(devnull)
    _, status, usage = os.wait4(pid, 0)
    if status != 0:
        raise SystemExit(f"{' '.join(argv)} ended with status {status}")
    return (usage.ru_utime + usage.ru_stime) * 1e6


def first_frame_ms(program, folder):
    """From the start of the full-screen program to its first byte."""
    controller, terminal = pty.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = dict(os.environ, TERM="xterm-256color")
    started = time.monotonic_ns()
    pid = os.posix_spawn(program, [program], env, file_actions=[
        (os.POSIX_SPAWN_DUP2, terminal, 0), (os.POSIX_SPAWN_DUP2, terminal, 1),
        (os.POSIX_SPAWN_DUP2, terminal, 2)], setsid=True)
    os.close(terminal)
    try:
        select.select([controller], [], [], 10)
        first = time.monotonic_ns()
        return (first - started) / 1e6
    finally:
        os.kill(pid, 15)
        while True:  # drain until the program has gone
            try:
                if not os.read(controller, 65536):
                    break
            except OSError:
                break
        os.waitpid(pid, 0)
        os.close(controller)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=400)
    parser.add_argument("--also", action="append", default=[])
    args = parser.parse_args()
    keldrix = [os.path.join(args.build, "keldrix"), *args.also]
    hello = os.path.join(args.build, "perf_static_hello")
    cases = [("/bin/true", ["/bin/true"]), ("static C++ hello", [hello])]
    for program in keldrix:
        cases.append((f"{program} --version", [program, "--version"]))
        cases.append((f"{program} solve", [program, *SOLVE]))
    times = {name: [] for name, _ in cases}
    for _ in range(args.runs):
        for name, argv in cases:
            times[name].append(cpu_microseconds(argv))
    true = statistics.median(times["/bin/true"])
    floor = statistics.median(times["static C++ hello"])
    print(f"CPU at start-up, medians of {args.runs} interleaved runs:")
    for name, _ in cases:
        median = statistics.median(times[name])
        print(f"  {name:48s} {median:7.0f} us  {median / true:5.2f}x /bin/true  "
              f"{median / floor:5.2f}x static hello")
    print("first frame of the full-screen program (start to first byte), median of 40:")
    frames = {program: [] for program in keldrix}
    for _ in range(40):
        for program in keldrix:
            frames[program].append(first_frame_ms(program, args.build))
    for program in keldrix:
        print(f"  {program:48s} {statistics.median(frames[program]):7.2f} ms")


if __name__ == "__main__":
    main()
