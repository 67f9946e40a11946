// Designing a circuit from what it must do: from targets (a resonant
// frequency and a quality factor, a corner frequency, an impedance with its
// phase at a frequency) and the parts already chosen, the values of the
// parts still missing. Every combination that fixes the missing parts
// exactly once is declared in one table; anything else is refused with a
// line that says what to give instead.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "analysis/circuit_kind.h"
#include "analysis/standard_series.h"

namespace keldrix::analysis {

// What a design is given: the targets, then the parts already known.
enum class DesignInput {
  F0,     // resonant frequency, Hz (kinds with L and C)
  Q,      // quality factor (RLC)
  BW,     // half-power bandwidth, Hz (RLC)
  FC,     // corner frequency, Hz, where R equals the reactance (RL, RC)
  Z,      // impedance magnitude at F, Ω
  PHASE,  // phase angle of the impedance at F, degrees (+ inductive)
  F,      // the frequency at which Z and PHASE hold, Hz
  R,      // a resistance already chosen, Ω
  L,      // an inductance already chosen, H
  C,      // a capacitance already chosen, F
  // The real parts' resistances, known and kept (each optional):
  DCR,  // the coil's winding resistance, Ω
  ESR,  // the capacitor's equivalent series resistance, Ω
  RS,   // the source's internal resistance, Ω
  QL,   // the coil given by its Q at a frequency (DesignGiven::coilQualityAt)
};
inline constexpr std::size_t kDesignInputCount = static_cast<std::size_t>(DesignInput::QL) + 1;

struct DesignInputInfo {
  DesignInput input;
  std::string_view name;  // "F0": what the command line writes before '='
  std::string_view unit;  // "Hz"; empty for Q
  std::string_view what;  // "resonant frequency"
  std::string_view key;   // "resonantFrequency": the JSON member and CSV name
};
const std::array<DesignInputInfo, kDesignInputCount>& AllDesignInputs();
const DesignInputInfo& InfoOf(DesignInput input);
std::optional<DesignInput> DesignInputOfName(std::string_view name);  // ignoring case

// Whether a given value lies in its range: R at least zero, PHASE from
// -90° to +90°, every other value above zero, all finite.
enum class DesignValueFault { None, NotFinite, Negative, Zero, OutsideQuarterTurn };
DesignValueFault FaultOf(DesignInput input, double value);

// A set of inputs as bits (1 << input).
using DesignInputSet = std::uint16_t;
constexpr DesignInputSet Bit(DesignInput input) {
  return static_cast<DesignInputSet>(1u << static_cast<unsigned>(input));
}
// The sets of one input, for writing combinations: F0 | Q | R.
namespace design_set {
inline constexpr DesignInputSet F0 = Bit(DesignInput::F0), Q = Bit(DesignInput::Q),
                                BW = Bit(DesignInput::BW), FC = Bit(DesignInput::FC),
                                Z = Bit(DesignInput::Z), PHASE = Bit(DesignInput::PHASE),
                                F = Bit(DesignInput::F), R = Bit(DesignInput::R),
                                L = Bit(DesignInput::L), C = Bit(DesignInput::C),
                                DCR = Bit(DesignInput::DCR), ESR = Bit(DesignInput::ESR),
                                RS = Bit(DesignInput::RS), QL = Bit(DesignInput::QL);
inline constexpr DesignInputSet AtF = Z | PHASE | F;  // an impedance at a frequency
inline constexpr DesignInputSet Targets = F0 | Q | BW | FC | Z | PHASE;
inline constexpr DesignInputSet RealParts = DCR | ESR | RS | QL;
}  // namespace design_set

// "F0 Q R", in the order of DesignInput.
std::string SetText(DesignInputSet set);

// One well-posed combination: given these, the kind's other parts follow.
struct WellPosedDesign {
  Kind kind;
  DesignInputSet given;
  DesignInputSet found;  // the parts designed: bits of R, L, C
};
// Every well-posed combination of the eight kinds, kind by kind.
std::span<const WellPosedDesign> WellPosedDesigns();
// The combinations only real parts' resistances make well-posed: an LC
// circuit from F0 and Q (its losses give it a Q).
std::span<const WellPosedDesign> RealPartDesigns();

// The values given, by input.
struct DesignGiven {
  std::array<std::optional<double>, kDesignInputCount> values{};
  double coilQualityAt = 0;  // Hz: the frequency the coil's Q (QL) holds at

  DesignGiven& SetCoilQuality(double q, double at) {
    coilQualityAt = at;
    return Set(DesignInput::QL, q);
  }
  DesignGiven& Set(DesignInput input, double value) {
    values[static_cast<std::size_t>(input)] = value;
    return *this;
  }
  std::optional<double> operator[](DesignInput input) const {
    return values[static_cast<std::size_t>(input)];
  }
  DesignInputSet Set() const;
};

struct Design {
  Components parts;  // R, L and C of the kind (the known ones as given),
                     // and the real parts' resistances (a coil given by
                     // QL has the DCR = 2π·F·L/Q of its designed L)
  DesignInputSet found = 0;
  // The frequency the targets are held at: F where given, else F0 or FC;
  // in parts.frequency too, with a voltage of 1 V, so that the parts can be
  // analysed as they stand.
};

// The design, or the one-line reason there is none: the combination is
// not in the table (the line names what the kind needs), a value is out
// of range, or the targets have no physical answer.
struct DesignOutcome {
  std::optional<Design> design;
  std::string refusal;
};
//
// With real parts (DCR, ESR, RS or QL given, not all zero) the targets are
// those a bench measures, on the same figures `solve` reports: F0 is the
// peak frequency (FP: the current's peak in series, the impedance's in
// parallel), Q the loaded Q from the −3 dB points (QM = FP/BWM), BW the
// measured bandwidth (BWM), Z and PHASE the impedance at the source's
// terminals with the parts' resistances in it, FC (series kinds) where the
// loop's resistance R + DCR + ESR + RS equals the reactance. The designed
// parts reach them to kRealPartsDesignTolerance (relative; a phase in
// radians). Targets the real parts put out of reach are refused with the
// reason: a coil whose own Q is not above the Q asked for, resistances in
// the loop that already exceed what the Q or the impedance allows.
DesignOutcome DesignCircuit(Kind kind, const DesignGiven& given);
inline constexpr double kRealPartsDesignTolerance = 1e-10;

// The refusal of a set that is not in the table: the names the kind has
// no use for, or what to add, or what to leave out, or every combination.
std::string NotWellPosed(Kind kind, DesignInputSet given);

// A target as the parts achieve it.
struct AchievedTarget {
  DesignInput target;
  double wanted = 0;
  double achieved = 0;
  std::optional<double> errorPercent;  // (achieved − wanted) / wanted; none for a wanted 0
};

// The targets among `given` (F0, Q, BW, FC, Z, PHASE) as the parts meet
// them, Z and PHASE analysed at the given F; with real parts in `parts`,
// the measured figures DesignCircuit designs for.
std::vector<AchievedTarget> AchievedTargets(Kind kind, const DesignGiven& given,
                                            const Components& parts);

// The designed parts rounded to a standard series. Every designed part
// tries its three neighbours below and above in the series, all of them
// together, and the set whose achieved targets are nearest the wanted
// ones wins (by the sum of squared relative errors; a phase counts its
// error in radians, as the angle of the impedance's relative error).
struct StandardDesign {
  Components parts;
  std::vector<AchievedTarget> achieved;
};
StandardDesign ChooseStandardValues(Kind kind, const DesignGiven& given, const Design& design,
                                    StandardSeries series);

}  // namespace keldrix::analysis
