// ParseNumber: the decimal pattern, the whole-number forms, and the
// limits of the double range.
#include "engvalues/parse_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "toolkit/fault.h"

namespace keldrix {
namespace {

TEST(ParseNumber, ReadsTheLongestNumberAtTheStart) {
  // clang-format off
  const struct {
    std::string text;
    double value;
  } cases[] = {
      // No digits where the pattern needs them.
      {"", 0}, {"abc", 0}, {"-", 0}, {".", 0}, {"+", 0}, {"e5", 0}, {"-.e3", 0},
      // Reading stops at the first character that does not fit.
      {"3.3k", 3.3}, {"4.7uF", 4.7}, {"1.2.3", 1.2}, {"12-3", 12}, {"5+", 5}, {"2.5x7", 2.5},
      // Signs, point, exponents with E or D in either case.
      {"+5", 5}, {"-4.7", -4.7}, {".5", .5}, {"5.", 5}, {"-.5", -.5},
      {"1e3", 1000}, {"1E+2", 100}, {"2e-3", .002}, {"1.5D2", 150}, {"1.5d-1", .15},
      {"1e", 1}, {"1e+", 1}, {"1ex", 1}, {"0e999999", 0},
      // Leading blanks, tabs and line feeds; inside the number carriage
      // returns are skipped too.
      {"  \t\n12", 12}, {"1 000", 1000}, {"- 5", -5}, {"1 . 5", 1.5}, {"1 e 3", 1000},
      {"5\r0", 50}, {"2\t.\n5", 2.5},
      // A carriage return is no leading blank: the number has not begun.
      {"\r5", 0},
      // Hexadecimal and octal whole numbers.
      {"&H1F", 31}, {"&hff", 255}, {"  &HFFFF", 65535}, {"&O17", 15}, {"&o777", 511},
      {"&17", 15}, {"&18", 1}, {"&8", 0}, {"&H", 0}, {"&Hxyz", 0}, {"&", 0}, {"&x5", 0},
      {"&H1 0", 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

// The conversion is correctly rounded however many digits are typed.
TEST(ParseNumber, RoundsLongDecimalsCorrectly) {
  EXPECT_EQ(ParseNumber("0.1000000000000000055511151231257827"), 0.1);
  EXPECT_EQ(ParseNumber("1" + std::string(900, '0') + "e-900"), 1.0);
  EXPECT_EQ(ParseNumber("0." + std::string(1000, '0') + "1e1001"), 1.0);
  EXPECT_EQ(ParseNumber(std::string(300, '0') + "7"), 7.0);
  EXPECT_EQ(ParseNumber("1.7976931348623157e308"), DBL_MAX);
  EXPECT_EQ(ParseNumber("4.9406564584124654e-324"), std::nextafter(0.0, 1.0));
  // Exactly halfway between 1 and the next double: a tie, to even. A
  // nonzero digit far beyond it breaks the tie upwards.
  const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
  EXPECT_EQ(ParseNumber(halfway), 1.0);
  EXPECT_EQ(ParseNumber(halfway + std::string(900, '0') + "1"), std::nextafter(1.0, 2.0));
}

TEST(ParseNumber, BeyondTheDoubleRangeIsAnOverflow) {
  // clang-format off
  const std::string cases[] = {
      "1e309", "-1e309", "1.8e308", "1e99999999999999999999", std::string(400, '9'),
      "&H" + std::string(300, 'F'), "&" + std::string(400, '7'),
  };
  // clang-format on
  for (const std::string& text : cases) {
    try {
      ParseNumber(text);
      ADD_FAILURE() << text.substr(0, 30) << " did not overflow";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind(), FaultKind::Overflow) << text.substr(0, 30);
    }
  }
}

TEST(ParseNumber, TooSmallForADoubleIsZero) {
  EXPECT_EQ(ParseNumber("1e-400"), 0);
  EXPECT_EQ(ParseNumber("-1e-99999999999"), 0);
  EXPECT_EQ(ParseNumber("0." + std::string(5000, '0') + "1"), 0);
}

TEST(ParseNumber, LongWholeNumbersStayInRange) {
  // 200 hexadecimal digits: 16^200 is still a double.
  const double value = ParseNumber("&H1" + std::string(200, '0'));
  EXPECT_EQ(value, std::ldexp(1.0, 800));
  EXPECT_EQ(ParseNumber("&O1" + std::string(300, '0')), std::ldexp(1.0, 900));
}

}  // namespace
}  // namespace keldrix
