/*
 * Builds the table that turns screen glyphs into bytes for a terminal whose locale is not UTF-8.
 * ReadLocaleGlyphs converts each code's glyph under the current locale, and the GlyphEncoding
 * constructor merges the result with the terminal's acsc pairs, so that Of is a plain lookup. For
 * a UTF-8 locale the table is never made, and its absence is what IsUtf8 reports.
 */
#include "platform/terminal/glyph_encoding.h"

#include <langinfo.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "platform/cp437.h"

namespace keldrix {
namespace {

// The nearest plain character of each glyph that is not plain already:
// codes 0-31, then 127-255.
constexpr std::string_view kPlainOfControls = " oOv****ooomfdd*><|!PS-|^v><L-^v";
// One character for code 127, then rows of 16 that start at codes 128, 144 and so on up to 240.
constexpr std::string_view kPlainFrom127 =
    "^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||-"
    "aBGpSsutFOOd8fen"
    "=+><||/~o..Vn2# ";

char PlainOf(std::uint8_t code) {
  if (code < 32) return kPlainOfControls[code];
  if (code < 127) return static_cast<char>(code);
  // Code 196, the single horizontal line, reads index 69, which is '-'.
  return kPlainFrom127[code - 127];
}

// The VT100 names of the alternate characters that draw a line or block
// glyph, in order of preference.
std::string_view AlternatesOf(char32_t glyph) {
  switch (glyph) {
    case U'─':
    case U'═':
      return "q";
    case U'│':
    case U'║':
      return "x";
    case U'┌':
    case U'╔':
    case U'╒':
    case U'╓':
      return "l";
    case U'┐':
    case U'╗':
    case U'╕':
    case U'╖':
      return "k";
    case U'└':
    case U'╚':
    case U'╘':
    case U'╙':
      return "m";
    case U'┘':
    case U'╝':
    case U'╛':
    case U'╜':
      return "j";
    case U'├':
    case U'╠':
    case U'╞':
    case U'╟':
      return "t";
    case U'┤':
    case U'╣':
    case U'╡':
    case U'╢':
      return "u";
    case U'┬':
    case U'╦':
    case U'╤':
    case U'╥':
      return "w";
    case U'┴':
    case U'╩':
    case U'╧':
    case U'╨':
      return "v";
    case U'┼':
    case U'╬':
    case U'╪':
    case U'╫':
      return "n";
    case U'░':
      // Tried from left to right: h if acsc maps it, otherwise the a that the denser shades use.
      return "ha";
    case U'▒':
    case U'▓':
      return "a";
    case U'█':
      return "0";
    default:
      return "";
  }
}

}  // namespace

LocaleGlyphs ReadLocaleGlyphs() {
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return std::nullopt;
  std::array<std::string, 256> bytes;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = code == 0 ? U' ' : GlyphOf(static_cast<std::uint8_t>(code));
    char buffer[MB_LEN_MAX];
    // Fresh for each glyph, because a failed conversion leaves the state unspecified.
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(buffer, static_cast<wchar_t>(glyph), &state);
    // A glyph the locale cannot write keeps its empty string, which the constructor takes as the
    // sign to fall back.
    if (length != static_cast<std::size_t>(-1)) bytes[code].assign(buffer, length);
  }
  return bytes;
}

GlyphEncoding::GlyphEncoding(const LocaleGlyphs& locale, const std::string& acsc) {
  if (!locale) return;
  std::unordered_map<char, char> alternate;  // VT100 name to the character sent
  // An unpaired last character is ignored, and a later pair for the same name replaces an earlier
  // one.
  for (std::size_t k = 0; k + 1 < acsc.size(); k += 2) alternate[acsc[k]] = acsc[k + 1];
  auto& table = table_.emplace();
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = code == 0 ? U' ' : GlyphOf(static_cast<std::uint8_t>(code));
    // The first code with a glyph decides its bytes; code 0 has already entered the space.
    if (table.contains(glyph)) continue;
    EncodedGlyph encoded;
    if (!(*locale)[code].empty()) {
      encoded.bytes = (*locale)[code];
    } else {
      for (char name : AlternatesOf(glyph)) {
        if (const auto found = alternate.find(name); found != alternate.end()) {
          encoded = {std::string(1, found->second), true};
          break;
        }
      }
      if (encoded.bytes.empty())
        encoded.bytes = std::string(1, PlainOf(static_cast<std::uint8_t>(code)));
    }
    table.emplace(glyph, std::move(encoded));
  }
}

// Must not be called when IsUtf8 is true, as there is then no table to search; AppendGlyph and
// GlyphLength test that first.
const EncodedGlyph& GlyphEncoding::Of(char32_t glyph) const {
  const auto found = table_->find(glyph);
  return found == table_->end() ? unknown_ : found->second;
}

}  // namespace keldrix
