// `keldrix sweep --screen --plot`: the response chart (|Z| and I over a
// logarithmic frequency axis) on the screens' own single-precision
// computation, drawn by the chart room's layout and text renderer.
#pragma once

#include <string>

#include "chart/text_chart.h"
#include "cli/screen/screen_sweep.h"

namespace keldrix::cli {

std::string SweepPlot(const SweepRequest& request, int width, ColourDepth colours, bool& faulted);

}  // namespace keldrix::cli
