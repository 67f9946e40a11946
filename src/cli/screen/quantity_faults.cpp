// Looking up a quantity's fault in a computation's fault record.
#include "cli/screen/quantity_faults.h"

namespace keldrix::cli {

std::optional<FaultKind> FaultOf(const CircuitResults& results, float CircuitResults::*quantity) {
  for (const QuantityFault& faulted : results.faults) {
    if (faulted.quantity == quantity) return faulted.kind;
  }
  // The phase angle is the arctangent step's angle in degrees: when that
  // step faulted, the angle's zero is no result either.
  if (quantity == &CircuitResults::phaseAngle) {
    return FaultOf(results, &CircuitResults::angleRadians);
  }
  return std::nullopt;
}

}  // namespace keldrix::cli
