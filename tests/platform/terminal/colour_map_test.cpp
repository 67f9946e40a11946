// How PC attributes look on 16-colour, 8-colour and monochrome terminals,
// and when a terminal counts as monochrome.
#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

namespace keldrix {
namespace {

TerminalStyle Style(int foreground, int background, bool bold = false, bool dim = false) {
  TerminalStyle style;
  style.foreground = foreground;
  style.background = background;
  style.bold = bold;
  style.dim = dim;
  return style;
}

TEST(ColourMap, DepthFollowsTheTerminalAndNoColor) {
  struct Case {
    bool hasColours;
    int colours;
    const char* noColour;
    ColourDepth depth;
  } cases[] = {
      {true, 256, nullptr, ColourDepth::Sixteen},  // xterm-256color
      {true, 16, nullptr, ColourDepth::Sixteen},
      {true, 8, nullptr, ColourDepth::Eight},  // screen, xterm, linux
      {true, 4, nullptr, ColourDepth::Monochrome},
      {false, -1, nullptr, ColourDepth::Monochrome},  // vt100
      {true, 256, "1", ColourDepth::Monochrome},
      {true, 256, "", ColourDepth::Sixteen},  // set but empty does not count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColourDepth(c.hasColours, c.colours, c.noColour), c.depth)
        << c.colours << " colours";
  }
}

TEST(ColourMap, SixteenColoursInPcOrder) {
  // PC: black blue green cyan red magenta brown grey, then the bright ones.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int foreground = 0; foreground < 16; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      const TerminalStyle style =
          StyleOf(static_cast<std::uint8_t>(background * 16 + foreground), ColourDepth::Sixteen);
      if (foreground == background) {  // hidden: a blank in colours that differ
        EXPECT_TRUE(style.hidden);
        EXPECT_EQ(style.background, ansi[background]);
        EXPECT_NE(style.foreground, style.background);
        continue;
      }
      EXPECT_EQ(style, Style(ansi[foreground], ansi[background]))
          << foreground << " on " << background;
    }
  }
  EXPECT_TRUE(StyleOf(0x9E, ColourDepth::Sixteen).blink);  // blinking yellow on blue
  EXPECT_FALSE(StyleOf(0x1E, ColourDepth::Sixteen).blink);
}

TEST(ColourMap, EightColoursShowBrightAsBoldAndHideOnlyWhatThePcHides) {
  struct Case {
    int attribute;
    TerminalStyle style;
  } cases[] = {
      {0x1E, Style(3, 4, true)},         // yellow on blue: bold brown
      {0x4F, Style(7, 1, true)},         // white on red
      {0x07, Style(7, 0)},               // light grey on black
      {0x70, Style(0, 7)},               // black on light grey
      {0x0C, Style(1, 0, true)},         // light red on black
      {0x19, Style(7, 4, true)},         // light blue on blue: white, not blue on blue
      {0x3B, Style(0, 6, true)},         // light cyan on cyan: dark grey
      {0x7F, Style(0, 7, true)},         // white on light grey: dark grey
      {0x6E, Style(0, 3, true)},         // yellow on brown
      {0x08, Style(7, 0, false, true)},  // dark grey on black: dim grey
      {0x78, Style(0, 7, true)},         // dark grey on grey stays dark grey
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleOf(static_cast<std::uint8_t>(c.attribute), ColourDepth::Eight), c.style)
        << std::hex << c.attribute;
  }
  // Whatever the attribute, text is hidden only where the PC hides it, and
  // no rendition has both colours the same.
  for (int attribute = 0; attribute < 256; ++attribute) {
    for (ColourDepth depth : {ColourDepth::Eight, ColourDepth::Sixteen}) {
      const TerminalStyle style = StyleOf(static_cast<std::uint8_t>(attribute), depth);
      const bool meantToHide = (attribute & 0x0F) == ((attribute >> 4) & 0x07);
      EXPECT_EQ(style.hidden, meantToHide) << std::hex << attribute;
      EXPECT_NE(style.foreground, style.background) << std::hex << attribute;
      EXPECT_LT(style.foreground, depth == ColourDepth::Eight ? 8 : 16) << std::hex << attribute;
      EXPECT_LT(style.background, 8) << std::hex << attribute;
    }
  }
}

TEST(ColourMap, MonochromeStaysReadable) {
  struct Case {
    int attribute;
    bool reverse, bold, dim, hidden, blink;
  } cases[] = {
      {0x07, false, false, false, false, false},  // normal text
      {0x0F, false, true, false, false, false},   // bright text: bold
      {0x08, false, false, true, false, false},   // dark grey: dim
      {0x70, true, false, false, false, false},   // black on grey: reverse
      {0x30, true, false, false, false, false},   // black on cyan
      {0x71, true, false, false, false, false},   // blue on grey
      {0x1E, false, true, false, false, false},   // yellow on blue
      {0x17, false, false, false, false, false},  // grey on blue
      {0x87, false, false, false, false, true},   // blinking
      {0x00, false, false, false, true, false},   // black on black: nothing shows
      {0x77, true, false, false, true, false},    // a solid grey block
  };
  for (const Case& c : cases) {
    const TerminalStyle style =
        StyleOf(static_cast<std::uint8_t>(c.attribute), ColourDepth::Monochrome);
    EXPECT_EQ(style.reverse, c.reverse) << std::hex << c.attribute;
    EXPECT_EQ(style.bold, c.bold) << std::hex << c.attribute;
    EXPECT_EQ(style.dim, c.dim) << std::hex << c.attribute;
    EXPECT_EQ(style.hidden, c.hidden) << std::hex << c.attribute;
    EXPECT_EQ(style.blink, c.blink) << std::hex << c.attribute;
  }
}

}  // namespace
}  // namespace keldrix
