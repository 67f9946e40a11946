// What a chart of a sweep shows in each of its columns: the least and the
// greatest value each curve takes over the column's whole span of the
// swept axis, not its value at one point, so that a resonance narrower
// than a column still shows its true peak.
//
// Each span is sampled evenly, plus the landmarks that lie in it (the
// resonant and half-power frequencies, always sampled themselves, with
// points packed around them at fractions of the feature's width); an
// extreme between two samples is then found to the last few digits by a
// golden-section search between its neighbours. Numbers only: the layout
// and the drawing of a chart come later.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "analysis/frequency_sweep.h"

namespace keldrix::analysis {

// Every curve at every point of a grid, laid out as CurvesOnGrid lays them
// (curve c at grid[k] in values[c * grid.size() + k]): a finite number,
// ±infinity where the curve grows without bound there, NaN where it has
// none. The sampler asks for all its columns' samples in one grid, and
// for single points only while it searches between them.
using CurveSampler = std::function<void(std::span<const double> grid, std::span<double> values)>;

struct Landmark {
  double at = 0;     // always sampled when it lies in the axis
  double width = 0;  // the width of the feature around it (a bandwidth); 0 for none
};

// What is sampled for a landmark: the landmark itself and, when it has a
// width, steps of that width from 1/256 of it to 8 times it on each side,
// where a resonance's drops and branch currents peak. The chart sampler
// and the page's chart take the same points.
std::vector<double> LandmarkSamples(const Landmark& landmark);

struct ChartSampling {
  double from = 1, to = 10;
  Spacing spacing = Spacing::Logarithmic;
  int columns = 64;
  int curves = 1;
  std::vector<Landmark> landmarks;
};

// A column's range of one curve; both NaN where the curve has no value in
// the whole span, ±infinity where it is unbounded there; and where on the
// swept axis each is taken (a drawing finer than the columns puts them
// there).
struct ColumnRange {
  double least, greatest;
  double leastAt = 0, greatestAt = 0;
  bool HasValue() const { return least == least; }
};

// [curve][column]: every column's range of every curve.
std::vector<std::vector<ColumnRange>> SampleColumns(const ChartSampling& chart,
                                                    const CurveSampler& sampler);

// The value at the left edge of a column (column `columns` is the right
// end of the axis), and the column whose span holds a value, or −1 when
// it lies outside the axis.
double ColumnEdge(const ChartSampling& chart, int column);
int ColumnOf(const ChartSampling& chart, double value);

}  // namespace keldrix::analysis
