"""The circuits of `keldrix` as ngspice netlists, solved in one batch run.

The simulator's sparse solver accepts by default a pivot a thousand times
smaller than the largest in its column (pivrel 1e-3): in circuits whose
admittances differ by many orders that costs up to 1e-8 of a current (a
parallel LC of 6 uH and 120 uF at 1.5 Hz). The netlists ask for pivrel 1,
partial pivoting, under which the same circuit agrees to 1e-16.

A circuit is placed in the netlist as several independent copies, each
with its own source, so that one run of the simulator yields every phasor
the checks read:

- the "current" copy: a series chain with its elements in falling order of
  impedance, the last one to ground, so that every node between them stays
  near ground (a node near V beside a gigaohm loses the current's digits in
  the simulator's own double arithmetic: a 1 pF capacitor after 1 ohm at
  100 Hz gives the current's real part as exactly 0);
- for a series kind, one copy per element with that element to ground:
  its drop is read as a node voltage, never as the difference of two;
- for a parallel kind, each branch with a zero-volt source in series,
  whose current is the branch current.

Extra analyses (`probes`) read the current copy at further frequencies:
a short span below, at (but for the LC kinds) and above each frequency
asked for.
"""

import json
import math
import os
import subprocess
import tempfile

TWO_PI = 2 * math.pi
ELEMENTS = "RLC"


def present(kind):
    """The elements of a kind in R L C order: "series-rlc" -> RLC."""
    letters = kind.split("-")[1].upper()
    return [c for c in ELEMENTS if c in letters]


def impedance_size(c, value, frequency):
    if c == "R":
        return value["R"]
    if c == "L":
        return TWO_PI * frequency * value["L"]
    return 1 / (TWO_PI * frequency * value["C"])


def number(x):
    """A value as ngspice reads it back to the same double."""
    return repr(float(x))


def series_copy(name, chain, value):
    """Lines of a series chain from node {name}0 to ground; returns the
    lines and the node above the last element."""
    lines = [f"V{name} {name}0 0 DC 0 AC {number(value['V'])}"]
    node = f"{name}0"
    for k, c in enumerate(chain):
        after = "0" if k == len(chain) - 1 else f"{name}{k + 1}"
        lines.append(f"{c}{name} {node} {after} {number(value[c])}")
        if after == "0":
            last = node
        node = after
    return lines, last


def parallel_copy(name, elements, value):
    lines = [f"V{name} {name}0 0 DC 0 AC {number(value['V'])}"]
    for c in elements:
        lines.append(f"{c}{name} {name}0 {name}{c} {number(value[c])}")
        lines.append(f"VS{name}{c} {name}{c} 0 0")
    return lines


def falling(kind, value, frequency):
    return sorted(present(kind), key=lambda c: -impedance_size(c, value, frequency))


def near_resonance_now_and_then(rng, value):
    """A third of the circuits with L and C are driven near their resonance,
    where the quantities change fastest and the checks are hardest."""
    if "L" in value and "C" in value and rng.random() < 1 / 3:
        f0 = 1 / (TWO_PI * math.sqrt(value["L"] * value["C"]))
        value["F"] = f0 * (1 + rng.choice([-1, 1]) * 10 ** rng.uniform(-6, -1.5))


def arguments(value):
    """The circuit's values as keldrix's NAME=VALUE words."""
    return [f"{c}={number(v)}" for c, v in value.items()]


def keldrix_json(program, words):
    """keldrix's --json report of a command (status 0 or 1)."""
    done = subprocess.run([program, *words, "--json"], capture_output=True, timeout=60)
    if done.returncode not in (0, 1):
        raise AssertionError(f"keldrix {' '.join(words)}: {done.stderr.decode()}")
    return json.loads(done.stdout)


def netlist(kind, value, frequency, probes=(), analysis=None):
    """The netlist and, in order, the files it writes: one at
    `frequency` (or of `analysis`, such as "ac dec 10 10 100000", with the
    copies ordered for `frequency`) with every copy's vectors, then two or
    three per probe."""
    elements = present(kind)
    series = kind.startswith("series")
    lines = [kind, ".options noopac pivrel=1"]
    vectors = []
    if series:
        copy, _ = series_copy("k", falling(kind, value, frequency), value)
        lines += copy
        vectors.append("i(vk)")
        for c in elements:
            chain = [o for o in falling(kind, value, frequency) if o != c] + [c]
            copy, node = series_copy(f"d{c.lower()}", chain, value)
            lines += copy
            vectors.append(f"v({node})")
    else:
        lines += parallel_copy("k", elements, value)
        vectors.append("i(vk)")
        vectors += [f"i(vsk{c.lower()})" for c in elements]
    control = [".control", "set filetype=ascii", "set wr_singlescale", "set numdgt=17",
               analysis or f"ac lin 1 {number(frequency)} {number(frequency)}",
               "wrdata at.txt " + " ".join(vectors)]
    files = ["at.txt"]
    for k, (centre, span) in enumerate(probes):
        # A series copy of its own, in falling order at this frequency.
        source = "k"
        if series:
            source = f"p{k}"
            lines += series_copy(source, falling(kind, value, centre), value)[0]
        # One analysis per frequency: ngspice's own linear stepping over a
        # span this narrow does not land on the frequencies it prints.
        # (A series LC at its very resonance is singular to ngspice: the
        # centre is read only where there is a resistor.)
        points = (centre * (1 - span), centre, centre * (1 + span))
        if kind.endswith("-lc"):
            points = (points[0], points[2])
        for side, f in enumerate(points):
            control.append(f"ac lin 1 {number(f)} {number(f)}")
            control.append(f"wrdata probe{k}-{side}.txt i(v{source})")
            files.append(f"probe{k}-{side}.txt")
    lines += control + [".endc", ".end"]
    return "\n".join(lines) + "\n", files


def read_complex_rows(path):
    """Rows of (frequency, [complex, ...]) from a wrdata file."""
    rows = []
    with open(path) as f:
        for line in f:
            numbers = [float(x) for x in line.split()]
            if numbers:
                values = numbers[1:]
                rows.append((numbers[0], [complex(values[k], values[k + 1])
                                          for k in range(0, len(values), 2)]))
    return rows


def run(text, files):
    """Runs ngspice on the netlist; the rows of each file it wrote."""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "c.cir"), "w") as f:
            f.write(text)
        # A batch run without .print lines ends with status 1 whatever its
        # control block wrote; the data files tell.
        done = subprocess.run(["ngspice", "-b", "c.cir"], cwd=work, capture_output=True,
                              timeout=120)
        paths = [os.path.join(work, name) for name in files]
        missing = [p for p in paths if not os.path.exists(p)]
        if missing:
            raise AssertionError("ngspice wrote nothing:\n" + done.stdout.decode()[-2000:])
        return [read_complex_rows(p) for p in paths]


def tally(kinds, jobs, results, describe):
    """The largest difference per kind and quantity, and a line for every
    difference beyond its bound. `jobs` are (kind, circuit) pairs and
    `results` their (quantity, difference, bound) lists; `describe` names a
    circuit in those lines."""
    largest, beyond = {kind: {} for kind in kinds}, []
    for (kind, circuit), found in zip(jobs, results):
        for key, diff, bound in found:
            if diff >= largest[kind].get(key, (-1.0, 0.0))[0]:
                largest[kind][key] = (diff, bound)
            if not diff <= bound:
                beyond.append(f"{kind} {describe(circuit)}: {key} differs by {diff:.3g} "
                              f"(bound {bound:.3g})")
    return largest, beyond


def print_largest(largest):
    for kind, keys in largest.items():
        print(kind)
        for key, (diff, bound) in sorted(keys.items()):
            print(f"  {key:26} {diff:.2e}  (bound there {bound:.2e})")
