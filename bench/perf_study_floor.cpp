// The floor of a three-quantity tolerance study: the runs of
// `keldrix tolerance series-rlc R=100±5% L=10m±10% C=1u±10% V=1 F=1k
// --output Z,I,PHASE` drawn from the same numbers, the three quantities
// computed with std::complex as plainly as C++ allows, every value kept,
// and the minimum, the five percentiles and the maximum of each selected
// with std::nth_element. One thread, nothing else: no worst-case search, no
// corners, no report beyond seven numbers a quantity.
//
//   perf_study_floor RUNS
//
// What the command costs beyond it is its generality (any kind, real
// parts, NaN for a run with no value), the streamed selection that keeps
// its memory flat, the worst case and the report.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/counter_random.h"

using namespace keldrix::analysis;

int main(int argc, char** argv) {
  const std::uint64_t runs = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  constexpr double kR = 100, kL = 10e-3, kC = 1e-6, kV = 1, kF = 1000;
  constexpr std::array<double, 3> kTolerance = {0.05, 0.10, 0.10};  // R, L, C
  constexpr double kTwoPi = 6.283185307179586476925286766559;
  constexpr double kDegrees = 57.295779513082320876798154814105;
  // The study's draws: under the seed's key, run i's value k from counter
  // 10 i + 2 k, uniform in [1 - t, 1 + t] of nominal.
  const std::uint64_t key = KeyOfSeed(1);
  std::vector<double> z(runs), current(runs), phase(runs);
  for (std::uint64_t i = 0; i < runs; ++i) {
    std::array<double, 3> factor{};
    for (std::size_t k = 0; k < 3; ++k) {
      const double u = UnitInterval(CounterBits(key, i * 10 + 2 * k));
      factor[k] = 1 + kTolerance[k] * (2 * u - 1);
    }
    const double omega = kTwoPi * kF;
    const std::complex<double> impedance{kR * factor[0],
                                         omega * kL * factor[1] - 1 / (omega * kC * factor[2])};
    z[i] = std::abs(impedance);
    current[i] = kV / z[i];
    phase[i] = std::arg(impedance) * kDegrees;
  }
  const std::array<double, 5> percents = {1, 5, 50, 95, 99};
  const char* names[] = {"Z", "I", "PHASE"};
  std::vector<double>* columns[] = {&z, &current, &phase};
  for (std::size_t c = 0; c < 3; ++c) {
    std::vector<double>& values = *columns[c];
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("%-5s min %.17g", names[c], *low);
    const double highest = *high;
    auto from = values.begin();
    for (const double p : percents) {
      const auto rank = static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(runs)));
      const auto at =
          values.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(rank, 1) - 1);
      std::nth_element(from, at, values.end());
      std::printf(" p%g %.17g", p, *at);
      from = at;
    }
    std::printf(" max %.17g\n", highest);
  }
  return 0;
}
