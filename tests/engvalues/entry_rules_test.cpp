// The acceptance and scaling rules of the two entry routines.
#include "engvalues/entry_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolkit/fault.h"

namespace keldrix {
namespace {

// An empty optional never equals a stored 0, so the tables can tell a refused text from one
// accepted as zero.
constexpr std::optional<float> kRefused = std::nullopt;

// Of these rows only the exact texts "0" and "" are refused; "00", " 0" and even "abc" are
// accepted as 0. A letter scales only as the last character: "1k" gives 1000, but "1k " gives 1.
TEST(MultipleEntry, ScalesByKiloAndMegaAndRefusesZeroAndEmpty) {
  // clang-format off
  const struct {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {"1k", 1000},       {"2.2M", 2200000}, {"2.2m", 2200000}, {"4.7K", 4700},
      {"10", 10},         {"0", kRefused},   {"", kRefused},    {"0.0", 0},
      {"-470", -470},     {"1e3k", 1e6f},    {"3.3kx", 3.3f},   {" 0", 0},
      {"00", 0},          {"abc", 0},        {"-5", -5},        {"k", 0},
      {"1k ", 1},         {" 1.5k", 1500},   {"&H10k", 16000},  {"1e-50", 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(MultipleEntryValue(c.text), c.value) << '"' << c.text << '"';
  }
}

// Blanks are cut from the front only, so "4.7u " still ends in a blank and stays 4.7. After a
// minus the letter is ignored: "-4.7m" gives -4.7.
TEST(SubmultipleEntry, ScalesByItsLettersAndTheLeadingCharacter) {
  // clang-format off
  const struct {
    const char* text;
    std::optional<float> value;
    const char* trimmed;
  } cases[] = {
      {"100p", 0x1.b7cdfep-34f, "100p"},  // 100 / 999999995904
      {"22n", 2.2e-8f, "22n"},
      {"4.7u", 4.7e-6f, "4.7u"},
      {"4.7U", 4.7e-6f, "4.7U"},
      {"3.3M", .0033f, "3.3M"},
      {"3.3m", .0033f, "3.3m"},
      {"47N", 4.7e-8f, "47N"},
      {"0", 0, "0"},
      {"  12", 12, "12"},
      {"12  ", 12, "12  "},
      {" 5u", 5e-6f, "5u"},
      // A leading point: the letter scales it; without one it is micro.
      {".5", 5e-7f, ".5"},
      {".47", 4.7e-7f, ".47"},
      {".5m", 5e-4f, ".5m"},
      {".47u", 4.7e-7f, ".47u"},
      {".47U", 4.7e-7f, ".47U"},
      {".1n", 1e-10f, ".1n"},
      {".1M", 1e-4f, ".1M"},
      {".5uH", 5e-7f, ".5uH"},
      {"-.5u", -.5f, "-.5u"},
      {"-4.7m", -4.7f, "-4.7m"},
      {"-", 0, "-"},
      {"4.7uH", 4.7f, "4.7uH"},
      {"4.7u ", 4.7f, "4.7u "},
      {"x1", kRefused, "x1"},
      {"+5", kRefused, "+5"},
      {"u5", kRefused, "u5"},
      {"&H10", kRefused, "&H10"},
      {"\t5", kRefused, "\t5"},
      {"", kRefused, ""},
      {"   ", kRefused, ""},
      {"1e-50", 0, "1e-50"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The routine trims its argument in place, so each row needs a string of its own.
    std::string text = c.text;
    EXPECT_EQ(SubmultipleEntryValue(text), c.value) << '"' << c.text << '"';
    // Refused texts are trimmed too: "   " comes back empty.
    EXPECT_EQ(text, c.trimmed);
  }
}

// The pico divisor is the single nearest 10^12, not 10^12 itself: 6.8p
// rounds to a different single with the exact power of ten.
TEST(SubmultipleEntry, PicoDividesByTheSingleNearestTenToTheTwelfth) {
  std::string text = "6.8p";
  EXPECT_EQ(SubmultipleEntryValue(text), 0x1.de81eap-38f);
  EXPECT_NE(0x1.de81eap-38f, static_cast<float>(6.8 / 1e12));
}

TEST(EntryRules, ValuesBeyondTheSingleRangeOverflow) {
  // "1E38k" reads as 1E38, which a single can hold, and overflows only once multiplied to 1E41.
  const char* multiple[] = {"1E38k", "1E35M", "-1E35m", "4e38", "1e400"};
  for (const char* text : multiple) {
    try {
      MultipleEntryValue(text);
      // Reached only when the call returns, so a missing overflow fails instead of passing
      // unnoticed.
      ADD_FAILURE() << text << " did not overflow";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind(), FaultKind::Overflow) << text;
    }
  }
  // Scaling down does not rescue these: ".1e50" is 1e49, and a millionth of it, 1e43, is still too
  // large.
  const char* submultiple[] = {"4e38", "-4e38", ".1e50", "1e44m", "1e400p"};
  for (const char* text : submultiple) {
    std::string entry = text;
    try {
      SubmultipleEntryValue(entry);
      ADD_FAILURE() << text << " did not overflow";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.kind(), FaultKind::Overflow) << text;
    }
  }
  // The largest single itself is no overflow.
  EXPECT_EQ(MultipleEntryValue("3.4028234e38"), 0x1.fffffep+127f);
}

}  // namespace
}  // namespace keldrix
