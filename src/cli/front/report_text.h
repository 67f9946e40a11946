// The small text tools every command's reports share: numbers for
// machines (the full single-precision value) and the quoting rules of JSON
// and CSV. Numbers for people in the compact form of the charts and the
// --screen tables are chart/compact_text.h.
#pragma once

#include <string>
#include <string_view>

namespace keldrix::cli {

// The shortest decimal text that reads back as the same single-precision
// value ("216.80222", "1e-06"); JSON's null for infinity and NaN.
std::string MachineNumber(float value);

// A JSON string literal of UTF-8 text.
std::string JsonString(std::string_view text);

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

}  // namespace keldrix::cli
