// DrawWindow and DrawDivider.
//
// Every frame row is one FastPrint string, so neither routine moves the
// cursor or touches the current colours. A negative length (a window or
// divider narrower than its two ends) is an illegal argument; for a window
// with a shadow the shadow is already on the screen when that is noticed.
#include "toolkit/draw_window.h"

#include <array>
#include <string>

#include "toolkit/fast_print.h"
#include "toolkit/fault.h"

namespace keldrix {
namespace {

struct FrameCharacters {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Frame characters by window style 1-4 (5-8 draw the same with a shadow);
// entry 0, character 0 throughout, frames every other style.
constexpr std::array<FrameCharacters, 5> kWindowFrames = {{
    {0, 0, 0, 0, 0, 0},
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},  // double
    {'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'},  // double across, single sides
    {'\xD6', '\xB7', '\xD3', '\xBD', '\xC4', '\xBA'},  // single across, double sides
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},  // single
}};

FrameCharacters FrameOf(int style) {
  return kWindowFrames[style >= 1 && style <= 4 ? style : 0];
}

struct DividerCharacters {
  char line, firstEnd, secondEnd;
};

// Divider characters by style 1-8; entry 0 (character 0) for the others.
constexpr std::array<DividerCharacters, 9> kDividers = {{
    {0, 0, 0},
    {'\xCD', '\xCC', '\xB9'},  // across a double frame
    {'\xCD', '\xC6', '\xB5'},  // across double horizontals, single sides
    {'\xC4', '\xC7', '\xB6'},  // across single horizontals, double sides
    {'\xC4', '\xC3', '\xB4'},  // across a single frame
    {'\xBA', '\xCB', '\xCA'},  // down a double frame
    {'\xBA', '\xD2', '\xD0'},  // down single horizontals, double sides
    {'\xB3', '\xD1', '\xCF'},  // down double horizontals, single sides
    {'\xB3', '\xC2', '\xC1'},  // down a single frame
}};

DividerCharacters Divider(int style) {
  return kDividers[style >= 1 && style <= 8 ? style : 0];
}

// The window colours: a plain sum, so only the background is reduced.
int WindowAttribute(int foreground, int background) {
  return (background & 7) * 16 + foreground;
}

// `count` copies of `c`; a negative count is the illegal argument.
std::string Repeat(char c, int count) {
  if (count < 0) throw Fault(FaultKind::IllegalArgument);
  return std::string(static_cast<std::size_t>(count), c);
}

}  // namespace

void DrawWindow(TextConsole& console, int top, int left, int bottom, int right, int style,
                int foreground, int background, std::string_view title) {
  const int attribute = WindowAttribute(foreground, background);
  if (style == WindowFrame::None) {
    const std::string blanks = Repeat(' ', right - left + 1);
    for (int row = top; row <= bottom; ++row) FastPrint(console, blanks, row, left, attribute);
    return;
  }
  if (style > 4) {
    // The shadow: one black column on the left, one black row below, ending
    // one column short of the right edge.
    for (int row = top + 1; row <= bottom; ++row) FastPrint(console, " ", row, left - 1, 0);
    if (right - left > 0) {
      FastPrint(console, std::string(static_cast<std::size_t>(right - left), ' '), bottom + 1,
                left - 1, 0);
    }
    style -= 4;
  }
  const FrameCharacters frame = FrameOf(style);
  const int inner = right - left - 1;
  const std::string across = Repeat(frame.horizontal, inner);
  const std::string middle =
      frame.vertical + std::string(static_cast<std::size_t>(inner), ' ') + frame.vertical;
  FastPrint(console, frame.topLeft + across + frame.topRight, top, left, attribute);
  for (int row = top + 1; row <= bottom - 1; ++row)
    FastPrint(console, middle, row, left, attribute);
  FastPrint(console, frame.bottomLeft + across + frame.bottomRight, bottom, left, attribute);
  // The caller's title, brackets included, over the top border.
  if (!title.empty()) FastPrint(console, title, top, left + 3, attribute);
}

void DrawDivider(TextConsole& console, int row1, int column1, int row2, int column2, int style,
                 int foreground, int background) {
  const int attribute = WindowAttribute(foreground, background);
  const DividerCharacters divider = Divider(style);
  if (style < 5) {
    FastPrint(console, Repeat(divider.line, column2 - column1), row1, column1, attribute);
  } else {
    const std::string line(1, divider.line);
    for (int row = row1 + 1; row <= row2 - 1; ++row)
      FastPrint(console, line, row, column1, attribute);
  }
  FastPrint(console, std::string(1, divider.firstEnd), row1, column1, attribute);
  FastPrint(console, std::string(1, divider.secondEnd), row2, column2, attribute);
}

}  // namespace keldrix
