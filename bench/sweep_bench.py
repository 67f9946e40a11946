#!/usr/bin/env python3
"""A 100,000-point sweep against its floor: the CPU time (user plus
system) and peak memory of `keldrix sweep --csv` and `--json`, and of
perf_sweep_floor, which analyses the same points and writes the same CSV
rows with std::to_chars in one write; medians of interleaved runs, each
with its ratio to the floor. The floor's rows are checked to be the
command's, byte for byte, before anything is timed.

    python3 bench/sweep_bench.py [--build DIR] [--runs N] [--points N]

Target: each form <= 1.2x the floor, memory flat (the command's peak the
same at a tenth of the points; 100,000 is the most a sweep takes).
"""

import argparse
import os
import statistics
import subprocess

CIRCUIT = ["parallel-rlc", "R=330", "L=25m", "C=1u", "V=15", "--from", "10", "--to", "100k"]


def run(argv):
    """CPU milliseconds of one run, output discarded."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
    finally:
        os.close(devnull)
    _, status, usage = os.wait4(pid, 0)
    if status != 0:
        raise SystemExit(f"{' '.join(argv)} ended with status {status}")
    return (usage.ru_utime + usage.ru_stime) * 1000


def peak_kib(argv):
    """Peak resident memory of one run, as GNU time reports it."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=True)
    return int(result.stderr.split()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--points", type=int, default=100000)
    args = parser.parse_args()
    keldrix = os.path.join(args.build, "keldrix")
    floor = [os.path.join(args.build, "perf_sweep_floor"), str(args.points)]
    sweep = [keldrix, "sweep", *CIRCUIT, "--points", str(args.points)]
    rows = subprocess.run(sweep + ["--csv"], capture_output=True, check=True).stdout
    ours = subprocess.run(floor, capture_output=True, check=True).stdout
    body = rows.split(b"\n", 1)[1].split(b"\n\n", 1)[0] + b"\n"
    if body != ours:
        raise SystemExit("the floor's rows are not the command's")
    cases = [("floor (to_chars, one write)", floor), ("keldrix sweep --csv", sweep + ["--csv"]),
             ("keldrix sweep --json", sweep + ["--json"])]
    cpu = {name: [] for name, _ in cases}
    for _ in range(args.runs):
        for name, argv in cases:
            cpu[name].append(run(argv))
    base = statistics.median(cpu[cases[0][0]])
    print(f"{args.points}-point sweep, medians of {args.runs} interleaved runs:")
    for name, _ in cases:
        median = statistics.median(cpu[name])
        print(f"  {name:30s} {median:7.1f} ms CPU  {median / base:5.2f}x floor  "
              f"peak {peak_kib(argv)} KiB")
    # Memory flat: the peak at a tenth of the points.
    for form in ("--csv", "--json"):
        small = [keldrix, "sweep", *CIRCUIT, "--points", str(args.points // 10), form]
        print(f"  peak of {form} at {args.points // 10} points: {peak_kib(small)} KiB")


if __name__ == "__main__":
    main()
