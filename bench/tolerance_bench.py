#!/usr/bin/env python3
"""Time and memory of `keldrix tolerance`: 1,000,000 runs of a series RLC
with every percentile, on one thread and on eight, as the median over
repeated runs of the wall-clock time and of the user plus system time the
kernel counts for the child (start-up included); then the peak resident
memory of 10,000,000 runs, from the kernel's count for the child.

    python3 bench/tolerance_bench.py --build build [--repeat 5]

Targets: one thread at most 0.5 s, eight at most 0.1 s; 10,000,000 runs
in at most 64 MiB. A benchmark, not a test: it prints figures and checks
nothing.

Wall times depend on what else the machine runs; the instruction count
does not, and is the figure to compare changes by:

    valgrind --tool=callgrind build/keldrix tolerance series-rlc \
        R=100±5% L=10m±10% C=1u±10% V=1 F=1k --json --runs 1000000 --threads 1

(2.08e9 instructions; about 6.5e9 a second on one core of the build
machine, so 0.32 s of CPU.)
"""

import argparse
import os
import resource
import statistics
import subprocess
import time

STUDY = ["tolerance", "series-rlc", "R=100±5%", "L=10m±10%", "C=1u±10%", "V=1", "F=1k",
         "--json"]


def run(program, words):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run([program, *words], stdout=subprocess.DEVNULL, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def peak_kib(program, words):
    # ru_maxrss of the children is the largest of any child so far: run
    # this one in a process of its own so that nothing before counts.
    script = ("import resource, subprocess, sys\n"
              "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)\n"
              "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    out = subprocess.run(["python3", "-c", script, program, *words], capture_output=True,
                         text=True, check=True)
    return int(out.stdout.strip())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    program = os.path.join(args.build, "keldrix")
    for threads, target in ((1, 0.5), (8, 0.1)):
        words = STUDY + ["--runs", "1000000", "--threads", str(threads)]
        results = [run(program, words) for _ in range(args.repeat)]
        wall = statistics.median(r[0] for r in results)
        cpu = statistics.median(r[1] for r in results)
        print(f"1,000,000 runs, {threads} thread{'s' if threads > 1 else ' '}: "
              f"wall median {wall:.3f} s, CPU median {cpu:.3f} s "
              f"(target wall <= {target:g} s, {args.repeat} runs)")
    for threads in (1, 8):
        words = STUDY + ["--runs", "10000000", "--threads", str(threads)]
        kib = peak_kib(program, words)
        print(f"10,000,000 runs, {threads} thread{'s' if threads > 1 else ' '}: "
              f"peak resident {kib} KiB = {kib / 1024:.1f} MiB (target <= 64 MiB)")


if __name__ == "__main__":
    main()
