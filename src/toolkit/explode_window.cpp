// ExplodeWindow: the framed box of the title screen and the panels.
//
// The box is built as three lines (top, middle, bottom) and written cell
// by cell. Growing, it starts as a sliver at the centre of the interior and
// widens by three columns and one row on each side per step until it
// reaches the interior asked for; every step is drawn over the one before.
#include "toolkit/explode_window.h"

#include <algorithm>
#include <array>
#include <string>

#include "toolkit/cell_position.h"
#include "toolkit/text_attr.h"

namespace keldrix {
namespace {

struct BoxCharacters {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Box characters by Frame; None frames the box in blanks.
constexpr std::array<BoxCharacters, 5> kBoxFrames = {{
    {' ', ' ', ' ', ' ', ' ', ' '},
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},  // double
    {'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'},  // double top and bottom
    {'\xD6', '\xB7', '\xD3', '\xBD', '\xC4', '\xBA'},  // double sides
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},  // single
}};

BoxCharacters BoxFrameOf(Frame frame) {
  return kBoxFrames[static_cast<std::size_t>(frame)];
}

// Every number is taken as a byte, as the callers' values always are.
Box AsBytes(Box box) {
  return {box.top & 0xFF, box.left & 0xFF, box.bottom & 0xFF, box.right & 0xFF};
}

struct Drawing {
  TextConsole& console;
  BoxCharacters frame;
  std::string_view title;
  TextAttr attribute;
  TextAttr shadowAttribute;
  bool shadow;

  void Put(int row, int column, char c, TextAttr attr) const {
    console.PutCell((row - 1L) * kScreenColumnCount + (column - 1L),
                    MakeCellWord(static_cast<std::uint8_t>(c), attr));
  }
  void PutLine(int row, int column, const std::string& line) const {
    for (char c : line) Put(row, column++, c, attribute);
  }
  void PutShadow(CellPosition from, int count) const {
    for (int k = 0; k < count; ++k) Put(from.row, from.column + k, ' ', shadowAttribute);
  }

  // One box around `interior`.
  void Draw(Box interior) const {
    const auto [top, left, bottom, right] = interior;
    const int width = right - left + 1;
    const std::size_t inner = static_cast<std::size_t>(std::max(width, 0));
    std::string topLine = frame.topLeft + std::string(inner, frame.horizontal) + frame.topRight;
    const std::string middleLine = frame.vertical + std::string(inner, ' ') + frame.vertical;
    const std::string bottomLine =
        frame.bottomLeft + std::string(inner, frame.horizontal) + frame.bottomRight;
    // The title only once the box is wide enough for it and its brackets.
    if (!title.empty() && static_cast<long>(title.size()) + 2 < width) {
      topLine.replace(1, title.size() + 2, "[" + std::string(title) + "]");
    }
    PutLine(top - 1, left - 1, topLine);
    for (int row = top; row <= bottom; ++row) {
      if (shadow) PutShadow({row, left - 3}, 2);
      PutLine(row, left - 1, middleLine);
    }
    if (shadow) PutShadow({bottom + 1, left - 3}, 2);
    PutLine(bottom + 1, left - 1, bottomLine);
    // The box's outline, two columns left and one row down.
    if (shadow) PutShadow({bottom + 2, left - 3}, width + 2);
  }
};

}  // namespace

void ExplodeWindow(TextConsole& console, Box interior, std::string_view title, Frame frame,
                   Growth growth, Shadow shadow, Colours colours) {
  const Drawing drawing{console,
                        BoxFrameOf(frame),
                        title,
                        TextAttrOf(colours),
                        static_cast<TextAttr>(colours.foreground),
                        shadow == Shadow::With};
  if (growth == Growth::AtOnce) {
    drawing.Draw(AsBytes(interior));
    return;
  }
  for (const Box& step : ExplodeGrowthSteps(interior)) drawing.Draw(step);
}

std::vector<Box> ExplodeGrowthSteps(Box interior) {
  const auto [top, left, bottom, right] = AsBytes(interior);
  const auto half = [](int from, int to) {  // floor((to - from) / 2)
    const int difference = to - from;
    return difference >= 0 ? difference / 2 : -((1 - difference) / 2);
  };
  Box current{top + half(top, bottom), left + half(left, right), bottom - half(top, bottom),
              right - half(left, right)};
  const Box target{top, left, bottom, right};
  std::vector<Box> steps;
  do {
    if (current.left != left) current.left = std::max(current.left - 3, left);
    if (current.right != right) current.right = std::min(current.right + 3, right);
    // Rows move one at a time in byte arithmetic, so even an interior given
    // upside down comes round to its target instead of growing for ever.
    if (current.top != top) current.top = (current.top - 1) & 0xFF;
    if (current.bottom != bottom) current.bottom = (current.bottom + 1) & 0xFF;
    steps.push_back(current);
  } while (!(current == target));
  return steps;
}

}  // namespace keldrix
