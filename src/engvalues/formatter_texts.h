// The text (and, for the frequency, the column) of each unit formatter:
// pure functions of the value, which the results screens, the conversions
// and the command line's screen numbers show.
#pragma once

#include <optional>
#include <string>

namespace keldrix {

// Template formatters: the scale is chosen by comparing the single value
// with single thresholds; the scaled value is the double product of the
// value and the scale factor, handed to FormatUsing without a further
// rounding to single.
std::string CurrentText(float value);
std::string VoltageText(float value);
std::string PowerText(float value);
std::string PercentText(float value);
std::string AngleText(float value);

struct PlacedText {
  std::string text;
  int column = 0;
};

// Digit formatters: nothing when the value is outside their tables
// (infinity and NaN included). The frequency text is placed so that it
// ends at column + 6.
std::optional<PlacedText> FrequencyText(float value, int column);
std::optional<std::string> OhmsText(float value);

}  // namespace keldrix
