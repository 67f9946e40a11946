"""solve: every number the module gives is the command line's, to the bit."""

import math
import random
import struct

import pytest

import keldrix
from command_line import json_of, refusal, word

LETTERS = {"series-rl": "RLVF", "series-rc": "RCVF", "series-lc": "LCVF", "series-rlc": "RLCVF",
           "parallel-rl": "RLVF", "parallel-rc": "RCVF", "parallel-lc": "LCVF",
           "parallel-rlc": "RLCVF"}


def bits(x):
    """The double's bits; a zero as zero, since JSON writes -0.0 as 0."""
    return struct.pack("<d", x if x != 0 else 0.0)


def circuits():
    """Seeded random circuits of every kind, and the ones that fault."""
    rng = random.Random(39)
    cases = []
    for kind, letters in LETTERS.items():
        for _ in range(4):
            values = {"R": 10 ** rng.uniform(-1, 5), "L": 10 ** rng.uniform(-6, 0),
                      "C": 10 ** rng.uniform(-12, -3), "V": rng.uniform(0, 240),
                      "F": 10 ** rng.uniform(0, 7)}
            cases.append((kind, {k: values[k] for k in letters}))
    # Texts as engineers write them, read the same way by both.
    cases.append(("series-rlc", {"R": "4k7", "L": "10 mH", "C": "2u2", "V": "12V", "F": "1.6kHz"}))
    # Faults: a short (series LC at resonance), an open circuit (parallel LC
    # at resonance), a resistor of 0 Ω across the source, a source of 0 V.
    f0 = 1 / (2 * math.pi * math.sqrt(1e-3 * 1e-6))
    cases.append(("series-lc", {"L": 1e-3, "C": 1e-6, "V": 1, "F": f0}))
    cases.append(("parallel-lc", {"L": 1e-3, "C": 1e-6, "V": 1, "F": f0}))
    cases.append(("parallel-rlc", {"R": 0, "L": 1e-3, "C": 1e-6, "V": 1, "F": 50}))
    cases.append(("series-rlc", {"R": 0, "L": 1e-3, "C": 1e-6, "V": 0, "F": 50}))
    # Real parts: a coil's resistance (or its Q at a frequency), a
    # capacitor's ESR, a source's resistance.
    for kind in ("series-rlc", "parallel-rlc", "series-lc", "parallel-rl"):
        values = dict(cases[list(LETTERS).index(kind) * 4][1])
        if "L" in values:
            values["DCR"] = rng.uniform(0.1, 20)
        if "C" in values:
            values["ESR"] = "0.5"
        values["RS"] = 50
        cases.append((kind, values))
    cases.append(("parallel-rlc", {"R": "10k", "L": "1m", "C": "1u", "V": 1, "F": "5k",
                                   "QL": "40@5k"}))
    return cases


@pytest.mark.parametrize("kind,values", circuits())
def test_every_number_equals_solve_json(kind, values):
    solved = keldrix.solve(kind, **values)
    cli = json_of("solve", kind, *(f"{k}={word(v)}" for k, v in values.items()))
    expected = dict(cli["quantities"])
    expected.update({k: v for k, v in cli.get("resonance", {}).items() if k != "regime"})
    assert [keldrix.QUANTITIES[n].key for n in solved.quantities] == list(expected)
    for name, value in solved.quantities.items():
        want = expected[keldrix.QUANTITIES[name].key]
        if want["fault"] is None:
            assert value is not None and bits(value) == bits(want["value"]), name
            assert name not in solved.faults
        else:
            assert value is None and getattr(solved, name) is None
            assert solved.faults[name] == want["fault"], name
    assert {k: bits(v) for k, v in solved.inputs.items()} == {
        keldrix._snake(k): bits(v) for k, v in cli["inputs"].items()}
    # The command line's sense is null where the power factor has no value.
    sense = cli["quantities"]["powerFactor"].get("sense")
    if sense is not None:
        assert solved.power_factor_sense == sense
    if "resonance" in cli and "regime" in cli["resonance"]:
        assert solved.damping_regime == cli["resonance"]["regime"]


def test_the_result_reads_by_name_symbol_and_key_and_as_plain_data():
    s = keldrix.solve("series-rlc", R=100, L="10m", C="1u", V=10, F="1.6k")
    assert s.impedance == s["Z"] == s["impedance"] == s.to_dict()["quantities"]["impedance"]
    assert s.impedance_complex == complex(s.impedance_real, s.impedance_imaginary)
    # A quantity the kind lacks reads as None and is not part of the report.
    assert s.resistor_current is None and "resistor_current" not in s.quantities
    # The current's phasor lags by the phase angle (inductive above f0).
    i = s.phasor("I")
    assert math.isclose(abs(i), s.total_current, rel_tol=1e-15)
    assert math.isclose(-math.degrees(math.atan2(i.imag, i.real)), s.phase_angle, rel_tol=1e-12)
    with pytest.raises(KeyError):
        s["nonsense"]


REFUSED = [
    ("series-rlc", {"R": 100, "L": "10m", "C": 0, "V": 10, "F": "1.6k"}),
    ("series-rlc", {"R": -1, "L": "10m", "C": "1u", "V": 10, "F": "1.6k"}),
    ("series-rlc", {"R": 100, "L": "10m", "C": "1u", "V": 10}),
    ("series-rc", {"R": 100, "L": "10m", "C": "1u", "V": 10, "F": 50}),
    ("series-rlc", {"R": "4k7x", "L": "10m", "C": "1u", "V": 10, "F": 50}),
    ("series-rlc", {"R": 100, "L": "10F", "C": "1u", "V": 10, "F": 50}),
    ("series-rlc", {"X": 1, "R": 100, "L": "10m", "C": "1u", "V": 10, "F": 50}),
    ("series-rlx", {"R": 100, "L": "10m", "C": "1u", "V": 10, "F": 50}),
    ("parallel-rl", {"R": 100, "L": float("inf"), "V": 10, "F": 50}),
    ("parallel-rl", {"R": 100, "L": float("nan"), "V": 10, "F": 50}),
]


@pytest.mark.parametrize("kind,values", REFUSED)
def test_refusals_carry_the_command_lines_text(kind, values):
    with pytest.raises(ValueError) as refused:
        keldrix.solve(kind, **values)
    assert str(refused.value) == refusal("solve", kind,
                                         *(f"{k}={word(v)}" for k, v in values.items()))


def test_values_that_are_neither_numbers_nor_texts_are_type_errors():
    with pytest.raises(TypeError):
        keldrix.solve("series-rl", R=True, L=1, V=1, F=1)
    with pytest.raises(TypeError):
        keldrix.solve("series-rl", R=object(), L=1, V=1, F=1)
