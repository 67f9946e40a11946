// Code page 437: every code has its own glyph and comes back from it.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace keldrix {
namespace {

TEST(Cp437Test, EveryCodeRoundTripsThroughItsGlyph) {
  std::set<char32_t> glyphs;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = GlyphOf(static_cast<std::uint8_t>(code));
    const auto back = CodeOfGlyph(glyph);
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code == 0 ? 32 : code) << code;  // code 0 shows as a blank
    if (code != 0) {
      EXPECT_TRUE(glyphs.insert(glyph).second) << "glyph of " << code << " repeats";
    }

    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(Cp437FromUtf8(Utf8FromCp437(one)), code == 0 ? std::string(" ") : one) << code;
  }
}

TEST(Cp437Test, GlyphsTheProgramPrints) {
  struct Case {
    int code;
    char32_t glyph;
  };
  const Case cases[] = {
      {1, U'☺'},   {16, U'►'},  {26, U'→'},  {65, U'A'},  {127, U'⌂'}, {179, U'│'},
      {181, U'╡'}, {198, U'╞'}, {201, U'╔'}, {205, U'═'}, {218, U'┌'}, {221, U'▌'},
      {227, U'π'}, {230, U'µ'}, {233, U'Θ'}, {234, U'Ω'}, {237, U'φ'}, {241, U'±'},
      {246, U'÷'}, {248, U'°'}, {249, U'∙'}, {251, U'√'}, {253, U'²'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlyphOf(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
}

TEST(Cp437Test, TextConversion) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"10 kΩ ±5%",
       "10 k\xEA \xF1"
       "5%"},
      {"μF Ω ß",
       "\xE6"
       "F \xEA \xE1"},     // Greek mu, ohm sign and sharp s look alike
      {"€", "?"},          // not in the code page
      {"a\xFFz", "a?z"},   // malformed
      {"\xE2\x95", "??"},  // cut short
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437FromUtf8(c.utf8), c.cp437) << c.utf8;
  EXPECT_EQ(Utf8FromCp437(std::string("\0\xC9\xCD", 3)), " ╔═");
}

}  // namespace
}  // namespace keldrix
