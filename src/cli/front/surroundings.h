// What the command line needs to know of where it prints.
#pragma once

#include "platform/colour_depth.h"

namespace keldrix::cli {

struct Surroundings {
  int terminalWidth = 80;  // the chart's width: COLUMNS, else the terminal's, else 80
  ColourDepth colours = ColourDepth::Monochrome;
};

}  // namespace keldrix::cli
