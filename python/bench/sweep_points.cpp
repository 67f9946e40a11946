// The C++ side of the Python module's sweep benchmark: the same points
// through the analysis room as keldrix.sweep computes them (each point's
// circuit checked, then every quantity into its row), timed in a loop.
//
//   keldrix_sweep_points [POINTS] [REPEATS]   prints the best ns per point
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/circuit_analysis.h"
#include "analysis/frequency_sweep.h"

int main(int argc, char** argv) {
  using namespace keldrix::analysis;
  const long points = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
  if (points < 2 || repeats < 1) return 2;
  // The benchmark's circuit: series RLC, 100 Ω, 10 mH, 1 µF, 1 V, from
  // 10 Hz to 100 kHz.
  const Kind kind = Kind::SeriesRLC;
  Components parts;
  parts.resistance = 100;
  parts.inductance = 0.01;
  parts.capacitance = 1e-6;
  parts.voltage = 1;
  const SweepRange range{10, 100000, static_cast<int>(points), Spacing::Logarithmic};
  std::vector<double> at(static_cast<std::size_t>(points));
  for (long i = 0; i < points; ++i)
    at[static_cast<std::size_t>(i)] = SweptValueAt(range, static_cast<int>(i));
  std::vector<double> table(static_cast<std::size_t>(points) * kQuantityCount);
  double best = 1e300, sum = 0;
  for (int r = 0; r < repeats; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < points; ++i) {
      const Components point = WithSwept(parts, Swept::Frequency, at[static_cast<std::size_t>(i)]);
      if (RefusalOf(kind, point)) return 1;
      AnalyseValues(
          kind, point,
          std::span<double, kQuantityCount>(
              table.data() + static_cast<std::size_t>(i) * kQuantityCount, kQuantityCount));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, seconds);
    sum += table[static_cast<std::size_t>(points / 2) * kQuantityCount];
  }
  std::printf("%.2f ns per point (best of %d, %ld points; check %g)\n", best / points * 1e9,
              repeats, points, sum);
  return 0;
}
