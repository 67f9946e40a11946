// What the command line needs to know of where it prints.
#pragma once

#include "platform/colour_depth.h"

namespace keldrix::cli {

struct Surroundings {
  int terminalWidth = 80;  // the chart's width: COLUMNS, else the terminal's, else 80
  ColourDepth colours = ColourDepth::Monochrome;
  // For a page that draws the chart itself: when above 0, `sweep --plot`
  // writes the chart's model as JSON (chart/chart_json.h) for this many
  // columns, in place of the terminal's chart; `tolerance --plot QTY`
  // writes {"report": its --json report, "histogram": the histogram's
  // model for a plot this many pixels wide}, both from one study; `step
  // --plot` writes its chart laid out this many pixels wide, with its
  // figures (cli/engineering/step_command.cpp).
  int chartModelColumns = 0;
  // For a page that makes the chart's elements itself: when above 0,
  // `sweep --plot` and `step --plot` write the chart laid out this many
  // pixels wide (ChartLayoutJson, chart/chart_json.h) in place of the
  // terminal's chart.
  int chartLayoutWidth = 0;
};

}  // namespace keldrix::cli
