// The shapes the toolkit draws windows in: a box of the screen by its
// corners, the lines of a frame around it, and whether it casts a shadow.
//
// Every routine that takes a window takes its corners as one Box, in one
// order: top row, left column, bottom row, right column (1-based, both
// edges included).
#pragma once

namespace keldrix {

struct Box {
  int top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const Box&) const = default;
};

// The lines of a window's frame.
enum class Frame {
  None,               // no frame: DrawWindow fills the box, ExplodeWindow frames it in blanks
  DoubleLines,        // double all round
  DoubleHorizontals,  // double across, single sides
  DoubleVerticals,    // single across, double sides
  SingleLines,        // single all round
};

// Whether a window casts a shadow on what lies beside and below it.
enum class Shadow { Without, With };

}  // namespace keldrix
