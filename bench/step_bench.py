#!/usr/bin/env python3
"""CPU time of a 10,000-point `keldrix step` with its figures, the whole
process (start-up included), as the median over repeated runs of the user
plus system time the kernel counts for the child; in each form.

    python3 bench/step_bench.py --build build [--runs 200]

Target: at most 10 ms.
"""

import argparse
import os
import statistics

from cli_bench import cpu_of_run

STEP = ["step", "series-rlc", "R=10", "L=10m", "C=1u", "V=1", "--points", "10000"]
SINE = ["step", "parallel-rlc", "R=330", "L=25m", "C=1u", "V=15", "F=1k", "RS=10", "--sine",
        "--phase", "90", "--points", "10000"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=200)
    args = parser.parse_args()
    program = os.path.join(args.build, "keldrix")
    runs = (("step --points 10000", STEP), ("step --points 10000 --json", STEP + ["--json"]),
            ("step --points 10000 --csv", STEP + ["--csv"]),
            ("step --sine --points 10000", SINE))
    for name, words in runs:
        times = [cpu_of_run(program, words) * 1000 for _ in range(args.runs)]
        print(f"{name:28} median {statistics.median(times):6.2f} ms  "
              f"worst {max(times):6.2f} ms  (target <= 10 ms, {args.runs} runs)")


if __name__ == "__main__":
    main()
