"""design: the module's parts are the command line's, to the bit."""

import math

import numpy as np
import pytest

import keldrix
from command_line import json_of, refusal, word

DESIGNS = [
    ("series-rlc", {"F0": "1k", "Q": 5, "R": 50}, "E12"),
    ("parallel-rlc", {"F0": 455e3, "BW": "10k", "C": "1n"}, None),
    ("series-rc", {"FC": 3183.0988618379067, "C": "100n"}, "E24"),
    ("parallel-rl", {"Z": 30, "PHASE": 40, "F": 60}, "E96"),
    ("series-lc", {"F0": "50k", "L": "1m"}, None),
    # Real parts, kept as given: the targets as measured.
    ("parallel-lc", {"F0": "455k", "Q": 80, "DCR": 2, "ESR": 0.05}, "E24"),
    ("parallel-rlc", {"F0": "1k", "Q": 20, "R": "10k", "QL": "50@1k"}, "E12"),
    ("series-rlc", {"F0": "1k", "Q": 5, "R": 50, "DCR": 5, "RS": 50}, None),
]


def snake(key):
    return "".join("_" + c.lower() if c.isupper() else c for c in key)


@pytest.mark.parametrize("kind,given,series", DESIGNS)
def test_the_parts_are_the_command_lines(kind, given, series):
    made = keldrix.design(kind, series=series, **given)
    words = ["design", kind, *(f"{k}={word(v)}" for k, v in given.items())]
    cli = json_of(*words, *(["--series", series] if series else []))
    assert made.parts == cli["parts"]
    assert made.designed == cli["designed"]
    assert made.given == {snake(k): v for k, v in cli["given"].items()}
    if series:
        assert made.standard["parts"] == cli["standard"]["parts"]
        assert made.standard["achieved"] == {
            snake(k): {"wanted": v["wanted"], "achieved": v["achieved"],
                       "error_percent": v["errorPercent"]}
            for k, v in cli["standard"]["achieved"].items()}
    else:
        assert made.standard is None and "standard" not in cli
    # The designed parts meet the targets: solved at the design's frequency,
    # each target is what was asked (to rounding).
    for target, reached in made.achieved.items():
        assert math.isclose(reached["achieved"], reached["wanted"], rel_tol=1e-9, abs_tol=1e-9)


def test_a_design_with_real_parts_solves_back_to_its_measured_targets():
    made = keldrix.design("parallel-lc", F0="455k", Q=80, DCR=2, RS=50)
    assert made.parts["coilResistance"] == 2 and made.parts["sourceResistance"] == 50
    solved = made.solve(V=1)
    assert math.isclose(solved.peak_frequency, 455e3, rel_tol=1e-10)
    assert math.isclose(solved.loaded_quality_factor, 80, rel_tol=1e-10)
    assert solved.source_power > 0  # RS is in the circuit solved


def test_a_design_solves_as_a_circuit():
    made = keldrix.design("series-rlc", F0="1k", Q=5, R=50)
    solved = made.solve(V=1)
    assert math.isclose(solved.resonant_frequency, 1000, rel_tol=1e-12)
    assert math.isclose(solved.quality_factor, 5, rel_tol=1e-12)


REFUSED = [
    ("series-rlc", {"F0": "1k", "R": 50}, None),
    ("series-rlc", {"F0": "1k", "Q": 5, "R": 50, "L": "1m"}, None),
    ("series-rlc", {"F00": "1k", "Q": 5}, None),
    ("series-rlc", {"F0": "1kk", "Q": 5, "R": 50}, None),
    ("series-rlc", {"F0": "1k", "Q": 5, "R": 50}, "E7"),
    ("parallel-rl", {"Z": 30, "PHASE": 95, "F": 60}, None),
    ("series-rlx", {"F0": "1k"}, None),
]


@pytest.mark.parametrize("kind,given,series", REFUSED)
def test_refusals_carry_the_command_lines_text(kind, given, series):
    with pytest.raises(ValueError) as refused:
        keldrix.design(kind, series=series, **given)
    words = ["design", kind, *(f"{k}={word(v)}" for k, v in given.items())]
    assert str(refused.value) == refusal(*words, *(["--series", series] if series else []))


def test_a_grid_of_targets_is_every_design_at_once():
    f0 = np.array([100.0, 1e3, 1e4])
    q = np.array([[0.5], [5.0]])
    grid = keldrix.design("series-rlc", F0=f0, Q=q, R=50, series="E24")
    assert grid.shape == (2, 3) and grid.refusals == {}
    for i, j in np.ndindex(grid.shape):
        one = keldrix.design("series-rlc", F0=f0[j], Q=q[i, 0], R=50, series="E24")
        for part, value in one.parts.items():
            assert grid.parts[part][i, j] == value
            assert grid.standard[part][i, j] == one.standard["parts"][part]
    assert np.array_equal(grid.given["resonant_frequency"], np.broadcast_to(f0, (2, 3)))


def test_a_grid_names_the_points_without_a_design_and_refuses_a_bad_combination():
    grid = keldrix.design("parallel-rl", Z=30, PHASE=[40, 95, -10], F=60)
    assert list(grid.refusals) == [(1,), (2,)]
    assert grid.refusals[(1,)] == refusal("design", "parallel-rl", "Z=30", "PHASE=95", "F=60")
    assert np.isnan(grid.parts["inductance"][1]) and not np.isnan(grid.parts["inductance"][0])
    with pytest.raises(ValueError) as refused:
        keldrix.design("series-rlc", F0=[1, 2], R=50)
    assert str(refused.value) == refusal("design", "series-rlc", "F0=1", "R=50")
