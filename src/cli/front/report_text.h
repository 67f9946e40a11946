// The small text tools every command's reports share: numbers for
// machines (the full single-precision value), numbers for people (three
// or four significant digits with an engineering prefix), and the quoting
// rules of JSON and CSV.
#pragma once

#include <string>
#include <string_view>

namespace keldrix::cli {

// The shortest decimal text that reads back as the same single-precision
// value ("216.80222", "1e-06"); JSON's null for infinity and NaN.
std::string MachineNumber(float value);

// `value` with an engineering prefix (p n µ m k M G) and `unit`, to
// `digits` significant digits: EngineeringText(2325.4, "Hz", 3) is
// "2.33kHz". Zero is "0" + unit; a value outside the prefixes is written
// with an exponent.
std::string EngineeringText(double value, std::string_view unit, int digits);

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view text);

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

}  // namespace keldrix::cli
