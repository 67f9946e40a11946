// The phasors of one solved circuit, as a phasor diagram draws them: the
// source, the current, and each part's drop (series kinds) or branch
// current (parallel kinds), every one relative to the source V∠0°.
//
// They are the analysis's own complex values (CircuitAnalysis::Phasor),
// not worked out again, so each magnitude is the solved quantity to the
// bit. Two are not quantities of the report and are formed here from it:
// the source itself, V∠0°, and, where the source has a resistance RS, the
// drop I·RS inside it, which closes the chain of voltages from the
// terminals back to V.
//
// With real parts the coil's drop and current are those at its terminals,
// its DCR included, and the capacitor's with its ESR; the terminal
// voltage stands between the source's V and the circuit when RS is given.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/circuit_analysis.h"

namespace keldrix::analysis {

enum class PhasorRole {
  Source,        // V∠0°, the source's open-circuit voltage: the reference
  SourceDrop,    // I·RS, inside the source (only when RS ≠ 0)
  Terminal,      // the voltage at the source's terminals (only when RS ≠ 0)
  Current,       // the current the source delivers
  Drop,          // series kinds: the voltage across one part
  BranchCurrent  // parallel kinds: the current through one part
};

struct CircuitPhasor {
  PhasorRole role{};
  std::optional<QuantityId> quantity;  // the report's quantity of the same magnitude, if any
  std::string_view key;                // "inductorVoltage"; the quantity's key where it has one
  std::string_view symbol;             // "VL"
  std::string_view name;               // "inductor voltage", for people
  bool voltage = false;                // a voltage (V) or a current (A)
  std::complex<double> value;
  double magnitude = 0;  // |value|, the quantity's number where it has one
  double degrees = 0;    // arg value, −180 to 180; 0 for a phasor of length zero
};

struct CircuitPhasors {
  Kind kind{};
  // In drawing order: the source, then (RS ≠ 0) the source's drop and the
  // terminal voltage, the current, then the parts' drops or branch
  // currents in the order R, L, C. Series kinds: the drops added in that
  // order give the terminal voltage (the source's V when RS = 0), and the
  // source's drop added to the terminal voltage gives V. Parallel kinds:
  // the branch currents add up to the current.
  std::vector<CircuitPhasor> phasors;

  const CircuitPhasor* Find(PhasorRole role, std::string_view symbol = {}) const;
};

// The circuit's phasors, or why there are none: a short across the source
// leaves the current without a bound, and so every drop (the text then
// says "the current has no bound: ..."); values past the doubles' range
// leave some phasor without a number ("VL has no value (unbounded)").
struct PhasorsOutcome {
  std::optional<CircuitPhasors> phasors;
  std::string refusal;
};
PhasorsOutcome PhasorsOf(const CircuitAnalysis& analysis);

}  // namespace keldrix::analysis
