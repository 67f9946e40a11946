/*
 * Turns a circuit's response over time into a chart model with a single panel. The quantities to
 * show are settled first, since their number and order fix the layout of the samples, the glyphs
 * and which axis each curve uses. The peak and settling times are then added both as markers and
 * as sampling landmarks, which must happen before the columns are sampled. The sampled ranges feed
 * the curves and their value axes alike, and the final value becomes a guide line where the left
 * axis can carry it.
 */
#include "chart/step_chart.h"

#include <cmath>
#include <string>

#include "analysis/column_extremes.h"
#include "chart/chart_scale.h"
#include "chart/compact_text.h"

namespace keldrix::cli {
namespace {

using analysis::TimeQuantity;

// "series-rlc R=10Ω L=10mH C=1µF, 1V step" and the real parts given.
std::string TitleOf(const analysis::TimeCircuit& circuit) {
  const analysis::Kind kind = circuit.kind;
  const analysis::Components& p = circuit.parts;
  std::string title(analysis::KindName(kind));
  if (analysis::HasResistor(kind)) title += " R=" + TickLabel(p.resistance, "Ω");
  if (analysis::HasInductor(kind)) title += " L=" + TickLabel(p.inductance, "H");
  if (analysis::HasCapacitor(kind)) title += " C=" + TickLabel(p.capacitance, "F");
  // The real parts' resistances are named only when above zero, so an ideal circuit keeps a short
  // title.
  if (p.sourceResistance > 0) title += " RS=" + TickLabel(p.sourceResistance, "Ω");
  if (p.coilResistance > 0) title += " DCR=" + TickLabel(p.coilResistance, "Ω");
  if (p.capacitorResistance > 0) title += " ESR=" + TickLabel(p.capacitorResistance, "Ω");
  if (circuit.source.drive == analysis::Drive::Step) {
    title += ", " + TickLabel(circuit.source.voltage, "V") + " step";
  } else {
    title += ", " + TickLabel(circuit.source.voltage, "V") + " RMS at " +
             TickLabel(circuit.source.frequency, "Hz");
  }
  return title;
}

}  // namespace

ChartModel StepChart(const StepChartRequest& request, int columns) {
  // The request's three pointers must be set: they are followed here and below without a check.
  const analysis::TimeResponse& response = *request.response;
  const analysis::TimeFigures& figures = *request.figures;
  std::vector<TimeQuantity> shown = request.curves;
  if (shown.empty()) {
    shown.push_back(figures.of);
    // The current joins as second curve unless the figures are already read from it, which would
    // draw it twice.
    if (figures.of != TimeQuantity::Current) shown.push_back(TimeQuantity::Current);
  }
  // A panel has two value axes, and the glyph and role tables below have two entries, so a third
  // quantity is dropped.
  if (shown.size() > 2) shown.resize(2);

  ChartModel chart;
  chart.title = TitleOf(*request.circuit);
  chart.swept = SweptAxis(request.from, request.to, Scale::Linear, "s");
  chart.sweptCaption = "time (s)";
  chart.columns = columns;

  analysis::ChartSampling sampling{request.from,
                                   request.to,
                                   analysis::Spacing::Linear,
                                   columns,
                                   static_cast<int>(shown.size()),
                                   {}};
  const bool step = request.circuit->source.drive == analysis::Drive::Step;
  auto mark = [&](const char* name, std::optional<double> at) {
    // A time that is absent, NaN or outside the drawn range gets neither line nor landmark.
    if (!at || !(*at >= request.from && *at <= request.to)) return;
    sampling.landmarks.push_back({*at, 0});
    chart.markers.push_back({name, *at, std::string(name) + " " + EngineeringText(*at, "s", 4)});
  };
  // Without an overshoot the response has no peak above its final value to mark.
  if (step && figures.overshootPercent && *figures.overshootPercent > 0)
    mark("tp", figures.peakTime);
  if (step) mark("ts", figures.settlingTime);

  const auto ranges = analysis::SampleColumns(
      sampling, [&](std::span<const double> times, std::span<double> values) {
        for (std::size_t c = 0; c < shown.size(); ++c) {
          for (std::size_t k = 0; k < times.size(); ++k) {
            // The samples lie curve after curve: with 100 times, the second curve's value at index
            // 3 goes to values[103].
            values[c * times.size() + k] = response.Value(shown[c], times[k]);
          }
        }
      });
  const char* glyphs[] = {"*", "+"};
  const Role roles[] = {Role::CurveA, Role::CurveB};
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const analysis::TimeQuantityInfo& info = analysis::InfoOf(shown[k]);
    chart.curves.push_back({std::string(info.symbol) + " " + std::string(info.name),
                            std::string(info.symbol), glyphs[k], roles[k], 0, k == 1, ranges[k]});
  }
  ChartPanel panel{ValueAxis({ranges[0]}, Scale::Linear, analysis::InfoOf(shown[0]).unit), {}, {}};
  if (shown.size() > 1) {
    panel.right = ValueAxis({ranges[1]}, Scale::Linear, analysis::InfoOf(shown[1]).unit);
  }
  // The value the step settles to, as a dotted line across the chart.
  if (step && shown[0] == figures.of && figures.finalValue) {
    panel.guides.push_back(*figures.finalValue);
    chart.guideText =
        "final value " + EngineeringText(*figures.finalValue, analysis::InfoOf(figures.of).unit, 4);
  }
  chart.panels.push_back(panel);
  return chart;
}

}  // namespace keldrix::cli
