// DecimalText: 7 significant digits, written out without an exponent.
//
// The C library rounds the exact value to 7 significant digits (to nearest,
// an exact tie to the even digit); the digits are then placed around the
// point by their decimal exponent.
#include "engvalues/decimal_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace keldrix {

std::string DecimalText(float value) {
  if (!std::isfinite(value)) return "";
  const std::string sign = value < 0 ? "-" : " ";
  if (value == 0) return sign + "0";

  // "d.dddddde±XX": the 7 digits and the decimal exponent of the first.
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.6e", std::fabs(static_cast<double>(value)));
  std::string digits(1, scientific[0]);
  digits.append(scientific + 2, 6);
  const int exponent = std::atoi(scientific + 9);
  digits.erase(digits.find_last_not_of('0') + 1);

  std::string whole;
  std::string fraction;
  if (exponent >= 0) {
    const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() > wholeDigits) {
      whole = digits.substr(0, wholeDigits);
      fraction = digits.substr(wholeDigits);
    } else {
      whole = digits + std::string(wholeDigits - digits.size(), '0');
    }
  } else {
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  return fraction.empty() ? sign + whole : sign + whole + "." + fraction;
}

}  // namespace keldrix
