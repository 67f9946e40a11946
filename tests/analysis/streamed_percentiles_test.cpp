// The streamed selection against sorting everything, on columns chosen to
// trouble it: heavy tails, ties, a constant, gaps with no value.
#include "analysis/streamed_percentiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "analysis/counter_random.h"

namespace keldrix::analysis {
namespace {

constexpr std::size_t kColumns = 6;
const std::vector<double> kPercents = {1, 5, 50, 95, 99};

double Cell(std::uint64_t row, std::size_t column) {
  const double u = UnitInterval(CounterBits(KeyOfSeed(column), row));
  switch (column) {
    case 0:
      return u;  // uniform
    case 1:
      return std::exp(40 * u);  // a tail over seventeen decades
    case 2:
      return std::floor(u * 7) - 3;  // seven values, many ties, negatives
    case 3:
      return 2.5;  // one value
    case 4:
      return row % 3 == 0 ? std::nan("") : -u;  // a third without a value
    default:
      return std::nan("");  // never a value
  }
}

void Source(std::uint64_t first, std::uint64_t count, std::span<double> out) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    for (std::uint64_t r = 0; r < count; ++r) out[c * count + r] = Cell(first + r, c);
  }
}

// The nearest-rank percentiles by sorting every value.
ColumnOrder Sorted(std::uint64_t rows, std::size_t column) {
  std::vector<double> values;
  for (std::uint64_t r = 0; r < rows; ++r) {
    const double v = Cell(r, column);
    if (!std::isnan(v)) values.push_back(v);
  }
  std::sort(values.begin(), values.end());
  ColumnOrder order;
  order.count = values.size();
  if (values.empty()) return order;
  order.minimum = values.front();
  order.maximum = values.back();
  for (double p : kPercents) {
    const auto rank =
        static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(values.size())));
    order.values.push_back(values[std::max<std::size_t>(rank, 1) - 1]);
  }
  return order;
}

TEST(StreamedPercentiles, SameAsSortingEveryValue) {
  struct Case {
    const char* what;
    std::uint64_t rows;
    unsigned threads;
    std::size_t keptValues;
  };
  const Case cases[] = {
      {"all rows in the pilot", 5000, 1, std::size_t{4} << 20},
      {"kept in one pass", 200000, 1, std::size_t{4} << 20},
      {"kept in one pass, four threads", 200000, 4, std::size_t{4} << 20},
      // A small bound: brackets are counted in bins and narrowed pass by pass.
      {"counted, then narrowed", 200000, 3, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PercentileStudy study{c.rows, kColumns, kPercents, c.threads, c.keptValues};
    const PercentileResult result = StreamedPercentiles(study, Source);
    ASSERT_EQ(result.columns.size(), kColumns);
    for (std::size_t column = 0; column < kColumns; ++column) {
      SCOPED_TRACE(column);
      const ColumnOrder expected = Sorted(c.rows, column);
      const ColumnOrder& got = result.columns[column];
      EXPECT_EQ(got.count, expected.count);
      if (expected.count == 0) continue;
      EXPECT_EQ(got.minimum, expected.minimum);
      EXPECT_EQ(got.maximum, expected.maximum);
      EXPECT_EQ(got.values, expected.values);
    }
    if (c.keptValues < 100000) {
      EXPECT_GE(result.passes, 2);
    }
  }
}

TEST(StreamedPercentiles, OnePassWhereThePilotsBracketsHoldTheAnswers) {
  // Columns 0, 1, 3 and 4: continuous, or one value; not the ties of 2.
  const std::size_t picked[] = {0, 1, 3, 4};
  PercentileStudy study{300000, 4, kPercents, 2, std::size_t{4} << 20};
  const PercentileResult result = StreamedPercentiles(
      study, [&](std::uint64_t first, std::uint64_t count, std::span<double> out) {
        for (std::size_t c = 0; c < 4; ++c) {
          for (std::uint64_t r = 0; r < count; ++r) out[c * count + r] = Cell(first + r, picked[c]);
        }
      });
  EXPECT_EQ(result.passes, 1);
  for (std::size_t c = 0; c < 4; ++c)
    EXPECT_EQ(result.columns[c].values, Sorted(300000, picked[c]).values);
}

TEST(StreamedPercentiles, HistogramCountsEveryValueInItsBin) {
  PercentileStudy study{100000, kColumns, {}, 2, std::size_t{1} << 20};
  const std::vector<std::uint64_t> bins = ColumnHistogram(study, Source, 2, -3, 3, 6);
  // Column 2 takes the values -3 ... 3 equally often; 3 sits on the top
  // edge and shares the last bin with 2.
  ASSERT_EQ(bins.size(), 6u);
  std::uint64_t total = 0;
  for (std::uint64_t count : bins) total += count;
  EXPECT_EQ(total, 100000u);
  for (std::size_t b = 0; b < 5; ++b) EXPECT_NEAR(static_cast<double>(bins[b]), 100000 / 7.0, 600);
  EXPECT_NEAR(static_cast<double>(bins[5]), 2 * 100000 / 7.0, 1200);
}

// The sorted percentiles of `rows` values of one column.
std::vector<double> SortedPercentiles(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::vector<double> out;
  for (double p : kPercents) {
    const auto rank =
        static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(values.size())));
    out.push_back(values[std::max<std::size_t>(rank, 1) - 1]);
  }
  return out;
}

// A long pass keeps only what its cut-down brackets hold: two million rows
// of four columns in one pass under a bound a tenth of what the pilot's
// brackets alone would keep, on one thread and on three.
TEST(StreamedPercentiles, LongPassesCutTheirBracketsAndStayInOnePass) {
  const std::size_t picked[] = {0, 1, 3, 4};
  constexpr std::uint64_t kRows = 2000000;
  const RowSource source = [&](std::uint64_t first, std::uint64_t count, std::span<double> out) {
    for (std::size_t c = 0; c < 4; ++c) {
      for (std::uint64_t r = 0; r < count; ++r) out[c * count + r] = Cell(first + r, picked[c]);
    }
  };
  for (unsigned threads : {1u, 3u}) {
    SCOPED_TRACE(threads);
    PercentileStudy study{kRows, 4, kPercents, threads, 150000};
    const PercentileResult result = StreamedPercentiles(study, source);
    EXPECT_EQ(result.passes, 1);
    for (std::size_t c = 0; c < 4; ++c) {
      EXPECT_EQ(result.columns[c].values, Sorted(kRows, picked[c]).values) << c;
    }
  }
}

// A column whose later rows differ from its first ones misleads the cuts
// (the pilot's bracket still holds the median, the bracket cut down halfway
// through no longer does): the answer is the exact one all the same, found
// in a pass more.
TEST(StreamedPercentiles, CutsThatMissTakeAnotherPassAndStayExact) {
  constexpr std::uint64_t kRows = 2000000;
  const auto cell = [](std::uint64_t row) {
    const double u = UnitInterval(CounterBits(KeyOfSeed(99), row));
    return row < kRows / 2 ? u : u + 0.01;
  };
  const RowSource source = [&](std::uint64_t first, std::uint64_t count, std::span<double> out) {
    for (std::uint64_t r = 0; r < count; ++r) out[r] = cell(first + r);
  };
  std::vector<double> all(kRows);
  for (std::uint64_t r = 0; r < kRows; ++r) all[r] = cell(r);
  PercentileStudy study{kRows, 1, kPercents, 1};
  const PercentileResult result = StreamedPercentiles(study, source);
  EXPECT_GE(result.passes, 2);
  EXPECT_EQ(result.columns[0].values, SortedPercentiles(all));
}

// −0 and +0 compare equal: the extremes and the percentiles of a column
// holding both must not depend on which thread saw which first.
TEST(StreamedPercentiles, SignedZerosGiveTheSameAnswerOnAnyThreads) {
  const RowSource zeros = [](std::uint64_t first, std::uint64_t count, std::span<double> out) {
    for (std::uint64_t r = 0; r < count; ++r) {
      const std::uint64_t row = first + r;
      // Mostly +0, a -0 now and then, and a few ones so that p99 is 1.
      out[r] = row % 7919 == 5000 ? -0.0 : row % 50 == 0 ? 1.0 : 0.0;
    }
  };
  std::vector<std::string> seen;
  for (unsigned threads : {1u, 8u}) {
    for (int repeat = 0; repeat < 5; ++repeat) {
      PercentileStudy study{300000, 1, {1, 50, 99}, threads};
      const PercentileResult result = StreamedPercentiles(study, zeros);
      const ColumnOrder& c = result.columns[0];
      ASSERT_EQ(c.count, 300000u);
      EXPECT_TRUE(c.minimum == 0 && std::signbit(c.minimum)) << threads;
      EXPECT_EQ(c.maximum, 1.0);
      ASSERT_EQ(c.values.size(), 3u);
      EXPECT_EQ(c.values[2], 1.0);
      std::string bits;
      for (double v : {c.minimum, c.maximum, c.values[0], c.values[1], c.values[2]}) {
        bits += std::signbit(v) ? '-' : '+';
        bits += std::to_string(v);
      }
      seen.push_back(bits);
    }
  }
  for (const std::string& bits : seen) EXPECT_EQ(bits, seen.front());
}

}  // namespace
}  // namespace keldrix::analysis

namespace keldrix::analysis {
namespace {

// Starts the first two threads asked for, then fails as the system does
// under a process limit.
std::atomic<int> startsLeft{0};
std::thread StartTwoThenFail(std::function<void()> body) {
  if (startsLeft-- <= 0) throw std::system_error(EAGAIN, std::generic_category());
  return std::thread(std::move(body));
}
std::thread StartNone(std::function<void()>) {
  throw std::bad_alloc();
}

// Puts the standard thread start back at the end of a test.
struct ThreadStarterReplaced {
  explicit ThreadStarterReplaced(ThreadStarter starter) { ReplaceThreadStarter(starter); }
  ~ThreadStarterReplaced() { ReplaceThreadStarter(nullptr); }
};

TEST(ForEachChunk, ThreadsThatCannotStartLeaveTheirChunksToTheOthers) {
  PercentileStudy study{200000, kColumns, kPercents, 8, std::size_t{4} << 20};
  const PercentileResult wanted = StreamedPercentiles(study, Source);
  for (const ThreadStarter starter : {&StartTwoThenFail, &StartNone}) {
    ThreadStarterReplaced replaced(starter);
    startsLeft = 2;
    std::mutex lock;
    std::vector<int> taken(100, 0);
    std::set<unsigned> workers;
    ForEachChunk(1000, 10, 8, [&](unsigned thread, std::uint64_t first, std::uint64_t count) {
      const std::lock_guard<std::mutex> hold(lock);
      EXPECT_EQ(count, 10u);
      ++taken[first / 10];
      workers.insert(thread);
    });
    EXPECT_EQ(std::count(taken.begin(), taken.end(), 1), 100);  // each chunk once
    // The calling thread is worker 0; only the threads that started took part.
    EXPECT_LE(*workers.rbegin(), starter == &StartNone ? 0u : 2u);
    startsLeft = 2;
    const PercentileResult result = StreamedPercentiles(study, Source);
    for (std::size_t c = 0; c < kColumns; ++c) {
      EXPECT_EQ(result.columns[c].values, wanted.columns[c].values) << c;
    }
  }
}

TEST(StreamedPercentiles, HistogramBinsOfInfiniteSpansAreBins) {
  // ∞ over an infinite span is NaN, which no bin number may come from.
  EXPECT_EQ(HistogramBin(HUGE_VAL, -HUGE_VAL, HUGE_VAL, 10), 9u);  // the top edge
  EXPECT_EQ(HistogramBin(1, -HUGE_VAL, HUGE_VAL, 10), 0u);
  EXPECT_EQ(HistogramBin(-HUGE_VAL, -HUGE_VAL, 0, 10), 0u);
  EXPECT_EQ(HistogramBin(5, 0, 10, 10), 5u);
  EXPECT_EQ(HistogramBin(10, 0, 10, 10), 9u);
  EXPECT_EQ(HistogramBin(std::nan(""), 0, 10, 10), 10u);  // not counted
}

TEST(ForEachChunk, AnExceptionInAnyThreadReachesTheCaller) {
  // Whichever thread takes the chunk that fails, the caller gets its
  // exception once the others have ended.
  for (int attempt = 0; attempt < 20; ++attempt) {
    EXPECT_THROW(ForEachChunk(1000, 1, 4,
                              [&](unsigned, std::uint64_t first, std::uint64_t) {
                                if (first == 10) throw std::bad_alloc();
                              }),
                 std::bad_alloc);
  }
}

}  // namespace
}  // namespace keldrix::analysis
