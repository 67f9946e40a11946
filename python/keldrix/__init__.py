"""KELDRIX for Python: AC circuits solved, swept, designed and toleranced.

The eight circuits are ``series-rl``, ``series-rc``, ``series-lc``,
``series-rlc``, ``parallel-rl``, ``parallel-rc``, ``parallel-lc`` and
``parallel-rlc``. Their values are given by the letters the command line
uses: ``R`` (ohm), ``L`` (henry), ``C`` (farad), ``V`` (volt RMS) and ``F``
(hertz), each as a number in base units or as a text the command line
reads (``"4k7"``, ``"10m"``, ``"1 uF"``, ``"1.6kHz"``).

Every number is the command line's, to the bit: the same analysis in
double precision, the same reading of values, the same refusals (raised
as :class:`ValueError` with the command line's text) and the same seeds.

Examples
--------
>>> import keldrix
>>> s = keldrix.solve("series-rlc", R=100, L="10m", C="1u", V=10, F="1.6k")
>>> round(s.impedance, 3)
100.006
"""

from __future__ import annotations

import html
import math
from typing import Any, Dict, Iterable, List, Mapping, Optional, Sequence, Union

import numpy as np

from . import _keldrix

__all__ = [
    "KINDS",
    "QUANTITIES",
    "Design",
    "DesignGrid",
    "Quantity",
    "Range",
    "Solution",
    "Spread",
    "Svg",
    "Sweep",
    "Tolerance",
    "Step",
    "design",
    "read_value",
    "step",
    "solve",
    "sweep",
    "tolerance",
]

__version__ = "1.0"

npt_like = Union[Sequence[float], np.ndarray]

#: The circuit kinds, in the order of the circuit menu.
KINDS: List[str] = list(_keldrix.kind_names())


class Quantity:
    """One quantity the analysis reports.

    Attributes
    ----------
    key : str
        The JSON key of the command line (``"totalCurrent"``).
    name : str
        The attribute name in Python (``"total_current"``).
    symbol : str
        The short symbol ``--output`` takes (``"I"``).
    unit : str
        The SI unit (``"A"``); empty for a pure number.
    words : str
        What it is, for people (``"total current"``).
    """

    __slots__ = ("key", "name", "symbol", "unit", "words", "index")

    def __init__(self, key: str, symbol: str, unit: str, words: str, index: int) -> None:
        self.key = key
        self.name = _snake(key)
        self.symbol = symbol
        self.unit = unit
        self.words = words
        self.index = index

    def __repr__(self) -> str:
        return f"Quantity({self.name!r}, symbol={self.symbol!r}, unit={self.unit!r})"


def _snake(key: str) -> str:
    return "".join("_" + c.lower() if c.isupper() else c for c in key)


#: Every quantity, in report order, by its Python name.
QUANTITIES: Dict[str, Quantity] = {}
for _row in _keldrix.quantity_table():
    _q = Quantity(*_row)
    QUANTITIES[_q.name] = _q
_BY_KEY = {q.key: q for q in QUANTITIES.values()}
_INPUT_UNITS = {"resistance": "Ω", "inductance": "H", "capacitance": "F", "voltage": "V",
                "frequency": "Hz", "coilResistance": "Ω", "capacitorResistance": "Ω",
                "sourceResistance": "Ω"}
_INPUT_SYMBOLS = {"resistance": "R", "inductance": "L", "capacitance": "C", "voltage": "V",
                  "frequency": "F", "coilResistance": "DCR", "capacitorResistance": "ESR",
                  "sourceResistance": "RS"}


def _quantity(name: str) -> Quantity:
    """The quantity named by its Python name, JSON key or symbol."""
    if name in QUANTITIES:
        return QUANTITIES[name]
    key = _keldrix.quantity_key(name)
    if key is None:
        raise KeyError(f"{name}: not a quantity (name it by its symbol, such as XL, "
                       "its JSON key or its Python name)")
    return _BY_KEY[key]


def read_value(text: str, unit: str = "") -> float:
    """Read a value as the command line does.

    Parameters
    ----------
    text : str
        The value as engineers write it: ``"4k7"``, ``"10 mH"``, ``"2R2"``.
    unit : {"", "ohm", "H", "F", "V", "A", "Hz", "deg"}
        The unit the value is in; ``""`` for a pure number.

    Returns
    -------
    float
        The value in the base unit (``"4k7"`` is 4700.0).

    Raises
    ------
    ValueError
        With the command line's reason when the text is not a value.
    """
    return _keldrix.read_value(text, unit)


class Svg:
    """An SVG document, shown inline by notebooks.

    Attributes
    ----------
    text : str
        The document, UTF-8 text.
    """

    __slots__ = ("text",)

    def __init__(self, text: str) -> None:
        self.text = text

    def _repr_svg_(self) -> str:
        return self.text

    def save(self, path: str) -> None:
        """Write the document to the file `path`."""
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text)

    def __str__(self) -> str:
        return self.text

    def __repr__(self) -> str:
        return f"<Svg, {len(self.text)} characters>"


def _format(value: Optional[float], unit: str = "") -> str:
    if value is None:
        return ""
    text = f"{value:.6g}"
    return f"{text} {unit}".rstrip() if unit else text


def _html_table(head: Sequence[str], rows: Iterable[Sequence[Any]], caption: str = "") -> str:
    parts = ["<table>"]
    if caption:
        parts.append(f"<caption>{html.escape(caption)}</caption>")
    parts.append("<thead><tr>" + "".join(f"<th>{html.escape(h)}</th>" for h in head)
                 + "</tr></thead><tbody>")
    for row in rows:
        parts.append("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in row) + "</tr>")
    parts.append("</tbody></table>")
    return "".join(parts)


def _pandas():
    try:
        import pandas
    except ImportError as missing:  # an optional dependency
        raise ImportError("to_pandas() needs pandas (Debian: python3-pandas)") from missing
    return pandas


class Solution:
    """One circuit solved: every quantity of its kind.

    Each quantity the kind has is an attribute in SI units (see
    :data:`QUANTITIES`): ``inductive_reactance`` (Ω), ``capacitive_reactance``
    (Ω), ``impedance`` (Ω, the magnitude), ``impedance_real`` (Ω),
    ``impedance_imaginary`` (Ω, + inductive), ``phase_angle`` (degrees,
    + inductive), ``total_current`` (A), ``resistor_voltage_drop``,
    ``inductor_voltage_drop``, ``capacitor_voltage_drop`` (V, series kinds),
    ``resistor_current``, ``inductor_current``, ``capacitor_current`` (A,
    parallel kinds), ``true_power`` (W), ``reactive_power`` (var),
    ``apparent_power`` (VA), ``power_factor`` (0 to 1), and where the kind
    resonates ``resonant_frequency`` (Hz), and for RLC ``quality_factor``,
    ``damping_ratio``, ``lower_half_power_frequency``,
    ``upper_half_power_frequency`` and ``bandwidth`` (Hz); with real parts
    also the powers in each resistance, the terminal voltage and the
    resonance as measured (``peak_frequency`` ...). A quantity with a fault is ``None`` and its fault
    is named in :attr:`faults`; one the kind lacks is ``None`` too and
    absent from :attr:`quantities`.

    Attributes
    ----------
    kind : str
        The circuit, such as ``"series-rlc"``.
    inputs : dict of str to float
        The values solved for, by name (``"resistance"``, and where given
        ``"coil_resistance"``, ``"capacitor_resistance"``, ``"source_resistance"``),
        in base units.
    quantities : dict of str to float or None
        The kind's quantities by Python name, in report order.
    faults : dict of str to str
        The quantities without a number, with the reason
        (``"zero impedance"``, ``"infinite impedance"``, ``"unbounded"``).
    power_factor_sense : str
        ``"lagging"`` (inductive), ``"leading"`` (capacitive) or ``"unity"``.
    damping_regime : str or None
        For RLC: ``"underdamped"``, ``"critically damped"`` or ``"overdamped"``.
    impedance_complex : complex or None
        The impedance as R + jX in Ω; ``None`` for an open circuit.
    """

    def __init__(self, raw: Mapping[str, Any]) -> None:
        self.kind: str = raw["kind"]
        self.inputs: Dict[str, float] = {_snake(k): v for k, (v, _, _) in raw["inputs"].items()}
        self._input_marks = {_snake(k): (symbol, unit)
                             for k, (_, symbol, unit) in raw["inputs"].items()}
        self.quantities: Dict[str, Optional[float]] = {}
        self.faults: Dict[str, str] = {}
        for key, (value, fault) in raw["quantities"].items():
            name = _BY_KEY[key].name
            self.quantities[name] = value
            if fault is not None:
                self.faults[name] = fault
        self.power_factor_sense: str = raw["power_factor_sense"]
        self.damping_regime: Optional[str] = raw["damping_regime"]
        self.impedance_complex: Optional[complex] = raw["impedance_complex"]
        self._phasors: Dict[str, complex] = {_BY_KEY[k].name: v for k, v in raw["phasors"].items()}

    def __getattr__(self, name: str) -> Optional[float]:
        # A quantity by its name; those the kind lacks read as None, like a fault.
        if name in QUANTITIES:
            return self.__dict__.get("quantities", {}).get(name)
        raise AttributeError(name)

    def __getitem__(self, name: str) -> Optional[float]:
        """A quantity by Python name, JSON key or symbol (``s["XL"]``)."""
        return self.quantities.get(_quantity(name).name)

    def __dir__(self) -> List[str]:
        return sorted(set(super().__dir__()) | set(self.quantities))

    def phasor(self, name: str) -> Optional[complex]:
        """The phasor of a current or voltage relative to the source V∠0°.

        Parameters
        ----------
        name : str
            ``"total_current"``, ``"resistor_voltage_drop"`` ... ``"capacitor_current"``
            (or their symbols and keys).

        Returns
        -------
        complex or None
            In A or V; ``None`` where the kind lacks it or it has no number.
        """
        return self._phasors.get(_quantity(name).name)

    def to_dict(self) -> Dict[str, Any]:
        """The solution as plain data: kind, inputs, quantities, faults and senses."""
        return {
            "kind": self.kind,
            "inputs": dict(self.inputs),
            "quantities": dict(self.quantities),
            "faults": dict(self.faults),
            "power_factor_sense": self.power_factor_sense,
            "damping_regime": self.damping_regime,
        }

    def to_pandas(self):
        """The quantities as a :class:`pandas.DataFrame` (value, unit, fault) by name."""
        pandas = _pandas()
        names = list(self.quantities)
        return pandas.DataFrame(
            {"value": [self.quantities[n] for n in names],
             "unit": [QUANTITIES[n].unit for n in names],
             "fault": [self.faults.get(n) for n in names]},
            index=pandas.Index(names, name="quantity"))

    def _repr_html_(self) -> str:
        rows = [(self._input_marks[k][0], _format(v, self._input_marks[k][1]), "")
                for k, v in self.inputs.items()]
        for name, value in self.quantities.items():
            q = QUANTITIES[name]
            rows.append((q.words, _format(value, q.unit), self.faults.get(name, "")))
        return _html_table(("quantity", "value", "fault"), rows, f"{self.kind} circuit")

    def __repr__(self) -> str:
        inputs = " ".join(f"{self._input_marks[k][0]}={v:g}" for k, v in self.inputs.items())
        return f"<Solution {self.kind} {inputs}: |Z|={_format(self.impedance, 'Ω')}>"


def _split(values: Mapping[str, Any]):
    """The circuit's values, and the one given as an array or a Range."""
    fixed: Dict[str, Any] = {}
    swept = []
    for name, value in values.items():
        if isinstance(value, (Range, np.ndarray, list, tuple)) or (
                hasattr(value, "__array__") and not np.isscalar(value)):
            swept.append((name, value))
        else:
            fixed[name] = value
    return fixed, swept


def solve(kind: str, **values: Any) -> Solution:
    """Solve one circuit.

    Parameters
    ----------
    kind : str
        One of :data:`KINDS`, such as ``"series-rlc"``.
    **values : float or str
        ``R`` (Ω), ``L`` (H), ``C`` (F), ``V`` (V RMS), ``F`` (Hz): every
        value the kind has, once, as a number in base units or a text such
        as ``"4k7"`` or ``"10 mH"``.

    Returns
    -------
    Solution
        Every quantity of the kind.

    Raises
    ------
    ValueError
        With the command line's text: an unknown kind, a missing, extra or
        misspelt value, or one out of range ("the capacitance must be above
        zero").

    Examples
    --------
    >>> keldrix.solve("parallel-rc", R="1k", C="100n", V=5, F=1000).phase_angle
    -32.141...
    """
    return Solution(_keldrix.solve(kind, values))


class Range:
    """The points of a sweep between two ends, as the command line spaces them.

    Parameters
    ----------
    start, stop : float or str
        The ends, both points of the sweep, in the swept value's unit
        (``"100"``, ``"10k"``).
    points : int, optional
        How many points, at least 2 (61 by default, as on the command line).
    spacing : {"log", "linear"}, optional
        Evenly spaced on a logarithmic scale (the default) or a linear one.
    """

    __slots__ = ("start", "stop", "points", "spacing")

    def __init__(self, start: Any, stop: Any, points: int = 61, spacing: str = "log") -> None:
        self.start = start
        self.stop = stop
        self.points = points
        self.spacing = spacing

    def __repr__(self) -> str:
        return f"Range({self.start!r}, {self.stop!r}, points={self.points}, spacing={self.spacing!r})"


class Sweep:
    """A circuit analysed at many values of its frequency, a part or the voltage.

    Every quantity the kind has is an attribute holding a numpy array, one
    value per point, in SI units (the names of :class:`Solution`); a point
    where a quantity has no number holds NaN there, with its fault named in
    :attr:`faults`.

    Attributes
    ----------
    kind : str
        The circuit.
    swept : str
        What was swept: ``"frequency"``, ``"resistance"``, ``"inductance"``,
        ``"capacitance"`` or ``"voltage"``.
    unit : str
        The swept value's unit.
    values : numpy.ndarray
        The swept values, one per point.
    inputs : dict of str to float
        The circuit's other values.
    columns : list of str
        The quantities computed, in report order: every one the circuit's
        report has, or those asked for with ``quantities=``.
    table : numpy.ndarray
        Every computed quantity at every point, shape (points, columns);
        the quantities' attributes are views of its columns.
    faults : dict of int to dict of str to str
        For each point with a fault, the faulted quantities and why.
    transfer_gain, transfer_phase : numpy.ndarray or None
        With ``transfer=``: the transfer ratio in dB and its phase in degrees.
    resonance : dict of str to float or None
        Over a sweep of the frequency or the voltage: the resonance figures
        the kind has (``resonant_frequency``, ``quality_factor`` ...).
    """

    def __init__(self, raw: Mapping[str, Any], circuit: Mapping[str, Any], chart_range) -> None:
        self.kind: str = raw["kind"]
        self.swept: str = raw["swept"]
        self.unit: str = raw["unit"]
        self.inputs: Dict[str, float] = {_snake(k): v for k, (v, _, _) in raw["inputs"].items()}
        self.values: np.ndarray = raw["values"]
        self.table: np.ndarray = raw["table"]
        self.columns: List[str] = [_BY_KEY[key].name for key in raw["columns"]]
        self._column_of = {name: i for i, name in enumerate(self.columns)}
        self.faults: Dict[int, Dict[str, str]] = {
            point: {_BY_KEY[k].name: f for k, f in named.items()}
            for point, named in raw["faults"].items()}
        transfer = raw.get("transfer")
        self.transfer_of: Optional[str] = _BY_KEY[transfer["of"]].name if transfer else None
        self.transfer_gain: Optional[np.ndarray] = transfer["gain"] if transfer else None
        self.transfer_phase: Optional[np.ndarray] = transfer["phase"] if transfer else None
        self.transfer_faults: Dict[int, str] = dict(transfer["faults"]) if transfer else {}
        self.resonance: Dict[str, Optional[float]] = {
            _BY_KEY[k].name: v for k, (v, _) in raw.get("resonance", {}).items()}
        self._circuit = circuit
        self._chart_range = chart_range

    def __len__(self) -> int:
        return len(self.values)

    def __getattr__(self, name: str) -> np.ndarray:
        if name in QUANTITIES:
            column = self.__dict__.get("_column_of", {}).get(name)
            if column is None:
                raise AttributeError(f"this sweep of a {self.kind} circuit has no "
                                     f"{QUANTITIES[name].words}")
            return self.table[:, column]
        raise AttributeError(name)

    def __getitem__(self, name: str) -> np.ndarray:
        """A quantity's values by Python name, JSON key or symbol (``w["I"]``)."""
        return getattr(self, _quantity(name).name)

    def __dir__(self) -> List[str]:
        return sorted(set(super().__dir__()) | set(self.columns))

    def power_factor_sense(self) -> np.ndarray:
        """Each point's power factor sense: "lagging", "leading" or "unity".

        Read from the sign of the impedance's imaginary part, which the
        sweep must have computed.
        """
        x = self.impedance_imaginary
        return np.where(x > 0, "lagging", np.where(x < 0, "leading", "unity"))

    def chart(self) -> Svg:
        """The sweep's chart from the charts room, as SVG.

        The response (|Z| and I) or, with ``transfer=``, the Bode plot of
        the ratio, sampled over the sweep's whole span (a sweep over an
        array is drawn from its least to its greatest value).
        """
        start, stop, spacing = self._chart_range
        kind, values, letter = self._circuit["kind"], self._circuit["values"], self._circuit["swept"]
        return Svg(_keldrix.sweep_svg(kind, values, letter, start, stop, spacing,
                                      self._circuit["transfer"]))

    def to_pandas(self):
        """The points as a :class:`pandas.DataFrame`, one row per point."""
        pandas = _pandas()
        data = {self.swept: self.values}
        for name in self.columns:
            data[name] = getattr(self, name)
        if self.transfer_gain is not None:
            data["transfer_gain"] = self.transfer_gain
            data["transfer_phase"] = self.transfer_phase
        return pandas.DataFrame(data)

    def _repr_html_(self) -> str:
        shown = [n for n in ("impedance", "total_current", "phase_angle", "power_factor")
                 if n in self._column_of] or self.columns[:4]
        head = [f"{self.swept} ({self.unit})"] + [f"{QUANTITIES[n].symbol} ({QUANTITIES[n].unit})"
                                                  for n in shown]
        n = len(self)
        picks = list(range(n)) if n <= 10 else list(range(5)) + [-1] + list(range(n - 5, n))
        rows = []
        for i in picks:
            if i < 0:
                rows.append(["…"] * len(head))
                continue
            rows.append([_format(float(self.values[i]))] + [
                _format(None if math.isnan(v) else v)
                for v in (float(self.table[i, self._column_of[q]]) for q in shown)])
        return _html_table(head, rows, f"{self.kind} circuit, {n} points over the {self.swept}")

    def __repr__(self) -> str:
        return f"<Sweep {self.kind} over the {self.swept}: {len(self)} points>"


def sweep(kind: str, *, transfer: Optional[str] = None,
          quantities: Optional[Sequence[str]] = None, threads: Optional[int] = None,
          **values: Any) -> Sweep:
    """Analyse a circuit at many values of its frequency, a part or its voltage.

    The value swept is the one given as an array or as a :class:`Range`;
    every other value the kind has is given once, as for :func:`solve`.
    The points are computed with the interpreter's lock released, shared
    among threads; each point's numbers do not depend on their number.

    Parameters
    ----------
    kind : str
        One of :data:`KINDS`.
    transfer : str, optional
        Also the transfer ratio of this quantity in dB and its phase: a
        voltage drop (``"VC"``) against the source in a series kind, a
        branch current (``"IL"``) against the total current in a parallel one.
    quantities : sequence of str, optional
        Only these quantities (by name, key or symbol), as the table's
        columns in the order given; every one of the circuit's report by
        default.
        Fewer quantities take less memory: a point of a series RLC's full
        report is 20 doubles.
    threads : int, optional
        Threads to compute on; all the machine's cores by default.
    **values : float, str, array_like or Range
        ``R``, ``L``, ``C``, ``V``, ``F``, and the real parts ``DCR`` (or
        ``QL="Q@F"``), ``ESR``, ``RS``; exactly one of R, L, C, V, F, DCR,
        ESR and RS an array of values (any numpy array or sequence of
        numbers) or a Range. Where a swept real part is 0, its own
        quantities (the power in it, the coil's Q) are NaN, fault "none".

    Returns
    -------
    Sweep
        The points' values as numpy arrays.

    Raises
    ------
    ValueError
        With the command line's text for a refused circuit or range, and
        naming the first point of an array that is out of range.

    Examples
    --------
    >>> w = keldrix.sweep("series-rlc", R=100, L="10m", C="1u", V=1,
    ...                   F=keldrix.Range(100, "10k", points=201))
    >>> w.values[w.total_current.argmax()]
    1584.89...
    """
    fixed, swept = _split(values)
    if len(swept) != 1:
        raise ValueError("a sweep varies one value: give exactly one of R, L, C, V, F, DCR, "
                         "ESR or RS "
                         "as an array or a keldrix.Range"
                         + (f" (given: {', '.join(n for n, _ in swept)})" if swept else ""))
    letter, over = swept[0]
    wanted = None if quantities is None else [_quantity(q).key for q in quantities]
    circuit = {"kind": kind, "values": fixed, "swept": letter, "transfer": transfer}
    if isinstance(over, Range):
        raw = _keldrix.sweep_range(kind, fixed, letter, over.start, over.stop, int(over.points),
                                   over.spacing, transfer, wanted, threads)
        chart_range = (float(raw["values"][0]), float(raw["values"][-1]), over.spacing)
    else:
        points = np.ascontiguousarray(over, dtype=np.float64)
        raw = _keldrix.sweep_over(kind, fixed, letter, points, transfer, wanted, threads)
        finite = points[np.isfinite(points)]
        low, high = (float(finite.min()), float(finite.max())) if finite.size else (0.0, 0.0)
        chart_range = (low, high, "log" if low > 0 else "linear")
    return Sweep(raw, circuit, chart_range)


class Spread:
    """One quantity's spread over a tolerance study's runs.

    Attributes
    ----------
    name : str
        The quantity's Python name.
    nominal : float or None
        Its value in the nominal circuit.
    with_value : int
        The runs in which it has a value.
    minimum, p1, p5, p50, p95, p99, maximum : float or None
        The least value, the percentiles by nearest rank, the greatest.
    corner_lowest, corner_highest : float or None
        Its extremes over the corners of the tolerance box.
    worst_lowest, worst_highest : float or None
        The worst case: its extremes anywhere in the box (None at an end
        without a bound, or where it has no value).
    worst_unbounded : str or None
        ``"lowest"``, ``"highest"`` or ``"both"``: the ends of the worst
        case at which the quantity has no bound (a lossless tank at its
        resonance).
    """

    __slots__ = ("name", "nominal", "with_value", "minimum", "p1", "p5", "p50", "p95", "p99",
                 "maximum", "corner_lowest", "corner_highest", "worst_lowest", "worst_highest",
                 "worst_unbounded")

    def __init__(self, raw: Mapping[str, Any]) -> None:
        self.name = _BY_KEY[raw["key"]].name
        self.nominal = raw["nominal"]
        self.with_value = raw["with_value"]
        order = raw["order"] or [None] * 7
        (self.minimum, self.p1, self.p5, self.p50, self.p95, self.p99, self.maximum) = order
        self.corner_lowest = raw["corner_lowest"]
        self.corner_highest = raw["corner_highest"]
        self.worst_lowest = raw["worst_lowest"]
        self.worst_highest = raw["worst_highest"]
        self.worst_unbounded = raw["worst_unbounded"]

    def percentiles(self) -> Dict[str, Optional[float]]:
        """Minimum, the five percentiles and maximum, by name."""
        return {k: getattr(self, k) for k in ("minimum", "p1", "p5", "p50", "p95", "p99",
                                              "maximum")}

    def __repr__(self) -> str:
        return f"<Spread {self.name}: p5={self.p5} p50={self.p50} p95={self.p95}>"


class Tolerance:
    """A Monte Carlo study of a circuit with toleranced values.

    Attributes
    ----------
    kind : str
        The circuit.
    runs_count : int
        The number of runs.
    seed : int
        The seed: the same seed gives the same runs as the command line.
    tolerances : dict of str to float
        The tolerance of each toleranced value, in percent.
    spreads : dict of str to Spread
        Every quantity of the kind, by Python name.
    corners : int
        The corners of the tolerance box analysed.
    runs : numpy.ndarray or None
        With ``keep_runs=True``: every run's values, shape (quantities,
        runs), row ``i`` the quantity ``columns[i]`` (NaN where a run's
        quantity has none); made in place by the study, not copied.
    columns : list of str
        The quantities of the rows of :attr:`runs`.
    """

    def __init__(self, study: Any, keep_runs: bool) -> None:
        self._study = study
        self.kind: str = study.kind
        self.runs_count: int = study.runs_count
        self.seed: int = study.seed
        self.tolerances: Dict[str, float] = dict(study.tolerances)
        self.corners: int = study.corners
        self.columns: List[str] = [_BY_KEY[k].name for k in study.columns]
        self.spreads: Dict[str, Spread] = {}
        for raw in study.spreads():
            spread = Spread(raw)
            self.spreads[spread.name] = spread
        self.runs: Optional[np.ndarray] = study.runs() if keep_runs else None

    def __getitem__(self, name: str) -> Spread:
        """A quantity's spread by Python name, JSON key or symbol (``t["F0"]``)."""
        return self.spreads[_quantity(name).name]

    def run_values(self, name: str) -> np.ndarray:
        """One quantity's value in every run (a view of :attr:`runs`)."""
        if self.runs is None:
            raise ValueError("the runs were not kept: call tolerance(..., keep_runs=True)")
        return self.runs[self.columns.index(_quantity(name).name)]

    def chart(self, quantity: str) -> Svg:
        """The histogram of one quantity over the runs, as SVG from the charts room."""
        return Svg(self._study.histogram_svg(_quantity(quantity).key))

    def to_pandas(self):
        """The spreads as a :class:`pandas.DataFrame`, one row per quantity."""
        pandas = _pandas()
        rows = {name: {"nominal": s.nominal, **s.percentiles(), "corner_lowest": s.corner_lowest,
                       "corner_highest": s.corner_highest, "worst_lowest": s.worst_lowest,
                       "worst_highest": s.worst_highest, "with_value": s.with_value}
                for name, s in self.spreads.items()}
        return pandas.DataFrame.from_dict(rows, orient="index")

    def _repr_html_(self) -> str:
        rows = []
        for name, s in self.spreads.items():
            q = QUANTITIES[name]
            rows.append([q.symbol, _format(s.nominal, q.unit)]
                        + [_format(v) for v in (s.p1, s.p5, s.p50, s.p95, s.p99)])
        tols = ", ".join(f"{k} ±{v:g}%" for k, v in self.tolerances.items())
        return _html_table(("quantity", "nominal", "1%", "5%", "50%", "95%", "99%"), rows,
                           f"{self.kind} circuit, {self.runs_count} runs, {tols}, seed {self.seed}")

    def __repr__(self) -> str:
        return f"<Tolerance {self.kind}: {self.runs_count} runs, seed {self.seed}>"


def tolerance(kind: str, *, tol: Optional[Mapping[str, Any]] = None, runs: int = 100000,
              seed: int = 1, law: str = "uniform", threads: Optional[int] = None,
              keep_runs: bool = False, **values: Any) -> Tolerance:
    """Run a Monte Carlo tolerance study, as ``keldrix tolerance`` does.

    Parameters
    ----------
    kind : str
        One of :data:`KINDS`.
    tol : dict of str to float or str, optional
        Tolerances in percent by value letter (``{"C": 10}``, ``{"R": "5%"}``;
        the real parts' ``DCR``, ``ESR`` and ``RS`` too).
        They may also be given inline: ``R="100±5%"``.
    runs : int, optional
        The number of runs (100000 by default).
    seed : int, optional
        The seed (1 by default); the same seed gives the same numbers as
        the command line's ``--seed``, whatever the number of threads.
    law : {"uniform", "normal"}, optional
        Each toleranced value uniform over its band, or normal with 3σ at it.
    threads : int, optional
        Threads to run on; all the machine's cores by default.
    keep_runs : bool, optional
        Keep every run's values as a numpy array (:attr:`Tolerance.runs`).
    **values : float or str
        The nominal circuit, as for :func:`solve`.

    Returns
    -------
    Tolerance
        Each quantity's spread (minimum, 1st, 5th, 50th, 95th, 99th
        percentile, maximum), its nominal value and its corner extremes.

    Raises
    ------
    ValueError
        With the command line's text.
    """
    study = _keldrix.tolerance(kind, values, dict(tol or {}), law, int(runs), int(seed), threads)
    return Tolerance(study, keep_runs)


class DesignGrid:
    """Designs over a grid of targets (or known parts), as arrays.

    Attributes
    ----------
    kind : str
        The circuit.
    shape : tuple of int
        The grid's shape: that of the given arrays broadcast together.
    given : dict of str to numpy.ndarray
        The values given, broadcast to the grid.
    parts : dict of str to numpy.ndarray
        Each part of the kind (``resistance``, ``inductance``,
        ``capacitance``) at every point, NaN where there is no design.
    standard : dict of str to numpy.ndarray or None
        With ``series=``: the standard parts at every point.
    refusals : dict of tuple to str
        The points without a design, by index, with the reason.
    """

    def __init__(self, kind: str, given: Dict[str, np.ndarray], parts: Dict[str, np.ndarray],
                 standard: Optional[Dict[str, np.ndarray]], refusals: Dict[tuple, str]) -> None:
        self.kind = kind
        self.given = given
        self.shape = next(iter(given.values())).shape
        self.parts = parts
        self.standard = standard
        self.refusals = refusals

    def __repr__(self) -> str:
        return f"<DesignGrid {self.kind}: {self.shape}, {len(self.refusals)} without a design>"


def _design_grid(kind: str, series: Optional[str], given: Mapping[str, Any]) -> DesignGrid:
    names = list(given)
    refused = _keldrix.design_combination(kind, names)
    if refused is not None:
        raise ValueError(refused)
    arrays = np.broadcast_arrays(*[np.asarray(given[n]) for n in names])
    parts: Dict[str, np.ndarray] = {}
    standard: Optional[Dict[str, np.ndarray]] = {} if series else None
    refusals: Dict[tuple, str] = {}
    shape = arrays[0].shape
    for index in np.ndindex(shape):
        point = {n: a[index].item() for n, a in zip(names, arrays)}
        try:
            raw = _keldrix.design(kind, point, series)
        except ValueError as refused:
            refusals[index] = str(refused)
            continue
        for key, value in raw["parts"].items():
            parts.setdefault(key, np.full(shape, np.nan))[index] = value
        if standard is not None:
            for key, value in raw["standard"]["parts"].items():
                standard.setdefault(key, np.full(shape, np.nan))[index] = value
    given_arrays = {_snake(_keldrix.design_key(n) or n): np.array(a) for n, a in zip(names, arrays)}
    return DesignGrid(kind, given_arrays, parts, standard, refusals)


class Design:
    """A circuit designed from targets.

    Attributes
    ----------
    kind : str
        The circuit.
    given : dict of str to float
        The targets and known parts given, by name (``"resonant_frequency"``,
        ``"resistance"`` ...).
    parts : dict of str to float
        The kind's parts: ``resistance`` (Ω), ``inductance`` (H),
        ``capacitance`` (F), those given and those designed.
    designed : list of str
        The parts the design found.
    frequency : float
        The frequency the targets hold at (Hz).
    achieved : dict of str to dict
        Each target as the parts reach it: ``wanted``, ``achieved`` and
        ``error_percent`` (None for a wanted 0).
    standard : dict or None
        With ``series=``: the ``series``, the standard ``parts`` and their
        ``achieved`` targets.
    """

    def __init__(self, raw: Mapping[str, Any]) -> None:
        self.kind: str = raw["kind"]
        self.given = {_snake(k): v for k, v in raw["given"].items()}
        self.parts: Dict[str, float] = dict(raw["parts"])
        self.designed: List[str] = list(raw["designed"])
        self.frequency: float = raw["frequency"]
        self.achieved = {_snake(k): dict(v) for k, v in raw["achieved"].items()}
        standard = raw.get("standard")
        self.standard: Optional[Dict[str, Any]] = None
        if standard:
            self.standard = {"series": standard["series"], "parts": dict(standard["parts"]),
                             "achieved": {_snake(k): dict(v)
                                          for k, v in standard["achieved"].items()}}

    def solve(self, V: Any = 1, F: Any = None, standard: bool = False) -> Solution:
        """The designed circuit solved (at the design's frequency unless F is given)."""
        parts = self.standard["parts"] if standard and self.standard else self.parts
        values = {_INPUT_SYMBOLS[k]: v for k, v in parts.items()}
        return solve(self.kind, **values, V=V, F=self.frequency if F is None else F)

    def to_dict(self) -> Dict[str, Any]:
        """The design as plain data."""
        return {"kind": self.kind, "given": dict(self.given), "parts": dict(self.parts),
                "designed": list(self.designed), "frequency": self.frequency,
                "achieved": {k: dict(v) for k, v in self.achieved.items()},
                "standard": self.standard}

    def _repr_html_(self) -> str:
        rows = [(k, _format(v, _INPUT_UNITS[k]), "designed" if k in self.designed else "given")
                for k, v in self.parts.items()]
        if self.standard:
            rows += [(k, _format(v, _INPUT_UNITS[k]), self.standard["series"])
                     for k, v in self.standard["parts"].items()]
        return _html_table(("part", "value", "source"), rows, f"{self.kind} design")

    def __repr__(self) -> str:
        parts = " ".join(f"{_INPUT_SYMBOLS[k]}={v:.6g}" for k, v in self.parts.items())
        return f"<Design {self.kind}: {parts}>"


def design(kind: str, *, series: Optional[str] = None, **given: Any) -> Union[Design, "DesignGrid"]:
    """Design a circuit's missing parts from targets, as ``keldrix design`` does.

    Parameters
    ----------
    kind : str
        One of :data:`KINDS`.
    series : str, optional
        Also round the designed parts to a standard series: ``"E6"``,
        ``"E12"``, ``"E24"``, ``"E48"``, ``"E96"`` or ``"E192"``.
    **given : float or str
        Targets ``F0`` (Hz), ``Q``, ``BW`` (Hz), ``FC`` (Hz), ``Z`` (Ω) and
        ``PHASE`` (degrees) at ``F`` (Hz), and the parts already chosen
        ``R``, ``L``, ``C``: a combination that fixes the missing parts once.
        The real parts ``DCR`` (or ``QL="Q@F"``), ``ESR`` and ``RS`` are
        known parts, kept: the targets are then those measured (F0 the peak
        frequency, Q the loaded Q, BW the -3 dB bandwidth), as for
        ``keldrix design``, and :attr:`Design.parts` has their resistances.
        Any of them may be an array: the designs over the grid they span
        (numpy broadcasting) come back as a :class:`DesignGrid`.

    Returns
    -------
    Design or DesignGrid
        The parts, and the targets as they achieve them.

    Raises
    ------
    ValueError
        With the command line's text: which combinations the kind takes,
        a value out of range, or targets with no physical answer (over a
        grid, only a refusal of the combination itself; a point without
        an answer is NaN, with its reason in ``DesignGrid.refusals``).
    """
    if any(isinstance(v, (np.ndarray, list, tuple)) for v in given.values()):
        return _design_grid(kind, series, given)
    return Design(_keldrix.design(kind, given, series))


class Step:
    """A circuit's response over time once its source is switched on.

    Each quantity the circuit has over time is an attribute holding a numpy
    array, one value per time in :attr:`t`: series kinds ``current`` (A)
    and each part's ``resistor_voltage``, ``inductor_voltage``,
    ``capacitor_voltage`` (V, at its terminals); parallel kinds
    ``current`` (drawn from the source) and each branch's
    ``resistor_current``, ``inductor_current``, ``capacitor_current`` (A);
    ``source_voltage`` (V) at the source's terminals where it has a
    resistance ``RS``.

    Attributes
    ----------
    kind : str
        The circuit.
    inputs : dict of str to float
        The circuit's values, as :class:`Solution` names them.
    t : numpy.ndarray
        The times, in seconds from the switch.
    curves : numpy.ndarray
        Every quantity at every time, shape (quantities, times); the
        attributes are its rows.
    quantities : list of str
        The quantities of the rows of :attr:`curves`, by name.
    units : dict of str to str
        Each quantity's unit.
    figures : dict of str to object
        What the curve is read by: ``of`` (the quantity the step figures
        are read from), ``order`` ("none", "first", "second"),
        ``time_constant`` (s), ``natural_frequency`` and
        ``damped_frequency`` (rad/s), ``damping_ratio``, ``damping_regime``,
        ``initial_value``, ``final_value``, ``overshoot_percent``,
        ``peak_time`` and ``peak_value`` (the curve's value then),
        ``rise_time`` (10-90 %) with ``rise_start`` and ``rise_end`` (when
        the curve first reaches 10 % and 90 %), ``settling_time`` (s, into
        ``band``), ``peak_inrush_current`` (A) and ``peak_inrush_time``,
        ``final_stored_energy`` (J); None where the curve has no such figure.
    """

    def __init__(self, raw: Mapping[str, Any], call: Mapping[str, Any]) -> None:
        self._call = call
        self.kind: str = raw["kind"]
        self.inputs: Dict[str, float] = {_snake(k): v for k, (v, _, _) in raw["inputs"].items()}
        self.t: np.ndarray = raw["t"]
        self.curves: np.ndarray = raw["curves"]
        self.quantities: List[str] = [_snake(key) for key, _, _, _ in raw["quantities"]]
        self.units: Dict[str, str] = {_snake(key): unit for key, _, unit, _ in raw["quantities"]}
        self._symbols = {_snake(key): symbol for key, symbol, _, _ in raw["quantities"]}
        self._row_of = {name: i for i, name in enumerate(self.quantities)}
        self.figures: Dict[str, Any] = dict(raw["figures"])
        self.figures["of"] = _snake(self.figures["of"])

    def __getattr__(self, name: str) -> np.ndarray:
        row = self.__dict__.get("_row_of", {}).get(name)
        if row is None:
            raise AttributeError(name)
        return self.curves[row]

    def __getitem__(self, name: str) -> np.ndarray:
        """A quantity over time by name or symbol (``r["VC"]``)."""
        for quantity, symbol in self._symbols.items():
            if name in (quantity, symbol) or name.lower() == symbol.lower():
                return self.curves[self._row_of[quantity]]
        raise KeyError(f"{name}: not a quantity of this response (one of "
                       + " ".join(self._symbols.values()) + ")")

    def __dir__(self) -> List[str]:
        return sorted(set(super().__dir__()) | set(self.quantities))

    def chart(self, curves: Optional[Sequence[str]] = None) -> Svg:
        """The response's chart from the charts room, as SVG.

        Over the span of :attr:`t`; the figures' quantity on the left axis
        and the current on the right, or the one or two ``curves`` named
        (by name or symbol), with the final value and the figures' times
        marked.
        """
        c = self._call
        names = [self._symbols.get(n, n) for n in (curves or [])]
        return Svg(_keldrix.step_svg(c["kind"], c["values"], c["drive"], c["phase"], c["vc0"],
                                     c["il0"], c["band"], c["figures_of"], float(self.t.min()),
                                     float(self.t.max()), names))

    def to_pandas(self):
        """The curves as a :class:`pandas.DataFrame`, one row per time."""
        pandas = _pandas()
        return pandas.DataFrame({"t": self.t, **{n: self.curves[i]
                                                 for i, n in enumerate(self.quantities)}})

    def _repr_html_(self) -> str:
        rows = [(name.replace("_", " "), "" if value is None else str(
            _format(value) if isinstance(value, float) else value))
            for name, value in self.figures.items()]
        return _html_table(("figure", "value"), rows,
                           f"{self.kind} circuit switched on, {len(self.t)} times")

    def __repr__(self) -> str:
        return f"<Step {self.kind}: {', '.join(self.quantities)} at {len(self.t)} times>"


def step(kind: str, *, drive: str = "step", t: Optional[npt_like] = None, points: int = 501,
         phase: float = 0.0, vc0: float = 0.0, il0: float = 0.0, band: float = 0.02,
         figures_of: Optional[str] = None, **values: Any) -> Step:
    """A circuit's response once its source is switched on at t = 0.

    Parameters
    ----------
    kind : str
        One of :data:`KINDS`.
    drive : {"step", "sine"}, optional
        A DC step of ``V``, or the sinusoid √2·V·sin(2πFt + phase) (V RMS).
    t : array_like, optional
        The times to evaluate at, in seconds from 0; by default ``points``
        times from 0 to a span that shows the response (about when a step
        settles, several periods of a sine).
    points : int, optional
        The number of default times (501).
    phase : float, optional
        The sine's phase at t = 0, in degrees.
    vc0, il0 : float, optional
        The capacitor's voltage (V) and the coil's current (A) before the
        switch closes; 0 (at rest) by default.
    band : float, optional
        The settling band as a fraction of the change (0.02 for 2 %).
    figures_of : str, optional
        The quantity the step figures are read from, by name or symbol
        (``"VC"``); the capacitor voltage, or the coil current, by default.
    **values : float or str
        ``R``, ``L``, ``C``, ``V`` and, for a sine, ``F``, as for
        :func:`solve`; the real parts ``DCR``, ``ESR`` and ``RS`` too.

    Returns
    -------
    Step
        The curves as numpy arrays and their figures.

    Raises
    ------
    ValueError
        With the command line's text for a refused value, or naming why
        the circuit has no finite response (a capacitor switched straight
        across an ideal source).
    """
    times = None if t is None else np.ascontiguousarray(t, dtype=np.float64)
    call = {"kind": kind, "values": values, "drive": drive, "phase": float(phase),
            "vc0": float(vc0), "il0": float(il0), "band": float(band), "figures_of": figures_of}
    return Step(_keldrix.switch_on(kind, values, drive, call["phase"], call["vc0"], call["il0"],
                                   times, int(points), call["band"], figures_of), call)
