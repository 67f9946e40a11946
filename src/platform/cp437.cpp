#include "platform/cp437.h"

#include <array>

namespace keldrix {
namespace {

constexpr std::array<char32_t, 256> kGlyphs = {
#include "platform/cp437_table.inc"
};

}  // namespace

char32_t GlyphOf(std::uint8_t code) { return kGlyphs[code]; }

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

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    const bool truncated = extra > 0 && i + extra >= utf8.size();
    if (extra < 0 || truncated) {
      out += '?';
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = cp << 6 | (next & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    i += extra + 1;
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
