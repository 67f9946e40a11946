// A design whose circuit has real parts: the coil's resistance (DCR, or
// its Q at a frequency), the capacitor's ESR, the source's resistance.
// They are known and kept; the designed parts make the measured figures
// (peak frequency, loaded Q, measured bandwidth, the impedance at the
// terminals) meet the targets. DesignCircuit hands these designs here.
#pragma once

#include <optional>
#include <string>

#include "analysis/design.h"

namespace keldrix::analysis {

// Why the real parts given cannot be used with this kind (a DCR for a
// kind with no coil, DCR and QL both, a value out of range), or nothing.
std::optional<std::string> RealPartsRefusal(Kind kind, const DesignGiven& given);

// Whether some real part given is not zero (QL always counts).
bool HasRealPartsGiven(Kind kind, const DesignGiven& given);

// The design with real parts; `given` passed RealPartsRefusal.
DesignOutcome DesignWithRealParts(Kind kind, const DesignGiven& given);

// The coil's resistance of a coil of inductance L given by its Q at a
// frequency (QL): 2π·F·L/Q; the DCR given, or 0, otherwise.
double CoilResistanceOf(const DesignGiven& given, double inductance);

}  // namespace keldrix::analysis
