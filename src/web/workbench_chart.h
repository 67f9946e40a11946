// The workbench page's chart over frequency: the page's request read into
// the chart room's own request, the chart drawn by the chart room for the
// page's width (the same model, axes, ticks, marks and notes as
// `keldrix sweep --plot` and `--svg`), and the curves' values at one
// frequency for a reading under the pointer. The page makes the elements
// and handles the pointer; every place and number is the chart room's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/response_chart.h"

namespace keldrix::web {

// Reads a request of one "name=value" a line: kind=series-rlc, R= L= C=
// V= F= DCR= ESR= RS= in the command line's value syntax, from= to= the
// frequency axis in hertz (logarithmic), bode=VC for the Bode plot of a
// transfer ratio (|Z| and I when not given), and mark=F to mark the
// circuit's own frequency. A request that cannot be drawn gives nothing,
// and `refusal` says why.
std::optional<cli::ChartRequest> ReadChartRequest(std::string_view lines, std::string& refusal);

// The chart laid out `width` pixels wide, as SvgDrawingJson gives it
// (chart/chart_json.h); `faulted` tells whether some curve had no number
// somewhere.
std::string ChartDrawing(const cli::ChartRequest& request, int width, bool& faulted);

// Each curve of the chart at `frequency`, in the model's order: NaN where
// it has none, ±infinity where it grows without bound.
std::vector<double> CurvesAt(const cli::ChartRequest& request, double frequency);

}  // namespace keldrix::web
