// The −3 dB corners of a transfer ratio (sweep --db X: a voltage drop
// against the source's voltage in series, a branch current against the
// total current in parallel) over frequency, and its peak where it has one,
// each found on the ratio itself with the real parts' resistances in it.
//
// The level the corners are 3 dB below:
//  - the peak, where the ratio falls to half the peak's power on both
//    sides of it (a band-pass: VR of a series RLC, IR of a parallel one);
//  - otherwise the passband's, the ratio's level at the end of the
//    frequency axis where it passes (DC or infinite frequency): a low-pass
//    or high-pass, whose peak (if any) stands less than 3 dB above the rest
//    on one side. VC of the series RLC R = 100 Ω, L = 10 mH, C = 1 µF
//    peaks at 1.25 dB, and its corner is where it is 3 dB below its 0 dB
//    at DC: 2.024 kHz.
// Each corner is a bisection between quarter-octave samples to the last
// bits of a double (far below 1e-12 relative); the peak is the root of the
// ratio's slope, bisected the same way.
#pragma once

#include <optional>
#include <vector>

#include "analysis/circuit_analysis.h"

namespace keldrix::analysis {

enum class CornerReference { Peak, Passband };

struct TransferCorners {
  std::optional<double> peak;          // Hz: the highest interior maximum
  std::optional<double> peakDecibels;  // its gain; none where it has no bound
  CornerReference reference = CornerReference::Passband;
  std::optional<double> referenceDecibels;  // the level the corners are 3 dB below
  std::vector<double> corners;              // Hz, rising
};

// For a kind and quantity with HasTransfer; the parts' frequency is not
// used. The components must pass RefusalOf (but F).
TransferCorners FindTransferCorners(Kind kind, const Components& parts, QuantityId of);

}  // namespace keldrix::analysis
