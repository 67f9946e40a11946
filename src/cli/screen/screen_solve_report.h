// `keldrix solve`: one circuit computed as the results screens compute it,
// reported as the rows of the input values and output values windows, or
// as JSON or CSV with each quantity's full value beside its screen text.
#pragma once

#include <string>
#include <vector>

#include "circuits/circuit_types.h"
#include "cli/screen/reported_quantity.h"

namespace keldrix::cli {

struct SolveReport {
  CircuitKind kind{};
  std::vector<ReportedQuantity> inputs;     // the values the kind asks for
  std::vector<std::string> inputRows;       // all five rows of the window
  std::vector<ReportedQuantity> outputs;    // the twelve rows of the window
  std::vector<ReportedQuantity> resonance;  // RLC kinds: Q and bandwidth
  bool faulted = false;                     // some step of the computation faulted
};

SolveReport Solve(CircuitKind kind, const CircuitInputs& inputs);

std::string SolveText(const SolveReport& report);
std::string SolveJson(const SolveReport& report);
std::string SolveCsv(const SolveReport& report);

}  // namespace keldrix::cli
