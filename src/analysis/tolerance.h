// What a circuit does with real parts: a Monte Carlo study in which every
// toleranced part (and the source, if its voltage or frequency is given
// a tolerance) is drawn anew for each run, and every quantity of the kind
// is reported by its spread: the minimum, the 1st, 5th, 50th, 95th and
// 99th percentiles and the maximum, beside the nominal value, the extremes
// over the corners of the tolerance box and the worst case: the lowest and
// highest value anywhere in the box, found by a bounded search from the
// corners and the runs' extremes (a resonance inside the box puts the
// highest current at no corner).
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

// The values a tolerance can be given to, in the order of Components: the
// parts, the source, and the real parts' resistances.
enum class ToleratedValue { R, L, C, V, F, DCR, ESR, RS };
inline constexpr std::size_t kToleratedCount = 8;
std::string_view ToleratedName(ToleratedValue value);                  // "R" ... "RS"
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
  // The quantities asked for, in the order asked (each a column of the
  // study, each once); empty: every one. Runs compute only what these need.
  std::vector<QuantityId> outputs;
  // A quantity whose value in every run the result keeps, so that its
  // histograms need no pass of their own (up to kMostKeptRuns runs).
  std::optional<QuantityId> keep;

  double& ToleranceOf(ToleratedValue value) { return tolerance[static_cast<std::size_t>(value)]; }
};

// Why the study cannot run: the nominal circuit's refusal, a tolerance
// given to a value the kind has no part for, out of its law's range, no
// runs, or an output that is not one of the study's quantities (or is
// asked for twice).
std::optional<std::string> RefusalOf(const ToleranceStudy& study);

// The parts of run `run`.
Components DrawParts(const ToleranceStudy& study, std::uint64_t run);

// The quantities of the kind's report, in report order: the columns of
// RunValues, and the order of ToleranceResult's spreads. With real parts
// in the nominal circuit, the study's columns add the terminal voltage and
// the powers in each resistance; the measured resonance (a root search
// per figure) is the business of solve, not of a million runs. A study
// with outputs has those alone, in their order.
std::vector<QuantityId> StudyColumns(Kind kind);
std::vector<QuantityId> StudyColumns(const ToleranceStudy& study);

// The values of run `run`, the same numbers the percentiles are taken
// of: quantity columns[c] at out[c * stride], NaN where the run's
// quantity has no value.
void RunValues(const ToleranceStudy& study, const std::vector<QuantityId>& columns,
               std::uint64_t run, double* out, std::size_t stride);

inline constexpr std::array<double, 5> kSpreadPercents = {1, 5, 50, 95, 99};

// A quantity's order statistics over the runs, by name.
struct SpreadOrder {
  double minimum = 0;
  double p1 = 0, p5 = 0, median = 0, p95 = 0, p99 = 0;  // kSpreadPercents
  double maximum = 0;
  bool operator==(const SpreadOrder&) const = default;
};

// The order statistics in order, each with its JSON and CSV key and its
// column head: {"min", "min", &SpreadOrder::minimum}, {"p1", "1%", ...},
// ... {"max", "max", &SpreadOrder::maximum}.
struct OrderField {
  const char* key;
  const char* head;
  double SpreadOrder::*value;
};
inline constexpr std::array<OrderField, 7> kOrderFields = {{
    {"min", "min", &SpreadOrder::minimum},
    {"p1", "1%", &SpreadOrder::p1},
    {"p5", "5%", &SpreadOrder::p5},
    {"p50", "50%", &SpreadOrder::median},
    {"p95", "95%", &SpreadOrder::p95},
    {"p99", "99%", &SpreadOrder::p99},
    {"max", "max", &SpreadOrder::maximum},
}};

// The seven from the minimum to the maximum.
inline std::array<double, 7> InOrder(const SpreadOrder& order) {
  std::array<double, 7> values{};
  for (std::size_t k = 0; k < kOrderFields.size(); ++k) values[k] = order.*kOrderFields[k].value;
  return values;
}

struct QuantitySpread {
  QuantityId id{};
  std::optional<double> nominal;  // the nominal circuit's value, if it has one
  std::uint64_t withValue = 0;    // runs in which the quantity has a value
  // Meaningful when withValue > 0.
  SpreadOrder order;
  // The lowest and highest value over the corners that have one.
  std::optional<double> cornerLowest, cornerHighest;
  // The worst case: the lowest and highest value found anywhere in the
  // box, never inside the corners' or the runs' range; "unbounded" where
  // the search closed in on a point at which the quantity has no bound (a
  // lossless parallel LC at its resonance).
  std::optional<double> worstLowest, worstHighest;
  bool worstLowestUnbounded = false, worstHighestUnbounded = false;
};

// How the worst case is searched for: from the corners and the runs'
// extremes (Full), or from the corners alone with no search (Corners:
// what the corners' range was, kept to show what the search adds).
enum class WorstCaseSearch { Full, CornersOnly };
// The most runs whose values of the kept quantity a result holds (8 bytes
// each); a longer study's histogram takes a pass of its own.
inline constexpr std::uint64_t kMostKeptRuns = std::uint64_t{1} << 22;

struct ToleranceResult {
  std::vector<QuantitySpread> quantities;  // the kind's, in report order
  std::uint64_t corners = 0;               // 2^(toleranced values)
  int passes = 0;                          // full passes over the runs
  // study.keep's value in each run (NaN where it has none), when the
  // study asked and has at most kMostKeptRuns runs; else empty.
  std::vector<double> kept;
};

// What this process has run so far: studies by RunTolerance, and passes
// over a study's runs by HistogramOf for a quantity the result did not
// keep. A page checks by it that one request runs one study.
struct ToleranceWorkDone {
  std::uint64_t studies = 0;
  std::uint64_t histogramPasses = 0;
};
ToleranceWorkDone ToleranceWorkSoFar();

// The study must pass RefusalOf.
ToleranceResult RunTolerance(const ToleranceStudy& study,
                             WorstCaseSearch search = WorstCaseSearch::Full);

// The runs' values of one quantity in `bins` equal bins from its minimum
// to its maximum (one more pass over the runs).
struct ToleranceHistogram {
  double low = 0, high = 0;
  std::vector<std::uint64_t> counts;
};
ToleranceHistogram HistogramOf(const ToleranceStudy& study, const QuantitySpread& spread,
                               std::size_t bins);
// The same from the values the result kept of spread's quantity, with no
// pass over the runs; by a pass, as above, when it kept none of it.
ToleranceHistogram HistogramOf(const ToleranceStudy& study, const ToleranceResult& result,
                               const QuantitySpread& spread, std::size_t bins);

}  // namespace keldrix::analysis
