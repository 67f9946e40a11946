// Writing a sweep's chart as a standalone SVG document, for a report or a
// browser: 800 px wide, white, with the frame and grid of every panel,
// tick labels in engineering units, a legend, the marked frequencies as
// dashed lines with their labels stacked where they would touch, and each
// curve as a line through its columns' extremes. The second curve is
// dashed as well as coloured, so that a grey print tells them apart.
#pragma once

//
// Two stages: LayOutSvg places every line, text and curve in pixels for a
// width (the document's 800, or a page's), and WriteSvg writes them as the
// document. A page that draws the chart itself takes the placed drawing
// (SvgDrawingJson, chart_json.h) and makes the same elements.
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_model.h"

namespace keldrix::cli {

inline constexpr int kSvgWidth = 800;

// The plot columns to sample for an SVG `width` pixels wide (one per
// kSvgPixelsPerColumn).
inline constexpr int kSvgPixelsPerColumn = 2;
int SvgPlotColumns(bool rightAxis, int width = kSvgWidth);

// One element of the drawing, in pixels from the top left. `part` says
// what it is for a page that styles or finds it: "title", "legend",
// "grid", "tick" (a value axis's label), "swept-tick" (the swept axis's),
// "guide", "marker", "marker-name", "curve", "frame", "caption",
// "marker-text", "note" (a curve that leaves its axis).
struct SvgElement {
  enum class Kind { Line, Text, Polyline, Frame };
  Kind kind = Kind::Line;
  std::string part;
  double x1 = 0, y1 = 0;  // a line's start, a text's anchor, a frame's corner
  double x2 = 0, y2 = 0;  // a line's end; a frame's width and height
  const char* colour = "";
  double strokeWidth = 1;
  const char* dashes = "";  // "" for a solid line
  // A text: its words, "start", "middle" or "end", and its size in pixels
  // and weight when not the document's 12 px regular.
  std::string text;
  const char* anchor = "start";
  int fontSize = 0;
  bool bold = false;
  std::vector<std::pair<double, double>> points;  // a polyline's
  int curve = -1;                                 // a curve's index in the model
};

struct SvgDrawing {
  double width = kSvgWidth, height = 0;
  std::string title;
  const char* fontFamily = "";
  // The plot area, for reading a place under a pointer back as a value.
  double plotLeft = 0, plotRight = 0;
  std::vector<double> panelTops;
  double panelHeight = 0;
  std::vector<SvgElement> elements;  // back to front
};

SvgDrawing LayOutSvg(const ChartModel& chart, int width = kSvgWidth);
std::string WriteSvg(const SvgDrawing& drawing);

// The document, UTF-8, ending in a newline: WriteSvg(LayOutSvg(chart)).
std::string RenderSvg(const ChartModel& chart);

// Text made safe for XML character data and attribute values.
std::string XmlEscaped(const std::string& text);

}  // namespace keldrix::cli
