// The circuits' names, in one table.
#include "analysis/circuit_kind.h"

namespace keldrix::analysis {
namespace {

// The order must match the enumerators of Kind, because KindName uses the enum's value as the
// index.
constexpr std::array<std::string_view, 8> kNames = {"series-rl",   "series-rc",   "series-lc",
                                                    "series-rlc",  "parallel-rl", "parallel-rc",
                                                    "parallel-lc", "parallel-rlc"};

}  // namespace

std::string_view KindName(Kind kind) {
  return kNames[static_cast<std::size_t>(kind)];
}

// Goes through KindName for each kind, so both directions share one table; an unknown or empty
// name gives nullopt.
std::optional<Kind> KindOfName(std::string_view name) {
  for (Kind kind : kAllKinds) {
    if (KindName(kind) == name) return kind;
  }
  return std::nullopt;
}

}  // namespace keldrix::analysis
