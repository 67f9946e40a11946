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
#include "toolkit/text_attr.h"

namespace keldrix {
namespace {

struct FrameCharacters {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Frame characters by Frame (None fills the box and draws none of them).
constexpr std::array<FrameCharacters, 5> kWindowFrames = {{
    {0, 0, 0, 0, 0, 0},
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},  // double
    {'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'},  // double across, single sides
    {'\xD6', '\xB7', '\xD3', '\xBD', '\xC4', '\xBA'},  // single across, double sides
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},  // single
}};

FrameCharacters FrameOf(Frame frame) {
  return kWindowFrames[static_cast<std::size_t>(frame)];
}

struct DividerCharacters {
  char line, firstEnd, secondEnd;
};

// Divider characters by Frame, across a window and down it (character 0
// for None).
struct DividerRuns {
  DividerCharacters across, down;
};
constexpr std::array<DividerRuns, 5> kDividers = {{
    {{0, 0, 0}, {0, 0, 0}},
    {{'\xCD', '\xCC', '\xB9'}, {'\xBA', '\xCB', '\xCA'}},  // a double frame
    {{'\xCD', '\xC6', '\xB5'}, {'\xB3', '\xD1', '\xCF'}},  // double horizontals, single sides
    {{'\xC4', '\xC7', '\xB6'}, {'\xBA', '\xD2', '\xD0'}},  // single horizontals, double sides
    {{'\xC4', '\xC3', '\xB4'}, {'\xB3', '\xC2', '\xC1'}},  // a single frame
}};

DividerCharacters DividerOf(Frame frame, DividerRun run) {
  const DividerRuns& runs = kDividers[static_cast<std::size_t>(frame)];
  return run == DividerRun::Across ? runs.across : runs.down;
}

// The window colours: a plain sum, so only the background is reduced.
int WindowAttribute(Colours colours) {
  colours.background = static_cast<PcColour>(NumberOf(colours.background) & 7);
  return PlainAttributeOf(colours);
}

// `count` copies of `c`; a negative count is the illegal argument.
std::string Repeat(char c, int count) {
  if (count < 0) throw Fault(FaultKind::IllegalArgument);
  return std::string(static_cast<std::size_t>(count), c);
}

}  // namespace

void DrawWindow(TextConsole& console, Box window, Frame frame, Shadow shadow, Colours colours,
                std::string_view title) {
  const auto [top, left, bottom, right] = window;
  const int attribute = WindowAttribute(colours);
  if (frame == Frame::None) {
    const std::string blanks = Repeat(' ', right - left + 1);
    for (int row = top; row <= bottom; ++row) FastPrint(console, blanks, {row, left}, attribute);
    return;
  }
  if (shadow == Shadow::With) {
    // One black column on the left, one black row below, ending one column
    // short of the right edge.
    for (int row = top + 1; row <= bottom; ++row) FastPrint(console, " ", {row, left - 1}, 0);
    if (right - left > 0) {
      FastPrint(console, std::string(static_cast<std::size_t>(right - left), ' '),
                {bottom + 1, left - 1}, 0);
    }
  }
  const FrameCharacters lines = FrameOf(frame);
  const int inner = right - left - 1;
  const std::string across = Repeat(lines.horizontal, inner);
  const std::string middle =
      lines.vertical + std::string(static_cast<std::size_t>(inner), ' ') + lines.vertical;
  FastPrint(console, lines.topLeft + across + lines.topRight, {top, left}, attribute);
  for (int row = top + 1; row <= bottom - 1; ++row)
    FastPrint(console, middle, {row, left}, attribute);
  FastPrint(console, lines.bottomLeft + across + lines.bottomRight, {bottom, left}, attribute);
  // The caller's title, brackets included, over the top border.
  if (!title.empty()) FastPrint(console, title, {top, left + 3}, attribute);
}

void DrawDivider(TextConsole& console, Box ends, Frame frame, DividerRun run, Colours colours) {
  const int attribute = WindowAttribute(colours);
  const DividerCharacters divider = DividerOf(frame, run);
  if (run == DividerRun::Across) {
    FastPrint(console, Repeat(divider.line, ends.right - ends.left), {ends.top, ends.left},
              attribute);
  } else {
    const std::string line(1, divider.line);
    for (int row = ends.top + 1; row <= ends.bottom - 1; ++row)
      FastPrint(console, line, {row, ends.left}, attribute);
  }
  FastPrint(console, std::string(1, divider.firstEnd), {ends.top, ends.left}, attribute);
  FastPrint(console, std::string(1, divider.secondEnd), {ends.bottom, ends.right}, attribute);
}

}  // namespace keldrix
