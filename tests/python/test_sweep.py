"""sweep: the module's points are the command line's, over a range or an array."""

import math

import numpy as np
import pytest

import keldrix
from command_line import json_of, refusal, run, word


def cli_sweep(kind, values, swept, start, stop, points, linear=False, transfer=None):
    """keldrix sweep ... --csv with every quantity of the kind as a column:
    the swept values, {key: values}, the faults by point, the transfer."""
    symbols = [q.symbol for q in keldrix.QUANTITIES.values() if keldrix._keldrix.applies(kind, q.key)]
    words = ["sweep", kind, *(f"{k}={word(v)}" for k, v in values.items()),
             "--from", word(start), "--to", word(stop), "--points", str(points), "--csv",
             "--output", ",".join(symbols)]
    if swept != "F":
        words += ["--vary", swept]
    if linear:
        words.append("--linear")
    if transfer:
        words += ["--db", transfer]
    status, out, err = run(*words)
    assert status in (0, 1), err
    lines = out.split("\n\n")[0].strip().splitlines()
    head = lines[0].split(",")
    rows = [line.split(",") for line in lines[1:]]
    columns = {name: [row[i] for row in rows] for i, name in enumerate(head)}
    faults = {}
    for point, text in enumerate(columns["faults"]):
        if text:
            faults[point] = dict(item.split(": ") for item in text.split("; "))
    return columns, faults


def number(text):
    return math.nan if text == "" else float(text)


def same_bits(actual, texts):
    """The arrays agree to the bit (NaN where the command line has no number)."""
    expected = np.array([number(t) for t in texts])
    assert actual.shape == expected.shape
    nan = np.isnan(expected)
    assert np.array_equal(np.isnan(actual), nan)
    # + 0.0 makes a zero +0.0: the command line writes either zero as 0.
    a, e = actual[~nan] + 0.0, expected[~nan] + 0.0
    assert np.array_equal(a.view(np.uint64), e.view(np.uint64))


SWEEPS = [
    ("series-rlc", {"R": 100, "L": "10m", "C": "1u", "V": 10}, "F", 10, "100k", 97, False, "VC"),
    ("parallel-rlc", {"R": "1k", "L": "1m", "C": "10n", "V": 5}, "F", 1e3, 1e6, 64, False, "IL"),
    ("series-lc", {"L": "1m", "C": "1u", "V": 1}, "F", 4000, 6000, 41, True, "VC"),
    ("parallel-lc", {"L": "1m", "C": "1u", "V": 1}, "F", 4000, 6000, 41, True, None),
    ("series-rc", {"C": "100n", "V": 1, "F": 1000}, "R", 0, "10k", 33, True, "VR"),
    ("parallel-rl", {"R": 50, "V": 1, "F": 60}, "L", "1m", "1", 25, False, None),
    ("series-rlc", {"R": 10, "L": "1m", "C": "1u", "F": 5e3}, "V", 0, 240, 9, True, None),
    ("parallel-rc", {"R": 470, "V": 3, "F": 1e4}, "C", "1p", "1u", 30, False, "IC"),
]


@pytest.mark.parametrize("kind,values,swept,start,stop,points,linear,transfer", SWEEPS)
def test_a_range_and_an_array_give_the_command_lines_points(kind, values, swept, start, stop,
                                                          points, linear, transfer):
    columns, faults = cli_sweep(kind, values, swept, start, stop, points, linear, transfer)
    key = next(iter(columns))
    spacing = "linear" if linear else "log"
    over_range = keldrix.sweep(kind, transfer=transfer,
                               **values, **{swept: keldrix.Range(start, stop, points, spacing)})
    # The command line's own swept values, as a numpy array.
    over_array = keldrix.sweep(kind, transfer=transfer, **values,
                               **{swept: np.array([float(t) for t in columns[key]])})
    for result in (over_range, over_array):
        assert result.swept == key
        same_bits(result.values, columns[key])
        for name in result.columns:
            same_bits(getattr(result, name), columns[keldrix.QUANTITIES[name].key])
        by_key = {q.key: q.name for q in keldrix.QUANTITIES.values()}
        assert result.faults == {
            point: {by_key[k]: fault for k, fault in named.items() if k in by_key}
            for point, named in faults.items()
            if any(k in by_key for k in named)}
        if transfer:
            same_bits(result.transfer_gain, columns["transferGain"])
            same_bits(result.transfer_phase, columns["transferPhase"])
        if "powerFactorSense" in columns:
            assert list(result.power_factor_sense()) == columns["powerFactorSense"]


def test_any_array_of_points_in_any_order_and_dtype():
    f = np.array([5000, 50, 500_000, 50], dtype=np.int32)
    w = keldrix.sweep("series-rl", R=10, L="1m", V=1, F=f)
    for i, point in enumerate(f):
        s = keldrix.solve("series-rl", R=10, L="1m", V=1, F=int(point))
        assert w.impedance[i] == s.impedance and w.phase_angle[i] == s.phase_angle
    # At the resonance of a parallel LC: the faults of solve, and NaN.
    f0 = 1 / (2 * math.pi * math.sqrt(1e-3 * 1e-6))
    w = keldrix.sweep("parallel-lc", L=1e-3, C=1e-6, V=1, F=[f0 / 2, f0])
    s = keldrix.solve("parallel-lc", L=1e-3, C=1e-6, V=1, F=f0)
    assert s.faults and w.faults == {1: s.faults}
    assert all(math.isnan(getattr(w, n)[1]) for n in s.faults)
    assert not any(math.isnan(getattr(w, n)[0]) for n in w.columns)
    # A strided view is read as it stands.
    g = np.logspace(1, 5, 20)[::3]
    assert np.array_equal(keldrix.sweep("series-rl", R=10, L="1m", V=1, F=g).values, g)


def test_threads_share_the_points_without_changing_a_bit():
    f0 = 1 / (2 * math.pi * math.sqrt(1e-3 * 1e-6))
    points = np.concatenate([np.geomspace(10, 1e6, 300_000), [f0]])
    one = keldrix.sweep("parallel-lc", L=1e-3, C=1e-6, V=1, F=points, threads=1, transfer="IC")
    many = keldrix.sweep("parallel-lc", L=1e-3, C=1e-6, V=1, F=points, threads=7, transfer="IC")
    assert np.array_equal(one.table.view(np.uint64), many.table.view(np.uint64))
    assert np.array_equal(one.transfer_gain, many.transfer_gain, equal_nan=True)
    assert one.faults == many.faults and len(one.faults) == 1 and 300_000 in one.faults
    # The first point out of range is named, whichever thread met it.
    points[[123_456, 250_000]] = -1
    with pytest.raises(ValueError, match=r"^F\[123456\] = -1: "):
        keldrix.sweep("parallel-lc", L=1e-3, C=1e-6, V=1, F=points, threads=7)


def test_only_the_quantities_asked_for():
    w = keldrix.sweep("series-rlc", R=100, L="10m", C="1u", V=1, F=[1e3, 2e3],
                      quantities=["I", "phase_angle", "impedance"])
    full = keldrix.sweep("series-rlc", R=100, L="10m", C="1u", V=1, F=[1e3, 2e3])
    assert w.columns == ["total_current", "phase_angle", "impedance"] and w.table.shape == (2, 3)
    for name in w.columns:
        assert np.array_equal(getattr(w, name), getattr(full, name))
    with pytest.raises(AttributeError):
        w.inductive_reactance
    with pytest.raises(ValueError, match="is not a quantity of this series-rlc circuit"):
        keldrix.sweep("series-rlc", R=100, L="10m", C="1u", V=1, F=[1e3], quantities=["IR"])


def test_a_point_out_of_range_is_named_and_nothing_is_returned():
    with pytest.raises(ValueError, match=r"^F\[2\] = -5: the frequency must be finite and above zero$"):
        keldrix.sweep("series-rl", R=10, L="1m", V=1, F=[1, 2, -5, 4])
    with pytest.raises(ValueError, match=r"^C\[0\] = nan: "):
        keldrix.sweep("series-rc", R=10, F=50, V=1, C=[math.nan])


REFUSED = [
    # (the module's call, the command line's words)
    (dict(kind="series-rl", R=10, L="1m", V=1, F=keldrix.Range(100, 10)),
     ["series-rl", "R=10", "L=1m", "V=1", "--from", "100", "--to", "10"]),
    (dict(kind="series-rl", R=10, L="1m", V=1, F=keldrix.Range(0, 10)),
     ["series-rl", "R=10", "L=1m", "V=1", "--from", "0", "--to", "10"]),
    (dict(kind="series-rl", R=10, L="1m", V="1x", F=keldrix.Range(1, 10)),
     ["series-rl", "R=10", "L=1m", "V=1x", "--from", "1", "--to", "10"]),
    (dict(kind="series-rl", R=10, V=1, F=keldrix.Range(1, 10)),
     ["series-rl", "R=10", "V=1", "--from", "1", "--to", "10"]),
]


@pytest.mark.parametrize("call,words", REFUSED)
def test_refusals_carry_the_command_lines_text(call, words):
    with pytest.raises(ValueError) as refused:
        keldrix.sweep(**call)
    assert str(refused.value) == refusal("sweep", *words)


def test_one_value_must_be_swept_and_the_kind_must_have_it():
    with pytest.raises(ValueError, match="^L: a series-rc circuit has no inductance$"):
        keldrix.sweep("series-rc", R=10, C="1u", V=1, L=keldrix.Range(1, 10))
    with pytest.raises(ValueError, match="exactly one"):
        keldrix.sweep("series-rl", R=10, L="1m", V=1, F=50)
    with pytest.raises(ValueError, match=r"given: R, F"):
        keldrix.sweep("series-rl", R=[1, 2], L="1m", V=1, F=[1, 2])


# The resonance as measured: figures of the circuit, which a sweep of the
# frequency gives once (JSON's "resonance") and the module at every point.
MEASURED = {"zeroPhaseFrequency", "peakFrequency", "coilQualityFactor",
            "measuredLowerHalfPowerFrequency", "measuredUpperHalfPowerFrequency",
            "measuredBandwidth", "loadedQualityFactor"}

REAL_PART_SWEEPS = [
    ("parallel-lc", {"L": "10m", "C": "1u", "V": 1, "DCR": 5, "RS": 50}, "F", 100, "10k", 41,
     False, "IL"),
    ("series-rlc", {"R": 10, "L": "10m", "C": "1u", "V": 1, "DCR": 2, "ESR": 0.5, "RS": 50}, "F",
     100, "10k", 33, False, "VC"),
    ("series-lc", {"L": "1m", "V": 1, "F": "4k", "QL": "50@1k", "RS": 2}, "C", "100n", "10u", 9,
     False, None),
    ("parallel-rlc", {"R": "5k", "L": "10m", "C": "1u", "V": 1, "F": "1.6k", "ESR": 0.5}, "DCR", 0,
     20, 21, True, None),
    ("series-rl", {"R": 10, "L": "1m", "V": 1, "F": "1k", "DCR": 1}, "RS", 0, 100, 11, True, "VL"),
    ("parallel-rc", {"R": 470, "C": "100n", "V": 1, "F": "10k", "RS": 10}, "ESR", "1m", 10, 9,
     False, "IC"),
]


def same_numbers(actual, numbers):
    """The arrays agree to the bit with JSON's numbers (null: NaN)."""
    same_bits(actual, ["" if n is None else repr(float(n)) for n in numbers])


@pytest.mark.parametrize("kind,values,swept,start,stop,points,linear,transfer", REAL_PART_SWEEPS)
def test_real_parts_columns_are_the_command_lines_json(kind, values, swept, start, stop, points,
                                                      linear, transfer):
    spacing = "linear" if linear else "log"
    module = keldrix.sweep(kind, transfer=transfer,
                           **values, **{swept: keldrix.Range(start, stop, points, spacing)})
    keys = [keldrix.QUANTITIES[name].key for name in module.columns]
    # Every real part's quantity the circuit has is a column.
    real = {"coilPower", "capacitorPower", "sourcePower", "terminalVoltage", "generatedPower"}
    given = {"DCR": {"coilPower"}, "QL": {"coilPower"}, "ESR": {"capacitorPower"},
             "RS": {"sourcePower", "terminalVoltage", "generatedPower"}}
    wanted = set().union(*(given[n] for n in list(values) + [swept] if n in given))
    assert real & set(keys) == wanted
    # A sweep of the frequency has the measured figures once, in its header.
    columns = [k for k in keys if swept != "F" or k not in MEASURED]
    symbols = [next(q.symbol for q in keldrix.QUANTITIES.values() if q.key == k) for k in columns]
    words = ["sweep", kind, *(f"{k}={word(v)}" for k, v in values.items()),
             "--from", word(start), "--to", word(stop), "--points", str(points),
             "--output", ",".join(symbols)]
    if swept != "F":
        words += ["--vary", swept]
    if linear:
        words.append("--linear")
    if transfer:
        words += ["--db", transfer]
    report = json_of(*words)
    rows = report["points"]
    same_numbers(module.values, [row[module.swept] for row in rows])
    by_key = {q.key: q.name for q in keldrix.QUANTITIES.values()}
    for key in columns:
        same_numbers(getattr(module, by_key[key]), [row[key] for row in rows])
    if swept == "F":
        for key in MEASURED & set(keys):
            same_numbers(getattr(module, by_key[key]), [report["resonance"][key]] * points)
    if transfer:
        same_numbers(module.transfer_gain, [row["transferGain"] for row in rows])
        same_numbers(module.transfer_phase, [row["transferPhase"] for row in rows])
    # The faults of each point, as the command line names them.
    expected = {i: {by_key[k]: f for k, f in row["faults"].items() if k in columns}
                for i, row in enumerate(rows)}
    got = {i: {n: f for n, f in named.items() if keldrix.QUANTITIES[n].key in columns}
           for i, named in module.faults.items()}
    assert {i: f for i, f in got.items() if f} == {i: f for i, f in expected.items() if f}
