// Random texts and floats through the engineering-value code. Each case
// checks what must hold for any input: no crash, no out-of-bounds read
// (the sanitizer build watches), only the overflow Fault, finite results,
// and texts of bounded length. Seeds are fixed, so a failure repeats.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engvalues/decimal_text.h"
#include "engvalues/entry_rules.h"
#include "engvalues/format_using.h"
#include "engvalues/formatter_texts.h"
#include "engvalues/parse_number.h"
#include "toolkit/fault.h"

namespace keldrix {
namespace {

// Characters that steer the parser and the rules down their paths.
constexpr std::string_view kNumberAlphabet = "0123456789+-.eEdD&HhOo kKmMpPnNuUfx\t\n\r#";

// The length runs from 0 to maxLength inclusive, so empty texts occur too. One text in four, on
// average, uses any byte value, NUL included; the rest draw from kNumberAlphabet. Adding or
// reordering a draw changes every later case of the same seed.
std::string RandomText(std::mt19937& random, std::size_t maxLength) {
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  // Drawn as int because the standard does not allow character types in uniform_int_distribution.
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> pick(0, kNumberAlphabet.size() - 1);
  const bool anyBytes = random() % 4 == 0;
  std::string text(length(random), '\0');
  for (char& c : text) {
    c = anyBytes ? static_cast<char>(byte(random)) : kNumberAlphabet[pick(random)];
  }
  return text;
}

// About one float in eight is a chosen edge value; the others are raw bit patterns, so NaNs,
// infinities and denormals turn up there as well.
float RandomFloat(std::mt19937& random) {
  static const float specials[] = {0.0f,
                                   -0.0f,
                                   std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(),
                                   std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::max(),
                                   -std::numeric_limits<float>::max(),
                                   std::numeric_limits<float>::min(),
                                   std::numeric_limits<float>::denorm_min(),
                                   9.991e-7f,
                                   .000999f,
                                   .999f,
                                   999.0f};
  if (random() % 8 == 0) return specials[random() % std::size(specials)];
  // The cast is needed because mt19937's result type may be wider than 32 bits, while bit_cast
  // demands equal sizes.
  return std::bit_cast<float>(static_cast<std::uint32_t>(random()));
}

// Runs `call`; a Fault must be the overflow one.
template <typename Call>
bool OverflowsOrRuns(Call&& call) {
  try {
    call();
    return true;
  } catch (const Fault& fault) {
    // EXPECT rather than ASSERT, since a fatal assertion returns no value and this function must
    // return a bool. Other exception types pass through and fail the test.
    EXPECT_EQ(fault.kind(), FaultKind::Overflow);
    return false;
  }
}

TEST(EngineeringValuesFuzz, AnyTextParsesOrOverflows) {
  std::mt19937 random(20260105);
  for (int i = 0; i < 100000; ++i) {
    const std::string text = RandomText(random, i % 100 == 0 ? 2000 : 80);
    // Each call has its own wrapper, so an overflow in one does not skip the checks on the next.
    OverflowsOrRuns([&] { EXPECT_TRUE(std::isfinite(ParseNumber(text))) << text; });
    OverflowsOrRuns([&] {
      const auto value = MultipleEntryValue(text);
      if (value) {
        EXPECT_TRUE(std::isfinite(*value)) << text;
      }
      // No value may come back only for an empty text or exactly "0"; a text such as "00" must
      // give a value or overflow.
      EXPECT_EQ(!value, text.empty() || text == "0") << text;
    });
    // SubmultipleEntryValue trims its argument in place, so it gets a copy. The checks after the
    // call stand outside the wrapper and therefore hold even when it overflows.
    std::string trimmed = text;
    OverflowsOrRuns([&] {
      const auto value = SubmultipleEntryValue(trimmed);
      if (value) {
        EXPECT_TRUE(std::isfinite(*value)) << text;
      }
    });
    // The trimmed text is the original without its leading blanks.
    ASSERT_TRUE(trimmed.empty() || trimmed.front() != ' ') << text;
    // For "  5k" trimmed to "5k" this compares substr(2). A trimmed text longer than the original
    // would wrap the subtraction and make substr throw.
    ASSERT_EQ(text.substr(text.size() - trimmed.size()), trimmed) << text;
  }
}

TEST(EngineeringValuesFuzz, AnyFloatGivesBoundedTexts) {
  std::mt19937 random(1193180);
  for (int i = 0; i < 100000; ++i) {
    const float value = RandomFloat(random);
    for (auto format : {CurrentText, VoltageText, PowerText, PercentText, AngleText}) {
      const std::string text = format(value);
      if (std::isfinite(value)) {
        // Infinities and NaN are held only to the upper limit below.
        ASSERT_GE(text.size(), 7u) << value;
      }
      ASSERT_LE(text.size(), 64u) << value;
    }
    const std::string decimal = DecimalText(value);
    ASSERT_LE(decimal.size(), 64u) << value;
    ASSERT_EQ(decimal.empty(), !std::isfinite(value)) << value;
    if (!decimal.empty()) {
      // The decimal text reads back to within its seven digits.
      const double back = ParseNumber(decimal);
      // The limit is relative: 999 may be off by about 0.0005, and zero must read back as exactly
      // zero.
      ASSERT_LE(std::fabs(back - value), 5e-7 * std::fabs(value)) << decimal;
    }
    if (const auto placed = FrequencyText(value, 70)) {
      // The last character must land on column 76 whatever the length: seven characters start on
      // column 70, five on column 72.
      ASSERT_EQ(placed->column + static_cast<int>(placed->text.size()) - 1, 76) << value;
    }
    if (const auto ohms = OhmsText(value)) {
      ASSERT_GE(ohms->size(), 6u) << value;
      ASSERT_LE(ohms->size(), 9u) << value;
    }
  }
}

TEST(EngineeringValuesFuzz, AnyPatternKeepsItsLiteralText) {
  std::mt19937 random(65536);
  for (int i = 0; i < 50000; ++i) {
    const std::string pattern = RandomText(random, 80);
    // Two 32-bit draws fill the 64 bits of a double, so extreme exponents, infinities and NaNs
    // occur. Widening before the shift keeps the upper half.
    double value = std::bit_cast<double>(static_cast<std::uint64_t>(random()) << 32 | random());
    if (i % 3 == 0) value = RandomFloat(random);
    const std::string text = FormatUsing(pattern, value);
    if (pattern.find('#') == std::string::npos) {
      ASSERT_EQ(text, pattern);
    } else if (text.find('%') == std::string::npos || pattern.find('%') != std::string::npos) {
      // A '%' in the result that the pattern lacks was added by the formatter, and then the text
      // must have grown. If the pattern has its own '%', the two cases cannot be told apart, so
      // only the weaker limit applies.
      ASSERT_GE(text.size(), pattern.size()) << pattern;
    } else {
      ASSERT_GT(text.size(), pattern.size()) << pattern;
    }
    // The largest double has 309 digits before the point, so even a number written out in full
    // fits this allowance.
    ASSERT_LE(text.size(), pattern.size() + 400) << pattern;
  }
}

}  // namespace
}  // namespace keldrix
