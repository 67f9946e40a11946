// What the command line needs to know of where it prints.
#pragma once

#include "chart/response_chart.h"

namespace keldrix::cli {

struct Surroundings {
  int terminalWidth = 80;  // the chart's width: COLUMNS, else the terminal's, else 80
  ColourDepth colours = ColourDepth::None;
};

}  // namespace keldrix::cli
