// `keldrix step --plot` and `--svg`: the response over time as a chart
// model, drawn by the same layout and renderers as a sweep's chart. The
// time axis is linear from --from to --to; the quantity the figures are
// read from stands on the left axis, the current from the source on the
// right; the final value is a guide line, and the peak and settling times
// are marked.
#pragma once

#include <vector>

#include "analysis/time_response.h"
#include "chart/chart_model.h"

namespace keldrix::cli {

struct StepChartRequest {
  const analysis::TimeResponse* response = nullptr;
  const analysis::TimeCircuit* circuit = nullptr;
  const analysis::TimeFigures* figures = nullptr;
  double from = 0, to = 1;
  // One or two quantities to draw; empty: the figures' quantity and the
  // current.
  std::vector<analysis::TimeQuantity> curves;
};

ChartModel StepChart(const StepChartRequest& request, int columns);

}  // namespace keldrix::cli
