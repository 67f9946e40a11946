"""`keldrix solve --json --screen` and `keldrix sweep --json --screen`, the
screens' own numbers, held against a circuit simulator (ngspice in batch
mode) on seeded random circuits of every kind.

Each circuit is built as a netlist by ngspice_netlists: an AC source of V
at F, and the resistor, inductor and capacitor in the kind's arrangement.
The simulator solves it in double precision; the program computes the same
circuit step by step in single precision with its kinds' own constants.

The bound. Each computation step rounds its result once to single
precision (a relative error of at most u = 2^-24), and no quantity is more
than about sixteen steps from the typed values. The kinds' approximations
of 2π enter through the inductive reactance: 6.283185 (series RL and LC)
is 4.9e-8 below 2π, the single 6.28318 (series RLC) 8.4e-7 below, the
parallel kinds' 6.2831853 1.1e-9; the capacitive reactance's 0.15915494 is
within 2e-9 of 1/(2π). So away from resonance every quantity is within
  e = 2 (eps_kind + 16 u)
of the simulator's (the 2 for squares: a power goes with the square of a
current). Near resonance the reactances cancel: for a series kind an
error d in XL or XC becomes an error d in XL - XC, which is amplified in
Z = |R + j(XL - XC)| by up to (XL + XC) / Z; for a parallel kind the
susceptances cancel and the amplification is Z (1/XL + 1/XC). So the bound
widens to
  bound = e (1 + A),  A = (XL + XC) / Z  or  Z (1/XL + 1/XC)
with XL, XC and Z from the simulator. Differences are measured against a
scale: the quantity itself, the apparent power for the true power (zero
in the LC kinds), 100 for the power factor in percent, and 57.3 for the
phase angle in degrees (the angle's error in radians is at most the
relative error of its tangent). The program gives angles as magnitudes
per kind, so the check compares |PA| with the simulator's |phase|.

`--report` prints the largest relative difference per kind and quantity.
"""

import argparse
import cmath
import concurrent.futures
import json
import math
import random
import subprocess
import sys
import unittest

import ngspice_netlists as spice

U = 2.0 ** -24
TWO_PI = 2 * math.pi
TWO_PI_ERROR = {
    "series-rl": abs(6.283185 / TWO_PI - 1), "series-lc": abs(6.283185 / TWO_PI - 1),
    "series-rlc": abs(6.28318 / TWO_PI - 1),  # the single value is 6.28318000793...
}
INVERSE_TWO_PI_ERROR = abs(0.15915494 * TWO_PI - 1)
KINDS = ["series-rl", "series-rc", "series-lc", "series-rlc",
         "parallel-rl", "parallel-rc", "parallel-lc", "parallel-rlc"]
CIRCUITS_PER_KIND = 50
SEED = 14


def eps_kind(kind):
    return TWO_PI_ERROR.get(kind, abs(6.2831853 / TWO_PI - 1)) + INVERSE_TWO_PI_ERROR


def letters(kind):
    parts = kind.split("-")[1].upper()
    return [c for c in "RLC" if c in parts] + ["V", "F"]


def typed(rng, letter):
    """A value as it could be typed into its field (it fits the width)."""
    mantissa = rng.choice(["1", "1.2", "1.5", "2.2", "3.3", "4.7", "6.8", "10", "22", "47",
                           "100", "220", "470"])
    choices = {
        "R": ["", "k"], "L": ["u", "m", ""], "C": ["p", "n", "u"],
        "V": ["", "m"], "F": ["", "k"],
    }[letter]
    text = mantissa + rng.choice(choices)
    width = {"R": 4, "L": 4, "C": 5, "V": 4, "F": 5}[letter]
    if letter == "L" and text.endswith(("00", "70", "20")) and not text[-1].isalpha():
        text = mantissa[:1]  # a bare 470 H is a coil nobody winds
    return text if len(text) <= width else mantissa[:width]


def random_circuit(rng, kind):
    return {letter: typed(rng, letter) for letter in letters(kind)}


def solve(program, kind, values):
    run = subprocess.run([program, "solve", kind, *(f"{k}={v}" for k, v in values.items()),
                          "--json", "--screen"], capture_output=True, check=False, timeout=30)
    if run.returncode not in (0, 1):
        raise AssertionError(f"solve {kind} {values}: {run.stderr.decode()}")
    return json.loads(run.stdout)


def simulate(kind, value, analysis, frequency):
    """Rows of (frequency, current magnitude, current phase, then each
    element's drop or branch current in R L C order) from ngspice, with
    the circuit's copies ordered for `frequency` (ngspice_netlists)."""
    (rows,) = spice.run(*spice.netlist(kind, value, frequency, analysis=analysis))
    return [[f, abs(phasors[0]), cmath.phase(phasors[0]), *(abs(p) for p in phasors[1:])]
            for f, phasors in rows], spice.present(kind)


def simulated_quantities(kind, value, row, present):
    """The program's quantities as the simulator's solution gives them."""
    f, current, phase = row[0], row[1], row[2]
    per_element = dict(zip(present, row[3:]))
    v = value["V"]
    z = v / current
    # The source delivers -i(V1): the circuit's phase is that of V / I.
    angle = abs(math.degrees(math.atan2(math.sin(-phase + math.pi), math.cos(-phase + math.pi))))
    if angle > 90:
        angle = 180 - angle
    q = {"impedance": z, "totalCurrent": current, "apparentPower": v * current}
    q["phaseAngle"] = angle
    q["powerFactor"] = 100 * math.cos(math.radians(angle))
    xl = TWO_PI * f * value["L"] if "L" in present else None
    xc = 1 / (TWO_PI * f * value["C"]) if "C" in present else None
    names = {"R": "resistor", "L": "inductor", "C": "capacitor"}
    if kind.startswith("series"):
        for c, drop in per_element.items():
            q[names[c] + "VoltageDrop"] = drop
        q["truePower"] = current ** 2 * value["R"] if "R" in present else 0.0
        amplification = ((xl or 0) + (xc or 0)) / z
    else:
        for c, branch in per_element.items():
            q[names[c] + "Current"] = branch
        q["truePower"] = v ** 2 / value["R"] if "R" in present else 0.0
        amplification = z * ((1 / xl if xl else 0) + (1 / xc if xc else 0))
    return q, amplification


def scale_of(key, q):
    if key == "truePower":
        return q["apparentPower"]
    if key == "powerFactor":
        return 100.0
    if key == "phaseAngle":
        return math.degrees(1)
    return abs(q[key])


def differences(kind, program_values, value, row, present):
    """(quantity, relative difference, bound) for every compared quantity."""
    q, amplification = simulated_quantities(kind, value, row, present)
    bound = 2 * (eps_kind(kind) + 16 * U) * (1 + amplification)
    found = []
    for key, expected in q.items():
        got = program_values[key]
        if got is None:
            found.append((key, math.inf, bound))
            continue
        if key == "phaseAngle":
            got = abs(got)
        if key == "powerFactor" and kind.endswith("-lc"):
            expected = 0.0  # cos 90° is 6e-17 in double, 0 in the program
        found.append((key, abs(got - expected) / scale_of(key, q), bound))
    return found


def check_circuit(program, kind, values):
    report = solve(program, kind, values)
    value = {k: v["value"] for k, v in report["inputs"].items()}
    for missing in "RLC":
        value.setdefault(missing, 0.0)
    rows, present = simulate(kind, value, f"ac lin 1 {value['F']:.9g} {value['F']:.9g}",
                             value["F"])
    outputs = {k: v["value"] for k, v in report["outputs"].items()}
    return differences(kind, outputs, value, rows[0], present)


class AgainstTheSimulator(unittest.TestCase):
    def test_random_circuits_of_every_kind(self):
        rng = random.Random(SEED)
        jobs = [(kind, random_circuit(rng, kind)) for kind in KINDS
                for _ in range(CIRCUITS_PER_KIND)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(lambda job: check_circuit(ARGS.program, *job), jobs))
        largest, beyond = spice.tally(KINDS, jobs, results, str)
        if ARGS.report:
            spice.print_largest(largest)
        self.assertEqual(beyond, [], "\n" + "\n".join(beyond))

    def test_one_sweep_per_kind_against_the_simulators_sweep(self):
        # Four decades at ten points a decade: the simulator's own "dec"
        # sweep lands on the same frequencies.
        circuits = {
            "series-rl": dict(R="100", L="10m", V="10"),
            "series-rc": dict(R="1k", C="100n", V="10"),
            "series-lc": dict(L="10m", C="470n", V="1"),
            "series-rlc": dict(R="47", L="10m", C="470n", V="10"),
            "parallel-rl": dict(R="1k", L="10m", V="10"),
            "parallel-rc": dict(R="1k", C="100n", V="10"),
            "parallel-lc": dict(L="10m", C="470n", V="1"),
            "parallel-rlc": dict(R="4.7k", L="10m", C="470n", V="10"),
        }
        for kind, values in circuits.items():
            with self.subTest(kind=kind):
                run = subprocess.run(
                    [ARGS.program, "sweep", kind, *(f"{k}={v}" for k, v in values.items()),
                     "--from", "10", "--to", "100k", "--points", "41", "--json", "--screen"],
                    capture_output=True, check=True, timeout=30)
                points = json.loads(run.stdout)["points"]
                value = solve(ARGS.program, kind, dict(values, F="1k"))["inputs"]
                value = {k: v["value"] for k, v in value.items()}
                for missing in "RLC":
                    value.setdefault(missing, 0.0)
                rows, present = simulate(kind, value, "ac dec 10 10 100k", 1000)
                self.assertEqual(len(rows), len(points))
                for point, row in zip(points, rows):
                    self.assertLess(abs(point["frequency"] / row[0] - 1), 2 * U)
                    # The program computed at the frequency rounded to
                    # single; the simulator at the exact one. Its share of
                    # the error is that of one more rounding.
                    value["F"] = point["frequency"]
                    q, amplification = simulated_quantities(kind, value, row, present)
                    bound = 2 * (eps_kind(kind) + 17 * U) * (1 + amplification)
                    for key in ("impedance", "totalCurrent", "phaseAngle", "powerFactor"):
                        got = point[key]
                        if key == "phaseAngle":
                            got = abs(got)
                        expected = 0.0 if key == "powerFactor" and kind.endswith("-lc") else q[key]
                        difference = abs(got - expected) / scale_of(key, q)
                        self.assertLessEqual(difference, bound,
                                             f"{key} at {point['frequency']} Hz")


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--report", action="store_true")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
