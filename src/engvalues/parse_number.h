// ParseNumber: the program's one conversion from text to number.
#pragma once

#include <string_view>

namespace keldrix {

// Leading blanks, tabs and line feeds skipped; "&H" hexadecimal and "&O" or
// "&" + digit octal whole numbers; otherwise sign, digits, point, E or D
// exponent, with blanks, tabs, line feeds and carriage returns inside the
// number skipped. Reading stops at the first character that does not fit;
// no digits give 0. A number beyond the double range throws the overflow
// Fault; one too small for a double gives 0.
//
// The "&" forms are whole numbers of any length, never negative, read
// digit by digit into a double; one beyond the double range is the same
// overflow. "&" followed by anything else gives 0.
double ParseNumber(std::string_view text);

}  // namespace keldrix
