// The workbench page's chart, as numbers: a circuit and the curves to
// draw over a frequency range, read from the page's request, and the
// curves sampled along it, or their values at one frequency for a reading
// under the pointer. The drawing is the page's; every number is the
// analysis room's.
//
// The samples are evenly spaced on the logarithmic axis, as many as the
// page asks for (one a pixel), and besides them the resonant and half-power
// frequencies themselves with samples packed around the resonance at
// fractions of its bandwidth, so that a peak narrower than a pixel is
// still drawn at its height.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/sweep_curve.h"

namespace keldrix::web {

struct ChartRequest {
  analysis::Kind kind{};
  analysis::Components parts;  // the frequency is the circuit's own F
  double from = 0, to = 0;     // the frequency axis, logarithmic
  int points = 0;              // evenly spaced, before the landmarks' own
  std::vector<analysis::Curve> curves;
};

// Reads a request of one "name=value" a line: kind=series-rlc, R= L= C=
// V= F= in the command line's value syntax, from= to= in hertz,
// points=N (2 to 20000), and one curve= a curve: a quantity's symbol or key ("Z",
// "totalCurrent"), or "gain:VC" / "phase:VC" for a transfer ratio. A
// request that cannot be drawn gives nothing, and `refusal` says why.
std::optional<ChartRequest> ReadChartRequest(std::string_view lines, std::string& refusal);

// The sampled frequencies in increasing order, then each curve's value at
// each of them: NaN where the curve has none, ±infinity where it grows
// without bound.
std::vector<double> SampleChart(const ChartRequest& request);

// Each curve's value at `frequency`.
std::vector<double> CurvesAt(const ChartRequest& request, double frequency);

}  // namespace keldrix::web
