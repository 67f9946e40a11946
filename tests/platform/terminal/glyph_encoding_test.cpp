// The glyphs on a terminal whose locale is not UTF-8: the locale's own
// characters where it has them, lines and blocks in the alternate
// character set, the rest as their nearest plain characters.
#include "platform/terminal/glyph_encoding.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/terminal_cells.h"
#include "platform/terminal/terminal_model.h"
#include "shell/virtual_run.h"
#include "support/committed_assets.h"

namespace keldrix {
namespace {

using testing::TerminalModel;
using testing::Xterm;

// What a Latin-1 locale writes: the code points up to U+00FF, one byte each.
LocaleGlyphs Latin1() {
  std::array<std::string, 256> bytes;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = code == 0 ? U' ' : GlyphOf(static_cast<std::uint8_t>(code));
    if (glyph <= 0xFF) bytes[code] = std::string(1, static_cast<char>(glyph));
  }
  return bytes;
}

TEST(GlyphEncoding, EachGlyphInTheLocaleTheAlternateSetOrPlainly) {
  const std::string xtermPairs = Xterm(256).alternateChars;
  struct Case {
    char32_t glyph;
    std::string acsc;
    std::string bytes;
    bool alternate;
  };
  const Case cases[] = {
      {U'╔', xtermPairs, "l", true},
      {U'═', xtermPairs, "q", true},
      {U'│', xtermPairs, "x", true},
      {U'╡', xtermPairs, "u", true},
      {U'░', xtermPairs, "a", true},
      {U'█', xtermPairs, "#", false},  // xterm has no block
      {U'█', "00", "0", true},
      {U'╔', "", "+", false},  // no alternate set
      {U'µ', xtermPairs, "\xB5", false},
      {U'±', xtermPairs, "\xB1", false},
      {U'Ω', xtermPairs, "O", false},
      {U'☺', xtermPairs, "o", false},
      {U'≥', xtermPairs, ">", false},
      {U'a', xtermPairs, "a", false},
      {U'∞', "", "8", false},
      {U'€', xtermPairs, "?", false},  // not in the code page
  };
  for (const Case& c : cases) {
    const GlyphEncoding encoding(Latin1(), c.acsc);
    const EncodedGlyph& encoded = encoding.Of(c.glyph);
    EXPECT_EQ(encoded.bytes, c.bytes) << static_cast<std::uint32_t>(c.glyph);
    EXPECT_EQ(encoded.alternate, c.alternate) << static_cast<std::uint32_t>(c.glyph);
  }
  EXPECT_TRUE(GlyphEncoding().IsUtf8());
  EXPECT_TRUE(GlyphEncoding(std::nullopt, xtermPairs).IsUtf8());
}

// The locale made for the test in a folder of its own (the system need not
// have it), read as the program reads it.
LocaleGlyphs GlyphsOfLatin1Locale(const std::filesystem::path& folder) {
  const std::string command = "localedef -i en_US -f ISO-8859-1 '" +
                              (folder / "en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  setenv("LOCPATH", folder.c_str(), 1);
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  LocaleGlyphs glyphs;
  if (std::setlocale(LC_CTYPE, "en_US.ISO-8859-1") != nullptr) glyphs = ReadLocaleGlyphs();
  std::setlocale(LC_CTYPE, previous.c_str());
  unsetenv("LOCPATH");
  return glyphs;
}

TEST(GlyphEncoding, TheMainMenuUnderLatin1HasItsFrameInTheAlternateSet) {
  char pattern[] = "/tmp/keldrix-locale-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const LocaleGlyphs glyphs = GlyphsOfLatin1Locale(folder);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(glyphs.has_value()) << "localedef could not make en_US.ISO-8859-1";
  EXPECT_EQ((*glyphs)[230], "\xB5") << "µ in Latin-1";
  EXPECT_EQ((*glyphs)[201], "") << "no ╔ in Latin-1";

  MemoryAssets assets = testing::CommittedAssets(KELDRIX_SOURCE_DIR);
  VirtualRunOptions options;
  options.assets = &assets;
  const VirtualRun run = RunOnVirtualPlatform({}, options);
  ASSERT_EQ(run.end, VirtualRunEnd::ScriptUsedUp);
  TerminalCells cells{};
  CellLooks(ColourDepth::Sixteen).Fill(run.finalScreen, cells);
  ASSERT_EQ(cells[0].glyph, U'╔');

  const OutputCapabilities caps = Xterm(256);
  ScreenWriter writer(caps, GlyphEncoding(glyphs, caps.alternateChars));
  TerminalModel terminal(25, 80, true, true);
  std::string bytes = writer.Clear();
  bytes += writer.Update(cells, CursorOf(run.finalScreen));
  terminal.Feed(bytes);
  EXPECT_EQ(bytes.find('\xE2'), std::string::npos) << "UTF-8 line glyphs were sent";
  const struct {
    int row, column;
    char32_t sent;
  } frame[] = {{0, 0, U'l'}, {0, 1, U'q'},  {0, 79, U'k'},
               {1, 0, U'x'}, {19, 0, U'm'}, {19, 79, U'j'}};
  for (const auto& f : frame) {
    const TerminalModel::Cell& shown = terminal.At(f.row, f.column);
    EXPECT_TRUE(shown.alternate) << f.row << "," << f.column;
    EXPECT_EQ(shown.glyph, f.sent) << f.row << "," << f.column;
  }
  // The menu's text stays plain.
  bool plainText = false;
  for (int column = 0; column < 80; ++column) {
    const TerminalModel::Cell& shown = terminal.At(7, column);
    if (shown.glyph == U'A' && !shown.alternate) plainText = true;
  }
  EXPECT_TRUE(plainText) << "row 8: [1] AC Circuits";
  // Handed back, the terminal leaves the alternate set.
  EXPECT_NE(writer.Release().find("\x1b(B"), std::string::npos);
}

}  // namespace
}  // namespace keldrix
