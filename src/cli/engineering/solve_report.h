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

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "analysis/worked_solution.h"
#include "cli/front/output_sink.h"

namespace keldrix::cli {

// Whether some quantity that applies has a fault.
bool AnyFault(const analysis::CircuitAnalysis& analysis);

void WriteSolveText(const analysis::CircuitAnalysis& analysis, int digits, OutputSink& out);
void WriteSolveJson(const analysis::CircuitAnalysis& analysis, OutputSink& out);
// WriteSolveJson's members, up to the end of its last object, for a report
// that adds members of its own; the caller closes the report. Each
// quantity's value as written is left in `values`.
void WriteSolveJsonMembers(const analysis::CircuitAnalysis& analysis, OutputSink& out,
                           std::array<std::string, analysis::kQuantityCount>& values);
void WriteSolveCsv(const analysis::CircuitAnalysis& analysis, OutputSink& out);

// The worked solution (analysis/worked_solution.h) as text, after the
// circuit and its inputs: one numbered step a quantity or working value,
// the formula, the numbers put in and the result each on a line of its
// own, so that a screen reader reads them one by one:
//
//   1. inductive reactance
//      XL = 2π × F × L
//         = 2π × 1.000 kHz × 10.00 mH
//         = 62.83 Ω
void WriteStepsText(const analysis::CircuitAnalysis& analysis,
                    const std::vector<analysis::WorkedStep>& steps, int digits, OutputSink& out);
// WriteSolveJson's report with one more member, "steps": [{"symbol": "XL",
// "name": "inductive reactance", "quantity": "inductiveReactance" (null for
// a working value), "formula": "2π × F × L", "substituted": "2π × 1.000 kHz
// × 10.00 mH" (null where nothing is put in), "value": 62.83... (null with
// a fault), "unit": "Ω", "fault": null, "shown": "62.83 Ω", "remark": null
// ("lagging", "underdamped")}, ...].
void WriteSolveJsonWithSteps(const analysis::CircuitAnalysis& analysis,
                             const std::vector<analysis::WorkedStep>& steps, OutputSink& out);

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
