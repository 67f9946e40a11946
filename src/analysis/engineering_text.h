// Numbers written for people and for programs: a value with a number of
// significant digits and an SI prefix ("1.500 kΩ"), and the shortest text
// that reads back to the same double ("0.1", "1e-06") for JSON and CSV.
#pragma once

#include <string>
#include <string_view>

namespace keldrix::analysis {

inline constexpr int kFewestDigits = 1, kMostDigits = 15;

// `value` to `digits` significant digits (1 to 15) with the SI prefix that
// puts the number from 1 up to 1000 (p n µ m, k M G T), then `unit` after a
// space: "1.500 kΩ", "-16.00 var", "62.83 Ω". Degrees take no prefix and
// no space ("-36.87°"); so does a pure number (empty unit): "0.7071".
// Outside the prefixes' range, or for a pure number outside 1e-4 to 1e6,
// an exponent is written: "1.000e-15 F", "3.162e+07". Zero is "0 Ω".
std::string FormatEngineering(double value, int digits, std::string_view unit);
// The same text appended to `out`, for writers of long tables: no
// allocation beyond `out`'s own growth.
void AppendEngineering(std::string& out, double value, int digits, std::string_view unit);

// A value rounded once to `count` significant digits (1 to 15), as
// printf's "%.*e" rounds it: -1234.56 at four digits is negative, "1235"
// and exponent 3; a value exactly halfway goes to the even digit.
struct SignificantDigits {
  bool negative = false;
  int count = 0;
  char digits[kMostDigits] = {};
  int exponent = 0;
};
// `value` finite and not zero; `digits` is clamped to 1 to 15.
SignificantDigits RoundToSignificant(double value, int digits);

// The shortest decimal text that reads back to exactly `value` (finite);
// "0" for either zero, since a report that shows "-0" only puzzles.
std::string ShortestText(double value);
// The same text appended to `out`, for writers that build long outputs.
void AppendShortestText(std::string& out, double value);

// The same text made through printf's exact conversions, for a standard
// library without floating-point to_chars (the web pages' compiler):
// the fewest significant digits that read back, written in the shorter
// of the fixed and the exponent forms, the fixed one on a tie.
std::string ShortestTextByPrintf(double value);

}  // namespace keldrix::analysis
