"""`keldrix solve --json` and `keldrix sweep --json` in their default,
double-precision mode, held against ngspice's AC analysis of the same
circuits: 400 seeded random circuits over all eight kinds (a third of the
resonant ones within a few per cent of their resonance), one sweep per
kind, and the voltage across C of a series RLC in dB and degrees.

What is compared, and against what scale:
- magnitudes (reactances, |Z|, currents, voltage drops, S): relative to
  themselves;
- the impedance's real and imaginary parts: relative to |Z|, as parts of
  one phasor;
- P and Q: relative to S, as the parts of the complex power;
- the phase angle: its difference in radians; the power factor: its
  difference, as a number from 0 to 1; the power factor's sense: the sign
  of the simulator's reactance, where that reactance is beyond the bound;
- the resonant frequency and the half-power frequencies, which the
  simulator does not report, by what defines them: the simulator's
  reactance changes sign between f0 (1 - d) and f0 (1 + d), and its |Z|
  crosses sqrt(2) (series) or 1/sqrt(2) (parallel) times |Z(f0)| between
  f1 (1 - d) and f1 (1 + d), and between f2 (1 - d) and f2 (1 + d), with
  d = 5e-10: each frequency is then within 1e-9 of the simulator's;
- Q, the damping ratio and the bandwidth by their definitions from those
  frequencies (Q = f0 / BW, zeta = 1 / 2Q, BW = f2 - f1): the bandwidth
  so found is known to d (f1 + f2) / BW, which the check derives.

The bound is 1e-9, except where the simulator's own solve is the limit.
Both programs solve in double precision (unit roundoff u = 2^-53); where
the reactances cancel, an error of a few u in one part's impedance becomes
an error amplified by A in the result:
  series:   A = (|R| + XL + XC) / |Z|   (the parts' sizes over their sum)
  parallel: A = |Z| (1/R + 1/XL + 1/XC)
Each program takes fewer than 32 rounded steps from the typed values to a
reported quantity, so the two differ by at most 2 * 32 u A; the bound used
is max(1e-9, 64 u A), derived per circuit, never a widened constant.

`--report` prints the largest difference per kind and quantity.
"""

import argparse
import cmath
import concurrent.futures
import math
import random
import sys
import unittest

import ngspice_netlists as spice

U = 2.0 ** -53
NOMINAL = 1e-9
STEPS = 32
SPAN = 5e-10  # half the width of a probe around a resonance figure
KINDS = ["series-rl", "series-rc", "series-lc", "series-rlc",
         "parallel-rl", "parallel-rc", "parallel-lc", "parallel-rlc"]
CIRCUITS_PER_KIND = 50
SEED = 28

RANGES = {"R": (0, 6), "L": (-6, 1), "C": (-12, -3), "V": (-3, 3), "F": (0, 7)}


def log_uniform(rng, letter):
    low, high = RANGES[letter]
    return float(f"{10 ** rng.uniform(low, high):.6g}")


def random_circuit(rng, kind):
    value = {c: log_uniform(rng, c) for c in spice.present(kind) + ["V", "F"]}
    spice.near_resonance_now_and_then(rng, value)
    return value


def figures(report, section):
    """{key: value or None} of one section of a report."""
    return {key: (entry["value"] if isinstance(entry, dict) else entry)
            for key, entry in report.get(section, {}).items()}


def amplification(kind, value, frequency, z):
    sizes = [spice.impedance_size(c, value, frequency) for c in spice.present(kind)]
    if kind.startswith("series"):
        return sum(sizes) / abs(z)
    return abs(z) * sum(1 / s for s in sizes)


def simulated(kind, value, rows):
    """The program's quantities from the simulator's phasors at F."""
    frequency, phasors = rows[0]
    elements = spice.present(kind)
    v = value["V"]
    current = -phasors[0]  # ngspice gives the current into the source's + end
    z = v / current
    q = {
        "impedance": abs(z), "impedanceReal": z.real, "impedanceImaginary": z.imag,
        "phaseAngle": math.degrees(cmath.phase(z)), "totalCurrent": abs(current),
        "truePower": (v * current.conjugate()).real,
        "reactivePower": (v * current.conjugate()).imag, "apparentPower": v * abs(current),
        "powerFactor": z.real / abs(z),
    }
    names = {"R": "resistor", "L": "inductor", "C": "capacitor"}
    per_element = dict(zip(elements, (abs(p) for p in phasors[1:])))
    for c, size in per_element.items():
        if kind.startswith("series"):
            q[names[c] + "VoltageDrop"] = size
            reactance = size / abs(current)
        else:
            q[names[c] + "Current"] = size
            reactance = v / size
        if c == "L":
            q["inductiveReactance"] = reactance
        if c == "C":
            q["capacitiveReactance"] = reactance
    return q, z


def difference(key, got, expected, q):
    """The difference on the quantity's own scale (see the module's text)."""
    if key in ("impedanceReal", "impedanceImaginary"):
        return abs(got - expected) / q["impedance"]
    if key in ("truePower", "reactivePower"):
        return abs(got - expected) / q["apparentPower"]
    if key == "phaseAngle":
        return abs(math.radians(got - expected))
    if key == "powerFactor":
        return abs(got - expected)
    return abs(got - expected) / abs(expected)


def crossing(probe, level):
    """Whether level(z) changes sign from the probe's first row to its last."""
    (low_f, (low,)), (high_f, (high,)) = probe[0], probe[-1]
    return low_f, high_f, level(low, low_f), level(high, high_f)


def resonance_findings(kind, value, report, probes):
    """(key, difference, bound) of the resonance figures."""
    found = []
    res = figures(report, "resonance")
    f0 = res["resonantFrequency"]
    impedance = lambda i: value["V"] / -i
    low_f, high_f, low, high = crossing(probes[0], lambda i, f: impedance(i).imag)
    series = kind.startswith("series")
    # Below resonance a series circuit is capacitive, a parallel one inductive.
    bracketed = low_f < f0 < high_f and (low < 0 < high if series else high < 0 < low)
    found.append(("resonantFrequency", 0.0 if bracketed else math.inf, NOMINAL))
    if not kind.endswith("rlc"):
        return found
    z0 = abs(impedance(probes[0][1][1][0]))
    ratio = math.sqrt(2) if series else 1 / math.sqrt(2)
    for key, probe in (("lowerHalfPowerFrequency", probes[1]),
                       ("upperHalfPowerFrequency", probes[2])):
        low_f, high_f, low, high = crossing(probe, lambda i, f: abs(impedance(i)) - ratio * z0)
        inside = low_f < res[key] < high_f and low * high < 0
        found.append((key, 0.0 if inside else math.inf, NOMINAL))
    f1, f2, bw = (res["lowerHalfPowerFrequency"], res["upperHalfPowerFrequency"],
                  res["bandwidth"])
    found.append(("bandwidth", abs((f2 - f1) - bw) / bw, max(NOMINAL, 2 * SPAN * (f1 + f2) / bw)))
    found.append(("qualityFactor", abs(res["qualityFactor"] * bw / f0 - 1), NOMINAL))
    found.append(("dampingRatio", abs(2 * res["dampingRatio"] * res["qualityFactor"] - 1),
                  NOMINAL))
    return found


def check_circuit(program, kind, value):
    """(key, difference, bound) for every quantity of one circuit."""
    report = spice.keldrix_json(program, ["solve", kind, *spice.arguments(value)])
    res = figures(report, "resonance")
    probes = []
    if "resonantFrequency" in res:
        probes.append((res["resonantFrequency"], SPAN))
    if "lowerHalfPowerFrequency" in res:
        probes += [(res["lowerHalfPowerFrequency"], SPAN), (res["upperHalfPowerFrequency"], SPAN)]
    text, files = spice.netlist(kind, value, value["F"], probes)
    rows = spice.run(text, files)
    q, z = simulated(kind, value, rows[0])
    bound = max(NOMINAL, 2 * STEPS * U * amplification(kind, value, value["F"], z))
    program_values = figures(report, "quantities")
    found = []
    for key, expected in q.items():
        got = program_values.get(key)
        found.append((key, math.inf if got is None else difference(key, got, expected, q), bound))
    sense = report["quantities"]["powerFactor"].get("sense")
    if abs(z.imag) / abs(z) > bound:
        wanted = "lagging" if z.imag > 0 else "leading"
        found.append(("powerFactorSense", 0.0 if sense == wanted else math.inf, bound))
    if probes:
        each = 2 if kind.endswith("-lc") else 3
        probe_rows = [sum(rows[k:k + each], []) for k in range(1, len(rows), each)]
        found += resonance_findings(kind, value, report, probe_rows)
    return found


SWEEPS = {
    "series-rl": dict(R=100.0, L=10e-3, V=10.0),
    "series-rc": dict(R=1e3, C=100e-9, V=10.0),
    "series-lc": dict(L=10e-3, C=470e-9, V=1.0),
    "series-rlc": dict(R=47.0, L=10e-3, C=470e-9, V=10.0),
    "parallel-rl": dict(R=1e3, L=10e-3, V=10.0),
    "parallel-rc": dict(R=1e3, C=100e-9, V=10.0),
    "parallel-lc": dict(L=10e-3, C=470e-9, V=1.0),
    "parallel-rlc": dict(R=4.7e3, L=10e-3, C=470e-9, V=10.0),
}


class AgainstTheSimulator(unittest.TestCase):
    def test_random_circuits_of_every_kind(self):
        rng = random.Random(SEED)
        jobs = [(kind, random_circuit(rng, kind)) for kind in KINDS
                for _ in range(CIRCUITS_PER_KIND)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            results = list(pool.map(lambda job: check_circuit(ARGS.program, *job), jobs))
        largest, beyond = spice.tally(KINDS, jobs, results, lambda value: " ".join(spice.arguments(value)))
        if ARGS.report:
            spice.print_largest(largest)
        self.assertEqual(len(jobs), 400)
        self.assertEqual(beyond, [], "\n" + "\n".join(beyond))

    def test_one_sweep_per_kind(self):
        # Four decades at ten points a decade: the simulator's "dec" sweep
        # lands on the same frequencies, up to its own stepping.
        for kind, value in SWEEPS.items():
            with self.subTest(kind=kind):
                report = spice.keldrix_json(ARGS.program, ["sweep", kind, *spice.arguments(value), "--from", "10",
                                                "--to", "100k", "--points", "41"])
                points = report["points"]
                (rows,) = spice.run(*spice.netlist(kind, dict(value, F=1e3), 1e3,
                                                   analysis="ac dec 10 10 100000"))
                self.assertEqual(len(rows), len(points))
                for point, row in zip(points, rows):
                    f = point["frequency"]
                    step = abs(f / row[0] - 1)
                    self.assertLess(step, 1e-12)
                    q, z = simulated(kind, dict(value, F=row[0]), [row])
                    a = amplification(kind, value, row[0], z)
                    # Off the simulator's frequency by `step`, a quantity
                    # moves by at most (1 + A) step.
                    bound = max(NOMINAL, 2 * STEPS * U * a) + (1 + a) * step
                    for key in point:
                        if key in q:
                            got = point[key]["value"] if isinstance(point[key], dict) else point[key]
                            self.assertLessEqual(difference(key, got, q[key], q), bound,
                                                 f"{key} at {f} Hz")

    def test_voltage_across_the_capacitor_as_a_low_pass(self):
        # |VC / V| in dB and its phase over four decades of a series RLC
        # with Q = 1, against the simulator's node voltage across C (C to
        # ground in its own copy). The gain is compared as the ratio it
        # stands for (a dB figure near 0 has no relative error to speak
        # of), the phase in degrees.
        value = dict(R=100.0, L=10e-3, C=1e-6, V=1.0)
        report = spice.keldrix_json(ARGS.program, ["sweep", "series-rlc", *spice.arguments(value), "--from", "10",
                                        "--to", "100k", "--points", "41", "--db", "VC"])
        self.assertEqual(report["transfer"]["of"], "capacitorVoltageDrop")
        (rows,) = spice.run(*spice.netlist("series-rlc", dict(value, F=1e3), 1e3,
                                           analysis="ac dec 10 10 100000"))
        self.assertEqual(len(rows), len(report["points"]))
        for point, (f, phasors) in zip(report["points"], rows):
            step = abs(point["frequency"] / f - 1)
            self.assertLess(step, 1e-12)
            ratio = phasors[3] / value["V"]  # the drop copies stand in R L C order
            z = value["V"] / -phasors[0]
            a = amplification("series-rlc", value, f, z)
            bound = max(NOMINAL, 2 * STEPS * U * a) + (1 + a) * step
            gain = 10 ** (point["transferGain"] / 20)
            self.assertLessEqual(abs(gain / abs(ratio) - 1), bound, f"gain at {f} Hz")
            # A relative error e of the phasor moves its angle by at most e radians.
            self.assertLessEqual(abs(point["transferPhase"] - math.degrees(cmath.phase(ratio))),
                                 max(1e-7, math.degrees(bound)), f"phase at {f} Hz")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--report", action="store_true")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
