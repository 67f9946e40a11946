// A histogram of one quantity over a tolerance study's runs, drawn by the
// same chart stages as a sweep: the quantity's range is the chart's
// horizontal axis, each plot column one bin, and its bar the number of
// runs that fell in it; the nominal value and the 5th and 95th
// percentiles are marked.
#pragma once

#include <string>

#include "analysis/tolerance.h"
#include "chart/chart_model.h"
#include "chart/text_chart.h"

namespace keldrix::cli {

// The chart of the histogram (one bin per plot column) of `spread`.
ChartModel HistogramChart(const analysis::ToleranceStudy& study,
                          const analysis::QuantitySpread& spread,
                          const analysis::ToleranceHistogram& histogram);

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
