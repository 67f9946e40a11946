// `keldrix solve` in the engineer's mode: one circuit analysed in double
// precision (analysis/circuit_analysis.h) and written as text for people
// (significant digits and SI prefixes), or as JSON or CSV for programs
// (base units, the shortest text that reads back to the same double).
//
// A quantity that does not apply to the kind is left out; one that applies
// but has no number is written with its fault named ("zero impedance"),
// and never as a number.
//
// JSON:
//   {"kind": "series-rlc",
//    "inputs": {"resistance": 1500, "inductance": 0.01, ...},
//    "quantities": {"inductiveReactance": {"value": 62.83..., "unit": "Ω",
//                   "fault": null}, ...,
//                   "powerFactor": {..., "sense": "leading"}},
//    "resonance": {"resonantFrequency": {...}, "qualityFactor": {...}, ...,
//                  "regime": "underdamped"}}
// "resonance" only for the kinds with L and C; "regime" only for RLC, null
// when the damping ratio has no value. CSV: "quantity,value,unit,fault",
// one line per input and quantity, then "powerFactorSense" and (RLC)
// "regime" with their words as the value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "cli/front/output_sink.h"

namespace keldrix::cli {

// Whether some quantity that applies has a fault.
bool AnyFault(const analysis::CircuitAnalysis& analysis);

void WriteSolveText(const analysis::CircuitAnalysis& analysis, int digits, OutputSink& out);
void WriteSolveJson(const analysis::CircuitAnalysis& analysis, OutputSink& out);
void WriteSolveCsv(const analysis::CircuitAnalysis& analysis, OutputSink& out);

// The inputs a kind has, as (key, symbol, unit, value): resistance R Ω ...
// and then the real parts' resistances that are not zero (coilResistance
// DCR, capacitorResistance ESR, sourceResistance RS), which carry the
// words a text report names them by.
struct InputEntry {
  const char* key;
  const char* symbol;
  const char* unit;
  double value;
  const char* name = nullptr;  // for people, where it is not the key
};
std::vector<InputEntry> InputsOf(analysis::Kind kind, const analysis::Components& parts,
                                 bool withFrequency);

}  // namespace keldrix::cli
