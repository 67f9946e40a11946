// Reading a value: the text is taken apart by hand into its digits, its
// exponent and its prefix, then put back together as one plain decimal
// ("4k7" becomes "4.7e3") and converted once, so that every value is the
// double nearest to what was written, with no rounding of a multiplication
// by the prefix.
#include "analysis/engineering_value.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "analysis/ignoring_case.h"

namespace keldrix::analysis {
namespace {

constexpr std::string_view kMicroSign = "\xC2\xB5";    // µ U+00B5
constexpr std::string_view kGreekMu = "\xCE\xBC";      // μ U+03BC
constexpr std::string_view kOmega = "\xCE\xA9";        // Ω U+03A9
constexpr std::string_view kOhmSign = "\xE2\x84\xA6";  // Ω U+2126
constexpr std::string_view kDegreeSign = "\xC2\xB0";   // ° U+00B0

// An exponent this large in magnitude is outside any double whatever the
// digits; it also keeps the rebuilt text short.
constexpr int kLargestExponent = 9999;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

struct Prefix {
  std::string_view spelling;
  int exponent;
};

// "meg" before "m", so that 1meg is a megohm and not a milli-"eg".
constexpr Prefix kPrefixes[] = {
    {"f", -15}, {"p", -12}, {"n", -9}, {"u", -6}, {kMicroSign, -6}, {kGreekMu, -6},
    {"m", -3},  {"k", 3},   {"K", 3},  {"M", 6},  {"G", 9},         {"T", 12},
};

// The prefix `text` starts with, and its length; "meg" in any case first.
std::optional<Prefix> PrefixAt(std::string_view text) {
  if (StartsWithIgnoringCase(text, "meg")) return Prefix{text.substr(0, 3), 6};
  for (const Prefix& prefix : kPrefixes) {
    if (text.substr(0, prefix.spelling.size()) == prefix.spelling) return prefix;
  }
  return std::nullopt;
}

std::string_view PrefixName(int exponent) {
  switch (exponent) {
    case -15:
      return "femto";
    case -12:
      return "pico";
    case -9:
      return "nano";
    case -6:
      return "micro";
    case -3:
      return "milli";
    case 3:
      return "kilo";
    case 6:
      return "mega";
    case 9:
      return "giga";
    default:
      break;
  }
  return "tera";
}

// Every way a unit may be written; matched whole, ignoring case (the UTF-8
// signs have no case, so they match only as they are).
struct UnitSpellings {
  Unit unit;
  std::string_view spellings[4];
};

constexpr UnitSpellings kUnitSpellings[] = {
    {Unit::Ohm, {kOmega, kOhmSign, "ohm", "ohms"}},
    {Unit::Henry, {"H"}},
    {Unit::Farad, {"F"}},
    {Unit::Volt, {"V"}},
    {Unit::Ampere, {"A"}},
    {Unit::Hertz, {"Hz"}},
    {Unit::Degree, {kDegreeSign, "deg"}},
};

std::optional<Unit> UnitOfSpelling(std::string_view text) {
  for (const UnitSpellings& entry : kUnitSpellings) {
    for (std::string_view spelling : entry.spellings) {
      if (!spelling.empty() && SameIgnoringCase(text, spelling)) return entry.unit;
    }
  }
  return std::nullopt;
}

std::string Expected(Unit unit) {
  std::string expected = "expected a number such as ";
  switch (unit) {
    case Unit::Ohm:
      return expected + "470, 1.5k, 4k7, 2R2 or 10 kΩ";
    case Unit::Henry:
      return expected + "10m, 4u7 or 2.2 mH";
    case Unit::Farad:
      return expected + "100n, 4u7, 1e-6 or 22 pF";
    case Unit::Volt:
      return expected + "10, 1.5 or 230 V";
    case Unit::Ampere:
      return expected + "2, 150m or 1.5 A";
    case Unit::Hertz:
      return expected + "50, 1k, 2.5meg or 1 kHz";
    case Unit::Degree:
      return expected + "45, -30.5 or 90°";
    case Unit::None:
      break;
  }
  return expected + "5, 0.7 or 1e3";
}

// What may follow the number: nothing, a prefix, a unit, or both.
std::string SuffixRefusal(std::string_view suffix, Unit unit, bool prefixAllowed) {
  if (const auto other = UnitOfSpelling(suffix)) {
    if (unit == Unit::None) return "this value is a pure number, with no unit";
    return "the unit " + std::string(UnitSymbol(*other)) + " does not fit: expected " +
           std::string(UnitSymbol(unit));
  }
  if (!prefixAllowed && PrefixAt(suffix)) return "a value in degrees takes no prefix";
  if (suffix[0] == ',') return "the decimal point is \".\", not a comma";
  return "\"" + std::string(suffix) + "\" is not a prefix or unit; " + Expected(unit);
}

// Splits what follows the number into an optional prefix and an optional
// unit; the prefix's exponent is added to `exponent`. Every reading the
// tables allow is found: the unit alone, or a prefix with the unit or
// without. One is taken; two are refused naming both, as a capacitance
// "100f" (100 fF, or 100 F since a unit may be written in any case) is:
// a guess between them would be off by 10^15.
std::string ReadSuffix(std::string_view suffix, Unit unit, bool prefixAllowed, int& exponent) {
  if (suffix.empty()) return "";
  const bool asUnit = UnitOfSpelling(suffix) == unit;
  const auto prefix = prefixAllowed ? PrefixAt(suffix) : std::nullopt;
  const std::string_view rest = prefix ? suffix.substr(prefix->spelling.size()) : "";
  const bool asPrefix = prefix && (rest.empty() || UnitOfSpelling(rest) == unit);
  if (asUnit && asPrefix) {
    const std::string symbol(UnitSymbol(unit));
    return "\"" + std::string(suffix) + "\" could be the prefix " +
           std::string(PrefixName(prefix->exponent)) + " or the unit " + symbol + ": write " +
           std::string(prefix->spelling) + symbol + " for the one or " + symbol + " for the other";
  }
  if (asUnit) return "";
  if (asPrefix) {
    exponent += prefix->exponent;
    return "";
  }
  if (UnitOfSpelling(suffix) || !prefix) return SuffixRefusal(suffix, unit, prefixAllowed);
  return SuffixRefusal(rest, unit, prefixAllowed);
}

// A run of digits at `at`, moving `at` past it.
std::string_view Digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return text.substr(start, at - start);
}

EngineeringValue Refuse(std::string why) {
  return {0, std::move(why)};
}

}  // namespace

std::optional<Unit> UnitOfSymbol(std::string_view symbol) {
  for (const Unit unit : {Unit::Ohm, Unit::Henry, Unit::Farad, Unit::Volt, Unit::Ampere,
                          Unit::Hertz, Unit::Degree, Unit::None}) {
    if (UnitSymbol(unit) == symbol) return unit;
  }
  return std::nullopt;
}

std::string_view UnitSymbol(Unit unit) {
  switch (unit) {
    case Unit::Ohm:
      return kOmega;
    case Unit::Henry:
      return "H";
    case Unit::Farad:
      return "F";
    case Unit::Volt:
      return "V";
    case Unit::Ampere:
      return "A";
    case Unit::Hertz:
      return "Hz";
    case Unit::Degree:
      return kDegreeSign;
    case Unit::None:
      break;
  }
  return "";
}

EngineeringValue ParseEngineeringValue(std::string_view text, Unit unit) {
  if (text.empty()) return Refuse("empty; " + Expected(unit));
  const bool prefixAllowed = unit != Unit::Degree;
  std::size_t at = 0;
  std::string sign;
  if (text[0] == '+' || text[0] == '-') {
    if (text[0] == '-') sign = "-";
    ++at;
  }

  std::string_view whole, fraction;
  int exponent = 0;
  bool letterForPoint = false;
  if (unit == Unit::Ohm && at < text.size() && text[at] == 'R' && at + 1 < text.size() &&
      IsDigit(text[at + 1])) {
    // R47: the R stands for the point.
    ++at;
    fraction = Digits(text, at);
    letterForPoint = true;
  } else {
    whole = Digits(text, at);
    if (at < text.size() && text[at] == '.') {
      ++at;
      fraction = Digits(text, at);
    } else if (!whole.empty() && at < text.size()) {
      // 4k7, 2R2: a prefix letter (or R for ohms) between digits.
      const std::string_view rest = text.substr(at);
      const auto prefix = PrefixAt(rest);
      std::size_t letter = 0;
      int letterExponent = 0;
      if (prefix && prefixAllowed) {
        letter = prefix->spelling.size();
        letterExponent = prefix->exponent;
      } else if (unit == Unit::Ohm && rest[0] == 'R') {
        letter = 1;
      }
      if (letter > 0 && letter < rest.size() && IsDigit(rest[letter])) {
        at += letter;
        fraction = Digits(text, at);
        exponent = letterExponent;
        letterForPoint = true;
      } else if (unit == Unit::Ohm && rest == "R") {
        // 10R, 0R: a resistor's marking, the R a point with no digits after.
        at += 1;
        letterForPoint = true;
      }
    }
  }
  if (whole.empty() && fraction.empty()) return Refuse("not a number; " + Expected(unit));

  if (!letterForPoint && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t after = at + 1;
    bool negative = false;
    if (after < text.size() && (text[after] == '+' || text[after] == '-')) {
      negative = text[after] == '-';
      ++after;
    }
    const std::string_view digits = Digits(text, after);
    if (digits.empty()) return Refuse("the exponent has no digits; " + Expected(unit));
    long written = 0;
    for (char digit : digits) {
      written = written * 10 + (digit - '0');
      if (written > kLargestExponent) return Refuse("out of range");
    }
    exponent = static_cast<int>(negative ? -written : written);
    at = after;
  }

  std::size_t suffixStart = at;
  while (suffixStart < text.size() && text[suffixStart] == ' ') ++suffixStart;
  const std::string_view suffix = text.substr(suffixStart);
  if (suffixStart > at && suffix.empty()) return Refuse("ends in a space; " + Expected(unit));
  if (letterForPoint) {
    // The letter was the prefix: only a unit may follow.
    if (!suffix.empty() && UnitOfSpelling(suffix) != unit) {
      if (!UnitOfSpelling(suffix) && PrefixAt(suffix)) {
        return Refuse("a second prefix after the letter that stands for the point");
      }
      return Refuse(SuffixRefusal(suffix, unit, true));
    }
  } else if (std::string why = ReadSuffix(suffix, unit, prefixAllowed, exponent); !why.empty()) {
    return Refuse(std::move(why));
  }

  // One plain decimal, converted once. Nothing sets the numeric locale, so
  // the point is '.'.
  std::string plain = sign;
  plain.append(whole.empty() ? "0" : whole);
  plain += '.';
  plain.append(fraction);
  plain += 'e';
  plain += std::to_string(exponent);
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(plain.c_str(), &end);
  if (std::isinf(value)) return Refuse("out of range");
  if (errno == ERANGE) return Refuse("too small to tell from zero");
  return {value, ""};
}

std::optional<double> PercentFraction(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.back() == '%') text.remove_suffix(1);
  const EngineeringValue read = ParseEngineeringValue(text, Unit::None);
  if (!read.Read() || text.find_first_not_of("0123456789.eE+- ") != std::string_view::npos) {
    return std::nullopt;
  }
  return read.value / 100;
}

}  // namespace keldrix::analysis
