// A histogram of one quantity over a tolerance study's runs, drawn by the
// same chart stages as a sweep: the quantity's range is the chart's
// horizontal axis, cut into bins by one rule for every width (the
// terminal's cells, the SVG's and the page's pixels), each bin's bar the
// number of runs that fell in it; the nominal value and the 5th and 95th
// percentiles are marked.
#pragma once

#include <string>

#include "analysis/tolerance.h"
#include "chart/chart_model.h"
#include "chart/text_chart.h"

namespace keldrix::cli {

// How many bins a histogram of `spread` takes across a plot `places`
// wide (cells of a terminal, or pixels), each bin at least `placesPerBin`
// of them: the Freedman–Diaconis width, 2·IQR/∛n, over the quantity's
// range, never more bins than the plot shows and never fewer than one.
// The interquartile range is estimated from the 5% and 95% points as a
// normal law's, so that the rule needs no values kept.
std::size_t HistogramBinCount(const analysis::QuantitySpread& spread, int places, int placesPerBin);

// A bin in a picture is at least this many pixels wide; in a terminal, a cell.
inline constexpr int kPixelsPerBin = 4;

// The chart of `histogram` over `columns` plot columns (at least one a
// bin: a column shows the bin its middle falls in); by default one column
// a bin, as a page that spreads the bins over its own width wants it.
ChartModel HistogramChart(const analysis::ToleranceStudy& study,
                          const analysis::QuantitySpread& spread,
                          const analysis::ToleranceHistogram& histogram, int columns = 0);

// The chart of `spread` for a page's plot `pixels` wide: its bins by
// HistogramBinCount, one column a bin.
ChartModel HistogramChartForWidth(const analysis::ToleranceStudy& study,
                                  const analysis::ToleranceResult& result,
                                  const analysis::QuantitySpread& spread, int pixels);

// For the terminal, `width` cells wide; and as an SVG document. Each
// makes one more pass over the runs.
std::string HistogramText(const analysis::ToleranceStudy& study,
                          const analysis::QuantitySpread& spread, int width, ColourDepth colours);
std::string HistogramSvg(const analysis::ToleranceStudy& study,
                         const analysis::QuantitySpread& spread);

// The same from the values `result` kept of the quantity (study.keep),
// with no pass over the runs (or with one, when it kept none).
std::string HistogramText(const analysis::ToleranceStudy& study,
                          const analysis::ToleranceResult& result,
                          const analysis::QuantitySpread& spread, int width, ColourDepth colours);
std::string HistogramSvg(const analysis::ToleranceStudy& study,
                         const analysis::ToleranceResult& result,
                         const analysis::QuantitySpread& spread);

}  // namespace keldrix::cli
