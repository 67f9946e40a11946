#include "platform/cp437.h"

#include <array>

#include "platform/utf8.h"

namespace keldrix {
namespace {

constexpr std::array<char32_t, 256> kGlyphs = {
#include "platform/cp437_table.inc"
};

}  // namespace

char32_t GlyphOf(std::uint8_t code) {
  return kGlyphs[code];
}

std::optional<std::uint8_t> CodeOfGlyph(char32_t glyph) {
  if (glyph == 0) return 32;
  for (int code = 1; code < 256; ++code) {
    if (kGlyphs[code] == glyph) return static_cast<std::uint8_t>(code);
  }
  if (glyph == U'\u03BC') return 230;  // Greek small mu looks like the micro sign
  if (glyph == U'\u2126') return 234;  // the ohm sign looks like capital omega
  if (glyph == U'\u00DF') return 225;  // sharp s shares the beta cell
  return std::nullopt;
}

std::string Cp437FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<Utf8Character> character = DecodeUtf8(utf8.substr(i));
    if (!character) {  // one '?' for the first byte; what follows is read afresh
      out += '?';
      ++i;
      continue;
    }
    i += character->length;
    const char32_t cp = character->codePoint;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      const auto code = CodeOfGlyph(cp);
      out += code ? static_cast<char>(*code) : '?';
    }
  }
  return out;
}

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  for (char c : cp437) AppendUtf8(out, GlyphOf(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace keldrix
