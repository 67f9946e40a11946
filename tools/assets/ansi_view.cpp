// ANSI rendering of pictures for review in a terminal.
#include "ansi_view.h"

#include "platform/cp437.h"

namespace keldrix {
namespace {

// PC colour numbers 0-7 in ANSI order (the PC counts blue first, ANSI red).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Escape(std::uint8_t attribute) {
  const int foreground = ForegroundOf(attribute);
  std::string code = "\x1b[0;";
  code += std::to_string(foreground < 8 ? 30 + kAnsiColour[foreground]
                                        : 90 + kAnsiColour[foreground - 8]);
  code += ";" + std::to_string(40 + kAnsiColour[BackgroundOf(attribute)]);
  if (BlinksOf(attribute)) code += ";5";
  return code + "m";
}

}  // namespace

std::string AnsiOfPicture(const Picture& picture, bool plain) {
  std::string out;
  for (int row = 1; row <= picture.rows; ++row) {
    int last = -1;
    for (int column = 1; column <= picture.columns; ++column) {
      const CellWord cell = picture.At(row, column);
      if (!plain && AttributeOf(cell) != last) {
        last = AttributeOf(cell);
        out += Escape(AttributeOf(cell));
      }
      AppendUtf8(out, CharacterOf(cell) == 0 ? U' ' : GlyphOf(CharacterOf(cell)));
    }
    if (!plain) out += "\x1b[0m";
    out += '\n';
  }
  return out;
}

}  // namespace keldrix
