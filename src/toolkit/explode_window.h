// ExplodeWindow: a framed box around an interior, optionally growing from
// its centre and with a wide drop shadow. Note the argument order: left,
// top, right, bottom of the interior; the frame lies one cell outside.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/pc_colour.h"
#include "toolkit/text_console.h"

namespace keldrix {

// ExplodeWindow's frame styles (a numbering of its own); any other style
// draws double top and bottom lines with single sides.
namespace BoxFrame {
enum : int {
  Blank = 0,
  SingleLines = 1,
  DoubleLines = 2,
  DoubleVerticals = 3,
  DoubleHorizontals = 4,
};
}  // namespace BoxFrame

// How the box appears: mode bit 0 grows it from the centre; any mode above 1
// adds the shadow.
namespace BoxMode {
enum : int {
  Plain = 0,
  Grow = 1,
  Shadow = 2,
  GrowWithShadow = 3,
};
}  // namespace BoxMode

// page is accepted and ignored (there is one screen page).
void ExplodeWindow(TextConsole& console, int left, int top, int right, int bottom,
                   std::string_view title, int style, int mode, int foreground, int background,
                   int page);

// The interior of a box: columns left-right, rows top-bottom.
struct BoxInterior {
  int left, top, right, bottom;
  bool operator==(const BoxInterior&) const = default;
};

// The interiors a growing box is drawn with, in order, the last being the
// one asked for: from the centre, three columns and one row more on each
// side per step (columns 27-54, rows 9-15 take five steps).
std::vector<BoxInterior> ExplodeGrowthSteps(int left, int top, int right, int bottom);

}  // namespace keldrix
