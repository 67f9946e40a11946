// Writing a laid-out chart to the terminal: each line's cells as UTF-8,
// a run of cells of one role in one colour. Every curve keeps its own
// glyph, so the chart reads the same without colour; colour only adds.
#pragma once

#include <string>
#include <vector>

#include "chart/chart_layout.h"
#include "platform/colour_depth.h"

namespace keldrix::cli {

// The SGR sequence that starts a role's colour at a depth, "" for the
// terminal's own colours (plain text, and everything without colour).
std::string_view ColourOf(Role role, ColourDepth depth);

// The lines, each ended by "\n", without trailing blanks.
std::string RenderText(const std::vector<TextLine>& lines, ColourDepth depth);

}  // namespace keldrix::cli
