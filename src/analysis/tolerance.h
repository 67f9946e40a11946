// What a circuit does with real parts: a Monte Carlo study in which every
// toleranced part (and the source, if its voltage or frequency is given
// a tolerance) is drawn anew for each run, and every quantity of the kind
// is reported by its spread: the minimum, the 1st, 5th, 50th, 95th and
// 99th percentiles and the maximum, beside the nominal value and the
// extremes over the corners of the tolerance box.
//
// Run i draws its numbers from a counter-based generator keyed by the
// seed and i alone, and the percentiles are exact order statistics, so
// the result does not depend on the number of threads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/circuit_analysis.h"

namespace keldrix::analysis {

// The values a tolerance can be given to, in the order of Components.
enum class ToleratedValue { R, L, C, V, F };
inline constexpr std::size_t kToleratedCount = 5;
std::string_view ToleratedName(ToleratedValue value);                  // "R" ... "F"
std::optional<ToleratedValue> ToleratedOfName(std::string_view name);  // ignoring case

enum class ToleranceLaw {
  Uniform,  // every value in [1 − t, 1 + t] of nominal equally likely
  Normal,   // a normal law with 3σ at the tolerance
};

// The widest tolerance each law takes: a uniform part stays above zero
// below 100%; a normal one, whose draws reach 8.6σ, below 33%.
inline constexpr double kWidestUniform = 1.0;  // exclusive
inline constexpr double kWidestNormal = 0.33;  // inclusive

struct ToleranceStudy {
  Kind kind{};
  Components nominal;
  std::array<double, kToleratedCount> tolerance{};  // a fraction of nominal; 0: exact
  ToleranceLaw law = ToleranceLaw::Uniform;
  std::uint64_t runs = 100000;
  std::uint64_t seed = 1;
  unsigned threads = 1;

  double& ToleranceOf(ToleratedValue value) { return tolerance[static_cast<std::size_t>(value)]; }
};

// Why the study cannot run: the nominal circuit's refusal, a tolerance
// given to a value the kind has no part for, out of its law's range, or
// no runs.
std::optional<std::string> RefusalOf(const ToleranceStudy& study);

// The parts of run `run`.
Components DrawParts(const ToleranceStudy& study, std::uint64_t run);

// The quantities of the kind's report, in report order: the columns of
// RunValues, and the order of ToleranceResult's spreads.
std::vector<QuantityId> StudyColumns(Kind kind);

// The values of run `run`, the same numbers the percentiles are taken
// of: quantity columns[c] at out[c * stride], NaN where the run's
// quantity has no value.
void RunValues(const ToleranceStudy& study, const std::vector<QuantityId>& columns,
               std::uint64_t run, double* out, std::size_t stride);

inline constexpr std::array<double, 5> kSpreadPercents = {1, 5, 50, 95, 99};

struct QuantitySpread {
  QuantityId id{};
  std::optional<double> nominal;  // the nominal circuit's value, if it has one
  std::uint64_t withValue = 0;    // runs in which the quantity has a value
  // Minimum, the five percentiles, maximum: meaningful when withValue > 0.
  std::array<double, 7> order{};
  // The lowest and highest value over the corners that have one.
  std::optional<double> cornerLowest, cornerHighest;
};

struct ToleranceResult {
  std::vector<QuantitySpread> quantities;  // the kind's, in report order
  std::uint64_t corners = 0;               // 2^(toleranced values)
  int passes = 0;                          // full passes over the runs
};

// The study must pass RefusalOf.
ToleranceResult RunTolerance(const ToleranceStudy& study);

// The runs' values of one quantity in `bins` equal bins from its minimum
// to its maximum (one more pass over the runs).
struct ToleranceHistogram {
  double low = 0, high = 0;
  std::vector<std::uint64_t> counts;
};
ToleranceHistogram HistogramOf(const ToleranceStudy& study, const QuantitySpread& spread,
                               std::size_t bins);

}  // namespace keldrix::analysis
