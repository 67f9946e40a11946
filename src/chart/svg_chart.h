// Writing a sweep's chart as a standalone SVG document, for a report or a
// browser: 800 px wide, white, with the frame and grid of every panel,
// tick labels in engineering units, a legend, the marked frequencies as
// dashed lines with their labels stacked where they would touch, and each
// curve as a line through its columns' extremes. The second curve is
// dashed as well as coloured, so that a grey print tells them apart.
#pragma once

#include <string>

#include "chart/chart_model.h"

namespace keldrix::cli {

inline constexpr int kSvgWidth = 800;

// The plot columns to sample for the SVG (one per kSvgPixelsPerColumn).
inline constexpr int kSvgPixelsPerColumn = 2;
int SvgPlotColumns(bool rightAxis);

// The document, UTF-8, ending in a newline.
std::string RenderSvg(const ChartModel& chart);

// Text made safe for XML character data and attribute values.
std::string XmlEscaped(const std::string& text);

}  // namespace keldrix::cli
