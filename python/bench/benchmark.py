"""Benchmarks of the Python module (not tests): a 1,000,000-point sweep
through the module, through the analysis room in C++, and as the same
formulas written with numpy by hand; 1,000,000 tolerance runs through the
module and through the command line.

    PYTHONPATH=build/python /usr/bin/python3 python/bench/benchmark.py build

BUILD is the CMake build folder (its keldrix, keldrix_sweep_points and
python/). Each figure is the best of a few repeats, wall-clock time.
"""

import os
import subprocess
import sys
import time

import numpy as np

import keldrix

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
POINTS = 1_000_000
RUNS = 1_000_000
REPEATS = 5
THREADS = int(os.environ.get("KELDRIX_BENCH_THREADS", "4"))


def best(work, repeats=REPEATS):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)


def by_hand(f, R=100.0, L=0.01, C=1e-6, V=1.0):
    """The series RLC's report with numpy, formula by formula."""
    w = 2 * np.pi * f
    xl = w * L
    xc = 1 / (w * C)
    x = xl - xc
    z = np.hypot(R, x)
    phase = np.degrees(np.arctan2(x, R))
    i = V / z
    vr, vl, vc = i * R, i * xl, i * xc
    p, q, s = i * i * R, i * i * x, V * i
    pf = R / z
    f0 = 1 / (2 * np.pi * np.sqrt(L * C))
    qf = np.sqrt(L / C) / R
    zeta = 1 / (2 * qf)
    f1 = f0 * (np.sqrt(1 + 1 / (4 * qf * qf)) - 1 / (2 * qf))
    f2 = f0 * (np.sqrt(1 + 1 / (4 * qf * qf)) + 1 / (2 * qf))
    n = f.size
    figures = [np.full(n, v) for v in (f0, qf, zeta, f1, f2, f2 - f1)]
    return [xl, xc, z, np.full(n, R), x, phase, i, vr, vl, vc, p, q, s, pf, *figures]


def main():
    span = keldrix.Range(10, "100k", points=POINTS)
    circuit = dict(R=100, L="10m", C="1u", V=1)
    module = best(lambda: keldrix.sweep("series-rlc", **circuit, F=span, threads=1))
    points = keldrix.sweep("series-rlc", **circuit, F=span).values
    over_array = best(lambda: keldrix.sweep("series-rlc", **circuit, F=points, threads=1))
    threaded = best(lambda: keldrix.sweep("series-rlc", **circuit, F=points, threads=THREADS))
    numpy = best(lambda: by_hand(points))
    cpp = subprocess.run([os.path.join(BUILD, "python", "keldrix_sweep_points"), str(POINTS),
                          str(REPEATS)], check=True, capture_output=True, text=True).stdout
    cpp_ns = float(cpp.split()[0])
    ns = lambda seconds: seconds * 1e9 / POINTS
    print(f"sweep of {POINTS} points, series-rlc, all 20 quantities of its report:")
    print(f"  module, a Range, 1 thread        {ns(module):7.1f} ns per point "
          f"({ns(module) / cpp_ns:.2f}x C++)")
    print(f"  module, a numpy array, 1 thread  {ns(over_array):7.1f} ns per point "
          f"({ns(over_array) / cpp_ns:.2f}x C++)")
    print(f"  module, a numpy array, {THREADS} threads {ns(threaded):7.1f} ns per point")
    print(f"  C++ through the analysis room    {cpp_ns:7.1f} ns per point")
    print(f"  numpy by hand, the same 20       {ns(numpy):7.1f} ns per point "
          f"({numpy / over_array:.2f}x the module on 1 thread, "
          f"{numpy / threaded:.2f}x on {THREADS})")

    study = dict(R="100±5%", L="10m±10%", C="1u±10%", V=1, F="1.6k")
    through_module = best(lambda: keldrix.tolerance("series-rlc", **study, runs=RUNS, seed=1,
                                                    threads=THREADS), 3)
    words = [os.path.join(BUILD, "keldrix"), "tolerance", "series-rlc",
             *(f"{k}={v}" for k, v in study.items()), "--runs", str(RUNS), "--seed", "1",
             "--threads", str(THREADS), "--json"]
    through_cli = best(lambda: subprocess.run(words, check=True, capture_output=True), 3)
    print(f"tolerance, {RUNS} runs on {THREADS} threads:")
    print(f"  module        {through_module:6.3f} s ({through_module / through_cli:.2f}x the command line)")
    print(f"  command line  {through_cli:6.3f} s")


if __name__ == "__main__":
    main()
