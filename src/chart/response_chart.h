// `keldrix sweep --plot` and `--svg`: a sweep's chart, in three stages.
// Sampling (analysis/column_extremes.h) gives every plot column the least
// and greatest value of each curve over its span; this file chooses the
// curves, axes and markers of the chart (the model); layout and rendering
// (chart_layout, chart_text, chart_svg) draw it for the terminal or as
// SVG.
//
// Two charts: the response (|Z| on the left axis, I on the right, both
// logarithmic) and the Bode plot of a transfer ratio (its gain in dB
// above its phase in degrees). On a frequency axis the resonant frequency,
// and for RLC the half-power frequencies, stand as marked lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/frequency_sweep.h"
#include "analysis/sweep_curve.h"
#include "chart/chart_model.h"
#include "chart/text_chart.h"

namespace keldrix::cli {

struct ChartRequest {
  analysis::Kind kind{};
  analysis::Components parts;  // the swept value is replaced point by point
  analysis::Swept swept = analysis::Swept::Frequency;
  double from = 0, to = 0;
  analysis::Spacing spacing = analysis::Spacing::Logarithmic;
  // The Bode plot of this quantity's transfer ratio; the response chart
  // when empty.
  std::optional<analysis::QuantityId> bode;
  // Values marked on the swept axis besides f0, f1 and f2 (a page marks
  // the circuit's own F), each sampled as they are.
  std::vector<ChartMarker> marks = {};
};

// The curves the chart draws, in the model's order: |Z| and I, or the
// gain and the phase of the Bode plot's ratio.
std::vector<analysis::Curve> ResponseCurves(const ChartRequest& request);

// The chart sampled for `columns` plot columns. `faulted` tells whether
// some curve had no number somewhere in the range.
ChartModel ResponseChart(const ChartRequest& request, int columns, bool& faulted);

// The chart drawn for a terminal `width` cells wide, and as SVG.
std::string ChartText(const ChartRequest& request, int width, ColourDepth colours, bool& faulted);
std::string ChartSvg(const ChartRequest& request, bool& faulted);

// A marked frequency's label: "f0 1.592kHz".
std::string MarkerText(const char* name, double frequency);

}  // namespace keldrix::cli
