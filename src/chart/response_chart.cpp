// Choosing what a sweep's chart shows: its curves, axes, guides and
// markers, from the circuit and what is swept.
#include "chart/response_chart.h"

#include <cmath>

#include "analysis/sweep_curve.h"
#include "chart/chart_layout.h"
#include "chart/compact_text.h"
#include "chart/svg_chart.h"

namespace keldrix::cli {
namespace {

using analysis::Curve;
using analysis::QuantityId;
using analysis::Swept;

// Drawn as a guide on the gain panel at the exact level, where half the power is left, not at a
// rounded -3.
constexpr double kHalfPowerDecibels = -3.0103;  // 10·log10(1/2)

// Every spacing other than Linear gets a logarithmic axis, so a further Spacing value would fall
// there too unless it is handled here.
Scale ScaleOf(analysis::Spacing spacing) {
  return spacing == analysis::Spacing::Linear ? Scale::Linear : Scale::Logarithmic;
}

// "series-rlc R=100Ω L=10mH C=1µF V=1V", and the frequency unless swept.
std::string TitleOf(const ChartRequest& request) {
  std::string title(analysis::KindName(request.kind));
  const struct {
    Swept swept;
    const char* name;
  } parts[] = {{Swept::Resistance, "R"},
               {Swept::Inductance, "L"},
               {Swept::Capacitance, "C"},
               {Swept::Voltage, "V"},
               {Swept::Frequency, "F"}};
  for (const auto& part : parts) {
    // The swept part is left out because its value in request.parts is replaced at every point; a
    // part the kind does not have is left out too. A sweep of F over an RLC circuit thus names R,
    // L, C and V.
    if (part.swept == request.swept || !analysis::KindHas(request.kind, part.swept)) continue;
    title += std::string(" ") + part.name + "=" +
             TickLabel(analysis::SweptValueOf(request.parts, part.swept),
                       analysis::SweptUnit(part.swept));
  }
  return title;
}

// "VC/V" for a drop across a part, "IL/I" for a branch current.
std::string RatioName(QuantityId id) {
  // The first letter of the symbol decides the divisor: "VC" gives "VC/V", and a symbol that
  // begins with anything but V is taken for a current and gets "/I".
  const std::string symbol(analysis::InfoOf(id).symbol);
  return symbol + (symbol[0] == 'V' ? "/V" : "/I");
}

// The resonance of a frequency sweep as marked lines and as landmarks
// the sampling always visits.
void AddResonance(const ChartRequest& request, ChartModel& chart,
                  std::vector<analysis::Landmark>& landmarks) {
  if (request.swept != Swept::Frequency) return;
  // One analysis gives all three frequencies. The sweep's first frequency stands in for the one in
  // request.parts, which the sweep does not use.
  const analysis::CircuitAnalysis a = analysis::Analyse(
      request.kind, analysis::WithSwept(request.parts, Swept::Frequency, request.from));
  // The bandwidth goes along with each landmark below; a circuit without one passes 0, the same
  // width that the caller's own marks get.
  const double width = a[QuantityId::Bandwidth].HasValue() ? a[QuantityId::Bandwidth].value : 0;
  const struct {
    QuantityId id;
    const char* name;
  } marks[] = {{QuantityId::LowerHalfPower, "f1"},
               {QuantityId::ResonantFrequency, "f0"},
               {QuantityId::UpperHalfPower, "f2"}};
  for (const auto& mark : marks) {
    // A frequency the circuit does not have is skipped, and so is one at zero or below, which has
    // no place on a logarithmic axis.
    if (!a[mark.id].HasValue() || !(a[mark.id].value > 0)) continue;
    const double at = a[mark.id].value;
    landmarks.push_back({at, width});
    chart.markers.push_back({mark.name, at, MarkerText(mark.name, at)});
  }
}

// The circuit's curves over a grid of swept values, by the response
// function every sweep shares; `faulted` is raised by a curve that has no
// number somewhere.
analysis::CurveSampler SamplerOf(const ChartRequest& request, std::vector<Curve> curves,
                                 bool& faulted) {
  const analysis::SweptCircuit circuit{request.kind, request.parts, request.swept};
  // The circuit and the curves are copied into the sampler, but `faulted` is held by reference, so
  // the caller's bool must outlive it. Once raised it stays raised over later grids, and an
  // infinity raises it as well as a NaN.
  return [circuit, curves, &faulted](std::span<const double> grid, std::span<double> values) {
    analysis::CurvesOnGrid(circuit, curves, grid, values);
    for (const double value : values) faulted = faulted || !std::isfinite(value);
  };
}

ChartModel ModelOf(const ChartRequest& request, int columns) {
  ChartModel chart;
  chart.title = TitleOf(request);
  chart.swept = SweptAxis(request.from, request.to, ScaleOf(request.spacing),
                          analysis::SweptUnit(request.swept));
  chart.sweptCaption = std::string(analysis::SweptKey(request.swept)) + " (" +
                       std::string(analysis::SweptUnit(request.swept)) + ")";
  chart.columns = columns;
  return chart;
}

}  // namespace

std::vector<Curve> ResponseCurves(const ChartRequest& request) {
  // The order is a contract with ResponseChart, which reads ranges[0] as the gain or |Z| and
  // ranges[1] as the phase or I. Swapping two entries here would put each curve under the other's
  // name and axis.
  if (request.bode) return {{Curve::Of::Gain, *request.bode}, {Curve::Of::Phase, *request.bode}};
  return {{Curve::Of::Quantity, QuantityId::Impedance},
          {Curve::Of::Quantity, QuantityId::TotalCurrent}};
}

std::string MarkerText(const char* name, double frequency) {
  return std::string(name) + " " + EngineeringText(frequency, "Hz", 4);
}

ChartModel ResponseChart(const ChartRequest& request, int columns, bool& faulted) {
  faulted = false;
  ChartModel chart = ModelOf(request, columns);
  // The 2 is the number of curves that ResponseCurves returns for either chart; the two must
  // change together. The landmarks start empty and have to be complete before SampleColumns runs.
  analysis::ChartSampling sampling{request.from, request.to, request.spacing, columns, 2, {}};
  AddResonance(request, chart, sampling.landmarks);
  for (const ChartMarker& mark : request.marks) {
    // A mark is both a landmark and a marker, so that the curves are sampled exactly where its
    // line will stand.
    sampling.landmarks.push_back({mark.at, 0});
    chart.markers.push_back(mark);
  }
  const std::vector<Curve> curves = ResponseCurves(request);
  const auto ranges = analysis::SampleColumns(sampling, SamplerOf(request, curves, faulted));
  if (request.bode) {
    const std::string ratio = RatioName(*request.bode);
    // Gain and phase go to panels 0 and 1, each on a left axis of its own, so the panels below
    // must be pushed in that order.
    chart.curves = {{ratio + " gain (dB)", ratio + " dB", "*", Role::CurveA, 0, false, ranges[0]},
                    {ratio + " phase (°)", ratio + " °", "+", Role::CurveB, 1, false, ranges[1]}};
    chart.panels.push_back({ValueAxis({ranges[0]}, Scale::Linear, "dB"), {}, {kHalfPowerDecibels}});
    chart.panels.push_back({ValueAxis({ranges[1]}, Scale::Linear, "°"), {}, {}});
  } else {
    chart.curves = {{"|Z| impedance", "|Z|", "*", Role::CurveA, 0, false, ranges[0]},
                    {"I total current", "I", "+", Role::CurveB, 0, true, ranges[1]}};
    chart.panels.push_back({ValueAxis({ranges[0]}, Scale::Logarithmic, "Ω"),
                            ValueAxis({ranges[1]}, Scale::Logarithmic, "A"),
                            {}});
  }
  return chart;
}

std::string ChartText(const ChartRequest& request, int width, ColourDepth colours, bool& faulted) {
  // Only the response chart has a right axis, and its labels take room from the plot. The columns
  // are counted for the same width that LayOutText then gets.
  const int columns = TextPlotColumns(width, !request.bode);
  return RenderText(LayOutText(ResponseChart(request, columns, faulted), width), colours);
}

std::string ChartSvg(const ChartRequest& request, bool& faulted) {
  return RenderSvg(ResponseChart(request, SvgPlotColumns(!request.bode), faulted));
}

}  // namespace keldrix::cli
