// The compact engineering text of chart labels and --screen tables.
#include "chart/compact_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace keldrix::cli {

std::string EngineeringText(double value, std::string_view unit, int digits) {
  if (value == 0) return "0" + std::string(unit);
  if (!std::isfinite(value)) return std::string(value < 0 ? "-inf" : "inf") + std::string(unit);
  static constexpr const char* kPrefixes[] = {"p", "n", "µ", "m", "", "k", "M", "G"};
  constexpr int kPicoIndex = -4;  // 1e-12 is 1000^-4
  const double magnitude = std::fabs(value);
  int group = static_cast<int>(std::floor(std::log10(magnitude) / 3));
  // Rounding to the digits shown can carry into the next group (999.96 to
  // "1.00k" rather than "1000").
  double scaled = value / std::pow(1000.0, group);
  const int wholeDigits = static_cast<int>(std::floor(std::log10(std::fabs(scaled)))) + 1;
  const double unitInLastPlace = std::pow(10.0, wholeDigits - digits);
  if (std::fabs(std::round(scaled / unitInLastPlace) * unitInLastPlace) >= 1000) {
    ++group;
    scaled = value / std::pow(1000.0, group);
  }
  char text[48];
  if (group < kPicoIndex || group > 3) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    return text + std::string(unit);
  }
  const int whole = static_cast<int>(std::floor(std::log10(std::fabs(scaled)))) + 1;
  const int decimals = std::max(0, digits - std::max(whole, 1));
  std::snprintf(text, sizeof text, "%.*f", decimals, scaled);
  return text + std::string(kPrefixes[group - kPicoIndex]) + std::string(unit);
}

}  // namespace keldrix::cli
