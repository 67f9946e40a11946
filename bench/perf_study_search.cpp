// What the worst-case search adds to a tolerance study: the same study run
// with the search and with the corners alone, in turn, and the median of
// each.
//
//   perf_study_search RUNS REPEATS THREADS
//
// The study is tolerance_bench.py's: a series RLC, R=100±5% L=10m±10%
// C=1u±10% V=1 F=1k, every quantity.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/tolerance.h"

using namespace keldrix::analysis;

namespace {

double Seconds(const ToleranceStudy& study, WorstCaseSearch search) {
  const auto start = std::chrono::steady_clock::now();
  const ToleranceResult result = RunTolerance(study, search);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  if (result.quantities.empty()) std::abort();
  return spent.count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  ToleranceStudy study;
  study.kind = Kind::SeriesRLC;
  study.nominal = {100, 10e-3, 1e-6, 1, 1000};
  study.ToleranceOf(ToleratedValue::R) = 0.05;
  study.ToleranceOf(ToleratedValue::L) = 0.10;
  study.ToleranceOf(ToleratedValue::C) = 0.10;
  study.runs = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 9;
  study.threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
  std::vector<double> full, corners;
  for (int k = 0; k < repeats; ++k) {
    full.push_back(Seconds(study, WorstCaseSearch::Full));
    corners.push_back(Seconds(study, WorstCaseSearch::CornersOnly));
  }
  const double with = Median(full), without = Median(corners);
  std::printf(
      "%llu runs, %u thread(s): with the search %.4f s, corners only %.4f s, "
      "the search adds %.1f%% (median of %d each)\n",
      static_cast<unsigned long long>(study.runs), study.threads, with, without,
      100 * (with - without) / without, repeats);
  return 0;
}
