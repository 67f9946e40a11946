// The pilot, the passes, and the narrowing of each percentile's interval.
#include "analysis/streamed_percentiles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace keldrix::analysis {
namespace {

constexpr std::uint64_t kChunkRows = 4096;
// The pilot's rows are shared out in smaller chunks: it is only a few
// chunks long, and on one thread the others would wait for it.
constexpr std::uint64_t kPilotChunkRows = 512;
// The pilot: a thirty-second of the rows, from 1024 to 4096 of them. Its
// rows are computed twice and sorted, so it is kept small beside the pass;
// the pass cuts its brackets down as it goes, so that a wider first
// bracket costs little. A study of at most 1024 rows is its own pilot.
constexpr std::uint64_t kFewestPilotRows = 1024;
constexpr std::uint64_t kMostPilotRows = 4096;
constexpr std::size_t kBins = 1024;
// A bracket spans the pilot's estimate ± this many standard errors of a
// quantile estimate, so that a miss (and one more pass) is rare.
constexpr double kBracketErrors = 5;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double Above(double value) {
  return std::nextafter(value, kInfinity);
}

enum class Mode { Keep, Count, Done };

// One percentile of one column: the interval [low, high) that holds it,
// either kept value by value or counted in bins.
struct Task {
  std::size_t column = 0;
  double percent = 0;
  Mode mode = Mode::Keep;
  double low = -kInfinity, high = kInfinity;
  std::vector<double> edges;    // Count: kBins + 1 edges from low to high
  std::size_t onlyBin = kBins;  // Count: the bin of every value, if one holds them all
  double answer = 0;
  std::size_t cap = 0;  // the most values it may keep
  double expected = 0;  // values the pilot's bracket should hold
  // What the last pass found.
  std::uint64_t below = 0;
  std::vector<std::uint64_t> bins;
  std::vector<double> kept;
  bool overflowed = false;

  void CountIn(double from, double to) {
    mode = Mode::Count;
    low = from;
    high = to;
    edges.resize(kBins + 1);
    for (std::size_t k = 0; k <= kBins; ++k) {
      edges[k] = std::lerp(from, to, static_cast<double>(k) / kBins);
    }
    edges[kBins] = to;
    // An interval one double wide (a quantity no tolerance reaches) has
    // every value in it the same: its bin is found once, not for each.
    onlyBin = kBins;
    if (to <= Above(from)) onlyBin = BinOf(from);
  }
  // The bin of a value in [low, high), exact against the edges.
  std::size_t BinOf(double value) const {
    if (onlyBin < kBins) return onlyBin;
    const double span = high - low;
    double guess = span > 0 && std::isfinite(span) ? (value - low) / span * kBins : 0;
    const std::size_t bin = guess >= kBins ? kBins - 1
                            : guess > 0    ? static_cast<std::size_t>(guess)
                                           : 0;
    if (value >= edges[bin] && (bin + 1 == kBins || value < edges[bin + 1])) return bin;
    // The guess is nearly always right. Where it is not (rounding, or a
    // span of a few doubles, whose edges repeat thousands of times), the
    // bin is the last whose low edge is at or below the value: a binary
    // search, not a walk along the repeated edges.
    return static_cast<std::size_t>(
        std::upper_bound(edges.begin() + 1, edges.begin() + kBins, value) - (edges.begin() + 1));
  }
};

// Counts the values below `low` and hands each one in [low, high) to
// `inside`. NaN is neither. Two values at a time where the compiler has
// vector types (one SSE2 or WebAssembly register): nearly every pair lies
// outside, and is done with three comparisons and an add.
template <typename Inside>
std::uint64_t ScanBracket(const double* values, std::uint64_t count, double low, double high,
                          Inside&& inside) {
  std::uint64_t below = 0, r = 0;
#if defined(__GNUC__)
  using Pair = double __attribute__((vector_size(16)));
  using Masks = long long __attribute__((vector_size(16)));
  Masks belowLanes = {0, 0};
  for (; r + 2 <= count; r += 2) {
    Pair v;
    std::memcpy(&v, values + r, sizeof v);
    belowLanes += v < low;  // -1 in each lane where true
    const Masks in = (v >= low) & (v < high);
    if (in[0] | in[1]) {
      if (in[0]) inside(v[0]);
      if (in[1]) inside(v[1]);
    }
  }
  below = static_cast<std::uint64_t>(-(belowLanes[0] + belowLanes[1]));
#endif
  for (; r < count; ++r) {
    const double v = values[r];
    below += v < low;
    if (v >= low && v < high) inside(v);
  }
  return below;
}

// How many of `count` values lie below `low`, and how many in [low, high).
void CountBracket(const double* values, std::uint64_t count, double low, double high,
                  std::uint64_t& below, std::uint64_t& inside) {
  below = 0;
  inside = 0;
  std::uint64_t r = 0;
#if defined(__GNUC__)
  using Pair = double __attribute__((vector_size(16)));
  using Masks = long long __attribute__((vector_size(16)));
  Masks belowLanes = {0, 0}, insideLanes = {0, 0};
  for (; r + 2 <= count; r += 2) {
    Pair v;
    std::memcpy(&v, values + r, sizeof v);
    belowLanes += v < low;  // -1 in each lane where true
    insideLanes += (v >= low) & (v < high);
  }
  below = static_cast<std::uint64_t>(-(belowLanes[0] + belowLanes[1]));
  inside = static_cast<std::uint64_t>(-(insideLanes[0] + insideLanes[1]));
#endif
  for (; r < count; ++r) {
    below += values[r] < low;
    inside += values[r] >= low && values[r] < high;
  }
}

// The open tasks of one column, up to five, swept over at once: for each
// value two comparisons an interval, without a branch, tell whether it lies
// in any of them (intervals may overlap where a small pilot's brackets do).
constexpr std::size_t kMostOrdered = 5;

// For each of `n` intervals, counts the values below its low edge
// into below[k] and hands each value inside it to inside(k, v). The same
// counts and the same values, in the same order, as ScanBracket task by
// task. NaN is below nothing and inside nothing.
// N is a constant so that the loops over the intervals unroll and every
// count stays in a register.
template <std::size_t N, typename Inside>
void ScanOrderedOf(const double* values, std::uint64_t count, const double* lows,
                   const double* highs, std::uint64_t* below, Inside&& inside) {
  constexpr std::size_t n = N;
  auto each = [&](double v) {
    for (std::size_t k = 0; k < n; ++k) {
      below[k] += v < lows[k];
      if (v >= lows[k] && v < highs[k]) inside(k, v);
    }
  };
  std::uint64_t r = 0;
#if defined(__GNUC__)
  using Pair = double __attribute__((vector_size(16)));
  using Masks = long long __attribute__((vector_size(16)));
  Masks belowLanes[kMostOrdered] = {};
  Pair lowPairs[kMostOrdered], highPairs[kMostOrdered];
  for (std::size_t k = 0; k < n; ++k) {
    lowPairs[k] = Pair{lows[k], lows[k]};
    highPairs[k] = Pair{highs[k], highs[k]};
  }
  for (; r + 2 <= count; r += 2) {
    Pair v;
    std::memcpy(&v, values + r, sizeof v);
    // In [low, high): not under low, but under high. (An empty interval,
    // low above high, may pass here; the test below leaves it out.)
    Masks any = {0, 0};
    for (std::size_t k = 0; k < n; ++k) {
      const Masks under = v < lowPairs[k];  // -1 in each lane where true
      belowLanes[k] += under;
      any |= under ^ (v < highPairs[k]);
    }
    if (any[0] | any[1]) {
      for (int lane = 0; lane < 2; ++lane) {
        if (!any[lane]) continue;
        for (std::size_t k = 0; k < n; ++k) {
          if (v[lane] >= lows[k] && v[lane] < highs[k]) inside(k, v[lane]);
        }
      }
    }
  }
  for (std::size_t k = 0; k < n; ++k) {
    below[k] += static_cast<std::uint64_t>(-(belowLanes[k][0] + belowLanes[k][1]));
  }
#endif
  for (; r < count; ++r) each(values[r]);
}

template <typename Inside>
void ScanOrdered(const double* values, std::uint64_t count, const double* lows, const double* highs,
                 std::size_t n, std::uint64_t* below, Inside&& inside) {
  static_assert(kMostOrdered == 5);
  switch (n) {
    case 1:
      return ScanOrderedOf<1>(values, count, lows, highs, below, inside);
    case 2:
      return ScanOrderedOf<2>(values, count, lows, highs, below, inside);
    case 3:
      return ScanOrderedOf<3>(values, count, lows, highs, below, inside);
    case 4:
      return ScanOrderedOf<4>(values, count, lows, highs, below, inside);
    default:
      return ScanOrderedOf<5>(values, count, lows, highs, below, inside);
  }
}

// −0 and +0 compare equal, so which of them an extreme or a percentile
// is would depend on the order values arrive in, which threads change.
// Ordered as −0 before +0 the answer is the same in any order.
constexpr auto Precedes = [](double a, double b) {
  return a < b || (a == b && std::signbit(a) && !std::signbit(b));
};

// Sorts values (none NaN) in the order of Precedes by their bits: each
// double maps to an integer key that orders the same way, and the keys
// go through a radix sort, eleven bits a pass. No comparison branches, so
// nothing for the processor to guess wrong on random data.
void SortByBits(std::vector<double>& values) {
  constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  constexpr int kDigitBits = 11;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  std::vector<std::uint64_t> keys(values.size()), spare(values.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::uint64_t bits;
    std::memcpy(&bits, &values[k], sizeof bits);
    keys[k] = bits & kSign ? ~bits : bits | kSign;
  }
  std::vector<std::size_t> counts(kDigits);
  for (int shift = 0; shift < 64; shift += kDigitBits) {
    std::fill(counts.begin(), counts.end(), 0);
    for (std::uint64_t key : keys) ++counts[(key >> shift) & (kDigits - 1)];
    if (counts[(keys.empty() ? 0 : keys[0] >> shift) & (kDigits - 1)] == keys.size()) continue;
    std::size_t at = 0;
    for (std::size_t& count : counts) at += std::exchange(count, at);
    for (std::uint64_t key : keys) spare[counts[(key >> shift) & (kDigits - 1)]++] = key;
    keys.swap(spare);
  }
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::uint64_t bits = keys[k] & kSign ? keys[k] ^ kSign : ~keys[k];
    std::memcpy(&values[k], &bits, sizeof bits);
  }
}

struct ColumnTally {
  std::uint64_t count = 0;
  double minimum = kInfinity, maximum = -kInfinity;

  void Merge(const ColumnTally& other) {
    count += other.count;
    if (Precedes(other.minimum, minimum)) minimum = other.minimum;
    if (Precedes(maximum, other.maximum)) maximum = other.maximum;
  }
};

// The count and the extremes of `count` values, NaN left out, without a
// branch: NaN fails every comparison and changes nothing. Two values at a
// time where the compiler has vector types; which zero an extreme of 0 is
// is for the caller to settle.
ColumnTally ExtremesOf(const double* values, std::uint64_t count) {
  ColumnTally column;
  std::uint64_t r = 0;
#if defined(__GNUC__)
  using Pair = double __attribute__((vector_size(16)));
  using Masks = long long __attribute__((vector_size(16)));
  Masks counted = {0, 0};
  Pair lowest = {kInfinity, kInfinity}, highest = {-kInfinity, -kInfinity};
  for (; r + 2 <= count; r += 2) {
    Pair v;
    std::memcpy(&v, values + r, sizeof v);
    counted += v == v;  // -1 in each lane where true
    lowest = v < lowest ? v : lowest;
    highest = highest < v ? v : highest;
  }
  column.count = static_cast<std::uint64_t>(-(counted[0] + counted[1]));
  column.minimum = std::min(lowest[0], lowest[1]);
  column.maximum = std::max(highest[0], highest[1]);
#endif
  for (; r < count; ++r) {
    const double v = values[r];
    column.count += v == v;
    column.minimum = v < column.minimum ? v : column.minimum;
    column.maximum = column.maximum < v ? v : column.maximum;
  }
  return column;
}

// What one thread finds in its chunks during a pass: the counted tasks'
// tallies for the whole pass, the kept tasks' values for one chunk only
// (they go to the task's shared store as the chunk ends).
struct Tally {
  std::vector<ColumnTally> columns;
  std::vector<std::uint64_t> below;
  std::vector<std::vector<std::uint64_t>> bins;
  std::vector<std::vector<double>> kept;
  std::vector<double> rows;
};

// A kept bracket narrows as the pass goes on. After n of a column's values
// the answer's rank among them is p·n within a spread that shrinks as 1/√n
// (and to nothing as the last rows come in), so the bracket is cut down to
// this many standard errors around it whenever what it keeps has grown by
// half since it was last cut. What it keeps then grows as √rows, not as
// the rows: a pass of 10^8 rows keeps about as much as the pilot's bracket
// does in 10^6. A cut that proved wrong is a miss like the pilot's: one
// more pass, the same exact answer.
constexpr double kNarrowErrors = 5;
constexpr std::size_t kFirstNarrowing = 256;  // values kept before the first cut
constexpr double kNarrowGrowth = 1.5;

// What a kept task holds from every thread's chunks, under its column's
// lock. The threads scan against low and high, read at each chunk's start:
// the bracket only narrows, so a bracket read a moment ago holds the
// present one, and what it let in is sorted out here.
struct SharedKeep {
  std::atomic<double> low{-kInfinity}, high{kInfinity};
  std::vector<double> kept;
  std::uint64_t below = 0;
  std::size_t cutAt = 0;  // kept values after the last cut
  bool overflowed = false;
};

// A column's rows and values (NaN left out) merged so far.
struct SharedColumn {
  std::mutex lock;
  std::uint64_t rows = 0, values = 0;
  std::vector<std::size_t> keptTasks;
};

// Cuts a kept task's bracket to the ranks its answer can still have.
// Returns how many values it let go.
std::size_t CutBracket(SharedKeep& keep, double percent, const SharedColumn& column,
                       std::uint64_t studyRows) {
  std::vector<double>& kept = keep.kept;
  const std::size_t before = kept.size();
  keep.cutAt = before;
  if (column.values == 0) return 0;
  const double n = static_cast<double>(column.values);
  // The column's values are at most n plus the rows not yet merged.
  const double most = n + static_cast<double>(studyRows - column.rows);
  const double p = percent / 100;
  const double half = kNarrowErrors * std::sqrt(p * (1 - p) * (1 / n - 1 / most)) + 2 / n;
  const double below = static_cast<double>(keep.below);
  const double size = static_cast<double>(kept.size());
  // Ranks among the n: the answer lies above lowRank and at or below highRank.
  const double lowRank = std::floor((p - half) * n), highRank = std::ceil((p + half) * n);
  // A cut that would let go of less than a quarter is not worth its
  // selections (early in the pass, while n is below the pilot's rows).
  const double remain = std::min(highRank, below + size) - std::max(lowRank, below);
  if (remain > 0.75 * size) return 0;
  // After each selection the values beyond the one selected are in order
  // around it (by Precedes, so numerically too): only that side is sorted out.
  if (lowRank > below && lowRank - below < size) {
    const auto at = kept.begin() + static_cast<std::ptrdiff_t>(lowRank - below);
    std::nth_element(kept.begin(), at, kept.end(), Precedes);
    const double low = *at;
    if (low > keep.low.load(std::memory_order_relaxed)) {
      const auto end = std::partition(kept.begin(), at, [low](double v) { return v < low; });
      keep.below += static_cast<std::uint64_t>(end - kept.begin());
      kept.erase(kept.begin(), end);
      keep.low.store(low, std::memory_order_relaxed);
    }
  }
  const double keepCount = highRank - static_cast<double>(keep.below);
  if (keepCount > 0 && keepCount < static_cast<double>(kept.size())) {
    const auto last = kept.begin() + static_cast<std::ptrdiff_t>(keepCount) - 1;
    std::nth_element(kept.begin(), last, kept.end(), Precedes);
    const double high = Above(*last);
    if (*last < kInfinity && high < keep.high.load(std::memory_order_relaxed)) {
      kept.erase(std::partition(last + 1, kept.end(), [high](double v) { return v < high; }),
                 kept.end());
      keep.high.store(high, std::memory_order_relaxed);
    }
  }
  keep.cutAt = kept.size();
  return before - kept.size();
}

void RunPass(const PercentileStudy& study, const RowSource& source, std::vector<Task>& tasks,
             std::vector<ColumnTally>& columns) {
  const unsigned threads = std::max(1u, study.threads);
  std::vector<Tally> tallies(threads);
  for (Tally& t : tallies) {
    t.columns.assign(study.columns, {});
    t.below.assign(tasks.size(), 0);
    t.bins.resize(tasks.size());
    t.kept.resize(tasks.size());
    for (std::size_t k = 0; k < tasks.size(); ++k) {
      if (tasks[k].mode == Mode::Count) t.bins[k].assign(kBins, 0);
    }
  }
  std::vector<SharedKeep> shared(tasks.size());
  std::vector<SharedColumn> sharedColumns(study.columns);
  // All kept tasks together keep at most study.keptValues.
  std::atomic<std::uint64_t> keptInAll{0};
  for (std::size_t k = 0; k < tasks.size(); ++k) {
    if (tasks[k].mode != Mode::Keep) continue;
    shared[k].low = tasks[k].low;
    shared[k].high = tasks[k].high;
    sharedColumns[tasks[k].column].keptTasks.push_back(k);
  }
  // The open tasks packed tight, for the loop that sees every value.
  struct Probe {
    std::size_t task, column;
    double low, high;
    bool counts;
    // A one-value interval the same as the probe before it (the
    // percentiles of a quantity no tolerance reaches): counted once.
    bool sameAsLast = false;
  };
  std::vector<Probe> probes;
  for (std::size_t k = 0; k < tasks.size(); ++k) {
    const Task& task = tasks[k];
    if (task.mode == Mode::Done) continue;
    probes.push_back({k, task.column, task.low, task.high, task.mode == Mode::Count});
  }
  // A column's open tasks are swept once for all of them (up to five);
  // the others, and one-value intervals, task by task.
  struct OrderedColumn {
    std::size_t column = 0, n = 0;
    std::size_t task[kMostOrdered] = {};
    double low[kMostOrdered] = {}, high[kMostOrdered] = {};
  };
  std::vector<OrderedColumn> ordered;
  {
    std::vector<Probe> single;
    std::size_t p = 0;
    while (p < probes.size()) {
      std::size_t end = p;
      while (end < probes.size() && probes[end].column == probes[p].column) ++end;
      std::vector<Probe> group(probes.begin() + static_cast<std::ptrdiff_t>(p),
                               probes.begin() + static_cast<std::ptrdiff_t>(end));
      std::sort(group.begin(), group.end(),
                [](const Probe& a, const Probe& b) { return a.low < b.low; });
      // One-value intervals (a quantity no tolerance reaches) are only
      // counted, on their own.
      const bool swept = !group.empty() && group.size() <= kMostOrdered &&
                         std::none_of(group.begin(), group.end(), [&](const Probe& probe) {
                           return tasks[probe.task].onlyBin < kBins;
                         });
      if (swept) {
        OrderedColumn o;
        o.column = probes[p].column;
        o.n = group.size();
        for (std::size_t g = 0; g < group.size(); ++g) {
          o.task[g] = group[g].task;
          o.low[g] = group[g].low;
          o.high[g] = group[g].high;
        }
        ordered.push_back(o);
      } else {
        single.insert(single.end(), group.begin(), group.end());
      }
      p = end;
    }
    probes.swap(single);
    for (std::size_t q = 1; q < probes.size(); ++q) {
      const Probe &last = probes[q - 1], &probe = probes[q];
      probes[q].sameAsLast = tasks[probe.task].onlyBin < kBins &&
                             tasks[last.task].onlyBin < kBins && probe.column == last.column &&
                             probe.low == last.low && probe.high == last.high;
    }
  }
  // A kept task's bracket as it stands now; a counted one's never changes.
  const auto bracketOf = [&](std::size_t k, double& low, double& high) {
    if (tasks[k].mode != Mode::Keep) return;
    low = shared[k].low.load(std::memory_order_relaxed);
    high = shared[k].high.load(std::memory_order_relaxed);
  };
  ForEachChunk(study.rows, kChunkRows, threads,
               [&](unsigned thread, std::uint64_t first, std::uint64_t count) {
                 Tally& t = tallies[thread];
                 t.rows.resize(count * study.columns);
                 source(first, count, t.rows);
                 std::vector<std::uint64_t> valuesIn(study.columns);
                 // Column by column, so that each tally stays in a register.
                 const double* rows = t.rows.data();
                 for (std::size_t c = 0; c < study.columns; ++c) {
                   const double* values = rows + c * count;
                   ColumnTally column = ExtremesOf(values, count);
                   if (column.minimum == 0 || column.maximum == 0) {  // which zero, again
                     for (std::uint64_t r = 0; r < count; ++r) {
                       if (values[r] != 0) continue;
                       if (column.minimum == 0 && std::signbit(values[r]))
                         column.minimum = values[r];
                       if (column.maximum == 0 && !std::signbit(values[r]))
                         column.maximum = values[r];
                     }
                   }
                   valuesIn[c] = column.count;
                   t.columns[c].Merge(column);
                 }
                 for (OrderedColumn o : ordered) {
                   for (std::size_t g = 0; g < o.n; ++g) bracketOf(o.task[g], o.low[g], o.high[g]);
                   std::uint64_t below[kMostOrdered] = {};
                   ScanOrdered(rows + o.column * count, count, o.low, o.high, o.n, below,
                               [&](std::size_t g, double v) {
                                 const std::size_t k = o.task[g];
                                 if (tasks[k].mode == Mode::Count) {
                                   ++t.bins[k][tasks[k].BinOf(v)];
                                 } else {
                                   t.kept[k].push_back(v);
                                 }
                               });
                   for (std::size_t g = 0; g < o.n; ++g) t.below[o.task[g]] += below[g];
                 }
                 std::uint64_t belowOne = 0, inOne = 0;  // the last one-value interval's counts
                 for (std::size_t p = 0; p < probes.size(); ++p) {
                   Probe probe = probes[p];
                   bracketOf(probe.task, probe.low, probe.high);
                   const double* values = rows + probe.column * count;
                   const Task& task = tasks[probe.task];
                   if (task.onlyBin < kBins) {
                     // Every value inside is one and the same: only how many.
                     if (!probe.sameAsLast)
                       CountBracket(values, count, probe.low, probe.high, belowOne, inOne);
                     t.below[probe.task] += belowOne;
                     t.bins[probe.task][task.onlyBin] += inOne;
                     continue;
                   }
                   t.below[probe.task] +=
                       ScanBracket(values, count, probe.low, probe.high, [&](double v) {
                         if (probe.counts) {
                           ++t.bins[probe.task][task.BinOf(v)];
                         } else {
                           t.kept[probe.task].push_back(v);
                         }
                       });
                 }
                 // The chunk's kept values go to their tasks, sorted against the
                 // brackets as they now stand; past the bound a task keeps nothing
                 // more, and the next pass counts it.
                 for (std::size_t c = 0; c < study.columns; ++c) {
                   SharedColumn& column = sharedColumns[c];
                   if (column.keptTasks.empty()) continue;
                   const std::lock_guard<std::mutex> hold(column.lock);
                   column.rows += count;
                   column.values += valuesIn[c];
                   for (const std::size_t k : column.keptTasks) {
                     SharedKeep& keep = shared[k];
                     std::vector<double>& mine = t.kept[k];
                     keep.below += std::exchange(t.below[k], 0);
                     if (keep.overflowed) {
                       mine.clear();
                       continue;
                     }
                     const double low = keep.low.load(std::memory_order_relaxed);
                     const double high = keep.high.load(std::memory_order_relaxed);
                     const std::size_t had = keep.kept.size();
                     for (const double v : mine) {
                       keep.below += v < low;
                       if (v >= low && v < high) keep.kept.push_back(v);
                     }
                     mine.clear();
                     const std::size_t added = keep.kept.size() - had;
                     if (keptInAll.fetch_add(added) + added > study.keptValues ||
                         keep.kept.size() > tasks[k].cap) {
                       keep.overflowed = true;
                       keptInAll -= keep.kept.size();
                       std::vector<double>().swap(keep.kept);
                     } else if (keep.kept.size() >= kFirstNarrowing &&
                                static_cast<double>(keep.kept.size()) >=
                                    kNarrowGrowth * static_cast<double>(keep.cutAt)) {
                       keptInAll -= CutBracket(keep, tasks[k].percent, column, study.rows);
                     }
                   }
                 }
               });
  // Each task's findings gathered from the threads, the tasks side by side.
  ForEachChunk(tasks.size(), 1, threads, [&](unsigned, std::uint64_t k, std::uint64_t) {
    Task& task = tasks[k];
    SharedKeep& keep = shared[k];
    task.below = keep.below;
    task.bins.assign(task.mode == Mode::Count ? kBins : 0, 0);
    task.overflowed = keep.overflowed;
    task.kept.swap(keep.kept);
    if (task.mode == Mode::Keep) {
      task.low = keep.low;
      task.high = keep.high;
    }
    for (Tally& t : tallies) {
      task.below += t.below[k];
      for (std::size_t b = 0; b < task.bins.size(); ++b) task.bins[b] += t.bins[k][b];
      std::vector<double>().swap(t.kept[k]);
    }
  });
  columns.assign(study.columns, {});
  for (const Tally& t : tallies) {
    for (std::size_t c = 0; c < study.columns; ++c) columns[c].Merge(t.columns[c]);
  }
}

std::uint64_t RankOf(double percent, std::uint64_t count) {
  const double exact = percent / 100 * static_cast<double>(count);
  const auto rank = static_cast<std::uint64_t>(std::ceil(exact));
  return std::clamp<std::uint64_t>(rank, 1, count);
}

// After a pass: the answer, or the interval the next pass looks in.
void Narrow(Task& task, const ColumnTally& column, std::size_t perTaskCap) {
  if (column.count == 0) {
    task.mode = Mode::Done;
    return;
  }
  const std::uint64_t rank = RankOf(task.percent, column.count);
  const double top = Above(column.maximum);
  if (task.mode == Mode::Keep) {
    if (!task.overflowed && rank > task.below && rank - task.below <= task.kept.size()) {
      const auto nth = task.kept.begin() + static_cast<std::ptrdiff_t>(rank - task.below - 1);
      std::nth_element(task.kept.begin(), nth, task.kept.end(), Precedes);
      task.answer = *nth;
      task.mode = Mode::Done;
    } else if (task.overflowed) {
      task.CountIn(std::max(task.low, column.minimum), std::min(task.high, top));
    } else if (rank <= task.below) {
      task.CountIn(column.minimum, task.low);
    } else {
      task.CountIn(task.high, top);
    }
    std::vector<double>().swap(task.kept);
    return;
  }
  std::uint64_t seen = task.below;
  std::size_t bin = 0;
  while (bin < kBins && seen + task.bins[bin] < rank) seen += task.bins[bin++];
  if (rank <= task.below) {  // the pilot's bracket missed, low or high
    task.CountIn(column.minimum, task.low);
    return;
  }
  if (bin == kBins) {
    task.CountIn(task.high, top);
    return;
  }
  const double from = task.edges[bin], to = task.edges[bin + 1];
  if (to <= Above(from)) {  // one double wide: every value in it is `from`
    task.answer = from;
    task.mode = Mode::Done;
  } else if (task.bins[bin] <= perTaskCap) {
    task.mode = Mode::Keep;
    task.cap = perTaskCap;
    task.expected = static_cast<double>(task.bins[bin]);
    task.low = from;
    task.high = to;
  } else {
    task.CountIn(from, to);
  }
}

}  // namespace

namespace {

std::thread StartStandardThread(std::function<void()> body) {
  return std::thread(std::move(body));
}

std::atomic<ThreadStarter> threadStarter{StartStandardThread};

}  // namespace

ThreadStarter ReplaceThreadStarter(ThreadStarter starter) {
  return threadStarter.exchange(starter != nullptr ? starter : StartStandardThread);
}

void ForEachChunk(std::uint64_t rows, std::uint64_t chunk, unsigned threads,
                  const std::function<void(unsigned, std::uint64_t, std::uint64_t)>& work) {
  const std::uint64_t chunks = (rows + chunk - 1) / chunk;
  std::atomic<std::uint64_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  // Takes chunks until none is left. The first exception (out of memory)
  // leaves the other chunks untaken and is thrown again on the calling
  // thread once every helper has ended.
  auto worker = [&](unsigned thread) {
    try {
      for (std::uint64_t c = next++; c < chunks; c = next++) {
        const std::uint64_t first = c * chunk;
        work(thread, first, std::min(chunk, rows - first));
      }
    } catch (...) {
      next = chunks;
      const std::lock_guard<std::mutex> hold(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  // The calling thread is worker 0 and starts the others. A thread the
  // system will not start (a process limit, no memory for its stack)
  // starts no more: the chunks are shared by those running, down to the
  // calling thread alone, and the result is the same.
  std::vector<std::thread> helpers;
  if (threads > 1 && chunks > 1) {
    const ThreadStarter start = threadStarter.load();
    try {
      helpers.reserve(threads - 1);
      for (unsigned t = 1; t < threads; ++t) {
        helpers.push_back(start([&worker, t] { worker(t); }));
      }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
  }
  worker(0);
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

std::uint64_t PilotRowsOf(std::uint64_t rows) {
  return std::min(rows, std::clamp<std::uint64_t>(rows / 32, kFewestPilotRows, kMostPilotRows));
}

PercentileResult StreamedPercentiles(const PercentileStudy& study, const RowSource& source) {
  PercentileResult result;
  result.columns.resize(study.columns);
  const unsigned threads = std::max(1u, study.threads);
  // The pilot: the first rows, kept whole, each column sorted.
  const std::uint64_t pilotRows = PilotRowsOf(study.rows);
  std::vector<double> pilot(pilotRows * study.columns);
  ForEachChunk(
      pilotRows, kPilotChunkRows, threads, [&](unsigned, std::uint64_t first, std::uint64_t count) {
        source(first, count,
               std::span<double>(pilot).subspan(first * study.columns, count * study.columns));
      });
  std::vector<std::vector<double>> sorted(study.columns);
  ForEachChunk(study.columns, 1, threads, [&](unsigned, std::uint64_t c, std::uint64_t) {
    std::vector<double>& column = sorted[c];
    // Chunk by chunk, each chunk column after column.
    for (std::uint64_t first = 0; first < pilotRows; first += kPilotChunkRows) {
      const std::uint64_t count = std::min(kPilotChunkRows, pilotRows - first);
      const double* values = pilot.data() + first * study.columns + c * count;
      for (std::uint64_t r = 0; r < count; ++r) {
        if (!std::isnan(values[r])) column.push_back(values[r]);
      }
    }
    SortByBits(column);
  });
  std::vector<double>().swap(pilot);
  if (pilotRows == study.rows) {  // the pilot is the whole study
    for (std::size_t c = 0; c < study.columns; ++c) {
      const std::vector<double>& column = sorted[c];
      ColumnOrder& order = result.columns[c];
      order.count = column.size();
      if (column.empty()) continue;
      order.minimum = column.front();
      order.maximum = column.back();
      for (double percent : study.percents) {
        order.values.push_back(column[RankOf(percent, column.size()) - 1]);
      }
    }
    return result;
  }
  std::vector<Task> tasks;
  const std::size_t perTaskCap = std::max<std::size_t>(
      1024, study.keptValues / std::max<std::size_t>(1, study.columns * study.percents.size()));
  double expectedKept = 0;  // in all brackets together
  for (std::size_t c = 0; c < study.columns; ++c) {
    const std::vector<double>& column = sorted[c];
    const double m = static_cast<double>(column.size());
    for (double percent : study.percents) {
      Task task;
      task.column = c;
      task.percent = percent;
      if (!column.empty()) {
        const double p = percent / 100;
        const double half = kBracketErrors * std::sqrt(p * (1 - p) / m) + 1 / m;
        const double lowRank = std::floor((p - half) * m), highRank = std::ceil((p + half) * m);
        task.low = lowRank < 0 ? -kInfinity : column[static_cast<std::size_t>(lowRank)];
        task.high = highRank >= m ? kInfinity : Above(column[static_cast<std::size_t>(highRank)]);
        task.expected = (highRank - lowRank) / m * static_cast<double>(study.rows);
        // The most it should keep at once as the pass cuts it down.
        const double cut = kNarrowErrors * std::sqrt(p * (1 - p) * static_cast<double>(study.rows));
        task.expected =
            std::min(task.expected, kNarrowGrowth * std::max(cut, double{kFirstNarrowing}));
        expectedKept += task.expected;
      }
      tasks.push_back(std::move(task));
    }
  }
  // Brackets that would keep more than three quarters of the bound are
  // counted in bins instead: one more pass, but the memory stays bounded.
  const bool countFirst = expectedKept > static_cast<double>(study.keptValues) * 3 / 4;
  for (Task& task : tasks) {
    const std::vector<double>& column = sorted[task.column];
    // A bracket may keep twice what it should before it counts instead.
    task.cap = countFirst ? perTaskCap : static_cast<std::size_t>(2 * task.expected) + 1024;
    if (column.empty()) continue;
    const double low = std::max(task.low, column.front());
    const double high = std::min(task.high, Above(column.back()));
    if (high == Above(low)) {
      // One value in the pilot's bracket (a quantity no tolerance reaches):
      // counting how many runs have it is enough, however many there are.
      task.CountIn(low, high);
    } else if (countFirst) {
      task.CountIn(low, high);
    }
  }
  std::vector<std::vector<double>>().swap(sorted);  // the brackets hold what it said
  std::vector<ColumnTally> columns;
  while (
      std::any_of(tasks.begin(), tasks.end(), [](const Task& t) { return t.mode != Mode::Done; })) {
    RunPass(study, source, tasks, columns);
    ++result.passes;
    ForEachChunk(tasks.size(), 1, threads, [&](unsigned, std::uint64_t k, std::uint64_t) {
      if (tasks[k].mode != Mode::Done) Narrow(tasks[k], columns[tasks[k].column], perTaskCap);
    });
  }
  if (columns.empty()) {  // every task was done from the pilot: count once more
    RunPass(study, source, tasks, columns);
    ++result.passes;
  }
  std::size_t k = 0;
  for (std::size_t c = 0; c < study.columns; ++c) {
    ColumnOrder& order = result.columns[c];
    order.count = columns[c].count;
    if (order.count > 0) {
      order.minimum = columns[c].minimum;
      order.maximum = columns[c].maximum;
    }
    for (std::size_t p = 0; p < study.percents.size(); ++p, ++k) {
      if (order.count > 0) order.values.push_back(tasks[k].answer);
    }
  }
  return result;
}

std::size_t HistogramBin(double value, double low, double high, std::size_t bins) {
  if (!(value >= low && value <= high) || bins == 0) return bins;
  if (value == high) return bins - 1;
  const double at = high > low ? (value - low) / (high - low) * static_cast<double>(bins) : 0;
  // NaN where the span is infinite (∞/∞): the first bin.
  if (!(at > 0)) return 0;
  return at >= static_cast<double>(bins) ? bins - 1 : static_cast<std::size_t>(at);
}

std::vector<std::uint64_t> ColumnHistogram(const PercentileStudy& study, const RowSource& source,
                                           std::size_t column, double low, double high,
                                           std::size_t bins) {
  const unsigned threads = std::max(1u, study.threads);
  std::vector<std::vector<std::uint64_t>> counts(threads, std::vector<std::uint64_t>(bins, 0));
  std::vector<std::vector<double>> rows(threads);
  ForEachChunk(study.rows, kChunkRows, threads,
               [&](unsigned thread, std::uint64_t first, std::uint64_t count) {
                 std::vector<double>& buffer = rows[thread];
                 buffer.resize(count * study.columns);
                 source(first, count, buffer);
                 for (std::uint64_t r = 0; r < count; ++r) {
                   const std::size_t bin =
                       HistogramBin(buffer[column * count + r], low, high, bins);
                   if (bin < bins) ++counts[thread][bin];
                 }
               });
  for (unsigned t = 1; t < threads; ++t) {
    for (std::size_t b = 0; b < bins; ++b) counts[0][b] += counts[t][b];
  }
  return counts[0];
}

}  // namespace keldrix::analysis
