// The eight circuits as the engineer's numbers know them: which parts each
// has and how they are joined, and the names the command line and the web
// pages give them ("series-rlc").
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace keldrix::analysis {

// In the order of the circuit menu.
enum class Kind {
  SeriesRL,
  SeriesRC,
  SeriesLC,
  SeriesRLC,
  ParallelRL,
  ParallelRC,
  ParallelLC,
  ParallelRLC,
};

inline constexpr std::array<Kind, 8> kAllKinds = {
    Kind::SeriesRL,   Kind::SeriesRC,   Kind::SeriesLC,   Kind::SeriesRLC,
    Kind::ParallelRL, Kind::ParallelRC, Kind::ParallelLC, Kind::ParallelRLC};

constexpr bool IsSeries(Kind kind) {
  return kind <= Kind::SeriesRLC;
}
constexpr bool HasResistor(Kind kind) {
  return kind != Kind::SeriesLC && kind != Kind::ParallelLC;
}
constexpr bool HasInductor(Kind kind) {
  return kind != Kind::SeriesRC && kind != Kind::ParallelRC;
}
constexpr bool HasCapacitor(Kind kind) {
  return kind != Kind::SeriesRL && kind != Kind::ParallelRL;
}
// The kinds with both an inductor and a capacitor resonate.
constexpr bool Resonates(Kind kind) {
  return HasInductor(kind) && HasCapacitor(kind);
}
constexpr bool IsRlc(Kind kind) {
  return kind == Kind::SeriesRLC || kind == Kind::ParallelRLC;
}

// "series-rl" ... "parallel-rlc", and back (exact, lower case).
std::string_view KindName(Kind kind);
std::optional<Kind> KindOfName(std::string_view name);

}  // namespace keldrix::analysis
