// The chart model written as JSON for the workbench page.
#include "chart/chart_json.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "analysis/engineering_text.h"
#include "chart/chart_layout.h"

namespace keldrix::cli {
namespace {

std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  return analysis::ShortestText(value);
}

std::string Text(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Bool(bool value) {
  return value ? "true" : "false";
}

std::string Axis(const ChartAxis& axis) {
  std::string out = "{\"scale\":";
  out += axis.scale == Scale::Logarithmic ? "\"log\"" : "\"linear\"";
  out += ",\"low\":" + Number(axis.low) + ",\"high\":" + Number(axis.high) +
         ",\"unit\":" + Text(axis.unit) + ",\"ticks\":[";
  for (std::size_t k = 0; k < axis.ticks.size(); ++k) {
    const Tick& tick = axis.ticks[k];
    if (k > 0) out += ',';
    out += "{\"value\":" + Number(tick.value) + ",\"label\":" + Text(tick.label) +
           ",\"major\":" + Bool(tick.major) + "}";
  }
  return out + "]}";
}

const char* RoleName(Role role) {
  switch (role) {
    case Role::CurveB:
      return "b";
    case Role::CurveA:
    default:
      return "a";
  }
}

}  // namespace

std::string ChartModelJson(const ChartModel& chart) {
  std::string out = "{\"title\":" + Text(chart.title) +
                    ",\"sweptCaption\":" + Text(chart.sweptCaption) +
                    ",\"columns\":" + std::to_string(chart.columns) +
                    ",\"swept\":" + Axis(chart.swept) + ",\"panels\":[";
  for (std::size_t p = 0; p < chart.panels.size(); ++p) {
    const ChartPanel& panel = chart.panels[p];
    if (p > 0) out += ',';
    out += "{\"left\":" + Axis(panel.left) +
           ",\"right\":" + (panel.right ? Axis(*panel.right) : std::string("null")) +
           ",\"guides\":[";
    for (std::size_t g = 0; g < panel.guides.size(); ++g) {
      if (g > 0) out += ',';
      out += Number(panel.guides[g]);
    }
    out += "]}";
  }
  out += "],\"curves\":[";
  for (std::size_t c = 0; c < chart.curves.size(); ++c) {
    const ChartCurve& curve = chart.curves[c];
    if (c > 0) out += ',';
    out += "{\"name\":" + Text(curve.name) + ",\"symbol\":" + Text(curve.symbol) + ",\"role\":\"" +
           RoleName(curve.role) + "\",\"panel\":" + std::to_string(curve.panel) +
           ",\"rightAxis\":" + Bool(curve.rightAxis) + ",\"columns\":[";
    for (std::size_t k = 0; k < curve.columns.size(); ++k) {
      const analysis::ColumnRange& range = curve.columns[k];
      if (k > 0) out += ',';
      if (!range.HasValue()) {
        out += "null";
        continue;
      }
      out += "[" + Number(range.least) + "," + Number(range.greatest) + "," +
             Number(range.leastAt) + "," + Number(range.greatestAt) + "]";
    }
    out += "]}";
  }
  out += "],\"markers\":[";
  for (std::size_t m = 0; m < chart.markers.size(); ++m) {
    const ChartMarker& marker = chart.markers[m];
    if (m > 0) out += ',';
    out += "{\"name\":" + Text(marker.name) + ",\"at\":" + Number(marker.at) +
           ",\"text\":" + Text(marker.text) + "}";
  }
  out += "],\"offAxis\":[";
  const std::vector<std::string> notes = OffAxisNotes(chart);
  for (std::size_t n = 0; n < notes.size(); ++n) {
    if (n > 0) out += ',';
    out += Text(notes[n]);
  }
  return out + "]}";
}

}  // namespace keldrix::cli
