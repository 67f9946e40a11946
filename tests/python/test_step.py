"""step: the time response, held against the closed forms and against the
frequency-domain solution the sine settles to."""

import math

import numpy as np
import pytest

import keldrix
from command_line import json_of, refusal, run, word


def test_a_series_rc_charges_as_its_closed_form():
    r = keldrix.step("series-rc", R="1k", C="1u", V=5, t=np.linspace(0, 5e-3, 101))
    tau = 1e3 * 1e-6
    np.testing.assert_allclose(r.capacitor_voltage, 5 * (1 - np.exp(-r.t / tau)), rtol=0,
                               atol=1e-12)
    np.testing.assert_allclose(r["I"], 5 / 1e3 * np.exp(-r.t / tau), rtol=1e-12, atol=1e-15)
    assert r.figures["order"] == "first" and math.isclose(r.figures["time_constant"], tau)
    assert math.isclose(r.figures["rise_time"], tau * math.log(9), rel_tol=1e-9)
    # Charged to V before the switch: nothing moves.
    still = keldrix.step("series-rc", R="1k", C="1u", V=5, vc0=5, t=[0, 1e-3])
    assert np.allclose(still.current, 0, atol=1e-15)


def test_an_underdamped_series_rlc_overshoots_as_its_damping_says():
    values = dict(R=20, L="10m", C="1u", V=1)
    r = keldrix.step("series-rlc", **values)
    zeta = keldrix.solve("series-rlc", **values, F=1000).damping_ratio
    f0 = keldrix.solve("series-rlc", **values, F=1000).resonant_frequency
    assert r.figures["of"] == "capacitor_voltage" and r.figures["order"] == "second"
    assert math.isclose(r.figures["damping_ratio"], zeta, rel_tol=1e-12)
    assert math.isclose(r.figures["natural_frequency"], 2 * math.pi * f0, rel_tol=1e-12)
    overshoot = 100 * math.exp(-math.pi * zeta / math.sqrt(1 - zeta * zeta))
    assert math.isclose(r.figures["overshoot_percent"], overshoot, rel_tol=1e-6)
    assert r.figures["damping_regime"] == "underdamped"
    # The default span shows the response settled.
    assert abs(r.capacitor_voltage[-1] - 1) < 0.02


def test_a_switched_sine_settles_to_the_solved_phasor():
    values = dict(R=10, L="10m", V=2, F="1k")
    s = keldrix.solve("series-rl", **values)
    period = 1e-3
    late = 40 * 1e-3 + np.linspace(0, period, 400, endpoint=False)  # 40 time constants on
    r = keldrix.step("series-rl", **values, drive="sine", phase=30, t=late)
    assert math.isclose(r.current.max(), math.sqrt(2) * s.total_current, rel_tol=1e-4)
    assert math.isclose(r.inductor_voltage.max(), math.sqrt(2) * s.inductor_voltage_drop,
                        rel_tol=1e-4)


def test_refusals():
    # Values: the command line's reading, and its text.
    with pytest.raises(ValueError) as refused:
        keldrix.step("series-rc", R="1k", C=0, V=5)
    assert str(refused.value) == refusal("solve", "series-rc", "R=1k", "C=0", "V=5", "F=1")
    with pytest.raises(ValueError, match="impulse of current"):
        keldrix.step("series-rc", R=0, C="1u", V=5)
    with pytest.raises(ValueError, match=r"^t\[1\] = -1: "):
        keldrix.step("series-rc", R=1, C="1u", V=5, t=[0, -1])
    with pytest.raises(ValueError, match="^F: a step has no frequency"):
        keldrix.step("series-rc", R=1, C="1u", V=5, F=50)
    with pytest.raises(ValueError, match="needs F="):
        keldrix.step("series-rc", R=1, C="1u", V=5, drive="sine")
    with pytest.raises(ValueError, match='"step" or "sine"'):
        keldrix.step("series-rc", R=1, C="1u", V=5, drive="square")


STEPS = [
    # (kind, values, drive, phase, vc0, il0, figures_of)
    ("series-rlc", {"R": 20, "L": "10m", "C": "1u", "V": 1}, "step", 0, 0, 0, None),
    ("parallel-rlc", {"R": "1k", "L": "10m", "C": "1u", "V": 5, "RS": 50}, "step", 0, 0, 0,
     "IL"),
    ("series-rl", {"R": 10, "L": "10m", "V": 2, "F": "1k", "DCR": 1}, "sine", 30, 0, 0, None),
    ("series-rc", {"R": "1k", "C": "1u", "V": 5, "ESR": 2}, "step", 0, 1, 0, None),
    ("parallel-lc", {"L": "1m", "C": "1u", "V": 1, "RS": 10}, "step", 0, 0.5, 0.01, None),
]


def step_words(kind, values, drive, phase, vc0, il0, figures_of):
    words = ["step", kind, *(f"{k}={word(v)}" for k, v in values.items())]
    if vc0:
        words.append(f"VC0={word(vc0)}")
    if il0:
        words.append(f"IL0={word(il0)}")
    if drive == "sine":
        words += ["--sine", "--phase", word(phase)]
    if figures_of:
        words += ["--figures-of", figures_of]
    return words


@pytest.mark.parametrize("kind,values,drive,phase,vc0,il0,figures_of", STEPS)
def test_every_number_equals_keldrix_step_json(kind, values, drive, phase, vc0, il0, figures_of):
    words = step_words(kind, values, drive, phase, vc0, il0, figures_of)
    r = keldrix.step(kind, **values, drive=drive, phase=phase, vc0=vc0, il0=il0,
                     figures_of=figures_of, points=37)
    cli = json_of(*words, "--points", "37")
    points = cli["points"]
    assert [p["t"] for p in points] == list(r.t)
    for key in cli["units"]:
        if key != "t":
            assert [p[key] for p in points] == list(r[keldrix._snake(key)]), key
    figures = {keldrix._snake(k): v for k, v in cli["figures"].items()}
    figures["of"] = keldrix._snake(figures["of"])
    figures["damping_regime"] = figures.pop("regime")
    for name, value in figures.items():
        assert r.figures[name] == value, name
    # Any times, as --at gives them.
    at = np.array([0.0, 1e-5, 3.3e-4, 2e-3])
    r = keldrix.step(kind, **values, drive=drive, phase=phase, vc0=vc0, il0=il0, t=at)
    cli = json_of(*words, "--at", ",".join(repr(t) for t in at))
    for key in cli["units"]:
        if key != "t":
            assert [p[key] for p in cli["points"]] == list(r[keldrix._snake(key)]), key


def test_the_chart_is_keldrix_steps_svg():
    values = {"R": 20, "L": "10m", "C": "1u", "V": 1}
    r = keldrix.step("series-rlc", **values)
    status, out, err = run("step", "series-rlc", "R=20", "L=10m", "C=1u", "V=1", "--svg", "-")
    assert status == 0, err
    assert r.chart().text == out
    status, out, err = run("step", "series-rlc", "R=20", "L=10m", "C=1u", "V=1", "--output",
                           "VL,I", "--svg", "-")
    assert r.chart(["VL", "current"]).text == out
