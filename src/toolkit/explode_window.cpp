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

#include "toolkit/text_attr.h"

namespace keldrix {
namespace {

struct BoxCharacters {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Box characters by style 0-3; entry 4 serves every other style.
constexpr std::array<BoxCharacters, 5> kBoxFrames = {{
    {' ', ' ', ' ', ' ', ' ', ' '},
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'},  // single
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'},  // double
    {'\xD6', '\xB7', '\xD3', '\xBD', '\xC4', '\xBA'},  // double sides
    {'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'},  // double top and bottom
}};

BoxCharacters BoxFrameOf(int style) {
  return kBoxFrames[style >= 0 && style <= 3 ? style : 4];
}

struct Box {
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
  void PutShadow(int row, int column, int count) const {
    for (int k = 0; k < count; ++k) Put(row, column + k, ' ', shadowAttribute);
  }

  // One box with interior columns left-right and rows top-bottom.
  void Draw(int left, int top, int right, int bottom) const {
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
      if (shadow) PutShadow(row, left - 3, 2);
      PutLine(row, left - 1, middleLine);
    }
    if (shadow) PutShadow(bottom + 1, left - 3, 2);
    PutLine(bottom + 1, left - 1, bottomLine);
    // The box's outline, two columns left and one row down.
    if (shadow) PutShadow(bottom + 2, left - 3, width + 2);
  }
};

}  // namespace

void ExplodeWindow(TextConsole& console, int left, int top, int right, int bottom,
                   std::string_view title, int style, int mode, int foreground, int background,
                   int page) {
  (void)page;  // one screen page only
  // Every number is taken as a byte, as the callers' values always are.
  left &= 0xFF, top &= 0xFF, right &= 0xFF, bottom &= 0xFF;
  style &= 0xFF, mode &= 0xFF, foreground &= 0xFF, background &= 0xFF;
  const Box box{console,
                BoxFrameOf(style),
                title,
                TextAttrOf(foreground, background),
                static_cast<TextAttr>(foreground & 15),
                mode > 1};
  if ((mode & 1) == 0) {
    box.Draw(left, top, right, bottom);
    return;
  }
  for (const BoxInterior& step : ExplodeGrowthSteps(left, top, right, bottom)) {
    box.Draw(step.left, step.top, step.right, step.bottom);
  }
}

std::vector<BoxInterior> ExplodeGrowthSteps(int left, int top, int right, int bottom) {
  left &= 0xFF, top &= 0xFF, right &= 0xFF, bottom &= 0xFF;
  const auto half = [](int from, int to) {  // floor((to - from) / 2)
    const int difference = to - from;
    return difference >= 0 ? difference / 2 : -((1 - difference) / 2);
  };
  BoxInterior current{left + half(left, right), top + half(top, bottom), right - half(left, right),
                      bottom - half(top, bottom)};
  const BoxInterior target{left, top, right, bottom};
  std::vector<BoxInterior> steps;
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
