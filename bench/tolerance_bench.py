#!/usr/bin/env python3
"""Time and memory of `keldrix tolerance`, each figure beside its floor.

    python3 bench/tolerance_bench.py --build build [--repeat 5] [--most 8]

The study is a series RLC with R, L and C toleranced and every percentile
of its 20 quantities, `--json`, unless a row says otherwise. Each figure is
the median over --repeat runs (one run from 10^7 runs up) of the wall-clock
time and of the user plus system time the kernel counts for the child, its
start-up included; the runs of a figure and of its floor take turns.

- Time per run, 10^4 to 10^--most runs on one thread: the CPU time beyond
  a one-run study's, divided by the runs; the floor is the best decade, and
  the target puts every decade within 1.2x of it. The peak resident memory
  of each is beside it.
- Eight threads against one (1,000,000 runs): the floor is 8x; CPU in all
  against one thread's shows what the threads cost beyond their work.
- Three quantities (`--output Z,I,PHASE`, 1,000,000 runs, one thread)
  against build/perf_study_floor, which draws the same numbers, computes
  the three with std::complex and selects their order statistics with
  nth_element: target within 1.5x.
- Three parasitics toleranced (DCR, ESR and RS; then with R, L and C too),
  1,000,000 runs, one thread: target 0.5 s; beside it the ideal parts'
  study of the same size.
- What the worst-case search adds to a 100,000-run study (target 10%),
  from build/perf_study_search, which runs it with and without in one
  process.

A benchmark, not a test: it prints figures and checks nothing. Wall times
depend on what else the machine runs (the load average is printed at the
start and the end); CPU times less so.
"""

import argparse
import os
import statistics
import subprocess
import tempfile
import time

CIRCUIT = ["series-rlc", "R=100±5%", "L=10m±10%", "C=1u±10%", "V=1", "F=1k"]
STUDY = ["tolerance", *CIRCUIT, "--json"]
PARASITICS = ["tolerance", "series-rlc", "R=100", "L=10m", "C=1u", "V=1", "F=1k", "DCR=2±10%",
              "ESR=0.5±10%", "RS=50±5%", "--json"]
ALL_SIX = ["tolerance", *CIRCUIT, "DCR=2±10%", "ESR=0.5±10%", "RS=50±5%", "--json"]


def run(argv):
    """Wall seconds and CPU seconds of one child."""
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    if status != 0:
        raise SystemExit(f"{' '.join(argv)}: status {status}")
    return wall, usage.ru_utime + usage.ru_stime


def peak_kib(argv):
    """The child's peak resident KiB, from /usr/bin/time (Debian's package
    time): a child of this interpreter would count the interpreter's pages,
    copied at the fork, as its own."""
    with tempfile.NamedTemporaryFile("r") as out:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", out.name, *argv],
                       stdout=subprocess.DEVNULL, check=True)
        return int(out.read().split()[-1])


def medians(argvs, repeat):
    """The median wall and CPU of each command, run in turn."""
    results = [[] for _ in argvs]
    for _ in range(repeat):
        for k, argv in enumerate(argvs):
            results[k].append(run(argv))
    return [tuple(statistics.median(r[i] for r in rs) for i in range(2)) for rs in results]


def load():
    return " ".join(f"{x:.1f}" for x in os.getloadavg())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--most", type=int, default=7, help="the largest decade of runs (4-9)")
    args = parser.parse_args()
    program = os.path.join(args.build, "keldrix")
    floor = os.path.join(args.build, "perf_study_floor")
    search = os.path.join(args.build, "perf_study_search")
    print(f"load average at the start: {load()} ({os.cpu_count()} cores)")

    print("\nTime per run, one thread (CPU beyond a one-run study's, per run):")
    one = medians([[program, *STUDY, "--runs", "1", "--threads", "1"]], 3 * args.repeat)[0]
    decades = []
    for power in range(4, max(4, args.most) + 1):
        runs = 10 ** power
        repeat = args.repeat if power <= 6 else 1
        argv = [program, *STUDY, "--runs", str(runs), "--threads", "1"]
        wall, cpu = medians([argv], repeat)[0]
        kib = peak_kib(argv)
        decades.append((power, wall, cpu, kib, (cpu - one[1]) / runs))
    best = min(d[4] for d in decades)
    for power, wall, cpu, kib, per_run in decades:
        print(f"  10^{power} runs: {per_run * 1e9:6.0f} ns a run (floor {best * 1e9:.0f} ns, "
              f"ratio {per_run / best:.2f}, target <= 1.2); wall {wall:.3f} s, CPU {cpu:.3f} s, "
              f"peak {kib / 1024:.1f} MiB")

    print("\nEight threads against one, 1,000,000 runs:")
    single, eight = medians([[program, *STUDY, "--runs", "1000000", "--threads", "1"],
                             [program, *STUDY, "--runs", "1000000", "--threads", "8"]],
                            args.repeat)
    speedup = single[0] / eight[0]
    print(f"  one thread wall {single[0]:.3f} s, CPU {single[1]:.3f} s; eight threads wall "
          f"{eight[0]:.3f} s, CPU {eight[1]:.3f} s in all")
    print(f"  speedup {speedup:.2f}x (floor 8x, ratio {8 / speedup:.2f}, target >= 7x on an "
          f"idle machine); CPU in all {eight[1] / single[1]:.2f}x one thread's")

    print("\nThree quantities (--output Z,I,PHASE), 1,000,000 runs, one thread:")
    study, bare = medians([[program, *STUDY, "--output", "Z,I,PHASE", "--runs", "1000000",
                            "--threads", "1"], [floor, "1000000"]], args.repeat)
    study_kib = peak_kib([program, *STUDY, "--output", "Z,I,PHASE", "--runs", "1000000",
                          "--threads", "1"])
    bare_kib = peak_kib([floor, "1000000"])
    print(f"  keldrix wall {study[0]:.3f} s, CPU {study[1]:.3f} s, peak {study_kib / 1024:.1f} MiB; "
          f"floor wall {bare[0]:.3f} s, CPU {bare[1]:.3f} s, peak {bare_kib / 1024:.1f} MiB")
    print(f"  ratio wall {study[0] / bare[0]:.2f}, CPU {study[1] / bare[1]:.2f} (target <= 1.5)")

    print("\nParasitics toleranced, 1,000,000 runs, one thread (target <= 0.5 s):")
    three, six, ideal = medians(
        [[*words, "--runs", "1000000", "--threads", "1"] for words in
         ([program, *PARASITICS], [program, *ALL_SIX], [program, *STUDY])], args.repeat)
    for name, figure in (("DCR, ESR, RS", three), ("R, L, C, DCR, ESR, RS", six)):
        print(f"  {name}: wall {figure[0]:.3f} s, CPU {figure[1]:.3f} s (the ideal parts' study: "
              f"{ideal[0]:.3f} s, ratio {figure[0] / ideal[0]:.2f})")

    print("\nThe worst-case search (target <= 10% of the study):")
    searched = subprocess.run([search, "100000", str(max(args.repeat, 5)), "1"],
                              capture_output=True, text=True, check=True)
    print("  " + searched.stdout.strip())

    print("\nPeak memory, 10,000,000 runs (target <= 64 MiB):")
    for threads in (1, 8):
        kib = peak_kib([program, *STUDY, "--runs", "10000000", "--threads", str(threads)])
        print(f"  {threads} thread{'s' if threads > 1 else ''}: {kib / 1024:.1f} MiB")
    print(f"\nload average at the end: {load()}")


if __name__ == "__main__":
    main()
