// UTF-8, read strictly and written: the one decoder behind typed keys, the
// replay script, the code page conversion and the picture sources, and the
// one encoder behind everything the program writes in it.
//
// A character is well formed only in its shortest encoding, outside the
// surrogates and at most U+10FFFF; anything else is malformed, so that one
// character has exactly one spelling wherever the program reads text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace keldrix {

// What a first byte says: the length of the character it begins (1 to 4)
// and the code point bits it carries; length 0 for a byte that begins no
// well-formed character (a continuation byte, C0, C1, F5 to FF).
struct Utf8Lead {
  int length = 0;
  char32_t bits = 0;
};
Utf8Lead Utf8LeadOf(unsigned char byte);

constexpr bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Adds one continuation byte to the bits gathered so far.
constexpr char32_t AddUtf8Continuation(char32_t bits, unsigned char byte) {
  return bits << 6 | (byte & 0x3F);
}

// True when `codePoint`, gathered from a character of `length` bytes, is
// one the strict rules allow.
bool IsWellFormedUtf8(char32_t codePoint, int length);

struct Utf8Character {
  char32_t codePoint = 0;
  std::size_t length = 0;  // bytes taken
};

// The character at the start of `text`; nothing when it is malformed or cut
// short (or `text` is empty).
std::optional<Utf8Character> DecodeUtf8(std::string_view text);

// Appends the UTF-8 encoding of one code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// The bytes of that encoding.
constexpr std::size_t Utf8LengthOf(char32_t codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// The terminal cells `text` fills: one for each character (Ω, µ and ° are
// two bytes but one cell), counted by the bytes that begin one. The
// program's texts hold no wide or combining characters.
constexpr std::size_t Utf8CellCount(std::string_view text) {
  std::size_t cells = 0;
  for (const char c : text) cells += !IsUtf8Continuation(static_cast<unsigned char>(c));
  return cells;
}

}  // namespace keldrix
