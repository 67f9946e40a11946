#!/usr/bin/env python3
"""CPU time of the command line: one `keldrix solve` and one 1,000-point
`keldrix sweep`, each the whole process (start-up included), as the
median over repeated runs of the user plus system time the kernel counts
for the child.

    python3 bench/cli_bench.py --build build [--runs 200]
    python3 bench/cli_bench.py --build build --real-parts [--runs 400]

Targets: solve at most 3 ms, the 1,000-point sweep at most 10 ms, in
each form and in the screens' arithmetic (--screen) as well.

--real-parts: solve with the coil's, the capacitor's and the source's
resistance (whose measured resonance is three root searches) at most 3 ms,
run interleaved with the same circuit of ideal parts and with /bin/true, one
of each in turn, so that a busy machine weighs on all three alike; the
load average is printed before and after. The gap to /bin/true is the
program's own cost, the gap to the ideal circuit the real parts'.
"""

import argparse
import os
import resource
import statistics
import subprocess
import time

SOLVE = ["solve", "series-rlc", "R=100", "L=10m", "C=470n", "V=120", "F=1.25k"]
REAL = ["solve", "parallel-lc", "L=10m", "C=1u", "V=1", "F=1.6k", "DCR=5", "ESR=0.1", "RS=50"]
IDEAL = REAL[:6]
SWEEP = ["sweep", "parallel-rlc", "R=330", "L=25m", "C=1u", "V=15", "--from", "10", "--to",
         "100k", "--points", "1000"]


def cpu_of_run(program, words):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([program, *words], stdout=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def wall_and_cpu(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall * 1000, ((after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)) * 1000


def real_parts(program, runs):
    commands = (("/bin/true", ["/bin/true"]), ("solve, ideal parts", [program, *IDEAL]),
                ("solve, DCR ESR RS", [program, *REAL]))
    print("load before:", os.getloadavg())
    times = {name: ([], []) for name, _ in commands}
    for _ in range(runs):
        for name, command in commands:
            wall, cpu = wall_and_cpu(command)
            times[name][0].append(wall)
            times[name][1].append(cpu)
    print("load after: ", os.getloadavg())
    for name, (wall, cpu) in times.items():
        print(f"{name:20} median wall {statistics.median(wall):6.2f} ms  cpu "
              f"{statistics.median(cpu):6.2f} ms  ({runs} runs, interleaved)")
    print("target: solve with real parts <= 3 ms median per process")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--real-parts", action="store_true",
                        help="solve with real parts against the ideal circuit and /bin/true")
    args = parser.parse_args()
    program = os.path.join(args.build, "keldrix")
    if args.real_parts:
        real_parts(program, args.runs)
        return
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
