// What the display draws that does not need a terminal: the glyphs' widths
// and the notice shown while the terminal is too small.
#include "platform/terminal/terminal_display.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/cp437.h"

namespace keldrix {
namespace {

TEST(TerminalDisplay, EveryGlyphTakesOneColumn) {
  // A glyph of two columns, or one the locale does not know, would shift
  // the rest of its row on the terminal.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    const wchar_t glyph =
        code == 0 ? L' ' : static_cast<wchar_t>(GlyphOf(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(wcwidth(glyph), 1) << "code " << code;
  }
}

TEST(TerminalDisplay, TooSmallNoticeFitsTheTerminal) {
  ASSERT_EQ(TooSmallNotice(20, 1000).size(), 1u);
  for (const auto& [rows, columns] : {std::pair{20, 60}, {24, 80}, {25, 79}, {5, 12}, {3, 4}}) {
    const std::vector<std::string> lines = TooSmallNotice(rows, columns);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(columns)) << line;
      EXPECT_FALSE(line.empty());
      joined += (joined.empty() ? "" : " ") + line;
    }
    // Words are kept whole where they fit, so the sizes read as they are.
    const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
    if (columns >= 12) {
      EXPECT_NE(joined.find("80 x 25"), std::string::npos) << joined;
      EXPECT_NE(joined.find(size), std::string::npos) << joined;
    } else {
      EXPECT_GT(lines.size(), 10u);
    }
  }
}

}  // namespace
}  // namespace keldrix
