// Escaping walks the text as UTF-8: a complete, valid sequence is kept
// whole (so Ω and µ stay readable), anything else byte by byte.
#include "cli/front/escaped_text.h"

namespace keldrix::cli {
namespace {

// Turns arbitrary bytes into one printable line. EscapedText walks the input once; bytes from 0x80
// up go to SequenceLength, which accepts a whole character or answers 0, and a 0 costs just one
// byte, written as hex, before the walk tries again at the next.
void AppendHex(std::string& out, unsigned char byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned int code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u;
  } else {
    return 0;
  }
  // This must come before the loop, which would otherwise read past the end of a text cut off in
  // mid-character.
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(k) & 0x3Fu);
  }
  const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and codes past Unicode's end: E0 80 80 decodes to 0, below
  // the 0x800 a three-byte form needs, and comes out as \xe0\x80\x80.
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;  // C1 controls: escaped
  return length;
}

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      if (const std::size_t length = SequenceLength(text, at)) {
        out.append(text.substr(at, length));
        at += length;
      } else {
        AppendHex(out, byte);
        ++at;
      }
      continue;
    }
    switch (byte) {
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\a':
        out += "\\a";
        break;
      case 0x1B:
        out += "\\e";
        break;
      // Doubling the backslash keeps a typed \n (two characters) distinct from an escaped newline.
      case '\\':
        out += "\\\\";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          AppendHex(out, byte);
        } else {
          out += static_cast<char>(byte);
        }
    }
    ++at;
  }
  return out;
}

}  // namespace keldrix::cli
