// Code page 437, the screen's character set, and its Unicode glyphs.
//
// Every text inside the program is a string of code page 437 bytes, as the
// screen cells hold them. Cp437FromUtf8 lets code and tests write those
// texts readably ("Ω", "µ", "╡") while the program still stores one byte per
// cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/utf8.h"  // AppendUtf8, for the glyphs

namespace keldrix {

// The Unicode glyph shown for a code; code 0 is shown as a blank.
char32_t GlyphOf(std::uint8_t code);

// The code whose glyph is `glyph`, if the code page has it. Both the
// control-picture glyphs (☺ for 1) and plain ASCII map back; U+0000 and
// the blank map to 32.
std::optional<std::uint8_t> CodeOfGlyph(char32_t glyph);

// Converts UTF-8 text to code page 437 bytes. Characters that the code page
// lacks, and malformed UTF-8, become '?'.
std::string Cp437FromUtf8(std::string_view utf8);

// Converts code page 437 bytes to UTF-8 glyphs (code 0 as a blank).
std::string Utf8FromCp437(std::string_view cp437);

}  // namespace keldrix
