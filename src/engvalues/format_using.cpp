// FormatUsing: a number written into the "#" field of a template.
//
// The number is rounded to the field's decimals by the C library, which
// rounds the exact binary value to nearest (an exact tie, such as 0.125 to
// two decimals, goes to the even digit). A result that rounds to zero is
// written without a sign. Infinity and NaN fit no field: they take the
// overflow form, "%" followed by "inf", "-inf" or "nan".
#include "engvalues/format_using.h"

#include <cmath>
#include <cstdio>

namespace keldrix {
namespace {

struct Field {
  std::size_t start = 0;
  std::size_t width = 0;  // the "#" characters and the point
  bool hasPoint = false;
  int decimals = 0;  // "#" after the point
};

// The first run of "#" with at most one "." inside it (a "." directly in
// front of the first "#" belongs to the run too). Width 0 when there is
// none.
Field FindField(std::string_view pattern) {
  Field field;
  std::size_t start = pattern.find('#');
  if (start == std::string_view::npos) return field;
  if (start > 0 && pattern[start - 1] == '.') --start;
  std::size_t end = start;
  for (; end < pattern.size(); ++end) {
    if (pattern[end] == '#') {
      if (field.hasPoint) ++field.decimals;
    } else if (pattern[end] == '.' && !field.hasPoint) {
      field.hasPoint = true;
    } else {
      break;
    }
  }
  field.start = start;
  field.width = end - start;
  return field;
}

// The value with at least one digit before the point and exactly
// `decimals` after it; no point at all when the field has none.
std::string FixedText(double value, const Field& field) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const char* format = field.hasPoint ? "%#.*f" : "%.*f";
  const int length = std::snprintf(nullptr, 0, format, field.decimals, value);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, field.decimals, value);
  text.pop_back();
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);  // rounded to zero: no sign
  }
  return text;
}

}  // namespace

std::string FormatUsing(std::string_view pattern, double value) {
  const Field field = FindField(pattern);
  if (field.width == 0) return std::string(pattern);
  std::string number = FixedText(value, field);
  if (!std::isfinite(value) || number.size() > field.width) {
    number.insert(0, 1, '%');
  } else {
    number.insert(0, field.width - number.size(), ' ');
  }
  std::string text(pattern.substr(0, field.start));
  text += number;
  text += pattern.substr(field.start + field.width);
  return text;
}

}  // namespace keldrix
