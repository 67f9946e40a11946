// Whether a computed quantity is a result or the zero a faulted step left.
#pragma once

#include <optional>

#include "circuits/circuit_types.h"

namespace keldrix::cli {

// The fault of the quantity's own step; for the phase angle, also the
// fault of the arctangent step it is converted from.
std::optional<FaultKind> FaultOf(const CircuitResults& results, float CircuitResults::*quantity);

}  // namespace keldrix::cli
