#include "platform/terminal/colour_map.h"

namespace keldrix {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, light
// grey) in ANSI numbers.
constexpr int kAnsiOfPcBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kAnsiBlack = 0;
constexpr int kAnsiWhite = 7;
constexpr int kPcDarkGrey = 8;
constexpr int kPcLightGrey = 7;

// Brightness of the sixteen PC colours (luma of the usual CGA palette, per
// mille), to tell dark text on a light background on a monochrome display.
constexpr int kLumaOfPc[16] = {0,   76,  391, 467, 199, 275, 395, 667,
                               333, 409, 725, 801, 532, 609, 924, 1000};

// Backgrounds light enough that a contrasting foreground must be dark.
bool IsLightBackground(int pcBackground) {
  return pcBackground == 3 || pcBackground == 6 || pcBackground == 7;
}

TerminalStyle MonochromeStyle(int foreground, int background) {
  TerminalStyle style;
  if (foreground == background) {
    style.hidden = true;
    style.reverse = background == kPcLightGrey;
    return style;
  }
  style.reverse = kLumaOfPc[background] > kLumaOfPc[foreground];
  if (!style.reverse) {
    style.bold = foreground > kPcDarkGrey;
    style.dim = foreground == kPcDarkGrey;
  }
  return style;
}

TerminalStyle EightColourStyle(int foreground, int background) {
  TerminalStyle style;
  style.foreground = kAnsiOfPcBase[foreground & 7];
  style.background = kAnsiOfPcBase[background];
  style.bold = foreground >= 8;
  if (style.bold && (foreground & 7) == background) {
    if (foreground == kPcDarkGrey) {  // dark grey on black: dim grey
      style.foreground = kAnsiWhite;
      style.bold = false;
      style.dim = true;
    } else {
      style.foreground = IsLightBackground(background) ? kAnsiBlack : kAnsiWhite;
    }
  }
  return style;
}

}  // namespace

ColourDepth ChooseColourDepth(bool hasColours, int colours, const char* noColour) {
  if (noColour != nullptr && noColour[0] != '\0') return ColourDepth::Monochrome;
  if (!hasColours) return ColourDepth::Monochrome;
  if (colours >= 16) return ColourDepth::Sixteen;
  if (colours >= 8) return ColourDepth::Eight;
  return ColourDepth::Monochrome;
}

int AnsiColourOf(int pcColour) {
  return kAnsiOfPcBase[pcColour & 7] + (pcColour & 8);
}

TerminalStyle StyleOf(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  TerminalStyle style;
  switch (depth) {
    case ColourDepth::Monochrome:
      style = MonochromeStyle(foreground, background);
      break;
    case ColourDepth::Eight:
      style = EightColourStyle(foreground, background);
      break;
    case ColourDepth::Sixteen:
      style.foreground = AnsiColourOf(foreground);
      style.background = AnsiColourOf(background);
      break;
  }
  if (depth != ColourDepth::Monochrome && foreground == background) {
    style.hidden = true;
    style.foreground = style.background == kAnsiWhite ? kAnsiBlack : kAnsiWhite;
  }
  style.blink = (attribute & 0x80) != 0;
  return style;
}

}  // namespace keldrix
