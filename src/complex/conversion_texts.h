// The result rows of the two conversion screens: where their labels and
// values stand and what they say, apart from the screens that print them,
// so that the command line shows the same texts. Texts are UTF-8 labels
// and code page 437 values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace keldrix {

inline constexpr int kConversionLabelColumn = 28;
inline constexpr int kConversionOhmsColumn = 44;
inline constexpr int kConversionAngleColumn = 42;
inline constexpr int kConversionFirstResultRow = 8, kConversionSecondResultRow = 9;

// Rectangular to polar.
inline constexpr std::string_view kImpedanceLabel = "Impedance    ";
inline constexpr std::string_view kAngleLabel = "Angle     ";
// The angle as its row shows it, from kConversionAngleColumn on.
std::string ConversionAngleText(float angle);

// Polar to rectangular. The reactance is shown as a magnitude; only its
// label carries the sign.
inline constexpr std::string_view kResistanceLabel = "Resistance";
std::string_view ReactanceLabel(float angle);

// An angle beyond this reopens the angle field; there is no lower limit.
inline constexpr float kLargestConversionAngle = 90;

// The widths of the two input fields of either conversion.
inline constexpr int kConversionFirstFieldWidth = 4, kConversionSecondFieldWidth = 5;

}  // namespace keldrix
