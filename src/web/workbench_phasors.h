// The workbench's phasor diagram, as numbers: a circuit's phasors
// (analysis/circuit_phasors.h) written as JSON for the page to draw.
//
//   {"kind": "series-rlc", "phasors": [
//     {"role": "source", "key": "sourceVoltage", "symbol": "V",
//      "name": "source voltage", "unit": "V", "re": 10, "im": 0,
//      "magnitude": 10, "degrees": 0}, ...]}
//
// in drawing order; role is one of source, sourceDrop, terminal, current,
// drop, branch. Each number is the shortest text that reads back to the
// double, so a magnitude reads back to the solved quantity that `solve
// --json` prints. A circuit with no diagram gives {"refusal": "..."}, the
// reason in words.
#pragma once

#include <string>
#include <string_view>

#include "analysis/circuit_analysis.h"

namespace keldrix::web {

std::string PhasorsJson(analysis::Kind kind, const analysis::Components& parts);

// {"refusal": reason}, for a circuit the page's words do not give.
std::string PhasorsRefusalJson(std::string_view reason);

}  // namespace keldrix::web
