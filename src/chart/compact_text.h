// Numbers for people in the compact form of chart labels and the --screen
// tables: three or four significant digits, an engineering prefix and the
// unit with no space between ("2.33kHz", "470nF").
#pragma once

#include <string>
#include <string_view>

namespace keldrix::cli {

// `value` with an engineering prefix (p n µ m k M G) and `unit`, to
// `digits` significant digits: EngineeringText(2325.4, "Hz", 3) is
// "2.33kHz". Zero is "0" + unit; a value outside the prefixes is written
// with an exponent.
std::string EngineeringText(double value, std::string_view unit, int digits);

}  // namespace keldrix::cli
