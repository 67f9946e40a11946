// Sampling each column's span and searching between samples for the
// extremes they bracket.
#include "analysis/column_extremes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace keldrix::analysis {
namespace {

constexpr int kSamplesPerColumn = 12;
// Points around a landmark at width·2^k, k from −8 to 3: a resonance
// curve changes over fractions of its bandwidth near the peak and over a
// few bandwidths on its flanks.
constexpr int kFinestLandmarkStep = -8, kWidestLandmarkStep = 3;
// 0.618^30 (5e-7) of the bracket: far finer than any chart or dB figure
// needs.
constexpr int kSearchSteps = 30;
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Every landmark's samples, in order: each span keeps those inside it.
// Worked out once for the chart, not again for each of its columns.
std::vector<double> LandmarkSamplesOf(const ChartSampling& chart) {
  std::vector<double> at;
  for (const Landmark& landmark : chart.landmarks) {
    for (const double value : LandmarkSamples(landmark)) {
      if (value == value) at.push_back(value);  // no span keeps a NaN
    }
  }
  std::sort(at.begin(), at.end());
  return at;
}

// The samples of one span, in order and without repeats; `landmarks` is
// LandmarkSamplesOf(chart).
std::vector<double> SamplesOf(const ChartSampling& chart, int column,
                              const std::vector<double>& landmarks) {
  const double low = ColumnEdge(chart, column), high = ColumnEdge(chart, column + 1);
  std::vector<double> at;
  at.push_back(low);
  for (int j = 1; j < kSamplesPerColumn; ++j) {
    const double share = (column + static_cast<double>(j) / kSamplesPerColumn) / chart.columns;
    at.push_back(ValueAtShare(chart.from, chart.to, chart.spacing, share));
  }
  at.push_back(high);
  at.insert(at.end(), std::lower_bound(landmarks.begin(), landmarks.end(), low),
            std::upper_bound(landmarks.begin(), landmarks.end(), high));
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  return at;
}

// Whether `a` is a better extreme than `b` (greater, or less); a value
// beats no value.
bool Beats(double a, double b, bool greatest) {
  if (a != a) return false;
  if (b != b) return true;
  return greatest ? a > b : a < b;
}

struct Found {
  double value, at;
};

// The best value of one curve between two samples that bracket an
// extreme, by golden-section search, and where it lies.
Found Search(const CurveSampler& sampler, std::vector<double>& scratch, int curve, double low,
             double high, bool greatest, Found best) {
  constexpr double kGolden = 0.6180339887498949;
  auto valueAt = [&](double at) {
    sampler(std::span<const double>(&at, 1), scratch);
    return scratch[static_cast<std::size_t>(curve)];
  };
  double a = low, b = high;
  double c = b - kGolden * (b - a), d = a + kGolden * (b - a);
  double fc = valueAt(c), fd = valueAt(d);
  auto keep = [&](double value, double at) {
    if (Beats(value, best.value, greatest)) best = {value, at};
  };
  for (int step = 0; step < kSearchSteps; ++step) {
    keep(fc, c);
    keep(fd, d);
    if (Beats(fc, fd, greatest) || fd != fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - kGolden * (b - a);
      fc = valueAt(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + kGolden * (b - a);
      fd = valueAt(d);
    }
  }
  keep(fc, c);
  keep(fd, d);
  return best;
}

}  // namespace

double ColumnEdge(const ChartSampling& chart, int column) {
  if (column <= 0) return chart.from;
  if (column >= chart.columns) return chart.to;
  return ValueAtShare(chart.from, chart.to, chart.spacing,
                      static_cast<double>(column) / chart.columns);
}

int ColumnOf(const ChartSampling& chart, double value) {
  if (!(value >= chart.from && value <= chart.to)) return -1;
  const double share = AxisShare(chart.from, chart.to, chart.spacing, value);
  const int column = static_cast<int>(std::floor(share * chart.columns));
  return std::clamp(column, 0, chart.columns - 1);
}

std::vector<double> LandmarkSamples(const Landmark& landmark) {
  std::vector<double> at = {landmark.at};
  if (!(landmark.width > 0)) return at;
  for (int k = kFinestLandmarkStep; k <= kWidestLandmarkStep; ++k) {
    at.push_back(landmark.at - std::ldexp(landmark.width, k));
    at.push_back(landmark.at + std::ldexp(landmark.width, k));
  }
  return at;
}

std::vector<std::vector<ColumnRange>> SampleColumns(const ChartSampling& chart,
                                                    const CurveSampler& sampler) {
  const auto curves = static_cast<std::size_t>(chart.curves);
  std::vector<std::vector<ColumnRange>> ranges(
      curves, std::vector<ColumnRange>(static_cast<std::size_t>(chart.columns),
                                       ColumnRange{kNoValue, kNoValue}));
  // One grid for the whole chart: each column's samples, then one even
  // step beyond each of its edges, in the neighbouring column, which tells
  // whether a best value at the edge is a peak (or a dip) there, or only
  // where a rising (or falling) stretch leaves the span. The ends of the
  // axis have no neighbour: their probe (the end itself in the grid) is
  // taken as no value, which every value beats.
  std::vector<double> grid;
  std::vector<std::size_t> offAxis;
  std::vector<std::size_t> first(static_cast<std::size_t>(chart.columns) + 1);
  const std::vector<double> landmarks = LandmarkSamplesOf(chart);
  for (int column = 0; column < chart.columns; ++column) {
    first[static_cast<std::size_t>(column)] = grid.size();
    const std::vector<double> at = SamplesOf(chart, column, landmarks);
    grid.insert(grid.end(), at.begin(), at.end());
    for (const int step : {-1, 1}) {
      const double share =
          (column + (step < 0 ? 0 : 1) + static_cast<double>(step) / kSamplesPerColumn) /
          chart.columns;
      if (share < 0 || share > 1) {
        offAxis.push_back(grid.size());
        grid.push_back(step < 0 ? chart.from : chart.to);
      } else {
        grid.push_back(ValueAtShare(chart.from, chart.to, chart.spacing, share));
      }
    }
  }
  first.back() = grid.size();
  std::vector<double> values(curves * grid.size());
  sampler(grid, values);
  for (std::size_t curve = 0; curve < curves; ++curve) {
    for (const std::size_t k : offAxis) values[curve * grid.size() + k] = kNoValue;
  }

  std::vector<double> scratch(curves);
  for (int column = 0; column < chart.columns; ++column) {
    const std::size_t begin = first[static_cast<std::size_t>(column)];
    const std::size_t count = first[static_cast<std::size_t>(column) + 1] - begin - 2;
    const std::span<const double> at(grid.data() + begin, count);
    for (std::size_t curve = 0; curve < curves; ++curve) {
      ColumnRange& range = ranges[curve][static_cast<std::size_t>(column)];
      const std::span<const double> v(values.data() + curve * grid.size() + begin, count);
      const double beforeEdge = v.data()[count], afterEdge = v.data()[count + 1];
      for (const bool greatest : {false, true}) {
        std::size_t best = 0;
        for (std::size_t k = 1; k < v.size(); ++k) {
          if (Beats(v[k], v[best], greatest)) best = k;
        }
        Found extreme{v[best], at[best]};
        // An extreme between samples lies beside the best sample, within
        // the span. At an edge there is one only if the edge's sample beats
        // its outer neighbour as well (at the ends of the axis, which have
        // none, it is looked for).
        const bool atLow = best == 0, atHigh = best + 1 == v.size();
        const bool search = (!atLow && !atHigh) ||
                            (atLow && !atHigh && Beats(v[best], beforeEdge, greatest)) ||
                            (atHigh && !atLow && Beats(v[best], afterEdge, greatest));
        if (search && std::isfinite(extreme.value)) {
          const std::size_t low = best > 0 ? best - 1 : 0;
          const std::size_t high = std::min(best + 1, v.size() - 1);
          extreme = Search(sampler, scratch, static_cast<int>(curve), at[low], at[high], greatest,
                           extreme);
        }
        (greatest ? range.greatest : range.least) = extreme.value;
        (greatest ? range.greatestAt : range.leastAt) = extreme.at;
      }
    }
  }
  return ranges;
}

}  // namespace keldrix::analysis
