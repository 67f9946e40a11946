// FormatUsing: a number through a template such as " ###.#%" or "###.##nA".
#pragma once

#include <string>
#include <string_view>

namespace keldrix {

// The run of "#" (with its one ".") is the field; text around it is
// literal. The value is rounded to the field's decimals and padded on the
// left; when it does not fit, the field becomes "%" and the whole number.
std::string FormatUsing(std::string_view pattern, double value);

}  // namespace keldrix
