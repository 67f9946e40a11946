// DecimalText: the digits of a value as the digit formatters cut them.
#pragma once

#include <string>

namespace keldrix {

// The value rounded to 7 significant digits in plain decimal: a blank for
// zero and positive values or "-" for negative ones, the integer digits
// (none when the magnitude is below 1, so 0.5 gives " .5"), then "." and
// the fraction only when there is one, without trailing zeros. Never an
// exponent: 12345678 gives " 12345680". Zero is " 0". Infinity and NaN
// have no digits and give the empty text.
std::string DecimalText(float value);

}  // namespace keldrix
