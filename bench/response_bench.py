#!/usr/bin/env python3
"""CPU time of the frequency-response work of `keldrix sweep`, each run the
whole process (start-up included), as the median over repeated runs of the
user plus system time the kernel counts for the child:

  - a 10,000-point sweep with the transfer ratio of VC, streamed as CSV;
  - the terminal chart (--plot) of a high-Q parallel RLC, its Bode plot
    (--plot bode --db VC of a series RLC) and the same chart as SVG.

    python3 bench/response_bench.py --build build [--runs 100]

Targets: the 10,000-point CSV at most 60 ms, a --plot at most 10 ms.
"""

import argparse
import os
import resource
import statistics
import subprocess

LOW_PASS = ["sweep", "series-rlc", "R=100", "L=10m", "C=1u", "V=1", "--from", "10", "--to",
            "100k", "--db", "VC"]
PEAK = ["sweep", "parallel-rlc", "R=10k", "L=1m", "C=10n", "V=1", "--from", "1k", "--to", "1M"]


def cpu_of_run(program, words):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([program, *words], stdout=subprocess.DEVNULL, check=True,
                   env={**os.environ, "COLUMNS": "80"})
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=100)
    args = parser.parse_args()
    program = os.path.join(args.build, "keldrix")
    runs = (("sweep --points 10000 --db VC --csv", LOW_PASS + ["--points", "10000", "--csv"], 60.0),
            ("sweep --plot (parallel RLC)", PEAK + ["--plot"], 10.0),
            ("sweep --plot bode --db VC", LOW_PASS + ["--plot", "bode"], 10.0),
            ("sweep --db VC --svg -", LOW_PASS + ["--svg", "-"], None))
    for name, words, target in runs:
        times = sorted(cpu_of_run(program, words) * 1000 for _ in range(args.runs))
        wanted = f"target <= {target:g} ms" if target else "no target"
        print(f"{name:36} median {statistics.median(times):6.2f} ms  "
              f"worst {times[-1]:6.2f} ms  ({wanted}, {args.runs} runs)")


if __name__ == "__main__":
    main()
