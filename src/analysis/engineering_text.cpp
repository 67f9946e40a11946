// Significant digits are counted after the prefix is chosen, and the
// prefix is chosen again when rounding carries the number to 1000
// (999.96 at four digits is "1.000 k", not "1000").
#include "analysis/engineering_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace keldrix::analysis {
namespace {

constexpr std::string_view kDegree = "\xC2\xB0";

struct SiPrefix {
  int exponent;
  std::string_view letter;
};

constexpr SiPrefix kSiPrefixes[] = {
    {-12, "p"}, {-9, "n"}, {-6, "\xC2\xB5"}, {-3, "m"}, {0, ""},
    {3, "k"},   {6, "M"},  {9, "G"},         {12, "T"},
};

double Rounded(double value, int digits);

// `value` with `digits` significant digits, fixed-point; the digits are
// counted on the rounded value, so 0.99996 at four digits is "1.000".
std::string Fixed(double value, int digits) {
  const double magnitude = std::fabs(Rounded(value, digits));
  const int whole = magnitude == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
  const int decimals = std::max(0, digits - 1 - whole);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Scientific(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  return text;
}

// The value rounded to `digits` significant digits, for choosing the
// prefix after rounding.
double Rounded(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  return std::strtod(text, nullptr);
}

}  // namespace

std::string FormatEngineering(double value, int digits, std::string_view unit) {
  digits = std::clamp(digits, kFewestDigits, kMostDigits);
  if (!std::isfinite(value)) return std::string(value > 0 ? "inf" : value < 0 ? "-inf" : "nan");
  const bool plain = unit.empty() || unit == kDegree;
  const std::string after = plain ? std::string(unit) : " " + std::string(unit);
  if (value == 0) return "0" + after;
  const double magnitude = std::fabs(Rounded(value, digits));
  if (plain) {
    const bool fits = magnitude >= 1e-4 && magnitude < 1e6;
    return (fits ? Fixed(value, digits) : Scientific(value, digits)) + after;
  }
  const int exponent = static_cast<int>(std::floor(std::log10(magnitude) / 3)) * 3;
  for (const SiPrefix& prefix : kSiPrefixes) {
    if (prefix.exponent != exponent) continue;
    const double scaled = value / std::pow(10.0, exponent);
    return Fixed(scaled, digits) + " " + std::string(prefix.letter) + std::string(unit);
  }
  return Scientific(value, digits) + after;
}

std::string ShortestText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace keldrix::analysis
