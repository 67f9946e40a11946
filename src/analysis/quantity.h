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
  TotalCurrent,         // |I| = V/|Z|
  ResistorVoltage,      // series kinds: |VR|
  InductorVoltage,      // |VL|
  CapacitorVoltage,     // |VC|
  ResistorCurrent,      // parallel kinds: |IR|
  InductorCurrent,      // |IL|
  CapacitorCurrent,     // |IC|
  TruePower,            // P, W
  ReactivePower,        // Q, var (+ inductive)
  ApparentPower,        // S, VA
  PowerFactor,          // |cos φ|, 0 to 1, with its sense
  ResonantFrequency,    // f0 = 1/(2π√(LC)), kinds with L and C
  QualityFactor,        // RLC kinds
  DampingRatio,         // RLC kinds: ζ = 1/(2Q)
  LowerHalfPower,       // RLC kinds: f1
  UpperHalfPower,       // RLC kinds: f2
  Bandwidth,            // RLC kinds: f2 − f1
};

inline constexpr std::size_t kQuantityCount = static_cast<std::size_t>(QuantityId::Bandwidth) + 1;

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

// Whether the quantity belongs to the kind's report at all.
bool Applies(Kind kind, QuantityId id);

// Why a quantity that applies has no number.
enum class Fault {
  None,
  ZeroImpedance,      // a short across the source: the current has no bound
  InfiniteImpedance,  // an open circuit: no impedance, no angle
  Unbounded,          // the quantity itself grows without bound (Q of R = 0)
};

// "zero impedance", "infinite impedance", "unbounded"; "" for None.
std::string_view FaultName(Fault fault);

struct Quantity {
  bool applies = false;  // false: not part of this kind's report
  double value = 0;      // meaningful only when applies and fault is None
  Fault fault = Fault::None;

  bool HasValue() const { return applies && fault == Fault::None; }
};

}  // namespace keldrix::analysis
