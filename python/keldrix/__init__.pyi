# Types of the keldrix package, for editors and type checkers. Units are
# SI throughout: ohm, henry, farad, volt (RMS), ampere, hertz, degrees.
from typing import Any, Dict, List, Mapping, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str

#: A value: a number in base units, or a text as the command line reads it ("4k7").
Value = Union[float, int, str]
#: What a sweep steps through: any array of numbers, or a Range.
Points = Union["Range", npt.ArrayLike]

KINDS: List[str]
QUANTITIES: Dict[str, "Quantity"]

class Quantity:
    key: str
    name: str
    symbol: str
    unit: str
    words: str
    index: int
    def __init__(self, key: str, symbol: str, unit: str, words: str, index: int) -> None: ...

def read_value(text: str, unit: str = ...) -> float: ...

class Svg:
    text: str
    def __init__(self, text: str) -> None: ...
    def _repr_svg_(self) -> str: ...
    def save(self, path: str) -> None: ...

class Solution:
    kind: str
    inputs: Dict[str, float]
    quantities: Dict[str, Optional[float]]
    faults: Dict[str, str]
    power_factor_sense: str
    damping_regime: Optional[str]
    impedance_complex: Optional[complex]
    # The quantities, None where the kind lacks one or it has a fault.
    inductive_reactance: Optional[float]  # Ω
    capacitive_reactance: Optional[float]  # Ω
    impedance: Optional[float]  # Ω, |Z|
    impedance_real: Optional[float]  # Ω
    impedance_imaginary: Optional[float]  # Ω, + inductive
    phase_angle: Optional[float]  # degrees, + inductive
    total_current: Optional[float]  # A
    terminal_voltage: Optional[float]  # V, with a source resistance RS
    resistor_voltage_drop: Optional[float]  # V, series kinds
    inductor_voltage_drop: Optional[float]  # V
    capacitor_voltage_drop: Optional[float]  # V
    resistor_current: Optional[float]  # A, parallel kinds
    inductor_current: Optional[float]  # A
    capacitor_current: Optional[float]  # A
    true_power: Optional[float]  # W
    resistor_power: Optional[float]  # W, with real parts
    coil_power: Optional[float]  # W, in the coil's DCR
    capacitor_power: Optional[float]  # W, in the capacitor's ESR
    source_power: Optional[float]  # W, in the source's RS
    generated_power: Optional[float]  # W, all the source gives
    reactive_power: Optional[float]  # var, + inductive
    apparent_power: Optional[float]  # VA
    power_factor: Optional[float]  # 0 to 1
    resonant_frequency: Optional[float]  # Hz
    quality_factor: Optional[float]
    damping_ratio: Optional[float]
    lower_half_power_frequency: Optional[float]  # Hz
    upper_half_power_frequency: Optional[float]  # Hz
    bandwidth: Optional[float]  # Hz
    # The resonance as measured, with real parts.
    zero_phase_frequency: Optional[float]  # Hz
    peak_frequency: Optional[float]  # Hz
    coil_quality_factor: Optional[float]
    measured_lower_half_power_frequency: Optional[float]  # Hz
    measured_upper_half_power_frequency: Optional[float]  # Hz
    measured_bandwidth: Optional[float]  # Hz
    loaded_quality_factor: Optional[float]
    def __getitem__(self, name: str) -> Optional[float]: ...
    def phasor(self, name: str) -> Optional[complex]: ...
    def to_dict(self) -> Dict[str, Any]: ...
    def to_pandas(self) -> Any: ...
    def _repr_html_(self) -> str: ...

def solve(kind: str, *, R: Value = ..., L: Value = ..., C: Value = ..., V: Value = ...,
          F: Value = ..., DCR: Value = ..., ESR: Value = ..., RS: Value = ...,
          QL: str = ...) -> Solution: ...

class Range:
    start: Value
    stop: Value
    points: int
    spacing: str
    def __init__(self, start: Value, stop: Value, points: int = ..., spacing: str = ...) -> None: ...

class Sweep:
    kind: str
    swept: str
    unit: str
    values: npt.NDArray[np.float64]
    inputs: Dict[str, float]
    table: npt.NDArray[np.float64]
    columns: List[str]
    faults: Dict[int, Dict[str, str]]
    transfer_of: Optional[str]
    transfer_gain: Optional[npt.NDArray[np.float64]]  # dB
    transfer_phase: Optional[npt.NDArray[np.float64]]  # degrees
    transfer_faults: Dict[int, str]
    resonance: Dict[str, Optional[float]]
    # The quantities the kind has, one value per point (NaN for a fault).
    inductive_reactance: npt.NDArray[np.float64]
    capacitive_reactance: npt.NDArray[np.float64]
    impedance: npt.NDArray[np.float64]
    impedance_real: npt.NDArray[np.float64]
    impedance_imaginary: npt.NDArray[np.float64]
    phase_angle: npt.NDArray[np.float64]
    total_current: npt.NDArray[np.float64]
    terminal_voltage: npt.NDArray[np.float64]
    resistor_voltage_drop: npt.NDArray[np.float64]
    inductor_voltage_drop: npt.NDArray[np.float64]
    capacitor_voltage_drop: npt.NDArray[np.float64]
    resistor_current: npt.NDArray[np.float64]
    inductor_current: npt.NDArray[np.float64]
    capacitor_current: npt.NDArray[np.float64]
    true_power: npt.NDArray[np.float64]
    resistor_power: npt.NDArray[np.float64]
    coil_power: npt.NDArray[np.float64]
    capacitor_power: npt.NDArray[np.float64]
    source_power: npt.NDArray[np.float64]
    generated_power: npt.NDArray[np.float64]
    reactive_power: npt.NDArray[np.float64]
    apparent_power: npt.NDArray[np.float64]
    power_factor: npt.NDArray[np.float64]
    resonant_frequency: npt.NDArray[np.float64]
    quality_factor: npt.NDArray[np.float64]
    damping_ratio: npt.NDArray[np.float64]
    lower_half_power_frequency: npt.NDArray[np.float64]
    upper_half_power_frequency: npt.NDArray[np.float64]
    bandwidth: npt.NDArray[np.float64]
    zero_phase_frequency: npt.NDArray[np.float64]
    peak_frequency: npt.NDArray[np.float64]
    coil_quality_factor: npt.NDArray[np.float64]
    measured_lower_half_power_frequency: npt.NDArray[np.float64]
    measured_upper_half_power_frequency: npt.NDArray[np.float64]
    measured_bandwidth: npt.NDArray[np.float64]
    loaded_quality_factor: npt.NDArray[np.float64]
    def __len__(self) -> int: ...
    def __getitem__(self, name: str) -> npt.NDArray[np.float64]: ...
    def power_factor_sense(self) -> npt.NDArray[np.str_]: ...
    def chart(self) -> Svg: ...
    def to_pandas(self) -> Any: ...
    def _repr_html_(self) -> str: ...

def sweep(kind: str, *, transfer: Optional[str] = ..., quantities: Optional[Sequence[str]] = ...,
          threads: Optional[int] = ..., R: Union[Value, Points] = ...,
          L: Union[Value, Points] = ..., C: Union[Value, Points] = ...,
          V: Union[Value, Points] = ..., F: Union[Value, Points] = ..., DCR: Value = ...,
          ESR: Value = ..., RS: Value = ...) -> Sweep: ...

class Spread:
    name: str
    nominal: Optional[float]
    with_value: int
    minimum: Optional[float]
    p1: Optional[float]
    p5: Optional[float]
    p50: Optional[float]
    p95: Optional[float]
    p99: Optional[float]
    maximum: Optional[float]
    corner_lowest: Optional[float]
    corner_highest: Optional[float]
    worst_lowest: Optional[float]
    worst_highest: Optional[float]
    worst_unbounded: Optional[str]
    def percentiles(self) -> Dict[str, Optional[float]]: ...

class Tolerance:
    kind: str
    runs_count: int
    seed: int
    tolerances: Dict[str, float]
    corners: int
    columns: List[str]
    spreads: Dict[str, Spread]
    runs: Optional[npt.NDArray[np.float64]]
    def __getitem__(self, name: str) -> Spread: ...
    def run_values(self, name: str) -> npt.NDArray[np.float64]: ...
    def chart(self, quantity: str) -> Svg: ...
    def to_pandas(self) -> Any: ...
    def _repr_html_(self) -> str: ...

def tolerance(kind: str, *, tol: Optional[Mapping[str, Value]] = ..., runs: int = ...,
              seed: int = ..., law: str = ..., threads: Optional[int] = ...,
              keep_runs: bool = ..., R: Value = ..., L: Value = ..., C: Value = ...,
              V: Value = ..., F: Value = ...) -> Tolerance: ...

class Design:
    kind: str
    given: Dict[str, float]
    parts: Dict[str, float]
    designed: List[str]
    frequency: float
    achieved: Dict[str, Dict[str, Optional[float]]]
    standard: Optional[Dict[str, Any]]
    def solve(self, V: Value = ..., F: Optional[Value] = ..., standard: bool = ...) -> Solution: ...
    def to_dict(self) -> Dict[str, Any]: ...
    def _repr_html_(self) -> str: ...

class DesignGrid:
    kind: str
    shape: Tuple[int, ...]
    given: Dict[str, npt.NDArray[np.float64]]
    parts: Dict[str, npt.NDArray[np.float64]]
    standard: Optional[Dict[str, npt.NDArray[np.float64]]]
    refusals: Dict[Tuple[int, ...], str]

# Scalars give a Design; any array among the values gives a DesignGrid.
GridValue = Union[Value, npt.ArrayLike]

def design(kind: str, *, series: Optional[str] = ..., F0: GridValue = ..., Q: GridValue = ...,
           BW: GridValue = ..., FC: GridValue = ..., Z: GridValue = ..., PHASE: GridValue = ...,
           F: GridValue = ..., R: GridValue = ..., L: GridValue = ...,
           C: GridValue = ...) -> Union[Design, DesignGrid]: ...

class Step:
    kind: str
    inputs: Dict[str, float]
    t: npt.NDArray[np.float64]  # s
    curves: npt.NDArray[np.float64]
    quantities: List[str]
    units: Dict[str, str]
    figures: Dict[str, Any]
    # The quantities over time, those the circuit has.
    current: npt.NDArray[np.float64]  # A, drawn from the source
    resistor_voltage: npt.NDArray[np.float64]  # V, series kinds
    inductor_voltage: npt.NDArray[np.float64]
    capacitor_voltage: npt.NDArray[np.float64]
    resistor_current: npt.NDArray[np.float64]  # A, parallel kinds
    inductor_current: npt.NDArray[np.float64]
    capacitor_current: npt.NDArray[np.float64]
    source_voltage: npt.NDArray[np.float64]  # V, with RS
    def __getitem__(self, name: str) -> npt.NDArray[np.float64]: ...
    def chart(self, curves: Optional[Sequence[str]] = ...) -> Svg: ...
    def to_pandas(self) -> Any: ...
    def _repr_html_(self) -> str: ...

def step(kind: str, *, drive: str = ..., t: Optional[npt.ArrayLike] = ..., points: int = ...,
         phase: float = ..., vc0: float = ..., il0: float = ..., band: float = ...,
         figures_of: Optional[str] = ..., R: Value = ..., L: Value = ..., C: Value = ..., V: Value = ..., F: Value = ...,
         DCR: Value = ..., ESR: Value = ..., RS: Value = ...) -> Step: ...
