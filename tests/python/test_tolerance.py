"""tolerance: the same seed gives the command line's percentiles; the runs
come back as one numpy array."""

import math

import numpy as np
import pytest

import keldrix
from command_line import json_of, refusal

STUDIES = [
    # (kind, values, tolerances, law, runs, seed)
    ("series-rlc", {"R": "100±5%", "L": "10m", "C": "1u", "V": 10, "F": "1.6k"}, {"C": 10},
     "uniform", 20000, 7),
    ("parallel-lc", {"L": "1m", "C": "1u", "V": 1, "F": 5000}, {"L": "2%", "F": 1}, "normal",
     5000, 123456789012),
    ("series-rc", {"R": "1k", "C": "100n", "V": 5, "F": 1000}, {"R": 1, "C": 20, "V": 3},
     "normal", 3000, 0),
    # Real parts toleranced; a lossless tank whose worst case has no bound.
    ("series-rlc", {"R": 100, "L": "10m", "C": "1u", "V": 1, "F": "1k", "DCR": 2, "ESR": "0.1"},
     {"DCR": 10, "ESR": 20, "L": 5}, "uniform", 2000, 3),
    ("parallel-lc", {"L": "1m±5%", "C": "1u", "V": 1, "F": "5k"}, {}, "uniform", 1000, 1),
]


def command_words(kind, values, tolerances, law, runs, seed):
    words = ["tolerance", kind, *(f"{k}={v}" for k, v in values.items())]
    for name, percent in tolerances.items():
        words += ["--tol", f"{name}={percent}"]
    if law == "normal":
        words.append("--normal")
    return words + ["--runs", str(runs), "--seed", str(seed)]


@pytest.mark.parametrize("kind,values,tolerances,law,runs,seed", STUDIES)
def test_the_same_seed_gives_the_command_lines_spreads(kind, values, tolerances, law, runs, seed):
    study = keldrix.tolerance(kind, tol=tolerances, law=law, runs=runs, seed=seed, threads=3,
                              **values)
    cli = json_of(*command_words(kind, values, tolerances, law, runs, seed), "--threads", "2")
    assert list(study.spreads) == [keldrix.QUANTITIES[n].name for n in study.spreads]
    assert [keldrix.QUANTITIES[n].key for n in study.spreads] == list(cli["quantities"])
    for name, spread in study.spreads.items():
        want = cli["quantities"][keldrix.QUANTITIES[name].key]
        assert spread.with_value == want["withValue"]
        got = [spread.nominal, spread.minimum, spread.p1, spread.p5, spread.p50, spread.p95,
               spread.p99, spread.maximum, spread.corner_lowest, spread.corner_highest,
               spread.worst_lowest, spread.worst_highest, spread.worst_unbounded]
        expected = [want.get(k) for k in ("nominal", "min", "p1", "p5", "p50", "p95", "p99",
                                          "max", "cornerLowest", "cornerHighest", "worstLowest",
                                          "worstHighest", "worstUnbounded")]
        assert got == expected, name
    letters = {"resistance": "R", "inductance": "L", "capacitance": "C", "voltage": "V",
               "frequency": "F", "coilResistance": "DCR", "capacitorResistance": "ESR",
               "sourceResistance": "RS"}
    assert study.tolerances == {letters[k]: v for k, v in cli["tolerances"].items()}


def test_the_runs_are_the_numbers_the_percentiles_are_taken_of():
    study = keldrix.tolerance("parallel-rlc", R="1k±5%", L="1m±10%", C="1u±10%", V=1, F=5000,
                              runs=4001, seed=5, keep_runs=True)
    runs = study.runs
    assert runs.shape == (len(study.columns), 4001) and runs.flags.c_contiguous
    assert runs.flags.owndata  # made in place, no copy behind it
    for name in study.columns:
        column = study.run_values(name)
        assert np.shares_memory(column, runs)
        values = np.sort(column[~np.isnan(column)])
        spread = study.spreads[name]
        assert spread.with_value == values.size
        # Percentiles by nearest rank: the ⌈p·n/100⌉-th smallest value.
        for p, got in zip((1, 5, 50, 95, 99), (spread.p1, spread.p5, spread.p50, spread.p95,
                                                spread.p99)):
            assert got == values[math.ceil(p * values.size / 100) - 1], (name, p)
        assert (spread.minimum, spread.maximum) == (values[0], values[-1])


def test_the_threads_do_not_change_the_numbers():
    one = keldrix.tolerance("series-rl", R="10±5%", L="1m±5%", V=1, F=1000, runs=30000, seed=9,
                            threads=1, keep_runs=True)
    many = keldrix.tolerance("series-rl", R="10±5%", L="1m±5%", V=1, F=1000, runs=30000, seed=9,
                             threads=7, keep_runs=True)
    assert np.array_equal(one.runs, many.runs)
    assert [s.percentiles() for s in one.spreads.values()] == \
        [s.percentiles() for s in many.spreads.values()]
    other = keldrix.tolerance("series-rl", R="10±5%", L="1m±5%", V=1, F=1000, runs=30000, seed=10)
    assert other["Z"].p50 != one["Z"].p50


REFUSED = [
    ("series-rl", {"R": 10, "L": "1m", "V": 1, "F": 50}, {}, "uniform", 100),
    ("series-rl", {"R": 10, "L": "1m", "V": 1, "F": 50}, {"C": 5}, "uniform", 100),
    ("series-rl", {"R": 10, "L": "1m", "V": 1, "F": 50}, {"R": 100}, "uniform", 100),
    ("series-rl", {"R": 10, "L": "1m", "V": 1, "F": 50}, {"R": 40}, "normal", 100),
    ("series-rl", {"R": 10, "L": "1m", "V": 1, "F": 50}, {"R": "five"}, "uniform", 100),
    ("series-rl", {"R": 10, "L": "1m", "V": 1, "F": 50}, {"X": 5}, "uniform", 100),
    ("series-rl", {"R": "10±5%", "L": "1m", "V": 1, "F": 50}, {"R": 5}, "uniform", 100),
    ("series-rl", {"R": "10±5%", "L": "1m", "V": 1}, {}, "uniform", 100),
]


@pytest.mark.parametrize("kind,values,tolerances,law,runs", REFUSED)
def test_refusals_carry_the_command_lines_text(kind, values, tolerances, law, runs):
    with pytest.raises(ValueError) as refused:
        keldrix.tolerance(kind, tol=tolerances, law=law, runs=runs, **values)
    words = command_words(kind, values, tolerances, law, runs, 1)
    assert str(refused.value) == refusal(*words)


def test_no_runs_and_an_unknown_law_are_refused():
    with pytest.raises(ValueError, match="^the number of runs must be at least 1$"):
        keldrix.tolerance("series-rl", R="10±5%", L="1m", V=1, F=50, runs=0)
    with pytest.raises(ValueError, match="uniform"):
        keldrix.tolerance("series-rl", R="10±5%", L="1m", V=1, F=50, law="gaussian")
