// The circuit named on the command line in the engineer's mode: its kind
// and its NAME=VALUE words read as engineers write values (see
// analysis/engineering_value.h), with no field widths or limits but the
// analysis's own (L, C and F above zero, R and V at least zero).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/circuit_analysis.h"

namespace keldrix::cli {

// QL=Q@F (`text` is what follows "QL="): the coil's Q and the frequency it
// holds at, both finite and above zero, or a refusal led by `word`.
bool ReadCoilQuality(const std::string& word, std::string_view text, double& q, double& f,
                     std::string& error);

// The kind named by `word`, or a refusal that offers the nearest name.
std::optional<analysis::Kind> KindOfWord(const std::string& word, std::string& error);

// "series-rl series-rc ... parallel-rlc".
std::string AllKindNames();

// The kind (the first operand) and its values (the rest). Every value the
// kind has is needed once (but F when `frequencyGiven` is false: a sweep
// sets it), and no other; `frequency` is left 0 then.
struct NamedCircuit {
  analysis::Kind kind{};
  analysis::Components parts;
};
std::optional<NamedCircuit> ReadCircuit(const std::vector<std::string>& operands,
                                        bool frequencyGiven, std::string& error);

// The same for a sweep of the value named by `swept` (one of R L C V F DCR
// ESR RS, or empty for none):
// that value is set by the sweep and must not be given; every other one
// the kind has is needed. Its part is left 0.
std::optional<NamedCircuit> ReadSweptCircuit(const std::vector<std::string>& operands,
                                             std::string_view swept, std::string& error);

}  // namespace keldrix::cli
