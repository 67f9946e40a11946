// The value is rounded once, to the digits asked for, as printf's "%.*e"
// rounds it; the prefix is chosen from that rounding's exponent and the
// point moved within the digits, so 999.96 at four digits becomes 1000e0
// and then "1.000 k", and no division by a power of ten rounds the digits
// again. Reports write tens of thousands of these, so the text is built in
// a small buffer of the caller's, with no allocation and no printf.
#include "analysis/engineering_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;

// The rounding without printf, for a magnitude whose scaling to `digits`
// whole digits is one multiplication or division by an exact power of
// ten. That one operation is correctly rounded, so its result lies on the
// same side as the true product of every number a double holds, the
// halves between whole numbers included: unless it lands on a half
// itself (a true tie, or a product too close to one to tell), rounding it
// to the nearest whole number gives the true digits. On a half it gives
// up, and printf decides.
bool RoundByScaling(double magnitude, int digits, SignificantDigits& rounded) {
  std::uint64_t bits = 0;  // (the web pages' library has no std::bit_cast)
  std::memcpy(&bits, &magnitude, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // below the normal doubles
  // floor(log10(magnitude)), or one below it: the first guess from the
  // power of two (78913 / 2^18 is log10(2) rounded down), put right by the
  // scaled value's size.
  int exponent = ((biased - 1023) * 78913) >> 18;
  for (int tries = 0; tries < 2; ++tries) {
    const int scale = digits - 1 - exponent;
    if (scale > kLargestExactPower || scale < -kLargestExactPower) return false;
    const double scaled =
        scale >= 0 ? magnitude * kExactPowers[scale] : magnitude / kExactPowers[-scale];
    if (scaled >= kExactPowers[digits]) {
      ++exponent;
      continue;
    }
    // Both exact: scaled is below 10^15, so its whole part fits the
    // integer and the difference needs no rounding.
    auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (fraction == 0.5) return false;
    if (fraction > 0.5) ++whole;
    const auto least = static_cast<std::uint64_t>(kExactPowers[digits - 1]);
    if (whole < least) return false;
    if (whole == least * 10) {  // 9.9996 to four digits: 10.00
      whole = least;
      ++exponent;
    }
    for (int k = digits - 1; k >= 0; --k) {
      rounded.digits[k] = static_cast<char>('0' + whole % 10);
      whole /= 10;
    }
    rounded.exponent = exponent;
    return true;
  }
  return false;
}

// The rounding by the C library (or to_chars, which prints the same).
void RoundByPrinting(double magnitude, int digits, SignificantDigits& rounded) {
  char text[64];
#ifdef KELDRIX_FLOATING_TO_CHARS
  const char* end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, digits - 1)
          .ptr;
#else
  const char* end = text + std::snprintf(text, sizeof text, "%.*e", digits - 1, magnitude);
#endif
  const char* at = text;
  int count = 0;
  for (; *at != 'e'; ++at) {
    if (*at != '.') rounded.digits[count++] = *at;
  }
  ++at;
  const bool negativeExponent = *at == '-';
  int exponent = 0;
  for (++at; at < end; ++at) exponent = exponent * 10 + (*at - '0');
  rounded.exponent = negativeExponent ? -exponent : exponent;
}

// The digits held with room after them, so that each piece of them is
// copied as one fixed-size block (no library call for a few bytes); the
// writers below put at most 3 leading zeros or 5 trailing ones, so every
// text stays within kTextSize.
struct PaddedDigits {
  explicit PaddedDigits(const SignificantDigits& rounded) {
    std::memcpy(text, rounded.digits, kMostDigits);
  }
  char text[kMostDigits + 16] = {};
};
constexpr std::size_t kTextSize = 64;

// Writes the digits as "-1.235e+03", printf's form; returns the end.
char* WriteScientific(char* at, const SignificantDigits& rounded) {
  const PaddedDigits digits(rounded);
  if (rounded.negative) *at++ = '-';
  *at++ = digits.text[0];
  if (rounded.count > 1) {
    *at++ = '.';
    std::memcpy(at, digits.text + 1, 16);
    at += rounded.count - 1;
  }
  *at++ = 'e';
  *at++ = rounded.exponent < 0 ? '-' : '+';
  const int power = std::abs(rounded.exponent);
  if (power >= 100) *at++ = static_cast<char>('0' + power / 100);
  *at++ = static_cast<char>('0' + power / 10 % 10);
  *at++ = static_cast<char>('0' + power % 10);
  return at;
}

// The digits with the point after the first `whole` of them (1 to 6),
// padded with zeros where there are fewer; or, for `whole` from -3 to 0,
// after 1 − whole leading zeros ("0.00123"); returns the end.
char* WritePlaced(char* at, const SignificantDigits& rounded, int whole) {
  const PaddedDigits digits(rounded);
  const int count = rounded.count;
  if (rounded.negative) *at++ = '-';
  if (whole <= 0) {
    *at++ = '0';
    *at++ = '.';
    std::memset(at, '0', 8);
    at += -whole;
    std::memcpy(at, digits.text, 16);
    return at + count;
  }
  std::memcpy(at, digits.text, 16);
  if (whole >= count) {
    at += count;
    std::memset(at, '0', 8);
    return at + (whole - count);
  }
  at += whole;
  *at++ = '.';
  std::memcpy(at, digits.text + whole, 16);
  return at + (count - whole);
}

}  // namespace

SignificantDigits RoundToSignificant(double value, int digits) {
  SignificantDigits rounded;
  rounded.count = std::clamp(digits, kFewestDigits, kMostDigits);
  rounded.negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (!RoundByScaling(magnitude, rounded.count, rounded)) {
    RoundByPrinting(magnitude, rounded.count, rounded);
  }
  return rounded;
}

void AppendEngineering(std::string& out, double value, int digits, std::string_view unit) {
  digits = std::clamp(digits, kFewestDigits, kMostDigits);
  if (!std::isfinite(value)) {
    out += value > 0 ? "inf" : value < 0 ? "-inf" : "nan";
    return;
  }
  const bool plain = unit.empty() || unit == kDegree;
  if (value == 0) {
    out += '0';
  } else {
    char text[kTextSize];
    char* end = text;
    const SignificantDigits rounded = RoundToSignificant(value, digits);
    // The prefix's exponent: the multiple of three at or below the value's.
    const int exponent =
        rounded.exponent >= 0 ? rounded.exponent / 3 * 3 : -((2 - rounded.exponent) / 3 * 3);
    const SiPrefix* prefix = nullptr;
    if (!plain) {
      for (const SiPrefix& candidate : kSiPrefixes) {
        if (candidate.exponent == exponent) prefix = &candidate;
      }
    }
    if (plain) {
      const bool fits = rounded.exponent >= -4 && rounded.exponent < 6;
      end =
          fits ? WritePlaced(text, rounded, rounded.exponent + 1) : WriteScientific(text, rounded);
    } else if (prefix) {
      end = WritePlaced(text, rounded, rounded.exponent - exponent + 1);
      *end++ = ' ';
      for (const char c : prefix->letter) *end++ = c;
      out.append(text, static_cast<std::size_t>(end - text));
      out += unit;
      return;
    } else {
      end = WriteScientific(text, rounded);
    }
    out.append(text, static_cast<std::size_t>(end - text));
  }
  if (!plain) out += ' ';
  out += unit;
}

std::string FormatEngineering(double value, int digits, std::string_view unit) {
  std::string text;
  AppendEngineering(text, value, digits, unit);
  return text;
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

// Whether `candidate` × 10^`scale` reads back to `magnitude`. Where the
// candidate is a double exactly (below 2^53) and the power of ten too, the
// one multiplication or division is correctly rounded, as strtod is, and
// gives its answer without the C library's long-double arithmetic (slow in
// WebAssembly, where a long double is emulated); otherwise strtod decides.
bool ReadsBack(unsigned long long candidate, int scale, double magnitude) {
  constexpr unsigned long long kExactWhole = 1ULL << 53;
  if (candidate < kExactWhole && scale >= -kLargestExactPower && scale <= kLargestExactPower) {
    const auto whole = static_cast<double>(candidate);
    const double read = scale >= 0 ? whole * kExactPowers[scale] : whole / kExactPowers[-scale];
    return read == magnitude;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", candidate, scale);
  return std::strtod(text, nullptr) == magnitude;
}

// The `count`-digit decimal that reads back to `magnitude`, as its digits
// and the power of ten of its last one: printf's nearest, or where that
// misses (just above a power of two, where the doubles below lie closer)
// the one next to it; nothing when no `count`-digit decimal reads back.
// Up to 15 digits the nearest comes from RoundToSignificant (printf's
// rounding, mostly without printf); 17 digits always read back, so the
// nearest of 17 is taken without reading it back.
std::optional<std::pair<unsigned long long, int>> DigitsThatReadBack(double magnitude, int count) {
  unsigned long long middle = 0;
  int scale = 0;
  if (count <= kMostDigits) {
    const SignificantDigits rounded = RoundToSignificant(magnitude, count);
    for (int k = 0; k < rounded.count; ++k) {
      middle = middle * 10 + static_cast<unsigned long long>(rounded.digits[k] - '0');
    }
    scale = rounded.exponent - (count - 1);
  } else {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
    const char* e = std::strchr(text, 'e');
    for (const char* at = text; at < e; ++at) {
      if (*at != '.') middle = middle * 10 + static_cast<unsigned long long>(*at - '0');
    }
    scale = std::atoi(e + 1) - (count - 1);
    if (count >= 17) return std::make_pair(middle, scale);
  }
  for (const long long step : {0LL, -1LL, 1LL}) {
    const unsigned long long candidate = middle + static_cast<unsigned long long>(step);
    if (candidate == 0) continue;
    if (ReadsBack(candidate, scale, magnitude)) return std::make_pair(candidate, scale);
  }
  return std::nullopt;
}

}  // namespace

std::string ShortestTextByPrintf(double value) {
  // The fewest significant digits d1 d2 ... dn, value = d1.d2...dn × 10^exponent,
  // that read back. A count that reads back stays enough with one digit
  // more (a zero appended), so the fewest is found by halving; 15 is tried
  // first (no printf up to there), then a computed value's usual 16 or 17.
  constexpr int kMostSignificant = 17;  // always enough for a double
  const double magnitude = std::fabs(value);
  char digits[24] = {'0'};
  int count = 1, exponent = 0;
  if (magnitude != 0) {
    std::optional<std::pair<unsigned long long, int>> found;
    int fewest = 1, most = kMostSignificant;
    if (auto fifteen = DigitsThatReadBack(magnitude, kMostDigits)) {
      found = fifteen;
      most = kMostDigits;
    } else if (auto sixteen = DigitsThatReadBack(magnitude, kMostSignificant - 1)) {
      found = sixteen;
      fewest = most = kMostSignificant - 1;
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
    char reversed[24];
    int length = 0;
    for (unsigned long long whole = found->first; whole > 0; whole /= 10) {
      reversed[length++] = static_cast<char>('0' + whole % 10);
    }
    for (int k = 0; k < length; ++k) digits[k] = reversed[length - 1 - k];
    count = length;
    exponent = found->second + length - 1;
  }
  while (count > 1 && digits[count - 1] == '0') --count;

  // Written in a buffer of its own, not built of strings: the web page's
  // chart writes thousands of these a keystroke.
  const bool negative = std::signbit(value);
  const int power = std::abs(exponent);
  // "-d.ddde+XX": printf's exponent has a sign and at least two digits.
  const int powerDigits = power >= 100 ? 3 : 2;
  const int scientificSize = (negative ? 1 : 0) + count + (count > 1 ? 1 : 0) + 2 + powerDigits;
  const int fixedSize = (negative ? 1 : 0) + (exponent < 0            ? 2 + (-exponent - 1) + count
                                              : exponent + 1 >= count ? exponent + 1
                                                                      : count + 1);
  char text[kTextSize + 340];
  char* at = text;
  if (negative) *at++ = '-';
  if (fixedSize > scientificSize) {
    *at++ = digits[0];
    if (count > 1) {
      *at++ = '.';
      std::memcpy(at, digits + 1, static_cast<std::size_t>(count - 1));
      at += count - 1;
    }
    *at++ = 'e';
    *at++ = exponent < 0 ? '-' : '+';
    if (powerDigits == 3) *at++ = static_cast<char>('0' + power / 100);
    *at++ = static_cast<char>('0' + power / 10 % 10);
    *at++ = static_cast<char>('0' + power % 10);
  } else if (exponent < 0) {
    *at++ = '0';
    *at++ = '.';
    std::memset(at, '0', static_cast<std::size_t>(-exponent - 1));
    at += -exponent - 1;
    std::memcpy(at, digits, static_cast<std::size_t>(count));
    at += count;
  } else if (exponent + 1 >= count) {
    // A whole number is written with all its digits, as to_chars does:
    // 2^55 is 36028797018963968, not 36028797018963970. Below 2^53 it
    // converts to an integer exactly.
    if (magnitude < 9007199254740992.0) {
      const std::string whole = std::to_string(static_cast<unsigned long long>(magnitude));
      std::memcpy(at, whole.data(), whole.size());
      at += whole.size();
    } else {
      at += std::snprintf(at, 340, "%.0f", magnitude);
    }
  } else {
    std::memcpy(at, digits, static_cast<std::size_t>(exponent + 1));
    at += exponent + 1;
    *at++ = '.';
    std::memcpy(at, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
    at += count - exponent - 1;
  }
  return std::string(text, static_cast<std::size_t>(at - text));
}

}  // namespace keldrix::analysis
