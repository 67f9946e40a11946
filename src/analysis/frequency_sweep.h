// A sweep as an engineer reads it: one circuit analysed over a range of
// the source frequency, or of one part (or the source voltage) at the
// circuit's own frequency, spaced logarithmically (the default) or
// linearly; and the figures a response curve is read by: the transfer
// ratio of a voltage drop to the source or of a branch current to the
// total current, in decibels with its phase, and the resonance figures.
//
// Pure functions of their inputs, in double precision.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/circuit_analysis.h"
#include "analysis/engineering_value.h"

namespace keldrix::analysis {

enum class Spacing { Logarithmic, Linear };

// What a sweep steps through.
// What a sweep steps: the frequency, a part, the source's voltage, or a
// real part's resistance (the coil's DCR, the capacitor's ESR, the
// source's RS).
enum class Swept {
  Frequency,
  Resistance,
  Inductance,
  Capacitance,
  Voltage,
  CoilResistance,
  CapacitorResistance,
  SourceResistance,
};

std::string_view SweptKey(Swept swept);     // "frequency", "resistance", ...
std::string_view SweptUnit(Swept swept);    // "Hz", "Ω", "H", "F", "V"
Unit SweptValueUnit(Swept swept);           // the same, for reading a value of it
std::string_view SweptSymbol(Swept swept);  // "F", "R", "L", "C", "V", "DCR", "ESR", "RS"
// "R", "L", "C", "V", "DCR", "ESR", "RS" (and "F" for the frequency), as
// --vary names them, ignoring case.
std::optional<Swept> SweptOfSymbol(std::string_view symbol);
// Whether the kind has the part (the frequency, the voltage and RS always;
// DCR with a coil, ESR with a capacitor).
bool KindHas(Kind kind, Swept swept);

// The circuit with the swept value replaced, and the value it holds.
Components WithSwept(Components parts, Swept swept, double value);
double SweptValueOf(const Components& parts, Swept swept);

struct SweepRange {
  double from = 0, to = 0;
  int points = 2;  // at least 2: both ends are always points
  Spacing spacing = Spacing::Logarithmic;
};

// Why the range cannot be swept, or nothing: the ends finite with from
// below to; above zero where the spacing is logarithmic or the value must
// be (frequency, L, C), at least zero otherwise.
std::optional<std::string> RangeRefusal(Swept swept, const SweepRange& range);

// Point `index` of the range (0 to points − 1); the ends are exactly
// `from` and `to`.
double SweptValueAt(const SweepRange& range, int index);

// Where a value lies along the range's axis: 0 at `from`, 1 at `to`, on
// the logarithm of the value for a logarithmic spacing; and back.
double AxisShare(double from, double to, Spacing spacing, double value);
double ValueAtShare(double from, double to, Spacing spacing, double share);

// The quantities a transfer ratio is taken of: VR, VL, VC against the
// source voltage in the series kinds; IR, IL, IC against the total
// current in the parallel ones.
bool HasTransfer(Kind kind, QuantityId id);

// The transfer ratio X/reference as a gain in decibels, 20·log10 |ratio|,
// and its phase in degrees (−180 to 180), from the phasors. A ratio that
// has no number (a faulted reference, a zero or unbounded ratio) has
// neither, and names its fault (an unbounded one keeps the sign of its
// gain as ±infinity). It does not depend on the source voltage,
// so a source of 0 V has the same ratio as any other.
struct Transfer {
  double decibels = 0;
  double degrees = 0;
  Fault fault = Fault::None;
  bool HasValue() const { return fault == Fault::None; }
};
Transfer TransferOf(const CircuitAnalysis& analysis, QuantityId id);

// f0, Q, ζ, f1, f2 and the bandwidth: those that apply to the kind are
// the resonance figures of a sweep.
inline constexpr std::array<QuantityId, 6> kResonanceFigures = {
    QuantityId::ResonantFrequency, QuantityId::QualityFactor,  QuantityId::DampingRatio,
    QuantityId::LowerHalfPower,    QuantityId::UpperHalfPower, QuantityId::Bandwidth};

}  // namespace keldrix::analysis
