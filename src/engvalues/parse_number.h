// ParseNumber: the program's one conversion from text to number.
#pragma once

#include <string_view>

namespace keldrix {

// Leading blanks, tabs and line feeds skipped; "&H" hexadecimal and "&O" or
// "&" + digit octal whole numbers; otherwise sign, digits, point, E or D
// exponent, with blanks inside the number skipped. Reading stops at the
// first character that does not fit; no digits give 0. A number beyond the
// double range throws the overflow Fault.
double ParseNumber(std::string_view text);

}  // namespace keldrix
