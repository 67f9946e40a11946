// The resonance of a circuit with real parts as a bench finds it, each
// figure searched for on the circuit itself rather than read from a
// formula for ideal parts:
//
//  - the zero-phase frequency, where the impedance is purely resistive.
//    A series circuit has it at 1/(2π√(LC)) whatever its resistances; a
//    parallel one where Im Y = 0, that is at
//      ω² = (1/LC)·(L/C − DCR²)/(L/C − ESR²),
//    which a large enough DCR (or ESR) removes;
//  - the peak frequency: for a series kind, where the current V/|RS + Z|
//    is highest (again 1/(2π√(LC)): the resistances do not move it); for a
//    parallel kind, where the tank's |Z| is highest (found from the root of
//    d|Y|²/dω, bracketed by a scan over twelve decades around the natural
//    frequency);
//  - the −3 dB points of that same response, where its power is half the
//    peak's, each a bracketed bisection to the last bits of a double
//    (far below 1e-12 relative).
//
// A figure the circuit does not have (no zero phase, no peak, a response
// that never falls 3 dB on one side) is nullopt.
#pragma once

#include <optional>

#include "analysis/circuit_analysis.h"

namespace keldrix::analysis {

struct MeasuredResonance {
  std::optional<double> zeroPhase;  // Hz
  std::optional<double> peak;       // Hz
  bool infinitePeak = false;        // the response has no bound at the peak (lossless)
  std::optional<double> lower, upper;
};

// For a kind with L and C; the components must pass RefusalOf.
MeasuredResonance MeasureResonance(Kind kind, const Components& parts);

}  // namespace keldrix::analysis
