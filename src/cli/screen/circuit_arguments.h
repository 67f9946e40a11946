// The circuit named on the command line: its kind and its typed values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "circuits/circuit_types.h"

namespace keldrix::cli {

// The kind's command-line name ("series-rlc") and back.
std::string_view KindName(CircuitKind kind);
std::optional<CircuitKind> KindOfName(std::string_view name);
// "series-rl series-rc ... parallel-rlc", for usage texts.
std::string KindNames();

// The kind and the NAME=VALUE words after it. Every value the kind asks
// for must be there once (but the frequency when `frequencyGiven` is
// false: a sweep sets it), and no other. On a refusal `error` says which
// word and why, and nothing is returned.
std::optional<CircuitInputs> CircuitArguments(CircuitKind kind,
                                              const std::vector<std::string>& words,
                                              bool frequencyGiven, std::string& error);

}  // namespace keldrix::cli
