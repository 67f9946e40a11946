// Every quantity the engineer's analysis reports, named once: the key that
// JSON and CSV carry (a stable interface), the short symbol a user picks
// columns by, and the SI unit. A quantity either applies to a circuit kind
// or is absent from its report altogether; one that applies holds a finite
// number or names the fault that left it without one.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "analysis/circuit_kind.h"

namespace keldrix::analysis {

enum class QuantityId {
  InductiveReactance,   // XL = 2πfL
  CapacitiveReactance,  // XC = 1/(2πfC)
  Impedance,            // |Z|
  ImpedanceReal,        // Re Z, the series-equivalent resistance
  ImpedanceImaginary,   // Im Z, the series-equivalent reactance (+ inductive)
  PhaseAngle,           // arg Z in degrees (+ inductive, − capacitive)
  TotalCurrent,         // |I| = V/|RS + Z|
  TerminalVoltage,      // |I·Z|, the source's terminal voltage (only when RS ≠ 0)
  ResistorVoltage,      // series kinds: |VR|
  InductorVoltage,      // |VL|
  CapacitorVoltage,     // |VC|
  ResistorCurrent,      // parallel kinds: |IR|
  InductorCurrent,      // |IL|
  CapacitorCurrent,     // |IC|
  TruePower,            // P, W, into the circuit at the source's terminals
  ResistorPower,        // I²R in R (only with real parts, kinds with R)
  CoilPower,            // in the coil's resistance (only when DCR ≠ 0)
  CapacitorPower,       // in the capacitor's ESR (only when ESR ≠ 0)
  SourcePower,          // in the source's own resistance (only when RS ≠ 0)
  GeneratedPower,       // all of it: P + the source's loss (only when RS ≠ 0)
  ReactivePower,        // Q, var (+ inductive)
  ApparentPower,        // S, VA
  PowerFactor,          // |cos φ|, 0 to 1, with its sense
  ResonantFrequency,    // f0 = 1/(2π√(LC)), kinds with L and C
  QualityFactor,        // RLC kinds
  DampingRatio,         // RLC kinds: ζ = 1/(2Q)
  LowerHalfPower,       // RLC kinds: f1
  UpperHalfPower,       // RLC kinds: f2
  Bandwidth,            // RLC kinds: f2 − f1
  // The resonance as a bench measures it, for the kinds with L and C when
  // some real-part resistance is given; each found on the actual circuit.
  ZeroPhaseFrequency,      // where arg Z = 0 ("none" where the resistances remove it)
  PeakFrequency,           // series: |I| at its highest; parallel: |Z| at its highest
  CoilQuality,             // ωL/DCR at the peak frequency (only when DCR ≠ 0)
  MeasuredLowerHalfPower,  // the −3 dB points of that peak
  MeasuredUpperHalfPower,
  MeasuredBandwidth,
  LoadedQuality,  // peak frequency / measured bandwidth
};

inline constexpr std::size_t kQuantityCount =
    static_cast<std::size_t>(QuantityId::LoadedQuality) + 1;

struct QuantityInfo {
  QuantityId id;
  std::string_view key;     // "totalCurrent": the JSON member and CSV name
  std::string_view symbol;  // "I": what --output and column heads use
  std::string_view unit;    // "A"; empty for a pure number
  std::string_view name;    // "total current", for texts meant for people
};

// All quantities in report order.
const std::array<QuantityInfo, kQuantityCount>& AllQuantities();
const QuantityInfo& InfoOf(QuantityId id);
// By key or by symbol, ignoring case ("i", "totalcurrent").
std::optional<QuantityId> QuantityOfName(std::string_view name);

// Whether the quantity belongs to the kind's report at all, with ideal
// parts (no coil, capacitor or source resistance).
bool Applies(Kind kind, QuantityId id);

// Whether it may join the report when real parts are given (see
// Applies(Kind, const Components&, QuantityId) in circuit_analysis.h).
bool MayApplyWithRealParts(Kind kind, QuantityId id);

// Why a quantity that applies has no number.
enum class Fault {
  None,
  ZeroImpedance,      // a short across the source: the current has no bound
  InfiniteImpedance,  // an open circuit: no impedance, no angle
  Unbounded,          // the quantity itself grows without bound (Q of R = 0)
  NoneExists,         // the circuit has no such point (no zero phase, no peak)
};

// "zero impedance", "infinite impedance", "unbounded", "none"; "" for None.
std::string_view FaultName(Fault fault);

struct Quantity {
  bool applies = false;  // false: not part of this kind's report
  double value = 0;      // meaningful only when applies and fault is None
  Fault fault = Fault::None;

  bool HasValue() const { return applies && fault == Fault::None; }
};

}  // namespace keldrix::analysis
