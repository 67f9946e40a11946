// The histogram as a chart model: a bar is a column whose range runs from
// no runs to the count of the bin the column shows.
#include "chart/tolerance_chart.h"

#include <algorithm>
#include <cmath>

#include "analysis/engineering_text.h"
#include "chart/chart_layout.h"
#include "chart/svg_chart.h"

namespace keldrix::cli {
namespace {

// The horizontal axis of a quantity that took one value only: a little
// either side of it, so that the axis has a span.
void Widened(double& low, double& high) {
  if (high > low) return;
  const double margin = low != 0 ? std::abs(low) * 1e-3 : 1;
  low -= margin;
  high += margin;
}

// The spread between the quartiles, estimated from the study's own 5%
// and 95% points as a normal law's (its quartiles lie 1.349 standard
// deviations apart, those points 3.290), so that every drawing of a study
// (the terminal's, the SVG's, the page's, the Python module's) finds the
// same bins whether or not it kept the runs' values.
double InterquartileRange(const analysis::QuantitySpread& spread) {
  return (spread.order.p95 - spread.order.p5) * (1.349 / 3.290);
}

}  // namespace

std::size_t HistogramBinCount(const analysis::QuantitySpread& spread, int places,
                              int placesPerBin) {
  const int most = std::max(1, places / std::max(1, placesPerBin));
  const double span = spread.order.maximum - spread.order.minimum;
  if (spread.withValue < 2 || !(span > 0) || !std::isfinite(span)) return 1;
  const double iqr = InterquartileRange(spread);
  const double width = 2 * iqr / std::cbrt(static_cast<double>(spread.withValue));
  // No spread between the quartiles (most runs at one value): as many
  // bins as the plot shows, so the few others stand apart.
  if (!(width > 0) || !std::isfinite(width)) return static_cast<std::size_t>(most);
  const double bins = std::ceil(span / width);
  return static_cast<std::size_t>(std::clamp(bins, 1.0, static_cast<double>(most)));
}

ChartModel HistogramChart(const analysis::ToleranceStudy& study,
                          const analysis::QuantitySpread& spread,
                          const analysis::ToleranceHistogram& histogram, int columns) {
  const analysis::QuantityInfo& info = analysis::InfoOf(spread.id);
  ChartModel chart;
  chart.title = std::string(analysis::KindName(study.kind)) + ": " + std::string(info.name) +
                " over " + std::to_string(study.runs) + " runs";
  double low = histogram.low, high = histogram.high;
  Widened(low, high);
  chart.swept = SweptAxis(low, high, Scale::Linear, info.unit);
  chart.sweptCaption =
      std::string(info.key) + (info.unit.empty() ? "" : " (" + std::string(info.unit) + ")");
  const std::size_t bins = histogram.counts.size();
  chart.columns = std::max(columns, static_cast<int>(bins));
  std::vector<analysis::ColumnRange> bars;
  const double width = (high - low) / static_cast<double>(std::max(1, chart.columns));
  for (int c = 0; c < chart.columns; ++c) {
    const double at = low + (static_cast<double>(c) + 0.5) * width;
    const auto bin = static_cast<std::size_t>((static_cast<double>(c) + 0.5) *
                                              static_cast<double>(bins) / chart.columns);
    const double count = bin < bins ? static_cast<double>(histogram.counts[bin]) : 0;
    bars.push_back({0, count, at, at});
  }
  chart.panels.push_back({ValueAxis({bars}, Scale::Linear, ""), {}, {}});
  chart.curves.push_back({"runs in each bin", "runs", "#", Role::CurveA, 0, false, bars});
  auto mark = [&](const char* name, std::optional<double> at) {
    if (!at) return;
    chart.markers.push_back(
        {name, *at, std::string(name) + " " + analysis::FormatEngineering(*at, 4, info.unit)});
  };
  if (spread.withValue > 0) {
    mark("5%", spread.order.p5);
    mark("95%", spread.order.p95);
  }
  mark("nominal", spread.nominal);
  return chart;
}

ChartModel HistogramChartForWidth(const analysis::ToleranceStudy& study,
                                  const analysis::ToleranceResult& result,
                                  const analysis::QuantitySpread& spread, int pixels) {
  const std::size_t bins = HistogramBinCount(spread, pixels, kPixelsPerBin);
  return HistogramChart(study, spread, analysis::HistogramOf(study, result, spread, bins));
}

std::string HistogramText(const analysis::ToleranceStudy& study,
                          const analysis::QuantitySpread& spread, int width, ColourDepth colours) {
  return HistogramText(study, analysis::ToleranceResult{}, spread, width, colours);
}

std::string HistogramSvg(const analysis::ToleranceStudy& study,
                         const analysis::QuantitySpread& spread) {
  return HistogramSvg(study, analysis::ToleranceResult{}, spread);
}

std::string HistogramText(const analysis::ToleranceStudy& study,
                          const analysis::ToleranceResult& result,
                          const analysis::QuantitySpread& spread, int width, ColourDepth colours) {
  const int columns = TextPlotColumns(width, false);
  const std::size_t bins = HistogramBinCount(spread, columns, 1);
  const analysis::ToleranceHistogram histogram = analysis::HistogramOf(study, result, spread, bins);
  return RenderText(LayOutText(HistogramChart(study, spread, histogram, columns), width), colours);
}

std::string HistogramSvg(const analysis::ToleranceStudy& study,
                         const analysis::ToleranceResult& result,
                         const analysis::QuantitySpread& spread) {
  const int columns = SvgPlotColumns(false);
  const std::size_t bins = HistogramBinCount(spread, columns * kSvgPixelsPerColumn, kPixelsPerBin);
  const analysis::ToleranceHistogram histogram = analysis::HistogramOf(study, result, spread, bins);
  return RenderSvg(HistogramChart(study, spread, histogram, columns));
}

}  // namespace keldrix::cli
