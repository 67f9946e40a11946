// The one UTF-8 decoder: each well-formed length, and each way a character
// can be malformed, which must be refused rather than read as something.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace keldrix {
namespace {

TEST(DecodeUtf8, ReadsTheFirstCharacterOfEachLength) {
  struct Case {
    std::string text;
    char32_t codePoint;
    std::size_t length;
  };
  const Case cases[] = {
      {"A+", U'A', 1},
      {"\xC2\xB5rest", U'µ', 2},
      {"\xE2\x95\xA1", U'╡', 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {std::string("\0x", 2), 0, 1},
  };
  for (const Case& c : cases) {
    const auto character = DecodeUtf8(c.text);
    ASSERT_TRUE(character.has_value()) << c.text;
    EXPECT_EQ(character->codePoint, c.codePoint) << c.text;
    EXPECT_EQ(character->length, c.length) << c.text;
  }
}

TEST(DecodeUtf8, RefusesEveryMalformedForm) {
  const char* const malformed[] = {
      "",                  // nothing to read
      "\x80",              // a continuation byte first
      "\xC0\x80",          // over-long NUL
      "\xC1\xBF",          // over-long 7F
      "\xE0\x80\xAF",      // over-long slash
      "\xF0\x8F\xBF\xBF",  // over-long U+FFFF
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",  // a lead UTF-8 never uses
      "\xE2\x95",          // cut short
      "\xC2"
      "A",  // a continuation missing
  };
  for (const char* text : malformed) EXPECT_FALSE(DecodeUtf8(text).has_value()) << text;
}

// The command line pads its columns by this count.
TEST(Utf8CellCount, CountsCharactersNotBytes) {
  const struct {
    const char* text;
    std::size_t cells;
  } cases[] = {{"", 0}, {"Hz", 2}, {"4.7 kΩ", 6}, {"-45.0°", 6}, {"1 µF", 4}, {"╔═╗", 3}};
  for (const auto& c : cases) EXPECT_EQ(Utf8CellCount(c.text), c.cells) << c.text;
}

}  // namespace
}  // namespace keldrix
