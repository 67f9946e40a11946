"""`keldrix step --json --at ...` held against ngspice's transient analysis
of the same circuits, on seeded random circuits of every kind: under-,
critically and overdamped, lossless, with the real parts' resistances, from
rest and from given initial conditions, a DC step or a switched sine.

The program evaluates each response in closed form; the simulator
integrates the circuit's equations step by step with the trapezoidal rule
(method=trap, tight tolerances, a maximum step h of the span over 50000).
Every difference is held to a bound derived from the simulator's own
truncation error, as follows.

The circuit's state x (coil currents, capacitor voltages) obeys
x' = A x + B u. In the energy norm |x|_E = sqrt(L iL^2/2 + C vC^2/2) a
passive circuit's A is dissipative, and so is the trapezoidal rule's step
(I - hA/2)^-1 (I + hA/2): neither the circuit nor the rule ever grows an
error. One step of the rule leaves a defect of at most h^3/12 max|x'''|_E
(the trapezoidal quadrature's Peano kernel is of one sign); the first step,
which the simulator takes by backward Euler, one of h^2/2 max|x''|_E. The
defects add up without growing, so at time t the simulator's state is
within
  e(t) = h^2/12 * t * X3(t) + h^2/2 * X2(t)
of the exact one, with X2, X3 bounds of |x''|_E and |x'''|_E up to t:
  a step of V:  x - xF = e^{At} w, w = x0 - xF, so Xk = |A|_E^k |w|_E;
  a sine Um sin(wt + phase):  X0 = |x0|_E + t |B|_E Um and
  Xk = |A|_E X(k-1) + |B|_E Um w^(k-1) from x^(k) = A x^(k-1) + B u^(k-1).
A quantity y = c x + d u then differs by at most |c|_E* e(t), |c|_E* the
dual norm of its row, plus the rounding of the simulator's N steps, each
at most a unit in the last place of the curve's scale S: 4 N eps S.

The figures (overshoot, rise and settling times) are read off the
simulator's curve by their definitions and held to the same bound: a value
figure to e / |change|, a time figure to where the simulator's curve,
moved by e, could cross the level (e over its slope there) plus a step.

`--report` prints the largest difference in units of its bound per kind.
"""

import argparse
import concurrent.futures
import json
import math
import os
import random
import subprocess
import sys
import tempfile

KINDS = ["series-rl", "series-rc", "series-lc", "series-rlc",
         "parallel-rl", "parallel-rc", "parallel-lc", "parallel-rlc"]
CIRCUITS_PER_KIND = 25
SEED = 36
STEPS = 50000
COMPARED_POINTS = 200
EPS = 2.0 ** -52


def number(x):
    return repr(float(x))


def has(kind, letter):
    return letter in kind.split("-")[1].upper()


# --- The circuit's state equations, for the bound ----------------------------

def model(c):
    """A, B and each compared quantity's row (c, d) of the circuit, as
    functions of the state [iL, vC] (those the kind has) and u."""
    kind = c["kind"]
    series = kind.startswith("series")
    states = [s for s in ("L", "C") if has(kind, s)]
    R = c.get("R", 0.0) if has(kind, "R") else 0.0
    RS, DCR, ESR = c["RS"], c["DCR"], c["ESR"]

    def solve(x, u):
        iL = x[states.index("L")] if "L" in states else 0.0
        vC = x[states.index("C")] if "C" in states else 0.0
        out, rates = {}, {}
        if series:
            loop = R + RS + DCR + ESR
            i = iL if "L" in states else (u - vC) / loop
            if "L" in states:
                rates["L"] = (u - loop * i - vC) / c["L"]
            if "C" in states:
                rates["C"] = i / c["C"]
            out["current"] = i
            if "C" in states:
                out["capacitorVoltage"] = vC + ESR * i
            if "L" in states:
                out["inductorVoltage"] = u - (loop - DCR) * i - vC
        else:
            gs, gr = 1 / RS, (1 / R if has(kind, "R") else 0.0)
            if "C" in states and ESR == 0:
                v = vC
            else:
                gc = 1 / ESR if "C" in states else 0.0
                v = (gs * u - iL + gc * vC) / (gs + gr + gc)
            ic = 0.0
            if "C" in states:
                ic = (gs * (u - v) - gr * v - iL) if ESR == 0 else (v - vC) / ESR
                rates["C"] = ic / c["C"]
                out["capacitorCurrent"] = ic
            if "L" in states:
                rates["L"] = (v - DCR * iL) / c["L"]
                out["inductorCurrent"] = iL
            out["current"] = gs * (u - v)
        return [rates[s] for s in states], out

    n = len(states)
    zero = [0.0] * n
    b, d = solve(zero, 1.0)
    A = [[0.0] * n for _ in range(n)]
    rows = {key: [[0.0] * n, d[key]] for key in d}
    for j in range(n):
        unit = [0.0] * n
        unit[j] = 1.0
        rate, out = solve(unit, 0.0)
        for i in range(n):
            A[i][j] = rate[i]
        for key in out:
            rows[key][0][j] = out[key]
    weight = [math.sqrt(c[s] / 2) for s in states]  # |x|_E = |diag(weight) x|_2
    return states, A, b, rows, weight


def norm2(m):
    """The spectral norm of a 1x1 or 2x2 matrix."""
    if len(m) == 1:
        return abs(m[0][0])
    a, b, c, d = m[0][0], m[0][1], m[1][0], m[1][1]
    s = a * a + b * b + c * c + d * d
    det = a * d - b * c
    return math.sqrt((s + math.sqrt(max(s * s - 4 * det * det, 0.0))) / 2)


def bound_terms(c, states, A, b, rows, weight):
    """|A|_E, |B|_E, the state's distance |w|_E (step) or |x0|_E (sine), and
    each row's dual norm |c|_E*."""
    n = len(states)
    aw = [[weight[i] * A[i][j] / weight[j] for j in range(n)] for i in range(n)]
    a_norm = norm2(aw)
    b_norm = math.sqrt(sum((weight[i] * b[i]) ** 2 for i in range(n)))
    x0 = [c["IL0"] if s == "L" else c["VC0"] for s in states]
    if c["drive"] == "step":
        # xF = -A^-1 B V
        if n == 1:
            xf = [-b[0] * c["V"] / A[0][0]]
        else:
            det = A[0][0] * A[1][1] - A[0][1] * A[1][0]
            xf = [-(A[1][1] * b[0] - A[0][1] * b[1]) * c["V"] / det,
                  -(A[0][0] * b[1] - A[1][0] * b[0]) * c["V"] / det]
        start = math.sqrt(sum((weight[i] * (x0[i] - xf[i])) ** 2 for i in range(n)))
    else:
        start = math.sqrt(sum((weight[i] * x0[i]) ** 2 for i in range(n)))
    duals = {key: math.sqrt(sum((row[0][i] / weight[i]) ** 2 for i in range(n)))
             for key, row in rows.items()}
    return a_norm, b_norm, start, duals


def truncation(c, terms, h, t):
    """e(t) of the module's text: the simulator's state error in |.|_E."""
    a_norm, b_norm, start, _ = terms
    if c["drive"] == "step":
        x2, x3 = a_norm ** 2 * start, a_norm ** 3 * start
    else:
        um, w = math.sqrt(2) * c["V"], 2 * math.pi * c["F"]
        x0 = start + t * b_norm * um
        x1 = a_norm * x0 + b_norm * um
        x2 = a_norm * x1 + b_norm * um * w
        x3 = a_norm * x2 + b_norm * um * w * w
    return h * h / 12 * t * x3 + h * h / 2 * x2


def poles(A):
    if len(A) == 1:
        return [complex(A[0][0])]
    tr, det = A[0][0] + A[1][1], A[0][0] * A[1][1] - A[0][1] * A[1][0]
    disc = complex(tr * tr / 4 - det) ** 0.5
    return [tr / 2 + disc, tr / 2 - disc]


# --- Random circuits ---------------------------------------------------------

def log_uniform(rng, low, high):
    return math.exp(rng.uniform(math.log(low), math.log(high)))


def random_circuit(kind, k, rng):
    """Circuit k of a kind; the RLC and LC kinds cycle through under-,
    critically and overdamped (and a lossless series LC)."""
    c = {"kind": kind, "RS": 0.0, "DCR": 0.0, "ESR": 0.0, "VC0": 0.0, "IL0": 0.0,
         "V": rng.choice([1.0, 5.0, 12.0, 230.0])}
    L, C = log_uniform(rng, 1e-6, 1.0), log_uniform(rng, 1e-9, 1e-3)
    if has(kind, "L"):
        c["L"] = L
    if has(kind, "C"):
        c["C"] = C
    series = kind.startswith("series")
    regime = ["under", "critical", "over", "lossless"][k % 4]
    if has(kind, "L") and has(kind, "C"):
        z0 = math.sqrt(L / C)
        zeta = {"under": rng.uniform(0.03, 0.9), "critical": 1.0,
                "over": rng.uniform(1.2, 3.0), "lossless": 0.0}[regime]
        if not series and zeta == 0.0:
            zeta = rng.uniform(0.03, 0.2)  # a parallel LC needs its RS
        if series:
            total = 2 * zeta * z0
            share = [rng.random() for _ in range(4)]
            if not has(kind, "R"):
                share[0] = 0.0
            if regime == "critical" and k % 8 == 1 and has(kind, "R"):
                share = [1.0, 0.0, 0.0, 0.0]  # the whole of 2·√(L/C) in R
            s = sum(share) or 1.0
            if has(kind, "R"):
                c["R"] = total * share[0] / s
            c["RS"], c["DCR"], c["ESR"] = (total * share[i] / s for i in (1, 2, 3))
        else:
            g = 2 * zeta / z0  # 1/RS + 1/R sets ζ = (G/2)·√(L/C)
            if has(kind, "R"):
                c["R"] = 4 / g
                c["RS"] = 1 / (0.75 * g)
            else:
                c["RS"] = 1 / g
            c["DCR"] = rng.choice([0.0, 1e-3]) * z0
            c["ESR"] = rng.choice([0.0, 1e-3]) * z0
    else:
        if has(kind, "L"):
            c["R"] = log_uniform(rng, 1e-1, 1e4)
            c["DCR"] = rng.choice([0.0, 0.1]) * c["R"]
        else:
            c["R"] = log_uniform(rng, 1e-1, 1e5)
            c["ESR"] = rng.choice([0.0, 0.05]) * c["R"]
        if series:
            c["RS"] = rng.choice([0.0, 0.2]) * c["R"]
        else:
            c["RS"] = rng.uniform(0.2, 3) * c["R"]
    if k % 3 == 2:
        c["drive"] = "sine"
    else:
        c["drive"] = "step"
    if k % 5 == 4:
        if has(kind, "C"):
            c["VC0"] = rng.uniform(-1, 1) * abs(c["V"])
        if has(kind, "L"):
            z = math.sqrt(L / C) if has(kind, "C") else c["R"] + c["RS"]
            c["IL0"] = rng.uniform(-1, 1) * abs(c["V"]) / z
    states, A, b, rows, weight = model(c)
    ps = poles(A)
    slow = min(-p.real for p in ps)
    ring = max(abs(p.imag) for p in ps)
    span = 6 / slow if slow > 0 else math.inf
    if ring > 0:
        span = min(span, 12 * 2 * math.pi / ring)
    if c["drive"] == "sine":
        # Near the circuit's own frequency at times, to show the beat.
        natural = ring if ring > 0 else (slow if slow > 0 else 1.0)
        c["F"] = natural / (2 * math.pi) * rng.choice([0.3, 0.95, 1.0, 1.05, 3.0])
        c["phase"] = rng.choice([0.0, 30.0, 90.0, 200.0])
        span = min(span, 10 / c["F"]) if math.isfinite(span) else 10 / c["F"]
    c["T"] = span
    return c


# --- Running both ------------------------------------------------------------

def netlist(c):
    kind = c["kind"]
    if c["drive"] == "step":
        source = f"DC {number(c['V'])}"
    else:
        source = (f"SIN(0 {number(math.sqrt(2) * c['V'])} {number(c['F'])} 0 0 "
                  f"{number(c['phase'])})")
    lines = [kind, ".options method=trap reltol=1e-9 abstol=1e-18 chgtol=1e-24 vntol=1e-15",
             f"V1 n0 0 {source}"]
    top = "n0"
    if c["RS"] > 0:
        lines.append(f"RS n0 n1 {number(c['RS'])}")
        top = "n1"
    probes = ["i(v1)"]
    ic_l = f" IC={number(c['IL0'])}"
    ic_c = f" IC={number(c['VC0'])}"
    if kind.startswith("series"):
        chain = []
        if has(kind, "R") and c["R"] > 0:
            chain.append(("R", c["R"]))
        # The part whose terminal voltage is read sits at the bottom.
        if has(kind, "C"):
            if has(kind, "L"):
                chain.append(("L", c["L"]))
                if c["DCR"] > 0:
                    chain.append(("RDCR", c["DCR"]))
            if c["ESR"] > 0:
                chain.append(("RESR", c["ESR"]))
            chain.append(("C", c["C"]))
        else:
            chain.append(("L", c["L"]))
            if c["DCR"] > 0:
                chain.append(("RDCR", c["DCR"]))
        node = top
        for k, (name, value) in enumerate(chain):
            after = "0" if k == len(chain) - 1 else f"s{k}"
            extra = ic_l if name == "L" else ic_c if name == "C" else ""
            lines.append(f"{name}1 {node} {after} {number(value)}{extra}")
            if has(kind, "C") and name == ("RESR" if c["ESR"] > 0 else "C"):
                probes.append(f"v({node})")
            if not has(kind, "C") and name == "L":
                probes.append(f"v({node})")
            node = after
    else:
        if has(kind, "R"):
            lines += [f"R1 {top} pr {number(c['R'])}", "VR pr 0 0"]
        if has(kind, "L"):
            if c["DCR"] > 0:
                lines += [f"L1 {top} pl {number(c['L'])}{ic_l}", f"RDCR pl pl2 {number(c['DCR'])}",
                          "VL pl2 0 0"]
            else:
                lines += [f"L1 {top} pl {number(c['L'])}{ic_l}", "VL pl 0 0"]
            probes.append("i(vl)")
        if has(kind, "C"):
            if c["ESR"] > 0:
                lines += [f"RESR {top} pc {number(c['ESR'])}", f"C1 pc pc2 {number(c['C'])}{ic_c}",
                          "VC pc2 0 0"]
            else:
                lines += [f"C1 {top} pc {number(c['C'])}{ic_c}", "VC pc 0 0"]
            probes.append("i(vc)")
    h = c["T"] / STEPS
    lines += [".control", "set filetype=ascii", "set wr_singlescale", "set numdgt=17",
              f"tran {number(h)} {number(c['T'])} 0 {number(h)} uic",
              "wrdata out.txt " + " ".join(probes), ".endc", ".end"]
    return "\n".join(lines) + "\n", h


def compared_keys(kind):
    """The program's quantities the netlist's probes read, in their order."""
    if kind.startswith("series"):
        return ["current", "capacitorVoltage" if has(kind, "C") else "inductorVoltage"]
    keys = ["current"]
    if has(kind, "L"):
        keys.append("inductorCurrent")
    if has(kind, "C"):
        keys.append("capacitorCurrent")
    return keys


def simulate(c):
    text, h = netlist(c)
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "c.cir"), "w") as f:
            f.write(text)
        done = subprocess.run(["ngspice", "-b", "c.cir"], cwd=work, capture_output=True, timeout=240)
        path = os.path.join(work, "out.txt")
        if not os.path.exists(path):
            raise AssertionError("ngspice wrote nothing:\n" + done.stdout.decode()[-2000:])
        rows = []
        with open(path) as f:
            for line in f:
                values = [float(x) for x in line.split()]
                if values:
                    rows.append(values)
    # One time column (wr_singlescale), then the probes in order.
    return rows, h


def program_words(c):
    words = ["step", c["kind"], f"V={number(c['V'])}"]
    for name in ("R", "L", "C"):
        if has(c["kind"], name):
            words.append(f"{name}={number(c[name])}")
    for name in ("RS", "DCR", "ESR", "VC0", "IL0"):
        if c[name] != 0:
            words.append(f"{name}={number(c[name])}")
    if c["drive"] == "sine":
        words += [f"F={number(c['F'])}", "--sine", "--phase", number(c["phase"])]
    return words


def check(program, c):
    """Each compared quantity's (key, difference / bound) and the figures'."""
    curves, h = simulate(c)
    keys = compared_keys(c["kind"])
    every = max(1, len(curves) // COMPARED_POINTS)
    picked = curves[1::every]
    times = [row[0] for row in picked]
    words = program_words(c) + ["--json", "--at", ",".join(number(t) for t in times)]
    done = subprocess.run([program] + words, capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(" ".join(words) + ": " + done.stderr)
    report = json.loads(done.stdout)
    states, A, b, rows, weight = model(c)
    terms = bound_terms(c, states, A, b, rows, weight)
    duals = terms[3]
    found = []
    scale = {key: max(abs(row[1 + k]) for row in curves) for k, key in enumerate(keys)}
    for row, point in zip(picked, report["points"]):
        t = row[0]
        assert point["t"] == t
        for k, key in enumerate(keys):
            sim = row[1 + k]
            if key == "current":
                sim = -sim  # ngspice's source current runs into its + terminal
            e = duals[key] * truncation(c, terms, h, t) + 4 * STEPS * EPS * scale[key]
            found.append((key, abs(point[key] - sim), e))
    if c["drive"] == "step":
        found += figure_checks(c, report["figures"], curves, keys, duals, terms, h)
    return found


def figure_checks(c, figures, curves, keys, duals, terms, h):
    """The step figures by their definitions on the simulator's curve."""
    key = figures["of"]
    if key not in keys or figures["finalValue"] is None:
        return []
    k = keys.index(key)
    sign = -1 if key == "current" else 1
    ts = [row[0] for row in curves]
    ys = [sign * row[1 + k] for row in curves]
    y0, yf = figures["initialValue"], figures["finalValue"]
    change = yf - y0
    if change == 0:
        return []
    end = ts[-1]
    e = duals[key] * truncation(c, terms, h, end) + 4 * STEPS * EPS * max(abs(y) for y in ys)
    out = []
    r = [(y - y0) / change for y in ys]
    if figures["overshootPercent"] is not None and figures["peakTime"] is not None \
            and figures["peakTime"] < end:
        top = max(r)
        # The sampled top lies below the true one by at most |y''| (h/2)^2 / 2.
        curvature = duals[key] * terms[0] ** 2 * terms[2]
        slack = (e + curvature * h * h / 8) / abs(change) * 100
        out.append(("overshoot %", abs((top - 1) * 100 - figures["overshootPercent"]), slack))

    def crossing(level, rising=True):
        for i in range(1, len(r)):
            if (r[i] >= level) == rising and (r[i - 1] >= level) != rising:
                slope = abs((r[i] - r[i - 1]) / (ts[i] - ts[i - 1]))
                return ts[i - 1] + (level - r[i - 1]) / (r[i] - r[i - 1]) * (ts[i] - ts[i - 1]), slope
        return None, None

    t10, s10 = crossing(0.1)
    t90, s90 = crossing(0.9)
    if figures["riseTime"] is not None and t10 is not None and t90 is not None:
        # Linear interpolation between rows is off by at most a row's width
        # of curvature; a shift of e in value moves a crossing by e / slope.
        tol = 2 * h + e / abs(change) * (1 / s10 + 1 / s90)
        out.append(("rise time", abs((t90 - t10) - figures["riseTime"]), tol))
    settle = figures["settlingTime"]
    band = figures["band"]
    if settle is not None and settle < 0.9 * end:
        last = None
        for i in range(len(r) - 1, 0, -1):
            if abs(r[i] - 1) > band:
                last = i
                break
        if last is not None and last + 1 < len(r):
            slope = abs((r[last + 1] - r[last]) / (ts[last + 1] - ts[last])) or 1e-300
            t_sim = ts[last]
            out.append(("settling time", abs(t_sim - settle), 2 * h + e / abs(change) / slope))
    return out


def describe(c):
    return " ".join(program_words(c)[1:])


def circuits():
    rng = random.Random(SEED)
    return [(kind, random_circuit(kind, k, rng)) for kind in KINDS for k in range(CIRCUITS_PER_KIND)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--report", action="store_true")
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    args = parser.parse_args()
    jobs = circuits()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda job: check(args.program, job[1]), jobs))
    largest = {kind: {} for kind in KINDS}
    beyond = []
    compared = 0
    for (kind, c), found in zip(jobs, results):
        for key, diff, bound in found:
            compared += 1
            ratio = diff / bound if bound > 0 else (0.0 if diff == 0 else math.inf)
            if ratio >= largest[kind].get(key, -1.0):
                largest[kind][key] = ratio
            if not diff <= bound:
                beyond.append(f"{describe(c)}: {key} differs by {diff:.3g} (bound {bound:.3g})")
    if args.report:
        for kind, keys in largest.items():
            print(kind)
            for key, ratio in sorted(keys.items()):
                print(f"  {key:20} {ratio:.3g} of its bound")
    for line in beyond:
        print(line)
    passed = compared - len(beyond)
    print(f"transient check: {len(jobs)} circuits, {compared} comparisons")
    print(f"{passed} passed, {len(beyond)} failed")
    return 1 if beyond else 0


if __name__ == "__main__":
    sys.exit(main())
