#!/usr/bin/env python3
"""CPU time of the command line: one `keldrix solve` and one 1,000-point
`keldrix sweep`, each the whole process (start-up included), as the
median over repeated runs of the user plus system time the kernel counts
for the child.

    python3 bench/cli_bench.py --build build [--runs 200]

Targets: solve at most 3 ms, the 1,000-point sweep at most 10 ms, in
each form and in the screens' arithmetic (--screen) as well.
"""

import argparse
import os
import resource
import statistics
import subprocess

SOLVE = ["solve", "series-rlc", "R=100", "L=10m", "C=470n", "V=120", "F=1.25k"]
SWEEP = ["sweep", "parallel-rlc", "R=330", "L=25m", "C=1u", "V=15", "--from", "10", "--to",
         "100k", "--points", "1000"]


def cpu_of_run(program, words):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([program, *words], stdout=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=200)
    args = parser.parse_args()
    program = os.path.join(args.build, "keldrix")
    runs = (("solve", SOLVE, 3.0), ("solve --json", SOLVE + ["--json"], 3.0),
            ("solve --screen", SOLVE + ["--screen"], 3.0),
            ("sweep --points 1000", SWEEP, 10.0),
            ("sweep --points 1000 --json", SWEEP + ["--json"], 10.0),
            ("sweep --points 1000 --csv", SWEEP + ["--csv"], 10.0),
            ("sweep --points 1000 --screen", SWEEP + ["--screen"], 10.0))
    for name, words, target in runs:
        times = [cpu_of_run(program, words) * 1000 for _ in range(args.runs)]
        print(f"{name:28} median {statistics.median(times):6.2f} ms  "
              f"worst {max(times):6.2f} ms  (target <= {target:g} ms, {args.runs} runs)")


if __name__ == "__main__":
    main()
