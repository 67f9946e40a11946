// The acceptance and scaling rules of the two entry routines, as plain
// functions of the typed text.
//
// Each returns the value to store, or nothing when the text is refused and
// the field must be offered again. The scaling is done in double and
// rounded once to single; a result beyond the single range (or a number
// beyond the double range in the text) throws the overflow Fault.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldrix {

// The pico divisor is the single-precision value nearest 10^12, widened.
inline constexpr double kPicoDivisor = static_cast<double>(1e12f);
static_assert(kPicoDivisor == 999999995904.0);

// Kilo ("k", "K") and mega ("M", and "m" too) by the last character, no
// trimming. Refuses exactly "0" and the empty text.
std::optional<float> MultipleEntryValue(std::string_view text);

// Removes the leading blanks from `text` (the caller keeps the trimmed
// text), then: empty is refused; a leading "-" is taken unscaled; any
// other text not starting with a digit or a "." is refused; otherwise pico,
// nano, micro or milli ("M" too) by the last character. A text that starts
// with "." and ends in no multiplier letter is divided by a million (".47"
// is 0.47 micro).
std::optional<float> SubmultipleEntryValue(std::string& text);

}  // namespace keldrix
