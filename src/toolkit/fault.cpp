/*
 * Maps the kind a Fault carries to a fixed English text; the texts are literals, so the returned
 * pointer stays valid after the Fault is gone.
 */
#include "toolkit/fault.h"

namespace keldrix {

const char* Fault::what() const noexcept {
  switch (kind_) {
    case FaultKind::DivisionByZero:
      return "division by zero";
    case FaultKind::Overflow:
      return "arithmetic overflow";
    case FaultKind::NegativeRoot:
      return "square root of a negative number";
    case FaultKind::IllegalArgument:
      return "illegal argument";
  }
  return "fault";
}

}  // namespace keldrix
