// Reading the page's chart request, and the chart drawn for the page.
#include "web/workbench_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/engineering_value.h"
#include "chart/chart_json.h"
#include "chart/svg_chart.h"

namespace keldrix::web {
namespace {

// A number as the page writes one (JavaScript's shortest form).
std::optional<double> NumberOf(std::string_view text) {
  // strtod needs a terminated string, which a view does not promise, hence the copy. The end
  // pointer must reach the copy's last character, so "12x" is refused. Empty text would pass that
  // test with no digits read and so has its own, and isfinite turns away "inf", "nan" and
  // overflow.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// Lines may come in any order, and a repeated name overwrites the earlier value. The first line
// that cannot be read ends the reading with its refusal; checks that need several lines together
// wait until after the loop.
std::optional<cli::ChartRequest> ReadChartRequest(std::string_view lines, std::string& refusal) {
  cli::ChartRequest request;
  bool haveKind = false, markF = false;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    // A last line without a line break leaves end at npos, where end + 1 would wrap to 0 and the
    // loop would never finish.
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
    } else if (const auto swept = analysis::SweptOfSymbol(name);
               swept && name == analysis::SweptSymbol(*swept)) {
      // R L C V F and the real parts DCR ESR RS, each in its own unit, as
      // a sweep of it reads it.
      const analysis::EngineeringValue value =
          analysis::ParseEngineeringValue(text, analysis::SweptValueUnit(*swept));
      if (!value.Read()) {
        refusal = std::string(name) + ": " + value.refusal;
        return std::nullopt;
      }
      request.parts = analysis::WithSwept(request.parts, *swept, value.value);
    } else if (name == "from" || name == "to") {
      // The axis ends are plain numbers without prefixes: "from=1k" stops at the k and is refused.
      const std::optional<double> value = NumberOf(text);
      if (!value) {
        refusal = std::string(name) + " is not a number";
        return std::nullopt;
      }
      (name == "from" ? request.from : request.to) = *value;
    } else if (name == "bode") {
      const std::optional<analysis::QuantityId> id = analysis::QuantityOfName(text);
      if (!id) {
        refusal = "unknown quantity " + std::string(text);
        return std::nullopt;
      }
      request.bode = id;
    } else if (name == "mark" && text == "F") {
      // Just noted here, since the F line may still follow.
      markF = true;
    } else {
      refusal = "unknown request line " + std::string(line);
      return std::nullopt;
    }
  }
  // Without this flag a request with no kind line would be drawn with the default kind.
  if (!haveKind) {
    refusal = "a chart needs a kind";
    return std::nullopt;
  }
  if (request.bode && !analysis::HasTransfer(request.kind, *request.bode)) {
    refusal = "no transfer ratio of " + std::string(analysis::InfoOf(*request.bode).symbol) +
              " in a " + std::string(analysis::KindName(request.kind)) + " circuit";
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
  // A frequency of 0 has no place on a logarithmic axis, so its mark is left out and the chart is
  // still drawn.
  if (markF && request.parts.frequency > 0) {
    const double f = request.parts.frequency;
    request.marks.push_back({"F", f, cli::MarkerText("F", f)});
  }
  return request;
}

std::string ChartDrawing(const cli::ChartRequest& request, int width, bool& faulted) {
  // The curves are sampled for the same width the layout below uses, so both calls must be given
  // the same one.
  const cli::ChartModel chart =
      cli::ResponseChart(request, cli::SvgPlotColumns(!request.bode, width), faulted);
  return cli::ChartLayoutJson(chart, width);
}

std::vector<double> CurvesAt(const cli::ChartRequest& request, double frequency) {
  const std::vector<analysis::Curve> curves = cli::ResponseCurves(request);
  std::vector<double> values(curves.size());
  // The grid is the single frequency, viewed in place as a span of one, so `values` needs exactly
  // one slot per curve.
  analysis::CurvesOnGrid({request.kind, request.parts, analysis::Swept::Frequency}, curves,
                         std::span<const double>(&frequency, 1), values);
  return values;
}

}  // namespace keldrix::web
