// A chart model as JSON, for a page that draws it: the same axes, ticks,
// curves, marks and off-axis notes the terminal and the SVG drawing show,
// so that the page derives no scale or mark of its own.
//
//   {"title": "series-rlc R=1Ω ...", "sweptCaption": "frequency (Hz)",
//    "columns": 64,
//    "swept": AXIS,
//    "panels": [{"left": AXIS, "right": AXIS or null, "guides": [-3.0103]}],
//    "curves": [{"name": "|Z| impedance", "symbol": "|Z|", "role": "a",
//                "panel": 0, "rightAxis": false,
//                "columns": [[least, greatest, leastAt, greatestAt], ...]}],
//    "markers": [{"name": "f0", "at": 1591.5, "text": "f0 1.592kHz"}],
//    "offAxis": ["I above its axis: inf A at 1.592kHz"]}
//
// AXIS is {"scale": "log" or "linear", "low": L, "high": H, "unit": "Ω",
// "ticks": [{"value": V, "label": "1kΩ", "major": true}]}. A column with
// no value is null; an infinity or NaN inside one is null too. Numbers
// are the shortest texts that read back to the same doubles.
#pragma once

#include <string>

#include "chart/chart_model.h"
#include "chart/svg_chart.h"

namespace keldrix::cli {

std::string ChartModelJson(const ChartModel& chart);

// The chart as the SVG drawing places it (svg_chart.h), for a page that
// makes the elements itself and reads a pointer's place back as a value:
//
//   {"width": W, "height": H, "title": T, "fontFamily": F,
//    "plot": {"left": X, "right": X, "panels": [{"top": Y, "bottom": Y}]},
//    "swept": {"scale": "log", "low": L, "high": H, "unit": "Hz"},
//    "curves": [{"symbol": "|Z|", "unit": "Ω", "panel": 0}],
//    "model": the model as ChartModelJson writes it,
//    "elements": [ELEMENT, ...]}
//
// ELEMENT is {"kind": "line", "part": P, "x1", "y1", "x2", "y2", "stroke",
// "strokeWidth", "dashes"}, {"kind": "text", "part", "x", "y", "text",
// "anchor", "fill", "fontSize" (0: the document's), "bold"}, {"kind":
// "polyline", "part", "curve": INDEX, "stroke", "strokeWidth", "dashes",
// "points": [x, y, x, y, ...]} or {"kind": "frame", "part", "x", "y",
// "width", "height", "stroke"}, in drawing order.
std::string SvgDrawingJson(const SvgDrawing& drawing, const ChartModel& chart);

// The chart laid out `width` pixels wide, as SvgDrawingJson writes it.
std::string ChartLayoutJson(const ChartModel& chart, int width);

}  // namespace keldrix::cli
