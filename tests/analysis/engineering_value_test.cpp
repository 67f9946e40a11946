// The value syntax as a table: what each form reads as, and what is refused
// with which reason. Values are compared exactly: a value must be the double
// nearest to what was written, not a product rounded on the way.
#include "analysis/engineering_value.h"

#include <gtest/gtest.h>

#include "analysis/design.h"
#include "analysis/frequency_sweep.h"

namespace keldrix::analysis {
namespace {

// One row: the text as typed, the unit the field expects, and the exact double it must read as.
struct Accepted {
  const char* text;
  Unit unit;
  double value;
};

const Accepted kAccepted[] = {
    {"1k5", Unit::Ohm, 1500},
    {"4k7", Unit::Ohm, 4700},
    {"2R2", Unit::Ohm, 2.2},
    {"R47", Unit::Ohm, 0.47},
    {"4.75k", Unit::Ohm, 4750},
    {"12.1k", Unit::Ohm, 12100},
    {"1meg", Unit::Ohm, 1e6},
    {"2.2MEG", Unit::Ohm, 2.2e6},
    {"4meg7", Unit::Ohm, 4.7e6},
    {"10 kΩ", Unit::Ohm, 1e4},
    {"10k\u2126", Unit::Ohm, 1e4},  // the ohm sign
    {"220OHM", Unit::Ohm, 220},
    {"0", Unit::Ohm, 0},
    {"10mH", Unit::Henry, 0.01},
    {"4u7", Unit::Henry, 4.7e-6},
    {"2.2 mh", Unit::Henry, 2.2e-3},
    {"1uF", Unit::Farad, 1e-6},
    {"1µF", Unit::Farad, 1e-6},  // micro sign
    {"1μ", Unit::Farad, 1e-6},   // Greek mu
    {"100n", Unit::Farad, 100e-9},
    {"22pf", Unit::Farad, 22e-12},
    {".47", Unit::Farad, 0.47},  // a plain number, not millionths
    {"2.2e-6", Unit::Farad, 2.2e-6},
    {"1E-3", Unit::Farad, 1e-3},
    {"5.", Unit::Volt, 5},
    {"+230V", Unit::Volt, 230},
    {"1.5e3m", Unit::Volt, 1.5},
    {"1kHz", Unit::Hertz, 1000},
    {"1MHz", Unit::Hertz, 1e6},
    {"1mhz", Unit::Hertz, 1e-3},  // the prefix keeps its case
    {"5.033k", Unit::Hertz, 5033},
    {"2.5G", Unit::Hertz, 2.5e9},
    {"1K", Unit::Hertz, 1000},
    {"150mA", Unit::Ampere, 0.15},
    {"-45.9", Unit::Degree, -45.9},
    {"90°", Unit::Degree, 90},
    {"30deg", Unit::Degree, 30},
    {"1e3", Unit::None, 1000},
    {"0.707", Unit::None, 0.707},
    {"2k", Unit::None, 2000},
    // femto and tera; a resistor's marking with the point at its end.
    {"100fF", Unit::Farad, 100e-15},
    {"4f7", Unit::Farad, 4.7e-15},
    {"100F", Unit::Farad, 100},
    {"1f", Unit::Henry, 1e-15},
    {"2.5T", Unit::Hertz, 2.5e12},
    {"1TH", Unit::Henry, 1e12},
    {"10R", Unit::Ohm, 10},
    {"0R", Unit::Ohm, 0},
};

TEST(EngineeringValue, ReadsEveryForm) {
  for (const Accepted& row : kAccepted) {
    const EngineeringValue read = ParseEngineeringValue(row.text, row.unit);
    // An empty refusal is the sign of success, so it is checked along with the value.
    EXPECT_EQ(read.refusal, "") << row.text;
    EXPECT_EQ(read.value, row.value) << row.text;
  }
}

// 0.1 + 0.2 style drift: 4.7 × 1000 and 1.5 × 1e-9 by multiplication are
// not always the double nearest the written value.
TEST(EngineeringValue, IsTheDoubleNearestToTheText) {
  // The expected literals are converted straight from decimal, so the parser has to apply the
  // prefix to the written exponent, or do something equally exact, to match them to the last bit.
  EXPECT_EQ(ParseEngineeringValue("1.1n", Unit::Farad).value, 1.1e-9);
  EXPECT_EQ(ParseEngineeringValue("3u3", Unit::Henry).value, 3.3e-6);
  EXPECT_EQ(ParseEngineeringValue("0.3p", Unit::Farad).value, 0.3e-12);
}

struct Refused {
  const char* text;
  Unit unit;
  const char* reason;  // a part of the refusal
};

const Refused kRefused[] = {
    {"1x5", Unit::Ohm, "\"x5\" is not a prefix or unit"},
    {"10mF", Unit::Henry, "the unit F does not fit: expected H"},
    {"1,5k", Unit::Hertz, "not a comma"},
    {"1,5", Unit::Ohm, "not a comma"},
    {"", Unit::Ohm, "empty"},
    {"k", Unit::Ohm, "not a number"},
    {".", Unit::Volt, "not a number"},
    {"-", Unit::Volt, "not a number"},
    {"inf", Unit::Volt, "not a number"},
    {"nan", Unit::Volt, "not a number"},
    {"1e", Unit::Farad, "the exponent has no digits"},
    {"1e+", Unit::Farad, "the exponent has no digits"},
    {"1e999", Unit::Farad, "out of range"},
    {"1e99999999999", Unit::Farad, "out of range"},
    {"1e300G", Unit::Farad, "out of range"},
    {"1e-400", Unit::Farad, "too small"},
    {"0x10", Unit::Ohm, "\"x10\" is not a prefix or unit"},
    {"2R2", Unit::Volt, "\"R2\" is not a prefix or unit"},
    {"1R", Unit::Volt, "\"R\" is not a prefix or unit"},
    {"1kR", Unit::Ohm, "\"R\" is not a prefix or unit"},
    {"100f", Unit::Farad,
     "\"f\" could be the prefix femto or the unit F: write fF for the one or F"},
    {"1 f", Unit::Farad, "could be the prefix femto or the unit F"},
    {"1t", Unit::Hertz, "\"t\" is not a prefix or unit"},
    {"1kk", Unit::Ohm, "\"k\" is not a prefix or unit"},
    {"4k7k", Unit::Ohm, "a second prefix"},
    {"1.5k5", Unit::Ohm, "\"5\" is not a prefix or unit"},
    {"4k7H", Unit::Ohm, "the unit H does not fit"},
    {"10 ", Unit::Volt, "ends in a space"},
    {" 10", Unit::Volt, "not a number"},
    {"1kHz", Unit::Ohm, "the unit Hz does not fit"},
    {"5V", Unit::None, "a pure number, with no unit"},
    {"4k7", Unit::Degree, "takes no prefix"},
    {"45m", Unit::Degree, "takes no prefix"},
    {"1 2", Unit::Volt, "\"2\" is not a prefix or unit"},
};

TEST(EngineeringValue, RefusesWithTheReason) {
  for (const Refused& row : kRefused) {
    const EngineeringValue read = ParseEngineeringValue(row.text, row.unit);
    EXPECT_FALSE(read.Read()) << row.text << " read as " << read.value;
    // Only a part of the message is matched, so the text around the reason may change without
    // breaking a row; the reason itself may not.
    EXPECT_NE(read.refusal.find(row.reason), std::string::npos) << row.text << ": " << read.refusal;
  }
}

TEST(EngineeringValue, ARefusalOfAnUnreadableTextSaysWhatWasExpected) {
  // The examples in the message belong to the expected unit: a field for henries suggests inductor
  // values.
  EXPECT_NE(ParseEngineeringValue("abc", Unit::Henry).refusal.find("10m, 4u7 or 2.2 mH"),
            std::string::npos);
}

// Every table that names a value's unit by its symbol reads it by the one
// rule: each symbol is some unit's, so no value is read as a pure number by
// accident of a spelling.
TEST(UnitOfSymbol, EveryTablesUnitIsOneOfTheUnits) {
  for (const Unit unit : {Unit::Ohm, Unit::Henry, Unit::Farad, Unit::Volt, Unit::Ampere,
                          Unit::Hertz, Unit::Degree, Unit::None}) {
    EXPECT_EQ(UnitOfSymbol(UnitSymbol(unit)), unit);
  }
  EXPECT_EQ(UnitOfSymbol("ohm"), std::nullopt);
  for (const Swept swept : {Swept::Frequency, Swept::Resistance, Swept::Inductance,
                            Swept::Capacitance, Swept::Voltage}) {
    EXPECT_TRUE(UnitOfSymbol(SweptUnit(swept))) << SweptUnit(swept);
  }
  EXPECT_EQ(SweptValueUnit(Swept::Resistance), Unit::Ohm);
  for (const DesignInputInfo& input : AllDesignInputs()) {
    EXPECT_TRUE(UnitOfSymbol(input.unit)) << input.name << " " << input.unit;
  }
}

}  // namespace
}  // namespace keldrix::analysis
