// Exact order statistics of columns of numbers far too many to keep: the
// numbers of run i are computed again, the same, on every pass, and only
// the few that can be the answer are kept.
//
// A pilot of the first runs, kept whole, shows roughly where each
// percentile lies. The first full pass counts, for every column and
// percentile, the values below a bracket around the pilot's estimate and
// keeps those inside it; if the wanted rank falls inside, the answer is
// selected (nth_element) from the kept values. Where a bracket would
// hold too many values for the memory bound, or missed, the pass instead
// counts the bracket (or the side it missed on) in a histogram, and the
// next pass narrows to the one bin that holds the rank: each pass divides
// the interval by the number of bins, so a few passes reach one value.
//
// Percentiles are by nearest rank: the p-th is the ⌈p·n/100⌉-th smallest
// of the n values (so always one of the values). NaN means "no value in
// this run" and is left out of its column's count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>
#include <vector>

namespace keldrix::analysis {

// Fills rows [first, first + count) of the study into `out`, column
// after column: value c of row first + r at out[c * count + r]. Called
// from several threads at once, each with its own rows; it must give the
// same numbers for the same rows every time.
using RowSource =
    std::function<void(std::uint64_t first, std::uint64_t count, std::span<double> out)>;

struct PercentileStudy {
  std::uint64_t rows = 0;
  std::size_t columns = 0;
  std::vector<double> percents;  // each above 0 and below 100, e.g. 1 5 50 95 99
  unsigned threads = 1;
  // The most values kept at once across all columns and percentiles (the
  // pilot apart); 8 bytes each.
  std::size_t keptValues = std::size_t{3} << 20;
};

struct ColumnOrder {
  std::uint64_t count = 0;  // rows with a value
  double minimum = 0;       // these three only when count > 0
  double maximum = 0;
  std::vector<double> values;  // one per percent, in the study's order
};

struct PercentileResult {
  std::vector<ColumnOrder> columns;
  int passes = 0;  // full passes over the rows after the pilot's
};

PercentileResult StreamedPercentiles(const PercentileStudy& study, const RowSource& source);

// The rows the pilot asks the source for, from the first, before any pass:
// all of them where the pilot is the whole study.
std::uint64_t PilotRowsOf(std::uint64_t rows);

// The bin of `value` among `bins` equal bins spanning [low, high] (the
// top edge belongs to the last bin), or `bins` when it lies outside (or
// is NaN).
std::size_t HistogramBin(double value, double low, double high, std::size_t bins);

// How many values of one column fall in each of `bins` equal bins
// spanning [low, high] (the top edge belongs to the last bin); values
// outside are not counted. One more pass over the rows.
std::vector<std::uint64_t> ColumnHistogram(const PercentileStudy& study, const RowSource& source,
                                           std::size_t column, double low, double high,
                                           std::size_t bins);

// Runs work(thread, first, count) over [0, rows) in chunks of `chunk`
// rows, up to `threads` threads (the calling one among them) taking
// chunks as they finish; returns when all are done. When the system
// starts fewer threads than asked, those it started do all the chunks.
// An exception from `work` is thrown again here, after every thread has
// ended.
void ForEachChunk(std::uint64_t rows, std::uint64_t chunk, unsigned threads,
                  const std::function<void(unsigned, std::uint64_t, std::uint64_t)>& work);

// How ForEachChunk starts a thread (std::thread's constructor unless
// replaced; nullptr puts it back), so that a test can have a start fail
// as it does under a process limit. Returns the one it replaces.
using ThreadStarter = std::thread (*)(std::function<void()>);
ThreadStarter ReplaceThreadStarter(ThreadStarter starter);

}  // namespace keldrix::analysis
