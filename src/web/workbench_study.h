// The workbench's studies as the page asks for them: what is wrong with
// each field of a design or a tolerance study, judged before the study
// runs, as (field, reason) pairs that the page words in its own
// sentences, as it words the circuit's fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keldrix::web {

// The design's fields, NAME=VALUE one a line (targets such as F0=1k, the
// parts kept as they are, such as R=100; an empty target is not given),
// for the circuit `kind`. JSON:
//   [{"field": "Q", "reason": R, "detail": D}, ...]
// with R "syntax" (D: the value syntax's own words), "not-finite",
// "negative", "zero" or "phase-range", each value judged alone by the
// design's own rule; then, when every value can be read, the combination:
// R "add" (what the kind needs besides, as choices:
// "choices": ["L", "C", "Z PHASE F"]) or "leave-out" (what to leave out,
// as choices), field "". "[]" when the design can be tried.
std::string DesignFieldRefusals(std::string_view kind, std::string_view lines);

// A whole number read by the command line's one rule, from lowest to
// highest; nothing when it is not one.
using WholeReader = std::optional<std::uint64_t> (*)(std::string_view text, std::uint64_t lowest,
                                                     std::uint64_t highest);
struct WholeField {
  std::string_view name;  // "--runs"
  std::uint64_t lowest = 0, highest = 0;
};

// The tolerance study's fields: a tolerance of the kind's values one a
// line (R=5, C=10%; an empty one leaves the value exact), then
// --runs=N and --seed=N, under the normal law or the uniform one. JSON
// as above, with R "syntax" or "negative" or "too-large" (D: the widest
// tolerance the law takes, in percent, "33" or "100") for a tolerance,
// and "whole" with "lowest" and "highest" for --runs and --seed.
std::string ToleranceFieldRefusals(std::string_view kind, std::string_view lines, bool normal,
                                   WholeReader readWhole, const WholeField& runs,
                                   const WholeField& seed);

}  // namespace keldrix::web
