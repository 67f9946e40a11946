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

namespace keldrix::cli {

std::string ChartModelJson(const ChartModel& chart);

}  // namespace keldrix::cli
