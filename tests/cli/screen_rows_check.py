"""The rows `keldrix solve` and `keldrix convert` print, held against the
screens keldrix-replay shows after the same values are typed.

Each case types its values into the program's fields through the replay
tool, reads the Input Values and Output Values windows (or the conversion's
result rows) off the final screen, and expects the command line's rows to
be those cells, character for character.
"""

import argparse
import os
import subprocess
import sys
import unittest

# Menu key, the field letters in the order the data entry window asks.
KINDS = {
    "series-rl": ("1", "RLVF"), "series-rc": ("2", "RCVF"),
    "series-lc": ("3", "LCVF"), "series-rlc": ("4", "RLCVF"),
    "parallel-rl": ("5", "RLVF"), "parallel-rc": ("6", "RCVF"),
    "parallel-lc": ("7", "LCVF"), "parallel-rlc": ("8", "RLCVF"),
}

# (kind, values by letter): every kind, every formatter's tiers and the
# fixed marks (<<1Ω, >>1000A, >>1000W), blank rows of faulted steps,
# multiplier letters of both entry routines, and overflowing templates.
CIRCUITS = [
    ("series-rlc", dict(R="100", L="10m", C=".47u", V="120", F="1.25k")),
    ("series-rlc", dict(R="1", L="1m", C="1u", V="600", F="5033")),
    ("series-rlc", dict(R="2.2M", L="1", C="1p", V=".5", F="10")),
    ("series-rlc", dict(R="0.0", L="10m", C="1u", V="10", F="1k")),
    ("series-rl", dict(R="470", L="100m", V="12", F="60")),
    ("series-rl", dict(R="1k", L="2u", V="5", F="1M")),
    ("series-rl", dict(R="0.5", L="1n", V="1", F="5")),
    ("series-rl", dict(R="-5", L="1m", V="10", F="50")),
    ("series-rc", dict(R="10k", C="10n", V="230", F="50")),
    ("series-rc", dict(R="33", C="4700u", V="600", F="1k")),
    ("series-rc", dict(R="1", C="1p", V="1m", F="1")),
    ("series-lc", dict(L="10m", C="1u", V="10", F="1591")),
    ("series-lc", dict(L="1", C="1u", V="120", F="60")),
    ("series-lc", dict(L="1u", C="1000", V="1u", F="2M")),
    ("parallel-rl", dict(R="100", L="10m", V="120", F="1.25k")),
    ("parallel-rl", dict(R="1", L="1u", V="600", F="1k")),
    ("parallel-rl", dict(R="1M", L="10", V="3", F="10")),
    ("parallel-rc", dict(R="2.2k", C=".22u", V="9", F="1k")),
    ("parallel-rc", dict(R="1", C="1", V="600", F="1k")),
    ("parallel-rc", dict(R="50", C="100p", V="5", F="100M")),
    ("parallel-lc", dict(L="1m", C="10u", V="3", F="2k")),
    ("parallel-lc", dict(L="10m", C="1u", V="10", F="1592")),
    ("parallel-lc", dict(L="1u", C="1u", V="600", F="10")),
    ("parallel-rlc", dict(R="330", L="25m", C="1u", V="15", F="800")),
    ("parallel-rlc", dict(R="10", L="1m", C="1m", V="600", F="5")),
    ("parallel-rlc", dict(R="1M", L="1", C="1p", V="1", F="159k")),
    ("parallel-rlc", dict(R="1k", L="-1", C="1u", V="1", F="1k")),
]

# (way, first value, second value).
CONVERSIONS = [
    ("rect", "100", "-50"), ("rect", "3.3k", "2.2M"), ("rect", "-10", "10"),
    ("rect", "0.0", "5"), ("rect", "1", "0.0"), ("rect", "1M", "1M"),
    ("polar", "1k", "45"), ("polar", "470", "-90"), ("polar", "33", "76.3"),
    ("polar", "2.2M", "-45.9"), ("polar", ".5", "10"),
]


def replay_screen(replay, assets, script):
    run = subprocess.run([replay], cwd=assets, input=script.encode(), capture_output=True,
                         check=True, timeout=60)
    lines = run.stdout.decode().split("\n")
    last = max(i for i, line in enumerate(lines) if line.startswith("-- screen "))
    return lines[last + 1:last + 26]


def cells(screen, row, first, last):
    """Columns first..last (1-based) of a screen row, without the blanks
    around them and without the window's right frame where it remains."""
    text = screen[row - 1][first - 1:last].rstrip()
    if text.endswith(("│", "║")):
        text = text[:-1]
    return text.strip()


def command(program, *words):
    run = subprocess.run([program, *words], capture_output=True, timeout=30)
    if run.returncode not in (0, 1):
        raise AssertionError(f"{words}: status {run.returncode}: {run.stderr.decode()}")
    return run.stdout.decode().split("\n")


class ScreenRows(unittest.TestCase):
    def test_solve_rows_are_the_results_windows_rows(self):
        for kind, values in CIRCUITS:
            with self.subTest(kind=kind, values=values):
                key, order = KINDS[kind]
                script = "1" + key + "".join(values[v] + "<Enter>" for v in order) + "x"
                screen = replay_screen(ARGS.replay, ARGS.assets, script)
                expected = ["[ Input Values ]"]
                expected += [cells(screen, row, 6, 37) for row in range(3, 8)]
                expected += ["[ Output Values ]"]
                expected += [cells(screen, row, 44, 80) for row in range(11, 23)]
                printed = command(ARGS.program, "solve", kind, "--screen",
                                  *(f"{v}={values[v]}" for v in order))
                self.assertEqual(printed[:len(expected)], expected)

    def test_convert_rows_are_the_conversion_screens_rows(self):
        for way, first, second in CONVERSIONS:
            with self.subTest(way=way, first=first, second=second):
                key = "1" if way == "rect" else "2"
                script = "2" + key + first + "<Enter>" + second + "<Enter>"
                screen = replay_screen(ARGS.replay, ARGS.assets, script)
                expected = [cells(screen, 5, 26, 54).strip("═╒╕ "),
                            cells(screen, 8, 28, 55), cells(screen, 9, 28, 55)]
                printed = command(ARGS.program, "convert", "--screen", way, first, second)
                self.assertEqual(printed[:3], expected)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--assets", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
