// Reading the page's chart request and sampling its curves.
#include "web/workbench_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/column_extremes.h"
#include "analysis/engineering_value.h"

namespace keldrix::web {
namespace {

using analysis::Curve;
using analysis::QuantityId;

// A number as the page writes one (JavaScript's shortest form).
std::optional<double> NumberOf(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<Curve> CurveOf(std::string_view text) {
  Curve curve;
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view of = text.substr(0, colon);
    if (of != "gain" && of != "phase") return std::nullopt;
    curve.of = of == "gain" ? Curve::Of::Gain : Curve::Of::Phase;
    text.remove_prefix(colon + 1);
  }
  const std::optional<QuantityId> id = analysis::QuantityOfName(text);
  if (!id) return std::nullopt;
  curve.id = *id;
  return curve;
}

// The frequencies sampled besides the even ones: f0, f1 and f2, and
// around f0 steps of its bandwidth from 1/256 of it to 8 times it on each
// side, where the peaks of the drops and the branch currents lie.
std::vector<double> LandmarksOf(const ChartRequest& request) {
  const analysis::CircuitAnalysis circuit = analysis::Analyse(request.kind, request.parts);
  std::vector<double> landmarks;
  for (const QuantityId id :
       {QuantityId::ResonantFrequency, QuantityId::LowerHalfPower, QuantityId::UpperHalfPower}) {
    if (circuit[id].HasValue()) landmarks.push_back(circuit[id].value);
  }
  const analysis::Quantity& f0 = circuit[QuantityId::ResonantFrequency];
  const analysis::Quantity& bandwidth = circuit[QuantityId::Bandwidth];
  if (f0.HasValue() && bandwidth.HasValue()) {
    const std::vector<double> around = analysis::LandmarkSamples({f0.value, bandwidth.value});
    landmarks.insert(landmarks.end(), around.begin() + 1, around.end());  // f0 is already in
  }
  return landmarks;
}

}  // namespace

std::optional<ChartRequest> ReadChartRequest(std::string_view lines, std::string& refusal) {
  using analysis::Unit;
  ChartRequest request;
  bool haveKind = false;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    const std::size_t equals = line.find('=');
    const std::string_view name = line.substr(0, equals);
    const std::string_view text = equals == std::string_view::npos ? "" : line.substr(equals + 1);
    if (name == "kind") {
      const std::optional<analysis::Kind> kind = analysis::KindOfName(text);
      if (!kind) {
        refusal = "unknown kind";
        return std::nullopt;
      }
      request.kind = *kind;
      haveKind = true;
    } else if (name == "DCR" || name == "ESR" || name == "RS") {
      // The real parts' resistances, as solve takes them.
      const analysis::EngineeringValue value = analysis::ParseEngineeringValue(text, Unit::Ohm);
      if (!value.Read()) {
        refusal = std::string(name) + ": " + value.refusal;
        return std::nullopt;
      }
      (name == "DCR"   ? request.parts.coilResistance
       : name == "ESR" ? request.parts.capacitorResistance
                       : request.parts.sourceResistance) = value.value;
    } else if (name.size() == 1 && std::string_view("RLCVF").find(name) != std::string_view::npos) {
      const Unit unit = analysis::SweptValueUnit(
          analysis::SweptOfSymbol(name).value_or(analysis::Swept::Frequency));
      const analysis::EngineeringValue value = analysis::ParseEngineeringValue(text, unit);
      if (!value.Read()) {
        refusal = std::string(name) + ": " + value.refusal;
        return std::nullopt;
      }
      double& part = name == "R"   ? request.parts.resistance
                     : name == "L" ? request.parts.inductance
                     : name == "C" ? request.parts.capacitance
                     : name == "V" ? request.parts.voltage
                                   : request.parts.frequency;
      part = value.value;
    } else if (name == "from" || name == "to") {
      const std::optional<double> value = NumberOf(text);
      if (!value) {
        refusal = std::string(name) + " is not a number";
        return std::nullopt;
      }
      (name == "from" ? request.from : request.to) = *value;
    } else if (name == "points") {
      const std::optional<double> value = NumberOf(text);
      constexpr double kMostPoints = 20000;
      if (!value || *value < 2 || *value > kMostPoints || *value != std::floor(*value)) {
        refusal = "points must be a whole number from 2 to 20000";
        return std::nullopt;
      }
      request.points = static_cast<int>(*value);
    } else if (name == "curve") {
      const std::optional<Curve> curve = CurveOf(text);
      if (!curve) {
        refusal = "unknown curve " + std::string(text);
        return std::nullopt;
      }
      request.curves.push_back(*curve);
    } else {
      refusal = "unknown request line " + std::string(line);
      return std::nullopt;
    }
  }
  if (!haveKind || request.points == 0 || request.curves.empty()) {
    refusal = "a chart needs a kind, points and at least one curve";
    return std::nullopt;
  }
  if (const auto circuit = analysis::RefusalOf(request.kind, request.parts)) {
    refusal = *circuit;
    return std::nullopt;
  }
  if (const auto range =
          analysis::RangeRefusal(analysis::Swept::Frequency,
                                 {request.from, request.to, 2, analysis::Spacing::Logarithmic})) {
    refusal = *range;
    return std::nullopt;
  }
  return request;
}

std::vector<double> SampleChart(const ChartRequest& request) {
  const analysis::SweepRange range{request.from, request.to, request.points,
                                   analysis::Spacing::Logarithmic};
  std::vector<double> at;
  for (int k = 0; k < request.points; ++k) at.push_back(analysis::SweptValueAt(range, k));
  for (const double landmark : LandmarksOf(request)) {
    if (landmark > request.from && landmark < request.to) at.push_back(landmark);
  }
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());

  const std::size_t curves = request.curves.size();
  std::vector<double> out(at.size() * (1 + curves));
  std::copy(at.begin(), at.end(), out.begin());
  analysis::CurvesOnGrid({request.kind, request.parts, analysis::Swept::Frequency}, request.curves,
                         at, std::span<double>(out).subspan(at.size()));
  return out;
}

std::vector<double> CurvesAt(const ChartRequest& request, double frequency) {
  std::vector<double> values(request.curves.size());
  analysis::CurvesOnGrid({request.kind, request.parts, analysis::Swept::Frequency}, request.curves,
                         std::span<const double>(&frequency, 1), values);
  return values;
}

}  // namespace keldrix::web
