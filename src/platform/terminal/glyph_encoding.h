// How the screen's glyphs reach a terminal whose locale is not UTF-8
// (Latin-1, KOI8-R and the like).
//
// Under UTF-8 every glyph is sent as its UTF-8 bytes. Otherwise each of
// the 256 glyphs of the code page is sent as the locale's own bytes where
// the locale has the character; a line or block it lacks through the
// terminal's alternate character set, where the description's acsc maps
// it (double lines as their single counterparts); and anything else as its
// nearest plain character.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace keldrix {

struct EncodedGlyph {
  std::string bytes;
  bool alternate = false;  // to be sent in the alternate character set
};

// The locale's bytes for each code page 437 code's glyph ("" where the
// locale cannot write it), or nothing when the locale is UTF-8.
using LocaleGlyphs = std::optional<std::array<std::string, 256>>;

// Reads what the current LC_CTYPE locale can write of the glyphs.
LocaleGlyphs ReadLocaleGlyphs();

class GlyphEncoding {
 public:
  // UTF-8.
  GlyphEncoding() = default;
  // `acsc` is the terminal's pairs of alternate characters (VT100 name,
  // character to send); "" when it has none.
  GlyphEncoding(const LocaleGlyphs& locale, const std::string& acsc);

  bool IsUtf8() const { return !table_.has_value(); }
  // Glyphs outside the code page come out as '?'.
  const EncodedGlyph& Of(char32_t glyph) const;

 private:
  std::optional<std::unordered_map<char32_t, EncodedGlyph>> table_;
  EncodedGlyph unknown_{"?", false};
};

}  // namespace keldrix
