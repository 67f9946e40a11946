// The texts of the conversions' result rows.
#include "complex/conversion_texts.h"

#include "engvalues/format_using.h"
#include "platform/cp437.h"

namespace keldrix {

std::string ConversionAngleText(float angle) {
  return FormatUsing(Cp437FromUtf8("    ###.##° "), angle);
}

std::string_view ReactanceLabel(float angle) {
  return angle < 0 ? "Reactance -(XC)" : "Reactance +(XL)";
}

}  // namespace keldrix
