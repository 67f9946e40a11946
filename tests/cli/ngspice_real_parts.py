"""`keldrix solve --json` with real parts (the coil's DCR, the capacitor's
ESR, the source's RS) held against ngspice's AC analysis of the same
circuits, each resistance an extra resistor in the netlist: 400 seeded
random circuits over all eight kinds with random non-zero resistances (a
third of the resonant ones near their resonance), and one sweep per kind.

The netlists. A part is a group of elements in series: R alone, the coil
as DCR then L, the capacitor as ESR then C, the source's RS. As in
ngspice_netlists, one run holds several copies of a circuit, each with its
own source, so that each figure is read as a node voltage or a source's
current and never as the difference of two:
- series kinds: the "current" copy, its elements in falling order of size;
  one copy per group with that group last, to ground, whose drop is the
  node voltage above it; and the terminal voltage as the drop of the
  circuit below RS where the circuit is the smaller, or else as V less
  RS's own drop;
- parallel kinds: RS from the source to the terminal node, and each group
  in a branch from there to ground with a zero-volt source in series,
  whose current is the branch current.
  RS stands above the branches where it is the larger, below them (between
  their foot and ground) where the tank is: the simulator has a current
  through a resistor only to the digits of the voltage across it, and a
  small drop between two nodes near V keeps few of them (a tank of 1 GOhm
  behind 4 Ohm: 2e-8 of its current lost);
Z is the terminal voltage over the current (V over it without RS).

The bound is that of ngspice_agreement: max(1e-9, 64 u A) with A the
amplification of a few rounding errors where the parts' impedances cancel,
here taken over every element (RS, R, DCR, ESR, XL, XC), or the
simulator's own where that is larger. Near a series resonance the nodes
inside the chain stand at Q times V, and a small resistance between two of
them (an ESR of 1 mOhm) has its current only to the digits of their
difference: each copy puts the other elements above its group in falling
or rising order, whichever loses less, and the chain's loss (the largest
ratio of a node's voltage to the drop across a resistor beside it, see
conditioning) is the simulator's A.
  series:   A = (sum of the elements' sizes) / min(|Z|, |RS + Z|)
  parallel: A = |Z| (sum of the branches' |admittance|) + (RS + |Z|) / |RS + Z|
Magnitudes are compared relative to themselves, Re Z and Im Z relative to
|Z|, the powers at the terminals relative to S and the source's and
the generated power relative to V|I|.

The measured resonance, which the simulator does not report, by its
definitions, at the simulator's own phasors of a further copy (series: with
RS, whose current is the response; parallel: without it, whose V/I is the
tank's Z), with d = 5e-10:
- zeroPhaseFrequency: Im Z changes sign between FZ (1 - d) and FZ (1 + d);
- peakFrequency: series kinds, where |I| = V / |Rt + jX| (Rt the sum of the
  resistances) peaks at X = 0: the same frequency as the zero phase, so
  the same sign change. Parallel kinds: the slope of the response changes sign between FP (1 - s)
  and FP (1 + s), each slope the five-point difference over
  FP (1 +- s)(1 + {-2, -1, 1, 2} h) (its own error goes with h^4: a flat,
  lopsided peak defeats the plain central difference's h^2)
  with h = 3e-5 / max(1, QM). Near a peak the response y moves by about
  k d^2 / 2 of itself for a step d (relative), k its curvature, so its
  slope at FP (1 +- s) is about k s y, and the difference's own errors are
  1.5 n / h (n the simulator's relative scatter: twice what it shows
  within FP (1 +- 3e-9), and at least 8 u A). So
  s = max(d, 4 n / (h k)): d itself for a peak of any sharpness, more only
  for a response flat to within a part in 10^10 (a parallel RLC of Q
  0.002), where no measurement can place the peak closer. k is read from
  the simulator's own response at FP (1 +- H), H = 1e-2 / max(1, QM);
- the -3 dB points: the response crosses 1/sqrt(2) of its value at FP
  between F (1 - d) and F (1 + d);
- measuredBandwidth and loadedQualityFactor by their definitions from
  those frequencies.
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
SPAN = 5e-10
# Where the simulator's scatter is read around a peak (see peak_points).
SCATTER = (-3e-9, -1e-9, -1e-12, 1e-12, 1e-9, 3e-9)
KINDS = ["series-rl", "series-rc", "series-lc", "series-rlc",
         "parallel-rl", "parallel-rc", "parallel-lc", "parallel-rlc"]
CIRCUITS_PER_KIND = 50
SEED = 35

RANGES = {"R": (0, 5), "L": (-6, 0), "C": (-11, -4), "V": (-2, 2), "F": (1, 6),
          "DCR": (-2, 2), "ESR": (-3, 1), "RS": (-1, 3)}


def log_uniform(rng, name):
    low, high = RANGES[name]
    return float(f"{10 ** rng.uniform(low, high):.6g}")


def random_circuit(rng, kind):
    letters = spice.present(kind)
    names = letters + ["V", "F"] + (["DCR"] if "L" in letters else []) + \
        (["ESR"] if "C" in letters else []) + ["RS"]
    value = {name: log_uniform(rng, name) for name in names}
    spice.near_resonance_now_and_then(rng, value)
    return value


def groups(kind, value):
    """{group: [(element letter, value), ...]} of the circuit, RS apart."""
    found = {}
    if "R" in value:
        found["R"] = [("R", value["R"])]
    if "L" in value:
        found["L"] = ([("R", value["DCR"])] if value.get("DCR") else []) + [("L", value["L"])]
    if "C" in value:
        found["C"] = ([("R", value["ESR"])] if value.get("ESR") else []) + [("C", value["C"])]
    return found


def group_impedance(group, f):
    z = 0j
    for letter, x in group:
        z += x if letter == "R" else (1j * spice.TWO_PI * f * x if letter == "L"
                                      else 1 / (1j * spice.TWO_PI * f * x))
    return z


def series_copy(name, chain, v):
    """A chain of groups from {name}0 to ground; the node above each group."""
    lines = [f"V{name} {name}0 0 DC 0 AC {spice.number(v)}"]
    node, above, k = f"{name}0", [], 0
    for g, (key, group) in enumerate(chain):
        above.append(node)
        for e, (letter, x) in enumerate(group):
            k += 1
            last = g == len(chain) - 1 and e == len(group) - 1
            after = "0" if last else f"{name}{k}"
            lines.append(f"{letter}{name}{k} {node} {after} {spice.number(x)}")
            node = after
    return lines, above


def parallel_copy(name, parts, rs, v, rs_below=False):
    """The source, RS, and each group in its own branch with its sense
    source. RS stands above the branches, between the source and the
    terminal node, or (rs_below) below them, between their foot and
    ground: whichever keeps the node between the two near ground, so that
    the smaller drop is read as a node voltage of its own. Returns the
    lines, the node whose voltage is read (the terminal node above, the
    foot below) and the sense vectors."""
    lines = [f"V{name} {name}0 0 DC 0 AC {spice.number(v)}"]
    top, foot = f"{name}0", "0"
    if rs and rs_below:
        foot = f"{name}f"
        lines.append(f"R{name}s {foot} 0 {spice.number(rs)}")
    elif rs:
        lines.append(f"R{name}s {name}0 {name}t {spice.number(rs)}")
        top = f"{name}t"
    senses = []
    for key, group in parts.items():
        node = top
        for e, (letter, x) in enumerate(group):
            after = f"{name}{key}{e}"
            lines.append(f"{letter}{name}{key}{e} {node} {after} {spice.number(x)}")
            node = after
        lines.append(f"VS{name}{key} {node} {foot} 0")
        senses.append(f"i(vs{name}{key})".lower())
    return lines, (foot if rs and rs_below else top), senses


def tank_impedance(parts, f):
    return 1 / sum(1 / group_impedance(group, f) for group in parts.values())


def falling(chain, f):
    """The groups in falling order of size at f, and each group's elements
    too: the node between a large reactance and its small resistance then
    stays near ground, where its voltage keeps its digits."""
    size = lambda element: abs(group_impedance([element], f))
    return sorted(((key, sorted(group, key=lambda e: -size(e))) for key, group in chain),
                  key=lambda item: -abs(group_impedance(item[1], f)))


def flat(chain, f):
    """The elements of the groups, each a group of its own, in falling
    order of size: a small resistance between two nodes far from ground
    would keep few digits of the current through it."""
    elements = [(key, [element]) for key, group in chain for element in group]
    return sorted(elements, key=lambda item: -abs(group_impedance(item[1], f)))


def conditioning(chain, f, v):
    """How many digits a series chain costs the simulator: the current
    through a resistor is known to the digits of the voltage across it,
    and that voltage is the difference of two node voltages; the largest
    ratio of those nodes' voltage to that difference over the chain."""
    z_total = sum(group_impedance(group, f) for _key, group in chain)
    current = v / z_total
    worst, node = 1.0, complex(v)
    for _key, group in chain:
        for letter, x in group:
            drop = current * group_impedance([(letter, x)], f)
            after = node - drop
            if letter == "R":
                worst = max(worst, max(abs(node), abs(after)) / abs(drop))
            node = after
    return worst


def ordered(others, tail, f, v):
    """The other elements above `tail`: in falling or in rising order of
    size, whichever the simulator keeps more digits of."""
    falling_order = flat(others, f)
    rising_order = falling_order[::-1]
    return min((falling_order, rising_order), key=lambda order: conditioning(order + tail, f, v))


def netlist(kind, value, probe_points):
    """The netlist, its files, and a reader of the main file's phasors."""
    f, v = value["F"], value["V"]
    parts, rs = groups(kind, value), value.get("RS", 0)
    lines = [kind, ".options noopac pivrel=1"]
    vectors, layout = [], {}
    if kind.startswith("series"):
        chain = list(parts.items()) + ([("S", [("R", rs)])] if rs else [])
        copy, _ = series_copy("k", flat(chain, f), v)
        lines += copy
        vectors.append("i(vk)")
        worst = conditioning(flat(chain, f), f, v)
        for key, group in chain:
            tail = flat([(key, group)], f)
            others = ordered([item for item in chain if item[0] != key], tail, f, v)
            copy, above = series_copy(f"d{key.lower()}", others + tail, v)
            worst = max(worst, conditioning(others + tail, f, v))
            lines += copy
            layout[key] = len(vectors)
            vectors.append(f"v({above[len(others)]})")
        if rs and abs(sum(group_impedance(g, f) for g in parts.values())) <= rs:
            # The circuit is the smaller: it goes last, RS above it.
            below = [("S", [("R", rs)])] + flat(list(parts.items()), f)
            copy, above = series_copy("t", below, v)
            worst = max(worst, conditioning(below, f, v))
            lines += copy
            layout["T"] = len(vectors)
            vectors.append(f"v({above[1]})")
        elif rs:
            layout["RSdrop"] = layout["S"]  # the terminal voltage is V less RS's own drop
        layout["conditioning"] = worst
    else:
        parts = dict(falling(parts.items(), f))
        below = rs < abs(tank_impedance(parts, f))
        copy, read, senses = parallel_copy("k", parts, rs, v, below)
        lines += copy
        vectors.append("i(vk)")
        for key, sense in zip(parts, senses):
            layout[key] = len(vectors)
            vectors.append(sense)
        if rs:
            layout["T" if not below else "RSdrop"] = len(vectors)
            vectors.append(f"v({read})")
    control = [".control", "set filetype=ascii", "set wr_singlescale", "set numdgt=17",
               f"ac lin 1 {spice.number(f)} {spice.number(f)}",
               "wrdata at.txt " + " ".join(vectors)]
    files = ["at.txt"]
    if probe_points:
        # The response's own copy: series with RS, parallel without it.
        if kind.startswith("series"):
            chain = list(parts.items()) + ([("S", [("R", rs)])] if rs else [])
            lines += series_copy("p", flat(chain, f), v)[0]
        else:
            lines += parallel_copy("p", dict(falling(parts.items(), f)), 0, v)[0]
        for k, point in enumerate(probe_points):
            control.append(f"ac lin 1 {spice.number(point)} {spice.number(point)}")
            control.append(f"wrdata probe{k}.txt i(vp)")
            files.append(f"probe{k}.txt")
    lines += control + [".endc", ".end"]
    return "\n".join(lines) + "\n", files, layout


def simulated(kind, value, phasors, layout):
    v, rs = value["V"], value.get("RS", 0)
    current = -phasors[0]
    terminal = phasors[layout["T"]] if "T" in layout else complex(v)
    if "RSdrop" in layout:
        terminal = v - phasors[layout["RSdrop"]]
    z = terminal / current
    i2 = abs(current) ** 2
    power = terminal * current.conjugate()
    q = {"impedance": abs(z), "impedanceReal": z.real, "impedanceImaginary": z.imag,
         "phaseAngle": math.degrees(cmath.phase(z)), "powerFactor": z.real / abs(z),
         "totalCurrent": abs(current), "truePower": power.real, "reactivePower": power.imag,
         "apparentPower": abs(terminal) * abs(current)}
    if rs:
        q["terminalVoltage"] = abs(terminal)
        q["sourcePower"] = i2 * rs
        q["generatedPower"] = (v * current.conjugate()).real
    series = kind.startswith("series")
    names = {"R": "resistor", "L": "inductor", "C": "capacitor"}
    power_keys = {"R": "resistorPower", "L": "coilPower", "C": "capacitorPower"}
    own = {"R": value.get("R"), "L": value.get("DCR"), "C": value.get("ESR")}
    for key in groups(kind, value):
        size = abs(phasors[layout[key]])
        if series:
            q[names[key] + "VoltageDrop"] = size
            through = i2
        else:
            q[names[key] + "Current"] = size
            through = size ** 2
        if own[key]:
            q[power_keys[key]] = through * own[key]
    return q, z


def amplification(kind, value, z):
    f, rs = value["F"], value.get("RS", 0)
    parts = groups(kind, value)
    if kind.startswith("series"):
        sizes = [abs(x if letter == "R" else group_impedance([(letter, x)], f).imag)
                 for group in parts.values() for letter, x in group] + [rs]
        return sum(sizes) / min(abs(z), abs(rs + z))
    admittances = sum(1 / abs(group_impedance(group, f)) for group in parts.values())
    return abs(z) * admittances + (rs + abs(z)) / abs(rs + z)


def difference(key, got, expected, q):
    if key in ("impedanceReal", "impedanceImaginary"):
        return abs(got - expected) / q["impedance"]
    if key in ("truePower", "reactivePower", "resistorPower", "coilPower", "capacitorPower"):
        return abs(got - expected) / q["apparentPower"]
    if key in ("sourcePower", "generatedPower"):
        return abs(got - expected) / (q["generatedPower"] + q["sourcePower"] + q["apparentPower"])
    if key == "phaseAngle":
        return abs(math.radians(got - expected))
    if key == "powerFactor":
        return abs(got - expected)
    return abs(got - expected) / abs(expected)


def probe_plan(res):
    """The frequencies to probe, by figure: a list of (figure, points)."""
    plan = []
    if res.get("zeroPhaseFrequency") is not None:
        f = res["zeroPhaseFrequency"]
        plan.append(("zeroPhaseFrequency", [f * (1 - SPAN), f * (1 + SPAN)]))
    peak = res.get("peakFrequency")
    if peak is not None:
        q = max(1, res.get("loadedQualityFactor") or 1)
        plan.append(("curvature", [peak * (1 - 1e-2 / q), peak, peak * (1 + 1e-2 / q)] +
                     [peak * (1 + d) for d in SCATTER]))
        plan.append(("peakFrequency", None))  # placed once the curvature is known
        for key in ("measuredLowerHalfPowerFrequency", "measuredUpperHalfPowerFrequency"):
            if res.get(key) is not None:
                plan.append((key, [res[key] * (1 - SPAN), res[key] * (1 + SPAN)]))
    return plan


def peak_points(kind, value, res, curvature_phasors):
    """The four points of the peak's slopes, and s (see the module's text)."""
    series = kind.startswith("series")
    response = (lambda i: abs(i)) if series else (lambda i: value["V"] / abs(i))
    peak = res["peakFrequency"]
    q = max(1, res.get("loadedQualityFactor") or 1)
    big_h, h = 1e-2 / q, 3e-5 / q
    low, top, high, *near = (response(i) for i in curvature_phasors)
    k = abs(low - 2 * top + high) / (big_h ** 2 * top)
    z = value["V"] / -curvature_phasors[1] - (value.get("RS", 0) if series else 0)
    # The simulator's scatter, read within 3e-9 of the peak, where the true
    # response is flat to k (3e-9)^2 / 2 of itself (below 1e-9 for any QM
    # under 10^4): its jitter there is the simulator's (near a sharp peak
    # ngspice's |Z| jumps by parts in 10^9 between frequencies 2e-9 apart),
    # or its rounding at the least.
    scatter = max(abs(y - top) for y in near) / top
    noise = max(8 * U * amplification(kind, dict(value, F=peak), z), 2 * scatter)
    s = max(SPAN, 4 * noise / (h * k)) if k > 0 else math.inf
    if not math.isfinite(s) or s > 0.1:
        return [], s
    return [peak * (1 + side) * (1 + step) for side in (-s, s)
            for step in (-2 * h, -h, h, 2 * h)], s


def resonance_findings(kind, value, res, plan, rows, peak_rows, s):
    series = kind.startswith("series")
    # The response: the current (series, with RS) or the tank's |Z|.
    at = iter(rows)
    phasor = {}
    for key, points in plan:
        if points is not None:
            phasor[key] = [next(at)[0][1][0] for _ in points]
    response = (lambda i: abs(i)) if series else (lambda i: value["V"] / abs(i))
    impedance = lambda i: value["V"] / -i
    found = []
    if "zeroPhaseFrequency" in phasor:
        low, high = (impedance(i).imag for i in phasor["zeroPhaseFrequency"])
        found.append(("zeroPhaseFrequency", 0.0 if low * high < 0 else math.inf, NOMINAL))
    if "curvature" in phasor:
        top = response(phasor["curvature"][1])
        if series:
            # |I| = V / |Rt + jX| with Rt fixed peaks where X = 0: at the
            # zero phase, which the simulator's sign change brackets.
            found.append(("peakFrequency", 0.0 if res["peakFrequency"] == res["zeroPhaseFrequency"]
                          and found[0][1] == 0.0 else math.inf, NOMINAL))
        elif peak_rows:
            y = [response(row[0][1][0]) for row in peak_rows]
            # The five-point slope, whose own error goes with h^4.
            slope = lambda m2, m1, p1, p2: 8 * (p1 - m1) - (p2 - m2)
            below, above = slope(*y[:4]), slope(*y[4:])
            found.append(("peakFrequency", 0.0 if below > 0 > above else math.inf, s))
        else:
            found.append(("peakFrequency", math.inf, s))
        for key in ("measuredLowerHalfPowerFrequency", "measuredUpperHalfPowerFrequency"):
            if key in phasor:
                low, high = (response(i) - top / math.sqrt(2) for i in phasor[key])
                found.append((key, 0.0 if low * high < 0 else math.inf, NOMINAL))
        f1 = res.get("measuredLowerHalfPowerFrequency")
        f2 = res.get("measuredUpperHalfPowerFrequency")
        if f1 is not None and f2 is not None:
            bw = res["measuredBandwidth"]
            found.append(("measuredBandwidth", abs((f2 - f1) - bw) / bw,
                          max(NOMINAL, 2 * SPAN * (f1 + f2) / bw)))
            found.append(("loadedQualityFactor",
                          abs(res["loadedQualityFactor"] * bw / res["peakFrequency"] - 1),
                          NOMINAL))
    return found


def check_circuit(program, kind, value):
    report = spice.keldrix_json(program, ["solve", kind, *spice.arguments(value)])
    res = {key: (entry["value"] if isinstance(entry, dict) else entry)
           for key, entry in report.get("resonance", {}).items()}
    plan = probe_plan(res)
    text, files, layout = netlist(kind, value,
                                  [p for _key, points in plan if points for p in points])
    rows = spice.run(text, files)
    peak_rows, s = [], None
    if any(key == "curvature" for key, _ in plan) and not kind.startswith("series"):
        at = 1 + sum(len(points) for key, points in plan if points and key != "curvature"
                     and plan.index((key, points)) < [k for k, _ in plan].index("curvature"))
        points, s = peak_points(kind, value, res,
                                [row[0][1][0] for row in rows[at:at + 3 + len(SCATTER)]])
        if points:
            peak_rows = spice.run(*netlist(kind, value, points)[:2])[1:]
    q, z = simulated(kind, value, rows[0][0][1], layout)
    bound = max(NOMINAL, 2 * STEPS * U * max(amplification(kind, value, z),
                                             layout.get("conditioning", 1)))
    got_all = {key: entry["value"] for key, entry in report["quantities"].items()}
    found = []
    for key, expected in q.items():
        got = got_all.get(key)
        found.append((key, math.inf if got is None else difference(key, got, expected, q), bound))
    if plan:
        found += resonance_findings(kind, value, res, plan, rows[1:], peak_rows, s)
    return found


SWEEPS = {
    "series-rl": dict(R=100.0, L=10e-3, V=10.0, DCR=3.0, RS=50.0),
    "series-rc": dict(R=1e3, C=100e-9, V=10.0, ESR=0.5, RS=50.0),
    "series-lc": dict(L=10e-3, C=470e-9, V=1.0, DCR=5.0, ESR=0.2, RS=50.0),
    "series-rlc": dict(R=47.0, L=10e-3, C=470e-9, V=10.0, DCR=5.0, ESR=0.2, RS=50.0),
    "parallel-rl": dict(R=1e3, L=10e-3, V=10.0, DCR=3.0, RS=50.0),
    "parallel-rc": dict(R=1e3, C=100e-9, V=10.0, ESR=0.5, RS=50.0),
    "parallel-lc": dict(L=10e-3, C=470e-9, V=1.0, DCR=5.0, ESR=0.2, RS=50.0),
    "parallel-rlc": dict(R=4.7e3, L=10e-3, C=470e-9, V=10.0, DCR=5.0, ESR=0.2, RS=50.0),
}


class RealPartsAgainstTheSimulator(unittest.TestCase):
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
        # Every circuit that resonates was probed for its measured figures.
        probed = sum(1 for (kind, _), found in zip(jobs, results)
                     if any(key == "peakFrequency" for key, _, _ in found))
        self.assertGreater(probed, 100)
        self.assertEqual(beyond, [], "\n" + "\n".join(beyond))

    def test_one_sweep_per_kind(self):
        # Each point of the sweep, with the parts' resistances, against the
        # simulator at that point's own frequency.
        for kind, value in SWEEPS.items():
            with self.subTest(kind=kind):
                report = spice.keldrix_json(ARGS.program, ["sweep", kind, *spice.arguments(value), "--from", "100",
                                                "--to", "100k", "--points", "7"])
                self.assertEqual(len(report["points"]), 7)
                for point in report["points"]:
                    f = point["frequency"]
                    circuit = dict(value, F=f)
                    text, files, layout = netlist(kind, circuit, [])
                    (rows,) = spice.run(text, files)
                    q, z = simulated(kind, circuit, rows[0][1], layout)
                    bound = max(NOMINAL, 2 * STEPS * U * max(amplification(kind, circuit, z),
                                                             layout.get("conditioning", 1)))
                    compared = 0
                    for key, entry in point.items():
                        if key in q:
                            got = entry["value"] if isinstance(entry, dict) else entry
                            self.assertLessEqual(difference(key, got, q[key], q), bound,
                                                 f"{key} at {f} Hz")
                            compared += 1
                    self.assertGreaterEqual(compared, 4)

    def test_db_corners_of_every_ratio(self):
        # sweep --db X: each -3 dB corner by its definition, the simulator's
        # ratio crossing 1/sqrt(2) of its reference level between
        # f (1 -+ 5e-10): the peak's (simulated at the peak frequency) or
        # the passband's (simulated 1e7 beyond every corner, on the side
        # the report's level comes from).
        ratios = {"series": {"R": "VR", "L": "VL", "C": "VC"},
                  "parallel": {"R": "IR", "L": "IL", "C": "IC"}}
        names = {"R": "resistor", "L": "inductor", "C": "capacitor"}
        jobs = []
        for kind, value in SWEEPS.items():
            family = kind.split("-")[0]
            for key in groups(kind, value):
                jobs.append((kind, value, key, ratios[family][key]))

        def ratio(kind, value, key, f):
            circuit = dict(value, F=f)
            text, files, layout = netlist(kind, circuit, [])
            (rows,) = spice.run(text, files)
            q, _ = simulated(kind, circuit, rows[0][1], layout)
            if kind.startswith("series"):
                return q[names[key] + "VoltageDrop"] / value["V"]
            return q[names[key] + "Current"] / q["totalCurrent"]

        def check(job):
            kind, value, key, name = job
            report = spice.keldrix_json(ARGS.program, ["sweep", kind, *spice.arguments(value),
                                                       "--from", "100", "--to", "100k",
                                                       "--points", "2", "--db", name])
            transfer = report["transfer"]
            corners = transfer["corners"]
            if not corners:
                return [f"{kind} {name}: no corners"]
            if transfer["cornerReference"] == "peak":
                reference = ratio(kind, value, key, transfer["peakFrequency"])
            else:
                ends = [ratio(kind, value, key, corners[0] * 1e-7),
                        ratio(kind, value, key, corners[-1] * 1e7)]
                reference = max(ends)
            level = reference / math.sqrt(2)
            wrong = []
            if abs(20 * math.log10(reference) - transfer["referenceGain"]) > 1e-7:
                wrong.append(f"{kind} {name}: reference {reference} against "
                             f"{transfer['referenceGain']} dB")
            for f in corners:
                below = ratio(kind, value, key, f * (1 - SPAN)) - level
                above = ratio(kind, value, key, f * (1 + SPAN)) - level
                if below * above >= 0:
                    wrong.append(f"{kind} {name}: no crossing at {f} Hz ({below}, {above})")
            return wrong

        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            wrong = [line for found in pool.map(check, jobs) for line in found]
        self.assertGreaterEqual(len(jobs), 18)
        self.assertEqual(wrong, [], "\n" + "\n".join(wrong))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--report", action="store_true")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
