#!/usr/bin/env python3
"""CPU time of a 10,000-point `keldrix step` with its figures, the whole
process (start-up included), as the median over repeated runs of the user
plus system time the kernel counts for the child; in each form.

    python3 bench/step_bench.py --build build [--runs 200] [--against OTHER]

The forms are run in turn, one run of each in every round, beside
/bin/true (the floor: what starting any process costs here), so that a
change in the machine's load falls on all of them alike. --against runs a
second keldrix binary (an earlier build, say) in the same rounds. The load
average is printed before and after.

Target: at most 10 ms.
"""

import argparse
import os
import statistics

from cli_bench import cpu_of_run

STEP = ["step", "series-rlc", "R=10", "L=10m", "C=1u", "V=1", "--points", "10000"]
SINE = ["step", "parallel-rlc", "R=330", "L=25m", "C=1u", "V=15", "F=1k", "RS=10", "--sine",
        "--phase", "90", "--points", "10000"]
FORMS = (("step --points 10000", STEP), ("step --points 10000 --json", STEP + ["--json"]),
         ("step --points 10000 --csv", STEP + ["--csv"]),
         ("step --sine --points 10000", SINE))


def load_average():
    return " ".join(f"{x:.2f}" for x in os.getloadavg())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--against", help="another keldrix binary, run in the same rounds")
    args = parser.parse_args()
    programs = [("", os.path.join(args.build, "keldrix"))]
    if args.against:
        programs.append((" (against)", args.against))
    runs = [("/bin/true (floor)", "/bin/true", [])]
    for suffix, program in programs:
        runs += [(name + suffix, program, words) for name, words in FORMS]
    print(f"load average before: {load_average()}")
    times = {name: [] for name, _, _ in runs}
    for _ in range(args.runs):
        for name, program, words in runs:
            times[name].append(cpu_of_run(program, words) * 1000)
    for name, program, _ in runs:
        target = "" if program == "/bin/true" else "target <= 10 ms, "
        print(f"{name:40} median {statistics.median(times[name]):6.2f} ms  "
              f"worst {max(times[name]):6.2f} ms  ({target}{args.runs} runs)")
    print(f"load average after: {load_average()}")


if __name__ == "__main__":
    main()
