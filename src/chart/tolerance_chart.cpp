// The histogram as a chart model: a bar is a column whose range runs from
// no runs to the bin's count.
#include "chart/tolerance_chart.h"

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

}  // namespace

ChartModel HistogramChart(const analysis::ToleranceStudy& study,
                          const analysis::QuantitySpread& spread,
                          const analysis::ToleranceHistogram& histogram) {
  const analysis::QuantityInfo& info = analysis::InfoOf(spread.id);
  ChartModel chart;
  chart.title = std::string(analysis::KindName(study.kind)) + ": " + std::string(info.name) +
                " over " + std::to_string(study.runs) + " runs";
  double low = histogram.low, high = histogram.high;
  Widened(low, high);
  chart.swept = SweptAxis(low, high, Scale::Linear, info.unit);
  chart.sweptCaption =
      std::string(info.key) + (info.unit.empty() ? "" : " (" + std::string(info.unit) + ")");
  chart.columns = static_cast<int>(histogram.counts.size());
  std::vector<analysis::ColumnRange> bars;
  const double width =
      (high - low) / static_cast<double>(std::max<std::size_t>(1, histogram.counts.size()));
  for (std::size_t b = 0; b < histogram.counts.size(); ++b) {
    const double at = low + (static_cast<double>(b) + 0.5) * width;
    bars.push_back({0, static_cast<double>(histogram.counts[b]), at, at});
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

std::string HistogramText(const analysis::ToleranceStudy& study,
                          const analysis::QuantitySpread& spread, int width, ColourDepth colours) {
  const int columns = TextPlotColumns(width, false);
  const analysis::ToleranceHistogram histogram =
      analysis::HistogramOf(study, spread, static_cast<std::size_t>(columns));
  return RenderText(LayOutText(HistogramChart(study, spread, histogram), width), colours);
}

std::string HistogramSvg(const analysis::ToleranceStudy& study,
                         const analysis::QuantitySpread& spread) {
  const analysis::ToleranceHistogram histogram =
      analysis::HistogramOf(study, spread, static_cast<std::size_t>(SvgPlotColumns(false)));
  return RenderSvg(HistogramChart(study, spread, histogram));
}

std::string HistogramText(const analysis::ToleranceStudy& study,
                          const analysis::ToleranceResult& result,
                          const analysis::QuantitySpread& spread, int width, ColourDepth colours) {
  const int columns = TextPlotColumns(width, false);
  const analysis::ToleranceHistogram histogram =
      analysis::HistogramOf(study, result, spread, static_cast<std::size_t>(columns));
  return RenderText(LayOutText(HistogramChart(study, spread, histogram), width), colours);
}

std::string HistogramSvg(const analysis::ToleranceStudy& study,
                         const analysis::ToleranceResult& result,
                         const analysis::QuantitySpread& spread) {
  const analysis::ToleranceHistogram histogram =
      analysis::HistogramOf(study, result, spread, static_cast<std::size_t>(SvgPlotColumns(false)));
  return RenderSvg(HistogramChart(study, spread, histogram));
}

}  // namespace keldrix::cli
