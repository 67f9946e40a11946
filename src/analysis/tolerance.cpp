// Drawing the parts of a run, the corners of the tolerance box, the
// study's percentiles through the streamed selection, and the search for
// the worst case inside the box.
#include "analysis/tolerance.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

#include "analysis/counter_random.h"
#include "analysis/ignoring_case.h"
#include "analysis/streamed_percentiles.h"

namespace keldrix::analysis {
namespace {

constexpr std::array<std::string_view, kToleratedCount> kNames = {"R", "L",   "C",   "V",
                                                                  "F", "DCR", "ESR", "RS"};
// Numbers a run may draw: two for each value (a normal draw takes two).
// The parts and the source (the first five) draw from the seed's stream as
// they always have; the real parts' resistances from a stream of their
// own, so that a study without them draws the same numbers as before.
constexpr std::size_t kFirstStreamValues = 5;
constexpr std::uint64_t kDrawsPerRun = 2 * kFirstStreamValues;
constexpr std::uint64_t kRealPartDrawsPerRun = 2 * (kToleratedCount - kFirstStreamValues);
constexpr std::uint64_t kRealPartStream = 0x5265616C50617274ull;

double& ValueOf(Components& parts, std::size_t k) {
  switch (k) {
    case 0:
      return parts.resistance;
    case 1:
      return parts.inductance;
    case 2:
      return parts.capacitance;
    case 3:
      return parts.voltage;
    case 4:
      return parts.frequency;
    case 5:
      return parts.coilResistance;
    case 6:
      return parts.capacitorResistance;
    default:
      return parts.sourceResistance;
  }
}

bool KindHas(Kind kind, std::size_t k) {
  switch (k) {
    case 0:
      return HasResistor(kind);
    case 1:
      return HasInductor(kind);
    case 2:
      return HasCapacitor(kind);
    case 5:
      return HasInductor(kind);
    case 6:
      return HasCapacitor(kind);
    default:
      return true;
  }
}

// Position in this list is the column number everywhere below, so it must depend on the kind
// alone.
std::vector<QuantityId> ColumnsOf(Kind kind) {
  std::vector<QuantityId> ids;
  for (const QuantityInfo& info : AllQuantities()) {
    if (Applies(kind, info.id)) ids.push_back(info.id);
  }
  return ids;
}

bool Searched(QuantityId id) {
  return id >= QuantityId::ZeroPhaseFrequency;
}

// Every quantity a study of this circuit can give.
std::vector<QuantityId> AllColumnsOf(const ToleranceStudy& study) {
  std::vector<QuantityId> ids;
  for (const QuantityInfo& info : AllQuantities()) {
    if (Applies(study.kind, study.nominal, info.id) && !Searched(info.id)) ids.push_back(info.id);
  }
  return ids;
}

std::vector<QuantityId> ColumnsOf(const ToleranceStudy& study) {
  return study.outputs.empty() ? AllColumnsOf(study) : study.outputs;
}

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

using Wanted = std::array<bool, kQuantityCount>;

// Which quantities `columns` holds, where it is fewer than `all` (else
// nullopt: the whole analysis, which costs no more).
std::optional<Wanted> WantedOf(const std::vector<QuantityId>& columns, std::size_t all) {
  if (columns.size() >= all) return std::nullopt;
  Wanted wanted{};
  for (const QuantityId id : columns) wanted[static_cast<std::size_t>(id)] = true;
  return wanted;
}

// The quantities of one circuit, value c at out[c * stride]; only those
// `wanted` holds computed, where it is given.
void Row(Kind kind, const Components& parts, const std::vector<QuantityId>& columns, double* out,
         std::size_t stride = 1, const Wanted* wanted = nullptr) {
  if (RefusalOf(kind, parts)) {
    for (std::size_t c = 0; c < columns.size(); ++c) out[c * stride] = kNoValue;
    return;
  }
  std::array<double, kQuantityCount> values;
  if (wanted) {
    AnalyseSomeValuesWithoutSearches(kind, parts, *wanted, values);
  } else {
    AnalyseValuesWithoutSearches(kind, parts, values);
  }
  for (std::size_t c = 0; c < columns.size(); ++c) {
    out[c * stride] = values[static_cast<std::size_t>(columns[c])];
  }
}

// The runs [first, first + count) of a study, column after column.
void Runs(const ToleranceStudy& study, const std::vector<QuantityId>& columns, std::uint64_t first,
          std::uint64_t count, std::span<double> out) {
  const std::optional<Wanted> wanted =
      study.outputs.empty() ? std::nullopt : WantedOf(columns, AllColumnsOf(study).size());
  for (std::uint64_t r = 0; r < count; ++r) {
    Row(study.kind, DrawParts(study, first + r), columns, out.data() + r, count,
        wanted ? &*wanted : nullptr);
  }
}

// The lowest and highest of `count` values, NaN left out (it fails every
// comparison and changes nothing). Two at a time where the compiler has
// vector types.
void LowestAndHighest(const double* values, std::uint64_t count, double& lowest, double& highest) {
  std::uint64_t r = 0;
#if defined(__GNUC__)
  using Pair = double __attribute__((vector_size(16)));
  Pair low = {lowest, lowest}, high = {highest, highest};
  for (; r + 2 <= count; r += 2) {
    Pair v;
    std::memcpy(&v, values + r, sizeof v);
    low = v < low ? v : low;
    high = high < v ? v : high;
  }
  lowest = std::min(low[0], low[1]);
  highest = std::max(high[0], high[1]);
#endif
  for (; r < count; ++r) {
    lowest = values[r] < lowest ? values[r] : lowest;
    highest = highest < values[r] ? values[r] : highest;
  }
}

// The run that gave each column its lowest and its highest value, kept as
// the runs stream past (from any number of threads, in any order: ties go
// to the lower run, so the result does not depend on them).
class RunExtremes {
 public:
  explicit RunExtremes(std::size_t columns)
      : low_(columns), high_(columns), lowest_(columns), highest_(columns) {
    for (std::size_t c = 0; c < columns; ++c) {
      lowest_[c] = INFINITY;
      highest_[c] = -INFINITY;
    }
  }

  // Once every run has been seen, later passes add nothing: the pilot's
  // runs and then the whole first pass (runs seen twice change nothing).
  void Take(std::uint64_t first, std::uint64_t count, std::span<const double> out,
            std::uint64_t runs) {
    const std::uint64_t pilot = PilotRowsOf(runs);
    if (taken_.load(std::memory_order_relaxed) >= (pilot < runs ? runs + pilot : runs)) return;
    std::vector<Extreme> low(low_.size()), high(high_.size());
    for (std::size_t c = 0; c < low.size(); ++c) {
      const double* column = out.data() + c * count;
      // The chunk's extremes without a branch; only where one can beat
      // (or tie) what is kept is its first run looked for. That run's
      // value is the extreme as the first of its equals (−0 or +0).
      double lo = INFINITY, hi = -INFINITY;
      LowestAndHighest(column, count, lo, hi);
      if (!(lo <= hi)) continue;  // no value in the chunk
      if (lo <= lowest_[c].load(std::memory_order_relaxed)) {
        const std::uint64_t at =
            static_cast<std::uint64_t>(std::find(column, column + count, lo) - column);
        low[c].Keep(column[at], first + at, -1);
      }
      if (hi >= highest_[c].load(std::memory_order_relaxed)) {
        const std::uint64_t at =
            static_cast<std::uint64_t>(std::find(column, column + count, hi) - column);
        high[c].Keep(column[at], first + at, 1);
      }
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    for (std::size_t c = 0; c < low.size(); ++c) {
      if (low[c].found) {
        low_[c].Keep(low[c].value, low[c].run, -1);
        lowest_[c].store(low_[c].value, std::memory_order_relaxed);
      }
      if (high[c].found) {
        high_[c].Keep(high[c].value, high[c].run, 1);
        highest_[c].store(high_[c].value, std::memory_order_relaxed);
      }
    }
    taken_.fetch_add(count, std::memory_order_relaxed);
  }

  struct Extreme {
    bool found = false;
    double value = 0;
    std::uint64_t run = 0;
    void Keep(double v, std::uint64_t r, int sense) {
      if (!found || sense * v > sense * value || (v == value && r < run)) {
        found = true;
        value = v;
        run = r;
      }
    }
  };
  const Extreme& Of(std::size_t column, int sense) const {
    return sense < 0 ? low_[column] : high_[column];
  }

 private:
  std::mutex mutex_;
  std::atomic<std::uint64_t> taken_{0};
  std::vector<Extreme> low_, high_;
  // The kept extremes' values, for a look without the lock.
  std::vector<std::atomic<double>> lowest_, highest_;
};

// The box's coordinates: each toleranced value as a factor 1 + x of its
// nominal, x within ±t. The search moves one coordinate at a time by a
// step that halves whenever no move improves (a compass search), each
// move clamped to the box, until the steps are 1e-9 of their tolerances.
class BoxSearch {
 public:
  BoxSearch(const ToleranceStudy& study, const std::vector<QuantityId>& columns)
      : study_(study), columns_(columns), row_(columns.size()) {
    for (std::size_t k = 0; k < kToleratedCount; ++k) {
      if (study.tolerance[k] != 0) toleranced_.push_back(k);
    }
  }

  std::size_t Dimensions() const { return toleranced_.size(); }

  // The coordinates of a circuit's parts, clamped to the box.
  std::vector<double> CoordinatesOf(const Components& parts) const {
    std::vector<double> x(toleranced_.size());
    for (std::size_t j = 0; j < x.size(); ++j) {
      const std::size_t k = toleranced_[j];
      const double t = study_.tolerance[k];
      Components at = parts, nominal = study_.nominal;
      x[j] = std::clamp(ValueOf(at, k) / ValueOf(nominal, k) - 1, -t, t);
    }
    return x;
  }

  // Column c's value at x, NaN where it has none.
  double Value(const std::vector<double>& x, std::size_t c) {
    Components parts = study_.nominal;
    for (std::size_t j = 0; j < x.size(); ++j) ValueOf(parts, toleranced_[j]) *= 1 + x[j];
    Row(study_.kind, parts, columns_, row_.data());
    return row_[c];
  }

  struct Found {
    double value;
    bool unbounded;
  };
  // The most extreme value of column c (sense −1: lowest, +1: highest)
  // reachable from x.
  Found Extreme(std::size_t c, int sense, std::vector<double> x) {
    constexpr double kStart = 0.5, kFloor = 1e-9;
    constexpr int kMostMoves = 4000;
    double best = Value(x, c);
    if (std::isnan(best)) return {best, false};
    std::vector<double> step(x.size());
    for (std::size_t j = 0; j < x.size(); ++j) step[j] = kStart * study_.tolerance[toleranced_[j]];
    double scale = kStart;
    // Where the value still doubles at every halving of the step as the
    // floor nears, it grows without bound towards a point (1/distance).
    std::vector<double> atHalving;
    for (int moves = 0; moves < kMostMoves && scale >= kFloor;) {
      bool moved = false;
      for (std::size_t j = 0; j < x.size() && !moved; ++j) {
        const double t = study_.tolerance[toleranced_[j]];
        for (const double direction : {1.0, -1.0}) {
          std::vector<double> y = x;
          y[j] = std::clamp(x[j] + direction * step[j], -t, t);
          if (y[j] == x[j]) continue;
          const double v = Value(y, c);
          ++moves;
          if (!std::isnan(v) && sense * v > sense * best) {
            x = std::move(y);
            best = v;
            moved = true;
            break;
          }
        }
      }
      if (!moved) {
        for (double& s : step) s /= 2;
        scale /= 2;
        atHalving.push_back(best);
      }
    }
    // Closing in on a point where the value has no bound (or on a zero of
    // it): over the last halvings it kept growing (or shrinking) by about
    // a factor 2 for each halving, as 1/distance does, where a smooth
    // extreme would have settled to its last digits.
    constexpr std::size_t kLastHalvings = 12;
    constexpr double kGrowth = 64;
    bool unbounded = false, toZero = false;
    if (atHalving.size() > kLastHalvings) {
      const double before = atHalving[atHalving.size() - 1 - kLastHalvings];
      const double after = atHalving.back();
      unbounded = before != 0 && std::abs(after) >= kGrowth * std::abs(before);
      toZero = after != 0 && std::abs(before) >= kGrowth * std::abs(after) &&
               (before > 0) == (after > 0);
    }
    return {toZero ? 0.0 : best, unbounded};
  }

 private:
  const ToleranceStudy& study_;
  const std::vector<QuantityId>& columns_;
  std::vector<std::size_t> toleranced_;
  std::vector<double> row_;
};

}  // namespace

std::string_view ToleratedName(ToleratedValue value) {
  return kNames[static_cast<std::size_t>(value)];
}

std::optional<ToleratedValue> ToleratedOfName(std::string_view name) {
  for (std::size_t k = 0; k < kNames.size(); ++k) {
    if (SameIgnoringCase(name, kNames[k])) return static_cast<ToleratedValue>(k);
  }
  return std::nullopt;
}

std::optional<std::string> RefusalOf(const ToleranceStudy& study) {
  if (auto why = RefusalOf(study.kind, study.nominal)) return why;
  const bool normal = study.law == ToleranceLaw::Normal;
  for (std::size_t k = 0; k < kToleratedCount; ++k) {
    const double t = study.tolerance[k];
    const std::string name(kNames[k]);
    if (t == 0) continue;
    if (!KindHas(study.kind, k)) {
      return std::string(KindName(study.kind)) + " has no " + name + " to give a tolerance";
    }
    const bool inRange = normal ? t > 0 && t <= kWidestNormal : t > 0 && t < kWidestUniform;
    if (!inRange) {
      return "the tolerance of " + name +
             (normal ? " must be above 0% and at most 33% for a normal law"
                     : " must be above 0% and below 100%");
    }
  }
  if (study.runs == 0) return "the number of runs must be at least 1";
  const std::vector<QuantityId> all = AllColumnsOf(study);
  for (std::size_t k = 0; k < study.outputs.size(); ++k) {
    const QuantityId id = study.outputs[k];
    const std::string symbol(InfoOf(id).symbol);
    if (std::find(all.begin(), all.end(), id) == all.end()) {
      return symbol + " is not a quantity of this " + std::string(KindName(study.kind)) + " study";
    }
    if (std::find(study.outputs.begin(), study.outputs.begin() + static_cast<std::ptrdiff_t>(k),
                  id) != study.outputs.begin() + static_cast<std::ptrdiff_t>(k)) {
      return symbol + " is asked for twice";
    }
  }
  return std::nullopt;
}

Components DrawParts(const ToleranceStudy& study, std::uint64_t run) {
  Components parts = study.nominal;
  const std::uint64_t seedKey = KeyOfSeed(study.seed);
  const std::uint64_t realKey = KeyOfSeed(study.seed ^ kRealPartStream);
  for (std::size_t k = 0; k < kToleratedCount; ++k) {
    const double t = study.tolerance[k];
    if (t == 0) continue;
    const bool first = k < kFirstStreamValues;
    const std::uint64_t key = first ? seedKey : realKey;
    const std::uint64_t counter = first ? run * kDrawsPerRun + 2 * k
                                        : run * kRealPartDrawsPerRun + 2 * (k - kFirstStreamValues);
    const double u = UnitInterval(CounterBits(key, counter));
    double factor = 0;
    if (study.law == ToleranceLaw::Uniform) {
      factor = 1 + t * (2 * u - 1);
    } else {  // Box-Muller: 1 − u is in (0, 1], so the logarithm is finite
      const double angle = kTwoPi * UnitInterval(CounterBits(key, counter + 1));
      factor = 1 + t / 3 * std::sqrt(-2 * std::log(1 - u)) * std::cos(angle);
    }
    ValueOf(parts, k) *= factor;
  }
  return parts;
}

std::vector<QuantityId> StudyColumns(Kind kind) {
  return ColumnsOf(kind);
}

std::vector<QuantityId> StudyColumns(const ToleranceStudy& study) {
  return ColumnsOf(study);
}

void RunValues(const ToleranceStudy& study, const std::vector<QuantityId>& columns,
               std::uint64_t run, double* out, std::size_t stride) {
  Row(study.kind, DrawParts(study, run), columns, out, stride);
}

namespace {
std::atomic<std::uint64_t> studiesRun{0};
std::atomic<std::uint64_t> histogramPassesRun{0};
}  // namespace

ToleranceWorkDone ToleranceWorkSoFar() {
  return {studiesRun.load(), histogramPassesRun.load()};
}

ToleranceResult RunTolerance(const ToleranceStudy& study, WorstCaseSearch search) {
  studiesRun.fetch_add(1, std::memory_order_relaxed);
  const std::vector<QuantityId> columns = ColumnsOf(study);
  ToleranceResult result;
  // The corners: every toleranced value at its low or high end.
  std::vector<std::size_t> toleranced;
  for (std::size_t k = 0; k < kToleratedCount; ++k) {
    if (study.tolerance[k] != 0) toleranced.push_back(k);
  }
  result.corners = std::uint64_t{1} << toleranced.size();
  std::vector<double> row(columns.size());
  const Components nominal = study.nominal;
  Row(study.kind, nominal, columns, row.data());
  result.quantities.resize(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    result.quantities[c].id = columns[c];
    if (!std::isnan(row[c])) result.quantities[c].nominal = row[c];
  }
  const auto cornerParts = [&](std::uint64_t corner) {
    Components parts = nominal;
    for (std::size_t j = 0; j < toleranced.size(); ++j) {
      const double t = study.tolerance[toleranced[j]];
      ValueOf(parts, toleranced[j]) *= (corner >> j) & 1 ? 1 + t : 1 - t;
    }
    return parts;
  };
  // The corner of each column's lowest and highest value.
  std::vector<std::uint64_t> lowCorner(columns.size()), highCorner(columns.size());
  for (std::uint64_t corner = 0; corner < result.corners; ++corner) {
    Row(study.kind, cornerParts(corner), columns, row.data());
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (std::isnan(row[c])) continue;
      QuantitySpread& s = result.quantities[c];
      if (!s.cornerLowest || row[c] < *s.cornerLowest) lowCorner[c] = corner;
      if (!s.cornerHighest || row[c] > *s.cornerHighest) highCorner[c] = corner;
      s.cornerLowest = s.cornerLowest ? std::min(*s.cornerLowest, row[c]) : row[c];
      s.cornerHighest = s.cornerHighest ? std::max(*s.cornerHighest, row[c]) : row[c];
    }
  }
  RunExtremes extremes(columns.size());
  PercentileStudy percentiles;
  percentiles.rows = study.runs;
  percentiles.columns = columns.size();
  percentiles.percents.assign(kSpreadPercents.begin(), kSpreadPercents.end());
  percentiles.threads = study.threads;
  // The kept quantity's values are copied out as the runs are computed
  // (each thread writes its own runs' slots; a later pass writes the same
  // numbers again).
  std::size_t keptColumn = columns.size();
  if (study.keep && study.runs <= kMostKeptRuns) {
    keptColumn = static_cast<std::size_t>(std::find(columns.begin(), columns.end(), *study.keep) -
                                          columns.begin());
    if (keptColumn < columns.size()) {
      result.kept.assign(study.runs, std::numeric_limits<double>::quiet_NaN());
    }
  }
  const PercentileResult order = StreamedPercentiles(
      percentiles, [&](std::uint64_t first, std::uint64_t count, std::span<double> out) {
        Runs(study, columns, first, count, out);
        if (search == WorstCaseSearch::Full) extremes.Take(first, count, out, study.runs);
        if (keptColumn == columns.size()) return;
        const std::span<const double> values = out.subspan(keptColumn * count, count);
        std::copy(values.begin(), values.end(),
                  result.kept.begin() + static_cast<std::ptrdiff_t>(first));
      });
  result.passes = order.passes;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const ColumnOrder& column = order.columns[c];
    QuantitySpread& s = result.quantities[c];
    s.withValue = column.count;
    if (column.count == 0) continue;
    s.order.minimum = column.minimum;
    for (std::size_t p = 0; p < kSpreadPercents.size(); ++p) {
      s.order.*kOrderFields[p + 1].value = column.values[p];
    }
    s.order.maximum = column.maximum;
  }
  // The worst case: at least the corners' and the runs' range, and then
  // each end searched for inside the box from whichever of its corner and
  // its run is the more extreme.
  // The searches, two for each quantity, side by side on the study's
  // threads (each with a box of its own).
  for (QuantitySpread& s : result.quantities) {
    s.worstLowest = s.cornerLowest;
    s.worstHighest = s.cornerHighest;
  }
  if (search == WorstCaseSearch::CornersOnly) return result;
  const unsigned threads = std::max(1u, study.threads);
  std::vector<BoxSearch> boxes;
  boxes.reserve(threads);
  for (unsigned t = 0; t < threads; ++t) boxes.emplace_back(study, columns);
  ForEachChunk(2 * columns.size(), 1, threads,
               [&](unsigned thread, std::uint64_t k, std::uint64_t) {
                 const std::size_t c = k / 2;
                 const int sense = k % 2 == 0 ? -1 : 1;
                 BoxSearch& box = boxes[thread];
                 QuantitySpread& s = result.quantities[c];
                 std::optional<double>& worst = sense < 0 ? s.worstLowest : s.worstHighest;
                 bool& unbounded = sense < 0 ? s.worstLowestUnbounded : s.worstHighestUnbounded;
                 const RunExtremes::Extreme& run = extremes.Of(c, sense);
                 Components start = cornerParts(sense < 0 ? lowCorner[c] : highCorner[c]);
                 if (run.found && (!worst || sense * run.value > sense * *worst)) {
                   worst = run.value;
                   start = DrawParts(study, run.run);
                 }
                 if (!worst || box.Dimensions() == 0) return;
                 const BoxSearch::Found found = box.Extreme(c, sense, box.CoordinatesOf(start));
                 if (!std::isnan(found.value) && sense * found.value > sense * *worst)
                   worst = found.value;
                 unbounded = found.unbounded;
               });
  return result;
}

ToleranceHistogram HistogramOf(const ToleranceStudy& study, const QuantitySpread& spread,
                               std::size_t bins) {
  const std::vector<QuantityId> columns = ColumnsOf(study);
  std::size_t column = 0;
  while (column < columns.size() && columns[column] != spread.id) ++column;
  ToleranceHistogram histogram{spread.order.minimum, spread.order.maximum, {}};
  if (column == columns.size() || spread.withValue == 0 || bins == 0) return histogram;
  histogramPassesRun.fetch_add(1, std::memory_order_relaxed);
  PercentileStudy pass;
  pass.rows = study.runs;
  pass.columns = columns.size();
  pass.threads = study.threads;
  histogram.counts = ColumnHistogram(
      pass,
      [&](std::uint64_t first, std::uint64_t count, std::span<double> out) {
        Runs(study, columns, first, count, out);
      },
      column, histogram.low, histogram.high, bins);
  return histogram;
}

ToleranceHistogram HistogramOf(const ToleranceStudy& study, const ToleranceResult& result,
                               const QuantitySpread& spread, std::size_t bins) {
  if (result.kept.empty() || study.keep != spread.id) return HistogramOf(study, spread, bins);
  ToleranceHistogram histogram{spread.order.minimum, spread.order.maximum, {}};
  if (spread.withValue == 0 || bins == 0) return histogram;
  histogram.counts.assign(bins, 0);
  for (const double value : result.kept) {
    const std::size_t bin = HistogramBin(value, histogram.low, histogram.high, bins);
    if (bin < bins) ++histogram.counts[bin];
  }
  return histogram;
}

}  // namespace keldrix::analysis
