// The value is rounded once, by printing it with an exponent to the digits
// asked for; the prefix is chosen from that exponent and the point moved
// within the digits, so 999.96 at four digits becomes "1.000e+03" and then
// "1.000 k", and no division by a power of ten rounds the digits again.
#include "analysis/engineering_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace keldrix::analysis {
namespace {

constexpr std::string_view kDegree = "\xC2\xB0";

struct SiPrefix {
  int exponent;
  std::string_view letter;
};

constexpr SiPrefix kSiPrefixes[] = {
    {-15, "f"}, {-12, "p"}, {-9, "n"}, {-6, "\xC2\xB5"}, {-3, "m"},
    {0, ""},    {3, "k"},   {6, "M"},  {9, "G"},         {12, "T"},
};

// Where the standard library has floating-point to_chars (not every one
// the web page is built with does), it is used for speed; otherwise the C
// library prints the same digits. Nothing sets the numeric locale, so the
// point is '.' either way.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define KELDRIX_FLOATING_TO_CHARS 1
#endif

// `value` as "-1.235e+03" with `decimals` digits after the point; returns
// the end of the text.
const char* Scientific(char* text, std::size_t size, double value, int decimals) {
#ifdef KELDRIX_FLOATING_TO_CHARS
  return std::to_chars(text, text + size, value, std::chars_format::scientific, decimals).ptr;
#else
  const int length = std::snprintf(text, size, "%.*e", decimals, value);
  return text + length;
#endif
}

// A value rounded to its significant digits: "-1.235e+03" taken apart.
struct RoundedValue {
  std::string scientific;  // as printed
  bool negative = false;
  std::string digits;  // "1235"
  int exponent = 0;    // 3
};

RoundedValue Round(double value, int digits) {
  char text[64];
  const char* end = Scientific(text, sizeof text, value, digits - 1);
  RoundedValue rounded;
  rounded.scientific.assign(text, static_cast<std::size_t>(end - text));
  const char* at = text;
  if (*at == '-') {
    rounded.negative = true;
    ++at;
  }
  for (; *at != 'e'; ++at) {
    if (*at != '.') rounded.digits += *at;
  }
  ++at;
  const bool negativeExponent = *at == '-';
  int exponent = 0;
  for (++at; at < end; ++at) exponent = exponent * 10 + (*at - '0');
  rounded.exponent = negativeExponent ? -exponent : exponent;
  return rounded;
}

// The digits with the point after the first `whole` of them (1 or more),
// padded with zeros where there are fewer; or, for `whole` below 1, after
// 1 − whole leading zeros ("0.00123").
std::string PlacePoint(const RoundedValue& rounded, int whole) {
  std::string text = rounded.negative ? "-" : "";
  const auto count = static_cast<int>(rounded.digits.size());
  if (whole <= 0) {
    return text + "0." + std::string(static_cast<std::size_t>(-whole), '0') + rounded.digits;
  }
  if (whole >= count) {
    return text + rounded.digits + std::string(static_cast<std::size_t>(whole - count), '0');
  }
  const auto split = static_cast<std::size_t>(whole);
  return text + rounded.digits.substr(0, split) + "." + rounded.digits.substr(split);
}

}  // namespace

std::string FormatEngineering(double value, int digits, std::string_view unit) {
  digits = std::clamp(digits, kFewestDigits, kMostDigits);
  if (!std::isfinite(value)) return std::string(value > 0 ? "inf" : value < 0 ? "-inf" : "nan");
  const bool plain = unit.empty() || unit == kDegree;
  const std::string after = plain ? std::string(unit) : " " + std::string(unit);
  if (value == 0) return "0" + after;
  const RoundedValue rounded = Round(value, digits);
  if (plain) {
    const bool fits = rounded.exponent >= -4 && rounded.exponent < 6;
    return (fits ? PlacePoint(rounded, rounded.exponent + 1) : rounded.scientific) + after;
  }
  // The prefix's exponent: the multiple of three at or below the value's.
  const int exponent =
      rounded.exponent >= 0 ? rounded.exponent / 3 * 3 : -((2 - rounded.exponent) / 3 * 3);
  for (const SiPrefix& prefix : kSiPrefixes) {
    if (prefix.exponent != exponent) continue;
    return PlacePoint(rounded, rounded.exponent - exponent + 1) + " " + std::string(prefix.letter) +
           std::string(unit);
  }
  return rounded.scientific + after;
}

std::string ShortestText(double value) {
  if (value == 0) return "0";  // either zero: no report shows "-0"
#ifdef KELDRIX_FLOATING_TO_CHARS
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
#else
  return ShortestTextByPrintf(value);
#endif
}

void AppendShortestText(std::string& out, double value) {
  if (value == 0) {
    out += '0';  // either zero, as ShortestText writes it
    return;
  }
#ifdef KELDRIX_FLOATING_TO_CHARS
  char text[32];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
#else
  out += ShortestTextByPrintf(value);
#endif
}

namespace {

// The `count`-digit decimal that reads back to `magnitude`, as its digits
// and the power of ten of its last one: printf's nearest, or where that
// misses (just above a power of two, where the doubles below lie closer)
// the one next to it; nothing when no `count`-digit decimal reads back.
std::optional<std::pair<unsigned long long, int>> DigitsThatReadBack(double magnitude, int count) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
  const char* e = std::strchr(text, 'e');
  std::string nearest(text, static_cast<std::size_t>(e - text));
  nearest.erase(std::remove(nearest.begin(), nearest.end(), '.'), nearest.end());
  const int scale = std::atoi(e + 1) - (count - 1);
  const unsigned long long middle = std::strtoull(nearest.c_str(), nullptr, 10);
  for (const long long step : {0LL, -1LL, 1LL}) {
    const unsigned long long candidate = middle + static_cast<unsigned long long>(step);
    if (candidate == 0) continue;
    std::snprintf(text, sizeof text, "%llue%d", candidate, scale);
    if (std::strtod(text, nullptr) == magnitude) return std::make_pair(candidate, scale);
  }
  return std::nullopt;
}

}  // namespace

std::string ShortestTextByPrintf(double value) {
  // The fewest significant digits d1 d2 ... dn, value = d1.d2...dn × 10^exponent,
  // that read back. A count that reads back stays enough with one digit
  // more (a zero appended), so the fewest is found by halving; a computed
  // value mostly needs 16 or 17, which are tried first.
  constexpr int kMostSignificant = 17;  // always enough for a double
  const double magnitude = std::fabs(value);
  std::string digits = "0";
  int exponent = 0;
  char text[48];
  if (magnitude != 0) {
    std::optional<std::pair<unsigned long long, int>> found;
    int fewest = 1, most = kMostSignificant;
    if (auto sixteen = DigitsThatReadBack(magnitude, kMostSignificant - 1)) {
      found = sixteen;
      most = kMostSignificant - 1;
    } else {
      fewest = kMostSignificant;
    }
    while (fewest < most) {
      const int middle = (fewest + most) / 2;
      if (auto fits = DigitsThatReadBack(magnitude, middle)) {
        found = fits;
        most = middle;
      } else {
        fewest = middle + 1;
      }
    }
    if (!found) found = DigitsThatReadBack(magnitude, kMostSignificant);
    digits = std::to_string(found->first);
    exponent = found->second + static_cast<int>(digits.size()) - 1;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  const std::string sign = std::signbit(value) ? "-" : "";
  const int count = static_cast<int>(digits.size());
  std::snprintf(text, sizeof text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  const std::string scientific =
      sign + digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + text;
  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= count) {
    // A whole number is written with all its digits, as to_chars does:
    // 2^55 is 36028797018963968, not 36028797018963970.
    fixed = std::string(static_cast<std::size_t>(exponent + 1), '0');
    if (fixed.size() <= scientific.size()) {
      std::snprintf(text, sizeof text, "%.0f", magnitude);
      fixed = text;
    }
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  fixed = sign + fixed;
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace keldrix::analysis
