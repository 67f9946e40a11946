// Values typed on the command line: the fields' widths, letters, limits
// and refusals, and the NAME=VALUE words of a circuit.
#include "cli/screen/typed_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/screen/circuit_arguments.h"

namespace keldrix::cli {
namespace {

struct Typing {
  CircuitValue value;
  const char* text;
  float number;         // when accepted
  const char* refusal;  // a word of the reason when refused, else ""
};

TEST(TypeIntoField, TakesAndRefusesAsTheFieldsDo) {
  const Typing cases[] = {
      {CircuitValue::Resistance, "2.2k", 2200, ""},
      {CircuitValue::Resistance, "1m", 1e6f, ""},  // mega for resistance
      {CircuitValue::Resistance, "0.0", 0, ""},    // only a bare 0 is refused
      {CircuitValue::Resistance, "0", 0, "0 is not a value"},
      {CircuitValue::Resistance, "", 0, "empty"},
      {CircuitValue::Resistance, "10000", 0, "4 characters"},
      {CircuitValue::Frequency, "1.25k", 1250, ""},
      {CircuitValue::Frequency, "-50", -50, ""},
      {CircuitValue::Inductance, "10m", 0.01f, ""},  // milli for inductance
      {CircuitValue::Inductance, "2u", 2e-6f, ""},
      {CircuitValue::Inductance, "  5", 5, ""},  // leading blanks trimmed
      {CircuitValue::Inductance, "x1", 0, "must start with a digit"},
      {CircuitValue::Inductance, "   ", 0, "empty"},
      {CircuitValue::Capacitance, "1000p", 1000 / 999999995904.0, ""},
      {CircuitValue::Capacitance, ".47", 4.7e-7f, ""},  // millionths
      {CircuitValue::Capacitance, "9e99", 0, "single-precision"},
      {CircuitValue::Voltage, "600", 600, ""},
      {CircuitValue::Voltage, "601", 0, "600 V"},
      {CircuitValue::Voltage, "120m", 0.12f, ""},
      {CircuitValue::Voltage, "1\t2", 0, "control character"},
  };
  for (const Typing& c : cases) {
    const TypedValue typed = TypeIntoField(c.text, RulesOf(c.value));
    if (*c.refusal == '\0') {
      EXPECT_EQ(typed.refusal, "") << c.text;
      EXPECT_EQ(typed.number, static_cast<float>(c.number)) << c.text;
    } else {
      EXPECT_NE(typed.refusal.find(c.refusal), std::string::npos)
          << c.text << " gave \"" << typed.refusal << "\"";
    }
  }
}

TEST(TypeIntoField, CountsTheFieldsCellsNotUtf8Bytes) {
  // µ is one cell of code page 437, two bytes of UTF-8.
  const TypedValue typed = TypeIntoField("4.7µ", RulesOf(CircuitValue::Inductance));
  EXPECT_EQ(typed.refusal, "");
  EXPECT_EQ(typed.text, "4.7\xE6");
}

TEST(CircuitArguments, NeedsEachValueOfTheKindOnceAndNoOther) {
  struct Case {
    std::vector<std::string> words;
    const char* error;  // a word of the error, "" when accepted
  };
  const Case cases[] = {
      {{"r=100", "l=10m", "V=1", "f=50"}, ""},  // names in any case and order
      {{"R=100", "L=10m", "V=1"}, "needs F="},
      {{"R=100", "L=10m", "V=1", "F=50", "C=1u"}, "has no capacitance"},
      {{"R=100", "R=200", "L=10m", "V=1", "F=50"}, "given twice"},
      {{"R=100", "L=10m", "V=1", "F=50", "Q=1"}, "NAME=VALUE"},
      {{"R100", "L=10m", "V=1", "F=50"}, "NAME=VALUE"},
      {{"R=100", "L=10m", "V=700", "F=50"}, "V=700"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto inputs = CircuitArguments(CircuitKind::SeriesRL, c.words, true, error);
    if (*c.error == '\0') {
      ASSERT_TRUE(inputs) << error;
      EXPECT_EQ(inputs->resistance, 100);
      EXPECT_EQ(inputs->inductance, 0.01f);
      EXPECT_EQ(inputs->frequency, 50);
      EXPECT_EQ(inputs->inductanceText, "10m");
    } else {
      EXPECT_FALSE(inputs);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(CircuitArguments, ASweepRefusesAFrequencyOfItsOwn) {
  std::string error;
  EXPECT_TRUE(CircuitArguments(CircuitKind::SeriesRC, {"R=1k", "C=1u", "V=5"}, false, error));
  EXPECT_FALSE(
      CircuitArguments(CircuitKind::SeriesRC, {"R=1k", "C=1u", "V=5", "F=1k"}, false, error));
  EXPECT_NE(error.find("--from"), std::string::npos) << error;
}

}  // namespace
}  // namespace keldrix::cli
