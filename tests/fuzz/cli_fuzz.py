#!/usr/bin/env python3
"""Grammar-based command lines for keldrix, run against the real binary.

Every command (solve, convert, sweep, design, tolerance, step), every
option and every kind of value is drawn from a small grammar that leans
on the extremes: ends hundreds of decades apart (1n to 1e300), spans of
one unit in the last place, tolerances so small the quantity hardly
changes, thread counts up to the limit, values in every spelling, and
runs under a process or descriptor limit. A run fails on

  - a crash (death by a signal), or a status outside 0 to 4;
  - a sanitizer's report, or an uncaught exception's "terminate called";
  - a hang: no exit within --timeout seconds (10);
  - a refusal (status 2) that wrote anything on standard output.

The same seed gives the same command lines. CI runs a bounded number of
them against the sanitizer build (tests/fuzz/CMakeLists.txt); a longer run
by hand, with a seed of its own, for example:

  python3 tests/fuzz/cli_fuzz.py --program build-sanitize/keldrix \\
      --runs 20000 --jobs 6 --seed $RANDOM --runtime-descriptors 10

Each failure is printed as a command line to paste into a shell, with
what was wrong and the end of its standard error; the last line is
"N passed, M failed".
"""

import argparse
import concurrent.futures
import os
import random
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile

KINDS = ["series-rl", "series-rc", "series-lc", "series-rlc",
         "parallel-rl", "parallel-rc", "parallel-lc", "parallel-rlc"]

SANITIZER_MARKS = ["ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "UndefinedBehaviorSanitizer", "terminate called", "Assertion"]

# Values as users write them, ordinary and not.
ORDINARY = ["1", "10", "100", "1k", "4k7", "2R2", "R47", "10R", "0R", "470", "1meg", "2.2e-6",
            "10m", "4u7", "100n", "22p", "1u", "0.47", ".47", "1.5", "230", "50", "60", "1kHz",
            "10 mH", "100fF", "1T", "2.5G", "1e3"]
EXTREME = ["0", "-0", "-1", "1e300", "1e-300", "1.7976931348623157e308", "5e-324",
           "2.2250738585072014e-308", "1e308", "1e-308", "1e999", "1e-999", "nan", "inf", "-inf",
           "", " ", "100f", "1f", "1x5", "1,5", "4k7k", "1e", "0x10", "99999999999999999999",
           "\u00b5", "1\u00b5F", "\u00e9", "1e+308", "123456789012345678901234567890"]


# Well-formed values of each name, for the clean lines.
GOOD = {
    "R": ["1", "10", "100", "1k", "4k7", "2R2", "R47", "10R", "0R", "470", "1meg", "10 kΩ"],
    "L": ["10m", "4u7", "1", "2.2e-6", "100u", "0.47", "1m", "10 mH", "1n", "470m"],
    "C": ["100n", "1u", "22p", "4u7", "1n", "100fF", "10u", "1e-6", "470nF", "1p"],
    "V": ["1", "10", "230", "1.5", "0", "5V"],
    "F": ["50", "60", "1k", "1kHz", "2.5G", "1T", "100", "10meg", "1"],
    "DCR": ["0", "1", "10R", "0.5"], "ESR": ["0", "0.1", "1"], "RS": ["0", "50", "600"],
}


def ulp_above(x, steps=1):
    """The double `steps` units in the last place above x (x > 0)."""
    bits = struct.unpack("<q", struct.pack("<d", x))[0]
    return struct.unpack("<d", struct.pack("<q", bits + steps))[0]


class Grammar:
    def __init__(self, rng, svg_folder):
        self.r = rng
        self.svg_folder = svg_folder
        # A clean line has everything a command needs, spelt well, and its
        # extremes only where they are allowed (ranges, tolerances, runs);
        # the others also try the refusals.
        self.clean = True

    def chance(self, p):
        return self.r.random() < p

    def pick(self, items):
        return self.r.choice(items)

    def value(self):
        roll = self.r.random() * (0.7 if self.clean else 1)
        if roll < 0.6:
            return self.pick(ORDINARY)
        if roll < 0.85:
            return self.pick(EXTREME)
        return repr(10.0 ** self.r.uniform(-320, 308))

    def good(self, name):
        """A value for `name`: well formed on a clean line but now and
        then at an extreme; anything on the others."""
        if self.clean and self.chance(0.9):
            return self.pick(GOOD[name])
        return self.value()

    def form(self):
        """At most one of the output forms on a clean line."""
        if self.clean:
            return [self.pick([[], [], ["--json"], ["--csv"]])]
        return [["--json"], ["--csv"]]

    def kind(self):
        return self.pick(KINDS) if self.clean or self.chance(0.9) else self.pick(["series", "rlc", "x", ""])

    def names(self, kind):
        names = ["V"]
        if "rl" in kind or "lc" in kind or kind.endswith("rlc"):
            names.append("L")
        if "rc" in kind or "lc" in kind or kind.endswith("rlc"):
            names.append("C")
        if "-r" in kind:
            names.append("R")
        return names

    def circuit(self, kind, leave_out=None, inline_tolerances=False):
        words = []
        for name in self.names(kind) + ["F"]:
            if name == leave_out or (not self.clean and self.chance(0.05)):
                continue
            word = f"{name}={self.good(name)}"
            if inline_tolerances and self.chance(0.5):
                word += "\u00b1" + self.percent()
            words.append(word)
        # The real parts, now and then.
        for extra in ["DCR", "ESR", "RS"]:
            if self.chance(0.08):
                words.append(f"{extra}={self.good(extra)}")
        if self.chance(0.03):
            words.append(f"QL={self.pick(['50', '0', '1e300'])}@{self.pick(['1k', '0', 'x'])}")
        if not self.clean and self.chance(0.1):
            words.append(self.pick(["R=1", "X=2", "L", "=5", "F=1=2"]))
        self.r.shuffle(words)
        return words

    def percent(self):
        good = ["5%", "10", "1e-12%", "0%", "99%", "1e-300", "50%", "0.0000001%", "1e-15%"]
        return self.pick(good if self.clean else good + ["100%", "-5%", "1e300%", "nan%", "x%"])

    def digits(self):
        good = ["1", "4", "15"]
        return ["--digits", self.pick(good if self.clean else good + ["0", "16", "-1", "x",
                                                                      "99999999999"])]

    def svg(self):
        where = self.pick(["-", os.path.join(self.svg_folder, f"chart{self.r.randrange(4)}.svg"),
                           "/dev/null", "/nonexistent-folder/x.svg", self.svg_folder])
        return ["--svg", where]

    def range_ends(self, log):
        """--from and --to: ordinary, hundreds of decades apart, or a few
        units in the last place apart."""
        roll = self.r.random()
        if roll < 0.35:
            low = self.pick([1e-9, 1e-12, 1.0, 1e-300, 5e-324, 1e-15])
            high = self.pick([1e300, 1e308, 1.7976931348623157e308, 1e200])
            return repr(low), repr(high)
        if roll < 0.6:
            base = self.pick([1000.0, 1.0, 1e16, 1e-9, 0.47, 1e300, 2.0 ** 53])
            return repr(base), repr(ulp_above(base, self.pick([1, 2, 3, 10])))
        if roll < 0.7:
            return self.value(), self.value()
        low = 10.0 ** self.r.uniform(-6, 4)
        return repr(low), repr(low * 10.0 ** self.r.uniform(0.001, 8))

    def solve(self):
        kind = self.kind()
        words = ["solve", kind] + self.circuit(kind)
        words += self.options(self.form() + [["--screen"], self.digits(), ["--steps"], ["--phasors"]])
        return words

    def convert(self):
        form = self.pick(["rect", "polar"] + ([] if self.clean else ["cartesian"]))
        numbers = ["0", "1", "-5", "3", "1e300", "-1e-300", "1e-320", "1.7976931348623157e308",
                   "-0"]
        first = self.pick(numbers) if self.clean else self.value()
        words = ["convert", form, first, self.pick(["-90", "90", "45", "0", "1e300", "-1e-300",
                                                    "180", "-0"] + numbers)]
        if self.chance(0.1):
            words = words[:-1]
        return words + self.options(self.form() + [["--screen"], self.digits()])

    def sweep(self):
        kind = self.kind()
        vary = self.pick([None, None, "R", "L", "C", "V", "DCR", "ESR", "RS"] +
                         ([] if self.clean else ["F", "X"]))
        words = ["sweep", kind] + self.circuit(kind, leave_out=vary or "F")
        if vary in ("DCR", "ESR", "RS") and self.clean:  # the swept resistance is not given
            given = (f"{vary}=", "QL=") if vary == "DCR" else (f"{vary}=",)
            words = [w for w in words if not w.startswith(given)]
        if vary:
            words += ["--vary", vary]
            if not any(w.startswith("F=") for w in words):
                words.append(f"F={self.good('F')}")
        linear = self.chance(0.35)
        low, high = self.range_ends(not linear)
        words += ["--from", low, "--to", high]
        plot = self.chance(0.6)
        options = [["--linear"]] if linear else []
        if plot:
            options.append(["--plot"] + (["bode"] if self.chance(0.4) else []))
        options += [self.svg(), self.digits(),
                    ["--db", self.pick(["VR", "VL", "VC", "IR", "IL", "IC", "Z"])]]
        if not plot or not self.clean:
            options += self.form() + [["--output", self.pick(["Z,I", "PHASE,PF", "XL", "Z",
                                                              "NOPE"])]]
        if not plot:
            options.append(["--points", self.pick(["2", "61", "1000"] if self.clean else
                                                  ["1", "100001", "x", "2"])])
        if not self.clean:
            options.append(["--screen"])
        return words + self.options(options, keep=[0, 1] if plot else [0])

    def design(self):
        kind = self.kind()
        targets = ["F0", "Q", "BW", "FC", "Z", "PHASE", "F", "R", "L", "C"]
        words = ["design", kind]
        plans = [["F0", "Q", "R"], ["F0", "BW", "L"], ["Q", "R", "C"], ["FC", "R"], ["FC", "C"],
                 ["Z", "PHASE", "F"], ["PHASE", "F", "R"], ["Z", "F", "L"], ["F0", "L"],
                 ["F0", "Z", "PHASE", "F"], ["BW", "L", "C"], ["PHASE", "F", "L"]]
        chosen = self.pick(plans) if self.clean else self.r.sample(targets, self.r.randrange(1, 5))
        for name in chosen:
            if name == "PHASE":
                value = self.pick(["90", "-90", "89.9999", "0", "45", "-45", "1e-300", "180"])
            elif name in GOOD:
                value = self.good(name)
            else:
                value = self.pick(["1k", "5", "0.5", "100", "1e300", "1e-300", "0", "1meg"])
            words.append(f"{name}={value}")
        # The real parts, as known parts; an LC circuit's tank from F0 and Q.
        if kind.endswith("-lc") and self.chance(0.2):
            words = ["design", kind, f"F0={self.good('F')}", f"Q={self.pick(['20', '0.5', '1e6'])}"]
        for extra in ["DCR", "ESR", "RS"]:
            if self.chance(0.15):
                words.append(f"{extra}={self.good(extra)}")
        if self.chance(0.08):
            words.append(f"QL={self.pick(['50', '0', '1e300', '2'])}@{self.pick(['1k', '0', 'x'])}")
        options = [["--series", self.pick(["E6", "E12", "E24", "E48", "E96", "E192", "E7"])],
                   self.digits()] + self.form()
        return words + self.options(options)

    def tolerance(self):
        kind = self.kind()
        words = ["tolerance", kind] + self.circuit(kind, inline_tolerances=True)
        inline = {w.split("=")[0] for w in words if "\u00b1" in w}
        names = [n for n in self.names(kind) + ["F"] if n not in inline]
        if not self.clean:
            names += ["X", "R", "L"]
        self.r.shuffle(names)
        for name in names[:self.r.randrange(0 if inline else 1, 3)]:
            words += ["--tol", f"{name}={self.percent()}"]
        runs = self.pick(["1", "2", "100", "1000", "5000", "20000"] + ([] if self.clean else
                                                                       ["0", "x"]))
        words += ["--runs", runs]
        quantity = self.pick(["I", "Z", "VC", "VL", "VR", "F0", "PHASE", "PF", "Q", "NOPE"])
        outputs = self.pick(["Z,I,PHASE", "F0", "i,z", "PF,Q,S,P", "VR,VR", "Z,", "NOPE",
                             "VT,PR", "XL,XC"])
        options = [["--plot", quantity], self.svg(), ["--normal"], ["--output", outputs],
                   ["--seed", self.pick(["1", "0", "18446744073709551615", "-1"])],
                   ["--threads", self.pick(["1", "2", "8", "256", "257", "0"])],
                   self.digits()] + self.form()
        return words + self.options(options)

    def step(self):
        kind = self.kind()
        words = ["step", kind] + self.circuit(kind)
        options = [["--sine"], ["--phase", self.pick(["0", "90", "1e300", "nan"])],
                   ["--from", self.pick(["0", "1e-9", "1", "-1"])],
                   ["--to", self.pick(["1e-3", "1", "1e300", "1e-300", "0"])],
                   ["--points", self.pick(["2", "101", "1000", "1"])],
                   ["--plot"], self.digits()] + self.form()
        return words + self.options(options)

    def options(self, options, keep=()):
        """Some of `options` in any order; those at `keep` always."""
        chosen = [o for k, o in enumerate(options) if k in keep or self.chance(0.25)]
        self.r.shuffle(chosen)
        return [word for option in chosen for word in option]

    def command_line(self, commands):
        self.clean = self.chance(0.7)
        words = getattr(self, self.pick(commands))()
        if not self.clean and self.chance(0.05):
            words.insert(self.r.randrange(1, len(words) + 1), self.pick(["--help", "--", "-x"]))
        return words


def limited(words, rng, root, runtime_descriptors=0):
    """Now and then a resource limit in front of the command: few
    processes (as a user id of its own, so that only this run counts) or
    few descriptors."""
    roll = rng.random()
    if root and roll < 0.06:
        uid = str(61000 + rng.randrange(4000))
        return ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups",
                "prlimit", f"--nproc={rng.choice([1, 2, 3])}", "--"] + words
    if roll < 0.1:
        # (The loader needs a fourth descriptor, and a sanitizer's run-time
        # a fifth. The sanitizers' vptr check also opens a pipe for each
        # object it checks, in every thread at once: without descriptors
        # for those it reports sound objects as invalid, so a sanitizer
        # build is given --runtime-descriptors more.)
        allowed = rng.choice([5, 6]) + runtime_descriptors
        return ["prlimit", f"--nofile={allowed}", "--"] + words
    return words


def run_one(program, words, limit_prefix, timeout):
    environment = dict(os.environ)
    # The leak checker's own thread cannot start under a process limit.
    environment["ASAN_OPTIONS"] = "detect_leaks=0" if limit_prefix else \
        environment.get("ASAN_OPTIONS", "")
    environment.pop("NO_COLOR", None)
    argv = limit_prefix + [program] + words
    try:
        done = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout, env=environment)
    except subprocess.TimeoutExpired:
        return f"no exit within {timeout:g} s", b"", None
    err = done.stderr.decode("utf-8", "replace")
    if done.returncode < 0:
        return f"killed by signal {-done.returncode}", done.stderr, done.returncode
    if any(mark in err for mark in SANITIZER_MARKS):
        return f"a sanitizer report or an uncaught exception (status {done.returncode})", \
            done.stderr, done.returncode
    if done.returncode > 4:
        return f"status {done.returncode}, outside 0 to 4", done.stderr, done.returncode
    if done.returncode == 2 and done.stdout:
        return "a refusal with output on standard output", done.stderr, done.returncode
    return None, b"", done.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--timeout", type=float, default=10)
    parser.add_argument("--show", action="store_true", help="print every command line")
    parser.add_argument("--runtime-descriptors", type=int, default=0,
                        help="descriptors added to every descriptor limit for the"
                        " sanitizers' own use (10 for a sanitizer build)")
    parser.add_argument("--skip", action="append", default=[],
                        help="leave this command out (may be given again)")
    args = parser.parse_args()

    program = os.path.abspath(args.program)
    root = os.geteuid() == 0 and all(shutil.which(tool) for tool in ("setpriv", "prlimit"))
    commands = ["solve", "convert", "sweep", "design", "tolerance"]
    step = subprocess.run([program, "step", "--help"], capture_output=True)
    if step.returncode == 0:
        commands.append("step")
    commands = [c for c in commands if c not in args.skip]

    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory(prefix="keldrix-fuzz-") as folder:
        grammar = Grammar(rng, folder)
        # Drawn in order first, so that the seed alone fixes every line.
        lines = []
        for _ in range(args.runs):
            words = grammar.command_line(commands)
            limit = limited([], rng, root, args.runtime_descriptors) if rng.random() < 0.5 else []
            lines.append((words, limit))
        failures = 0
        statuses = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            results = pool.map(lambda line: run_one(program, line[0], line[1], args.timeout),
                               lines)
            for (words, prefix), (fault, err, status) in zip(lines, results):
                statuses[status] = statuses.get(status, 0) + 1
                if args.show:
                    print(shlex.join(prefix + [args.program] + words))
                if fault is None:
                    continue
                failures += 1
                if failures <= 40:
                    print(f"FAIL ({fault}): {shlex.join(prefix + [args.program] + words)}")
                    tail = err.decode("utf-8", "replace").strip().splitlines()[-6:]
                    for line in tail:
                        print(f"    {line[:300]}")
        print("statuses: " + ", ".join(f"{k}: {v}" for k, v in sorted(
            statuses.items(), key=lambda item: (item[0] is None, item[0] or 0))))
        print(f"{args.runs - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
