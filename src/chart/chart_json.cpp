// The chart model written as JSON for the workbench page.
#include "chart/chart_json.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "analysis/engineering_text.h"
#include "chart/chart_layout.h"

namespace keldrix::cli {
namespace {

// JSON has no notation for infinity or NaN, and one bare "inf" would make the whole document
// unreadable to a parser, so those become null.
std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  return analysis::ShortestText(value);
}

// A place in pixels, to a hundredth of one: finer than any screen shows.
std::string Pixel(double value) {
  // Rounding works on hundredths: 12.3456 becomes 1234.56, then 1235, and is written 12.35. An
  // infinity or NaN passes through the rounding and still ends as null.
  return Number(std::round(value * 100) / 100);
}

std::string Text(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      // The escape is six characters and a terminator, so eight bytes hold it.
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

// Limits and tick values go out in full through Number, not rounded like pixels, because a reader
// has to compute positions from them.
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

// Only the second curve has a word of its own; a role that is not a curve's falls back to "a". The
// words need no escaping, so the caller puts the quotes round them itself.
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

// Builds the text in one pass, in a fixed key order. In each array the comma is written before an
// element, except the first, so an empty array comes out as [] and none ends in a stray comma.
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
      // An empty column still takes its place in the array, since a reader knows a column only by
      // its index. Leaving it out would shift the later columns to the left.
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
  // These are the same notes LayOutText prints, so the page and the terminal report the same
  // values off the axis.
  const std::vector<std::string> notes = OffAxisNotes(chart);
  for (std::size_t n = 0; n < notes.size(); ++n) {
    if (n > 0) out += ',';
    out += Text(notes[n]);
  }
  return out + "]}";
}

std::string ChartLayoutJson(const ChartModel& chart, int width) {
  return SvgDrawingJson(LayOutSvg(chart, width), chart);
}

// The drawing gives the places in pixels and the chart gives the values behind them, so both must
// belong to the same chart, as ChartLayoutJson ensures by laying out the one it passes on.
std::string SvgDrawingJson(const SvgDrawing& drawing, const ChartModel& chart) {
  std::string out = "{\"width\":" + Pixel(drawing.width) + ",\"height\":" + Pixel(drawing.height) +
                    ",\"title\":" + Text(drawing.title) +
                    ",\"fontFamily\":" + Text(drawing.fontFamily) +
                    ",\"plot\":{\"left\":" + Pixel(drawing.plotLeft) +
                    ",\"right\":" + Pixel(drawing.plotRight) + ",\"panels\":[";
  for (std::size_t p = 0; p < drawing.panelTops.size(); ++p) {
    if (p > 0) out += ',';
    // The sum is rounded, not its parts: a top of 10.004 and a height of 20.004 give a bottom of
    // 30.01, where rounded parts would add up to 30.
    out += "{\"top\":" + Pixel(drawing.panelTops[p]) +
           ",\"bottom\":" + Pixel(drawing.panelTops[p] + drawing.panelHeight) + "}";
  }
  out += "]},\"swept\":{\"scale\":";
  out += chart.swept.scale == Scale::Logarithmic ? "\"log\"" : "\"linear\"";
  out += ",\"low\":" + Number(chart.swept.low) + ",\"high\":" + Number(chart.swept.high) +
         ",\"unit\":" + Text(chart.swept.unit) + "},\"curves\":[";
  for (std::size_t c = 0; c < chart.curves.size(); ++c) {
    const ChartCurve& curve = chart.curves[c];
    // The curve's panel number must be a valid index into the chart's panels.
    const ChartPanel& panel = chart.panels[static_cast<std::size_t>(curve.panel)];
    // A curve marked for the right axis takes the left one's unit when its panel has no right
    // axis, the same choice Panel and OffAxisNotes make.
    const ChartAxis& axis = curve.rightAxis && panel.right ? *panel.right : panel.left;
    if (c > 0) out += ',';
    out += "{\"symbol\":" + Text(curve.symbol) + ",\"unit\":" + Text(axis.unit) +
           ",\"panel\":" + std::to_string(curve.panel) + "}";
  }
  out += "],\"model\":" + ChartModelJson(chart) + ",\"elements\":[";
  for (std::size_t k = 0; k < drawing.elements.size(); ++k) {
    const SvgElement& e = drawing.elements[k];
    if (k > 0) out += ',';
    const std::string part = ",\"part\":" + Text(e.part);
    const std::string stroke = ",\"stroke\":" + Text(e.colour) +
                               ",\"strokeWidth\":" + Number(e.strokeWidth) +
                               ",\"dashes\":" + Text(e.dashes);
    // The comma before this element is already written, so a new kind needs a case here that
    // writes an object; without one the array would be malformed.
    switch (e.kind) {
      case SvgElement::Kind::Line:
        out += "{\"kind\":\"line\"" + part + ",\"x1\":" + Pixel(e.x1) + ",\"y1\":" + Pixel(e.y1) +
               ",\"x2\":" + Pixel(e.x2) + ",\"y2\":" + Pixel(e.y2) + stroke + "}";
        break;
      case SvgElement::Kind::Text:
        // A text has one point, kept in x1 and y1, and its colour is written as a fill instead of
        // a stroke.
        out += "{\"kind\":\"text\"" + part + ",\"x\":" + Pixel(e.x1) + ",\"y\":" + Pixel(e.y1) +
               ",\"text\":" + Text(e.text) + ",\"anchor\":" + Text(e.anchor) +
               ",\"fill\":" + Text(e.colour) + ",\"fontSize\":" + std::to_string(e.fontSize) +
               ",\"bold\":" + Bool(e.bold) + "}";
        break;
      case SvgElement::Kind::Polyline:
        out += "{\"kind\":\"polyline\"" + part + ",\"curve\":" + std::to_string(e.curve) + stroke +
               ",\"points\":[";
        for (std::size_t p = 0; p < e.points.size(); ++p) {
          if (p > 0) out += ',';
          // Points are written flat, x at the even indexes and y at the odd ones, so n points make
          // 2n numbers.
          out += Pixel(e.points[p].first) + "," + Pixel(e.points[p].second);
        }
        out += "]}";
        break;
      case SvgElement::Kind::Frame:
        // For a frame, x2 and y2 hold the width and the height, not a second corner.
        out += "{\"kind\":\"frame\"" + part + ",\"x\":" + Pixel(e.x1) + ",\"y\":" + Pixel(e.y1) +
               ",\"width\":" + Pixel(e.x2) + ",\"height\":" + Pixel(e.y2) +
               ",\"stroke\":" + Text(e.colour) + "}";
        break;
    }
  }
  return out + "]}";
}

}  // namespace keldrix::cli
