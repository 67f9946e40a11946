// The --screen sweep's chart: the marks from the screens' own resonant
// frequency and half-power points, the curves from the screens' own
// computation at each sampled frequency.
#include "cli/screen/screen_sweep_chart.h"

#include <limits>
#include <utility>

#include "analysis/column_extremes.h"
#include "chart/chart_layout.h"
#include "chart/response_chart.h"
#include "circuits/compute_circuit.h"
#include "cli/screen/circuit_arguments.h"
#include "cli/screen/quantity_faults.h"
#include "cli/screen/screen_resonance.h"

namespace keldrix::cli {

// Samples a circuit's impedance and total current over a logarithmic frequency range and returns
// them as a text chart with one panel. A single computation at the lowest frequency supplies the
// resonance marks, which must be in place before sampling because they are handed to the sampler
// as landmarks. The sampler then calls back for values, and the ranges it returns become both the
// curves and the extent of their axes. The callback also sets `faulted` when any sampled point has
// a fault, even in a quantity that is not drawn.
std::string SweepPlot(const SweepRequest& request, int width, ColourDepth colours, bool& faulted) {
  faulted = false;
  const int columns = TextPlotColumns(width, true);
  ChartModel chart;
  chart.title = std::string(KindName(request.kind));
  chart.swept = SweptAxis(request.from, request.to, Scale::Logarithmic, "Hz");
  chart.sweptCaption = "frequency (Hz)";
  chart.columns = columns;
  const double from = request.from, to = request.to;
  analysis::ChartSampling sampling{from, to, analysis::Spacing::Logarithmic, columns, 2, {}};

  // The marks from the screens' own resonant frequency and the RLC kinds'
  // half-power points.
  const CircuitResults sample = ComputeAt(request.kind, request.inputs, request.from).results;
  // A zero or faulted resonant frequency leaves out f1 and f2 as well as FR.
  if (sample.resonantFrequency > 0 && !FaultOf(sample, &CircuitResults::resonantFrequency)) {
    double f1 = 0, f2 = 0;
    if (HasResonanceFigures(request.kind)) {
      const ResonanceFigures figures = ComputeResonance(request.kind, request.inputs, sample);
      f1 = figures.lowerHalfPower;
      f2 = figures.upperHalfPower;
    }
    // Half-power points at 900 and 1100 Hz give a width of 200; without resonance figures both
    // stay 0, the width is 0 and only FR is marked.
    const double width0 = f2 > f1 ? f2 - f1 : 0;
    for (const auto& [name, at] :
         {std::pair{"f1", f1}, std::pair{"FR", static_cast<double>(sample.resonantFrequency)},
          std::pair{"f2", f2}}) {
      // Written as a negated comparison so that NaN is skipped along with zero and negative
      // values.
      if (!(at > 0)) continue;
      sampling.landmarks.push_back({at, width0});
      chart.markers.push_back({name, at, MarkerText(name, at)});
    }
  }
  constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
  // The screens compute one frequency at a time, in single precision.
  const auto ranges = analysis::SampleColumns(
      sampling, [&](std::span<const double> grid, std::span<double> values) {
        for (std::size_t k = 0; k < grid.size(); ++k) {
          const CircuitResults r =
              ComputeAt(request.kind, request.inputs, static_cast<float>(grid[k])).results;
          faulted = faulted || !r.faults.empty();
          values[k] = FaultOf(r, &CircuitResults::impedance) ? kNoValue : r.impedance;
          // The buffer holds the two curves end to end, all impedances and then all currents: with
          // a grid of 100, the current of point 3 is at index 103. The ranges are read in the same
          // order below.
          values[grid.size() + k] =
              FaultOf(r, &CircuitResults::totalCurrent) ? kNoValue : r.totalCurrent;
        }
      });
  chart.curves = {{"|Z| impedance", "|Z|", "*", Role::CurveA, 0, false, ranges[0]},
                  {"I total current", "I", "+", Role::CurveB, 0, true, ranges[1]}};
  chart.panels.push_back({ValueAxis({ranges[0]}, Scale::Logarithmic, "Ω"),
                          ValueAxis({ranges[1]}, Scale::Logarithmic, "A"),
                          {}});
  return RenderText(LayOutText(chart, width), colours);
}

}  // namespace keldrix::cli
