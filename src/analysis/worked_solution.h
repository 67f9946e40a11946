// A solved circuit written out as a student works it: each quantity's
// formula, the formula with the circuit's numbers put in, and the result
// with its unit, in the order the analysis computes them.
//
// One source: every result is the analysis's own number (the quantity it
// reports, or the working value it kept on the way, circuit_analysis.h),
// and every number put into a formula is an input or an earlier step's
// result, written as that step shows it. Nothing here computes a result.
//
// The texts are meant to be read aloud as well as seen: products are "×",
// square roots "√(...)", squares "²", minus "−" and the angle "arctan(...)",
// all of which screen readers speak as words ("times", "square root",
// "squared", "minus"); no box drawing and no dot leaders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "analysis/quantity.h"

namespace keldrix::analysis {

struct WorkedStep {
  std::string symbol;                  // "XL", "Re Z", "|Y|"
  std::string name;                    // "inductive reactance"
  std::optional<QuantityId> quantity;  // the report's quantity, or none for a working value
  // The right side of "symbol = ...": "2π × F × L". For a value found by a
  // search or set by the circuit's shape, the words that say so.
  std::string formula;
  // The formula with the numbers put in ("2π × 1.000 kHz × 10.00 mH"), or
  // empty where there is nothing to put in or an input to it has no value.
  std::string substituted;
  double value = 0;  // meaningful only when fault is None
  Fault fault = Fault::None;
  std::string unit;    // "Ω"; empty for a pure number
  std::string shown;   // the result as the text report writes it: "62.83 Ω"
  std::string remark;  // "lagging", "underdamped", or empty
};

// The steps for the analysis `solved`, with the working values the same
// Analyse call kept; numbers shown with `digits` significant digits.
std::vector<WorkedStep> WorkedSolution(const CircuitAnalysis& solved, const WorkingValues& working,
                                       int digits);

}  // namespace keldrix::analysis
