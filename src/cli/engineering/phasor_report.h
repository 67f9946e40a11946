// `solve --phasors`: the solved circuit's report, then its phasors
// (analysis/circuit_phasors.h), each with its magnitude and its angle from
// the source V∠0°, in the order a phasor diagram draws them.
//
// As text, after the report:
//
//   phasors, angles from the source voltage V at 0°
//     source voltage              V      10.00 V      ∠ 0°
//     total current               I      53.20 mA     ∠ 57.86°
//     voltage across R            VR     5.320 V      ∠ 57.86°
//
// With --json the report gains "phasors": [{"symbol": "VR", "name":
// "voltage across R", "role": "drop", "quantity": "resistorVoltageDrop"
// (null for the source and the drop inside it), "unit": "V", "re": ...,
// "im": ..., "magnitude": ..., "degrees": ...}, ...], whose magnitudes
// are the quantities' own numbers; a circuit with no phasors to draw has
// "phasors": null and "phasorRefusal" says why.
#pragma once

#include "analysis/circuit_analysis.h"
#include "cli/front/output_sink.h"

namespace keldrix::cli {

void WritePhasorsText(const analysis::CircuitAnalysis& analysis, int digits, OutputSink& out);
void WritePhasorsJson(const analysis::CircuitAnalysis& analysis, OutputSink& out);

}  // namespace keldrix::cli
